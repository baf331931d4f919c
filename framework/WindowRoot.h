// The part of every framework window that the shared window procedures talk to. There are no
// generated code thunks: each procedure finds its object in data of the window itself.
//  - windows of the framework's own classes and superclasses: the last pointer-sized slot of
//    the window's extra bytes (GetWindowLongPtr);
//  - dialogs: DWLP_USER;
//  - subclassed windows: a window property of one of a fixed set of subclass procedures, so
//    several subclasses of one window (ours or anybody's) chain without ambiguity.
// While a window is being created, its object waits in a per-thread slot and is picked up by
// the first message the new window receives, so creation parameters stay the caller's.
#pragma once

#include "MessageMap.h"

#include <windows.h>

namespace fw {

class ModalOwnerScope;
class WindowClassInfo;

namespace detail {

struct ModalRun;

class WindowRoot : public IMessageMap {
public:
    WindowRoot() = default;
    WindowRoot(const WindowRoot&) = delete;
    WindowRoot& operator=(const WindowRoot&) = delete;
    virtual ~WindowRoot() = default;

    // The message being processed now, or null outside message processing.
    const MSG* GetCurrentMessage() const { return currentMsg_; }

    // The processing the window would get without this object: the superclass's or the
    // previous procedure for windows, nothing (FALSE) for dialogs.
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc();

    // Called once the window has received its last message (WM_NCDESTROY) and the object no
    // longer refers to it; an object that lives on the heap may delete itself here.
    virtual void OnFinalMessage(HWND /*hwnd*/) {}

protected:
    virtual HWND& HandleRef() = 0;

    HWND CreateWindowOfClass(WindowClassInfo& info, HWND parent, const RECT* rect, LPCWSTR name, DWORD style,
                             DWORD exStyle, UINT_PTR idOrMenu, LPVOID createParam);
    bool SubclassHandle(HWND hwnd);
    // Gives the window back to the procedure it had before. When another procedure was put
    // over ours since, ours stays in place and only forwards to the previous one.
    HWND UnsubclassHandle();
    // Lets go of a window that outlives its object: the window goes on with its default
    // processing. Called by the destructor of every window class.
    void DetachFromWindow();

    INT_PTR RunModalDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, LPARAM initParam);
    HWND CreateModelessDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, LPARAM initParam);
    BOOL EndModalDialog(INT_PTR code);
    bool IsModal() const { return kind_ == Kind::Dialog && modal_; }

private:
    enum class Kind { None, Class, Subclass, Dialog };

    friend struct Procedures;

    void Bind(HWND hwnd, Kind kind);
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    void ReleaseWindow(HWND hwnd);

    Kind kind_ = Kind::None;
    WNDPROC defaultProc_ = nullptr;  // Class and Subclass kinds
    int subclassSlot_ = -1;
    bool modal_ = false;
    ModalOwnerScope* modalOwner_ = nullptr;   // the hold of the owner while a modal run lasts
    ModalRun* modalRun_ = nullptr;            // the modal run of this dialog while it lasts
    bool finalPending_ = false;
    const MSG* currentMsg_ = nullptr;
};

} // namespace detail
} // namespace fw
