// The extraction behind a drag out of the window or a paste of copied items elsewhere: it runs
// while the system waits for the files (the drop, or another program's GetClipboardData), so
// the GUI thread dispatches its messages until the extraction has ended.
#pragma once

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class ArchiveItem;
class IMainWindowProvider;
class ITransferRequests;

// Posted to the GUI thread's own queue when the extraction has ended; it only wakes the wait,
// which looks at the extraction's outcome itself (another loop may take the message).
const UINT WM_APP_EXTRACTIONDONE = 0x0CAE;

// Extracts the items (folders with their contents) into the folder through the requests, with
// the main window locked (when there is one) and the wait cursor, and returns once the
// extraction has ended: true when it succeeded, false when it failed, was stopped or could not
// start (or there are no requests to ask), or when the program was told to quit meanwhile (the
// quit is left for the outer loop). The extraction's progress window is taken down after the return, not before it.
// With releaseCapture the mouse is freed first, so that the progress window takes input while a
// drag holds it.
bool ExtractForTransfer(IMainWindowProvider* mainWindow, ITransferRequests* requests, const std::wstring& folder,
                        const std::vector<boost::shared_ptr<ArchiveItem>>& items, bool releaseCapture);
