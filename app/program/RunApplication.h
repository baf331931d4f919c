// The run of the program between its entry and its end: the settings around the application
// object and its message loop.
#pragma once

// The exit code of the run: the message loop's (1 when the main window was closed).
int RunApplication(const wchar_t* commandLine, int showCommand);
