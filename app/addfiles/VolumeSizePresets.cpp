#include "VolumeSizePresets.h"

#include <cmath>

namespace {

const VolumeSizePreset kPresets[] = {
    {295, 1213952ull},    {296, 1457664ull},    {262, 2915328ull},    {263, 16777216ull},
    {264, 33554432ull},   {265, 67108864ull},   {270, 680000000ull},  {271, 730000000ull},
    {272, 4294960000ull}, {273, 4698000000ull},
};

// The largest byte count a signed 64-bit number holds, as the engine's streams take it.
const double kLargestSize = 9223372036854774784.0;

} // namespace

const VolumeSizePreset* GetVolumeSizePresets()
{
    return kPresets;
}

size_t GetVolumeSizePresetCount()
{
    return sizeof(kPresets) / sizeof(kPresets[0]);
}

uint64_t VolumeSizeFromKilobytes(double kilobytes)
{
    const double bytes = kilobytes * 1024.0;
    if (!std::isfinite(bytes) || bytes < 0.0 || bytes > kLargestSize) return 0;
    return static_cast<uint64_t>(static_cast<int64_t>(bytes));
}
