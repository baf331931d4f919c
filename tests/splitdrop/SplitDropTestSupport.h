// What the tests of the split and dropped-files dialogs share: the commands that the dialogs
// run, recorded instead of carried out.
#pragma once

#include "commands/CommandParams.h"
#include "commands/ICommandDispatcher.h"

#include <vector>

namespace splitdroptest {

// Commands 0, 1, 2 and 8 of a command table of the tests, recording their records. The table
// keeps the first handler registered for a number, so they are installed once.
struct RecordedCommands {
    static void Install();
    static void Clear();
    // The table, with the recorders installed.
    static ICommandDispatcher& Commands();

    static std::vector<NewArchiveParam> newArchives;
    static std::vector<OpenArchiveParam> opens;
    static std::vector<AddToArchiveParam> adds;
    static int closes;
};

} // namespace splitdroptest
