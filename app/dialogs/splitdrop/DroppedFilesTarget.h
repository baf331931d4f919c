// What the dropped-files dialog decides without a window: the archive it proposes for the
// dropped paths, whether a typed target names an archive type that can take them, and what
// adding to that target means for the open archive.
#pragma once

#include "CompressorInfo.h"

#include <cstddef>
#include <string>
#include <vector>

// The open archive's path when one is open (openArchivePath not empty). Otherwise beside the
// first path: one path gives its name without its last extension, several give the name of
// their folder (the first path's name instead when that folder is a drive root), then ".zip".
// Backslashes throughout.
std::wstring ProposeDroppedArchivePath(const std::vector<std::wstring>& paths, const std::wstring& openArchivePath);

// A refusal of a target, with the extension its text names; textId 0 accepts the target.
struct DroppedTargetRefusal {
    int textId = 0;
    std::wstring extension;
};

// The target's extension must belong to one of the formats (the first that lists it
// decides), and a format that holds a single file takes a single path.
DroppedTargetRefusal CheckDroppedTargetType(const std::wstring& target, size_t pathCount,
                                            const std::vector<CompressorInfo>& formats);

enum class DroppedAddAction {
    AddToOpenArchive,        // the target is the open archive
    CreateArchive,           // no archive of that name: a new one
    OpenAndAdd,              // an existing archive: opened, then added to
    RefuseExistingVolumes,   // volumes asked for an archive that exists already
};

struct DroppedAddPlan {
    DroppedAddAction action = DroppedAddAction::CreateArchive;
    bool closeOpenArchive = false;   // before the action
};

// target: the archive as typed; volumes: the add writes volumes (target + ".001" is then its
// first file); openArchivePath: empty when none is open.
DroppedAddPlan PlanDroppedAdd(const std::wstring& target, bool volumes, const std::wstring& openArchivePath);
