// What the user chose with Add in the dialog for dropped files: where the files go, how the
// target is reached from the archive open at the time, and the items and options of the add.
// The command that opened the dialog acts on it.
#pragma once

#include "addfiles/IAddDlgLogic.h"
#include "CompressorProperties.h"
#include "DroppedFilesTarget.h"

#include <string>

struct AddDroppedChoice {
    DroppedAddPlan plan;              // never RefuseExistingVolumes: the dialog refuses that itself
    std::wstring targetPath;          // the archive as typed
    AddItemList files;                // the dropped paths as items of the add
    CompressorProperties properties;  // also what a new archive is made with
    // The password given for encrypting. Opening an existing target forgets the password
    // remembered before it, so the choice keeps its own.
    std::wstring password;
};
