// The internal viewer: a modal window that shows a file of any size as text, a page at a time,
// while the file is indexed in the background. It records for the file's extension whether the
// first page held a NUL byte (the viewing settings' extStatic), which later decides whether
// files of that type open in it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class InternalViewerDlgImpl;

class InternalViewerDlg {
public:
    // Opens the file; std::exception with the system's text when it cannot be opened.
    InternalViewerDlg(const std::wstring& path, const std::wstring& name);
    ~InternalViewerDlg();
    InternalViewerDlg(const InternalViewerDlg&) = delete;
    InternalViewerDlg& operator=(const InternalViewerDlg&) = delete;

    // Runs until the window is closed (end code 2); -1 when the window cannot be made.
    INT_PTR DoModal(HWND owner);

private:
    std::unique_ptr<InternalViewerDlgImpl> impl_;
};

// Stores in extStatic whether a page of a file with this path's extension held a NUL byte,
// and saves the settings.
void RecordExtensionKind(const std::wstring& path, bool hasNul);
