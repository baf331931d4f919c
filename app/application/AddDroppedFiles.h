// What the program does with the choice of the dialog for dropped files: puts the files into
// the open archive (command 8), into a new archive (command 0), or opens the chosen archive
// (command 1) and adds them once it is open, closing the archive open before (command 2) where
// the choice names another. GUI thread; the choice is carried out once the operations asked
// of the open archive before have ended, the thread's messages dispatched meanwhile.
#pragma once

#include "dialogs/splitdrop/AddDroppedChoice.h"

class ArchiveModel;
class ICommandDispatcher;

// True when the add was started; false when the archive to add to is no longer open, or the
// program was told to quit before. The dispatcher must outlive the open, whose completion
// issues the add.
bool AddDroppedFiles(ICommandDispatcher& commands, ArchiveModel* model, const AddDroppedChoice& choice);
