// The format library's interface declarations as this program sees them. The library linked
// into this program defines the interface ids as global symbols of its own, so the shared
// declarations are kept in a namespace here and the two never meet at link time.
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <oleauto.h>
#include <propidl.h>

#include <cstdint>

namespace sfx {
namespace lib {
#include "FormatInterfaces.h"
} // namespace lib
using namespace lib;
} // namespace sfx
