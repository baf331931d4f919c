// The face of the progress dialog that an operation's logic drives.
#pragma once

#include <windows.h>

#include <string>

class IProgressDlgImpl {
public:
    // Closes the window if it still exists.
    virtual ~IProgressDlgImpl() = default;
    // Percent 0 to 100; the bar is written only when the value changes.
    virtual void SetPosition(int percent) = 0;
    virtual void SetOperationText(const std::wstring& text) = 0;
    // Shown shortened to the width of its line.
    virtual void SetCurrentPath(const std::wstring& path) = 0;
    // Draws at once the position and path that wait for the next refresh of the window.
    virtual void DrawNow() {}
    // Creates the modeless window over the active window and shows it; once per dialog.
    virtual void Show() = 0;
    // Destroys the window; calling it again does nothing.
    virtual void Close() = 0;
    // Null before Show and after Close.
    virtual HWND GetHandle() = 0;
};
