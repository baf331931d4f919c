// The shared window procedures of the framework (internal).
#pragma once

#include <windows.h>

namespace fw {
namespace detail {

WNDPROC ClassWindowProcedure();

} // namespace detail
} // namespace fw
