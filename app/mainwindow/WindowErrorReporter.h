// How the program reports what a window's message handler let out: once, in its error box.
#pragma once

// Installs the program's reporter with the window framework; the application calls it at
// start-up, before its first window.
void InstallWindowErrorReporter();
