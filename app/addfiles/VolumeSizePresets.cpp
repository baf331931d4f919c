/*
 * Keeps the fixed table of volume sizes offered to the user, and turns a size the user types, in
 * units of 1024 bytes, into a byte count.
 */
#include "VolumeSizePresets.h"
#include "resource.h"

#include <cmath>

namespace {

const VolumeSizePreset kPresets[] = {
    {IDS_VOLUME_1_2_MB, 1213952ull},      {IDS_VOLUME_1_44_MB, 1457664ull},
    {IDS_VOLUME_2_8_MB, 2915328ull},      {IDS_VOLUME_16_MB, 16777216ull},
    {IDS_VOLUME_32_MB, 33554432ull},      {IDS_VOLUME_64_MB, 67108864ull},
    {IDS_VOLUME_650_MB, 680000000ull},    {IDS_VOLUME_700_MB, 730000000ull},
    {IDS_VOLUME_4_GB, 4294960000ull},     {IDS_VOLUME_4_7_GB, 4698000000ull},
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
    // The count comes from the array's own size, so an entry added to the table is counted without
    // any other change.
    return sizeof(kPresets) / sizeof(kPresets[0]);
}

uint64_t VolumeSizeFromKilobytes(double kilobytes)
{
    const double bytes = kilobytes * 1024.0;
    // The range is checked before the cast because converting an out-of-range or non-finite double
    // to an integer is undefined; NaN fails isfinite.
    if (!std::isfinite(bytes) || bytes < 0.0 || bytes > kLargestSize) return 0;
    // Going through int64_t drops the fraction toward zero: 0.001 gives 1.024 bytes and so 1, and
    // 1.5 gives exactly 1536.
    return static_cast<uint64_t>(static_cast<int64_t>(bytes));
}
