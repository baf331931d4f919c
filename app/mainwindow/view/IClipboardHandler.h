// What the main frame and the clipboard call on the archive view for copied and pasted files.
#pragma once

#include <string>
#include <vector>

class IClipboardHandler {
public:
    // The clipboard asks for the files this window offered (WM_RENDERFORMAT for CF_HDROP): they
    // are extracted and their list put on the clipboard, or nothing when that fails.
    virtual void RenderClipboardFiles() = 0;
    // A file list read from the clipboard.
    virtual void OnPasteFiles(const std::vector<std::wstring>& paths) = 0;
    virtual ~IClipboardHandler() = default;
};
