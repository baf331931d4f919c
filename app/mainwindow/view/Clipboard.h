// File lists on the clipboard: offered by this window without data until some program asks for
// them (delayed rendering), rendered then, read for pasting, and withdrawn again.
#pragma once

#include "framework/DeviceHandles.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class IClipboardHandler;

// The clipboard calls themselves, behind a seam.
class IClipboardImpl {
public:
    // Empties the clipboard and makes the owner its owner with a file list; an empty block
    // offers the list without data. Nothing when the clipboard cannot be opened.
    virtual void SetFileList(HWND owner, fw::GlobalBlock block) = 0;
    // The data of the offered list, set while the program that asked for it holds the
    // clipboard open: the clipboard is neither opened, emptied nor closed here.
    virtual void SetRenderedFileList(fw::GlobalBlock block) = 0;
    // Reads the clipboard's file list and hands it to the handler once the clipboard is closed
    // again; nothing when there is none or the clipboard cannot be opened.
    virtual void ReadFileList(HWND owner, IClipboardHandler& handler) = 0;
    // Empties the clipboard; nothing when it cannot be opened.
    virtual void Clear(HWND owner) = 0;
    virtual HWND GetOwner() = 0;
    virtual ~IClipboardImpl() = default;
};

class ClipboardImpl : public IClipboardImpl {
public:
    void SetFileList(HWND owner, fw::GlobalBlock block) override;
    void SetRenderedFileList(fw::GlobalBlock block) override;
    void ReadFileList(HWND owner, IClipboardHandler& handler) override;
    void Clear(HWND owner) override;
    HWND GetOwner() override;
};

class Clipboard {
public:
    explicit Clipboard(IClipboardHandler& handler);
    Clipboard(IClipboardHandler& handler, boost::shared_ptr<IClipboardImpl> impl);

    bool IsFileListAvailable() const;
    // The owner window offers a file list without data.
    void OfferFiles(HWND owner);
    // The offered list's data: the paths' block (nothing for no paths).
    void RenderFiles(const std::vector<std::wstring>& paths);
    // The clipboard's file list goes to the handler's OnPasteFiles.
    void PasteFiles(HWND owner);
    // The clipboard holds a file list that the owner window put there.
    bool IsOwnFileList(HWND owner) const;
    void Clear(HWND owner);

private:
    IClipboardHandler& handler_;
    boost::shared_ptr<IClipboardImpl> impl_;
};
