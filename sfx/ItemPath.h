// Safe names for the items this program writes: the shared sanitiser, under this program's
// namespace.
#pragma once

#include "ItemPathSanitizer.h"

namespace sfx {

using ::IsReservedDeviceName;
using ::JoinNames;
using ::SanitizeItemPath;

} // namespace sfx
