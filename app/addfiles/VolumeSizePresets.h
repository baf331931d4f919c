// The volume sizes offered in the add-files dialogs: a string id for the text and an exact
// byte count (the floppy sizes are no powers of two; 4294960000 lies just below 2^32).
#pragma once

#include <cstddef>
#include <cstdint>

struct VolumeSizePreset {
    int stringId;
    uint64_t bytes;
};

const VolumeSizePreset* GetVolumeSizePresets();
size_t GetVolumeSizePresetCount();

// A size of the user's own is written in units of 1024 bytes, fractions allowed; truncated
// toward zero. A negative number, one that is no number, or one too large for the byte count
// gives 0: no volumes.
uint64_t VolumeSizeFromKilobytes(double kilobytes);
