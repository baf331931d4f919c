// The compression dialog's template and controls in the resource library.
#pragma once

namespace compression_ids {

constexpr int kDialog = 258;
constexpr int kMethods = 1275;   // combo box of the compressor's methods
constexpr int kLevels = 1276;    // combo box of its levels

} // namespace compression_ids
