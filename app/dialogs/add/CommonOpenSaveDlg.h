// The part that the dialogs built on the system's classic Open and Save dialogs share: the
// window comes back where and as large as the user left it, a smallest size can be imposed on
// it, the owner hears of every edit of the file-name box and is told when the window is about
// to appear.
//
// A dialog registers itself for the common dialog's window (the parent of its child template)
// and puts OpenSaveDlgWndProc in front of that window's dialog procedure; the hook finds the
// dialog through a registry keyed by window. GUI thread only, inside the modal loop of
// GetOpenFileNameW / GetSaveFileNameW.
#pragma once

#include <windows.h>

#include <string>

class CommonOpenSaveDlg {
public:
    CommonOpenSaveDlg() = default;
    // Forgets every window it still serves; such a window gets its own dialog procedure back.
    virtual ~CommonOpenSaveDlg();
    CommonOpenSaveDlg(const CommonOpenSaveDlg&) = delete;
    CommonOpenSaveDlg& operator=(const CommonOpenSaveDlg&) = delete;

    // The window is about to become visible; the saved rectangle is applied after this.
    virtual void OnShow() {}
    // The whole text of the file-name box after an edit of it (empty when all was deleted).
    virtual void OnFileNameChange(const std::wstring& /*text*/) {}

    // -1 leaves that dimension free.
    void SetMinTrackSize(int width, int height)
    {
        minTrackWidth_ = width;
        minTrackHeight_ = height;
    }
    int GetMinTrackWidth() const { return minTrackWidth_; }
    int GetMinTrackHeight() const { return minTrackHeight_; }
    // Screen coordinates; all zero for none (the window is then centred over its owner).
    void SetSavedRect(const RECT& rect) { savedRect_ = rect; }
    RECT GetSavedRect() const { return savedRect_; }
    void SetPrevWndProc(WNDPROC procedure) { previous_ = procedure; }
    WNDPROC GetPrevWndProc() const { return previous_; }
    // The caption; the characters must stay unchanged while the common dialog runs.
    void SetTitle(const std::wstring& title) { title_ = title; }
    const std::wstring& GetTitle() const { return title_; }

    // Makes this dialog the registry entry of the common dialog window (an earlier entry for the
    // window is replaced).
    void RegisterWindow(HWND commonDialog);
    // Puts the hook in front of the common dialog window's dialog procedure and keeps the
    // procedure it replaced.
    void InstallHook(HWND commonDialog);

private:
    int minTrackWidth_ = -1;
    int minTrackHeight_ = -1;
    RECT savedRect_{0, 0, 0, 0};
    WNDPROC previous_ = nullptr;
    std::wstring title_;
};

// The dialog that serves the window; null when none does or the window no longer exists.
CommonOpenSaveDlg* FindCommonOpenSaveDlg(HWND window);
DLGPROC GetOpenSaveDlgWndProc();
// The hook, as the common dialog window's dialog procedure.
INT_PTR CALLBACK OpenSaveDlgWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The rectangle fitted into the work area with its size kept where it fits: first made no
// larger than the work area (right and bottom edges pulled in), then moved inside it.
RECT FitRectIntoWorkArea(RECT rect, const RECT& workArea);
inline bool IsEmptyRect(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}
// The text of the common dialog's file-name box.
std::wstring GetFileNameBoxText(HWND commonDialog);
