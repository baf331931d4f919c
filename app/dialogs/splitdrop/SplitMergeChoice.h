// What the split and merge dialog is shown for, and the choice it hands back to the command
// that opened it.
#pragma once

#include "CompressorInfo.h"

#include <cstdint>
#include <string>

// The open archive the dialog works on.
struct SplitMergeSource {
    bool isVolumeSet = false;   // opened as a set of volumes: merging is offered
    std::wstring archivePath;   // the archive, or the first volume of the set
    CompressorInfo format;      // the engine's writable format of the archive
};

// What the user chose, read after the dialog ended with OK.
struct SplitMergeChoice {
    bool split = true;
    // Split: the volumes' path without ".001"; merge: the merged archive.
    std::wstring targetPath;
    uint64_t volumeSize = 0;    // split only
    bool deleteSource = false;
    bool openResult = false;
};
