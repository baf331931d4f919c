// The format library's interface declarations as this program sees them. The shared
// declarations keep their interface ids in a namespace of their own, so they never meet the
// global ids of the format code linked into this program.
#pragma once

#include "FormatInterfaces.h"
