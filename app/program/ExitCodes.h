// The exit codes of Ravo.exe, for the scripts and programs that start it.
#pragma once

// The program ended normally and nothing its command line asked for failed.
const int kExitSucceeded = 0;
// The command line was refused, an archive it named could not be opened, or an operation it
// asked for failed, was refused or was cancelled (also when the window stayed open afterwards).
const int kExitFailed = 1;
// The program cannot run: its engine or its resource library is missing or damaged.
const int kExitCannotRun = 2;
