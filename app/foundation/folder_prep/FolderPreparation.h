// Helpers of the operation dialogs, on the GUI thread: making sure the folder that is to hold a
// file can be used, and keeping a combo box's text to a non-negative whole number.
#pragma once

#include <windows.h>

#include <string>

// True when the folder that is to hold the path exists or has been created. Connects a network
// share (with the platform's log-on dialog when needed) and asks before creating folders. Every
// refusal is explained to the user in a message box owned by the owner window.
bool PrepareTargetFolder(const std::wstring& path, HWND owner);

// For each edit change of a combo box whose text must be a non-negative whole number: an
// acceptable text becomes the last valid one; any other is replaced by the last valid text,
// with the caret where the rejected typing happened.
void FilterNumericComboText(HWND combo, std::wstring& lastValid);

namespace folder_prep {

// The parts of a path as the preparation sees them.
struct PathParts {
    std::wstring rootName;   // "C:" or "\\server"; empty when there is none
    bool hasRootDirectory = false;
    std::wstring parent;     // the path without its last element
    std::wstring leaf;       // the last element; "." when the path ends in a separator
};

PathParts SplitPath(const std::wstring& path);

// A decimal number with an optional sign, nothing around it, that fits a signed 32-bit integer
// and is not negative.
bool IsNonNegativeInt32(const std::wstring& text);

// Connects the network resource (a share, or a folder on one) before a folder on it is
// prepared, asking the user for a log-on when needed: 0, ERROR_CANCELLED when the user
// cancelled, or another error code. The remote name has backslash separators.
using ShareConnector = DWORD (*)(HWND owner, const std::wstring& remoteName);
// Replaces the connector (null: the platform's); returns the previous one, null for the
// platform's.
ShareConnector SetShareConnector(ShareConnector connector);

} // namespace folder_prep
