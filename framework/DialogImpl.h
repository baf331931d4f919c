// Dialogs from templates in the resource instance (the resource library once it is loaded).
// The derived class names its template with enum { IDD = <id> } and lists its messages in a
// message map; unhandled messages go to the dialog manager.
#pragma once

#include "MessageLoop.h"
#include "Module.h"
#include "WindowImpl.h"

namespace fw {

template <class T, class TBase = CWindow>
class CDialogImpl : public CWindowImplBaseT<TBase, NullTraits> {
public:
    // Runs the dialog modally; the code given to EndDialog, or -1 when the dialog cannot be
    // created (for example when the template is missing). initParam reaches WM_INITDIALOG.
    INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        return this->RunModalDialog(GetModule().GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), owner,
                                    initParam);
    }

    // Creates the dialog modeless; null on failure. It ends with DestroyWindow.
    HWND Create(HWND owner, LPARAM initParam = 0)
    {
        return this->CreateModelessDialog(GetModule().GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), owner,
                                          initParam);
    }

    // Ends a modal run with the given code.
    BOOL EndDialog(INT_PTR code) { return this->EndModalDialog(code); }

    // For a modeless dialog in a message filter: keyboard navigation between its controls.
    BOOL IsDialogMessage(MSG* msg) { return this->m_hWnd ? ::IsDialogMessageW(this->m_hWnd, msg) : FALSE; }
};

// A modeless dialog that registers itself with the calling thread's message loop, so that
// Tab and the dialog keys work while it is open.
template <class T, class TBase = CWindow>
class CModelessDialogImpl : public CDialogImpl<T, TBase>, public IMessageFilter {
public:
    HWND Create(HWND owner, LPARAM initParam = 0)
    {
        HWND hwnd = CDialogImpl<T, TBase>::Create(owner, initParam);
        if (hwnd) {
            loop_ = GetModule().GetMessageLoop();
            if (loop_) loop_->AddMessageFilter(this);
        }
        return hwnd;
    }
    ~CModelessDialogImpl() override { Unregister(); }

    BOOL PreTranslateMessage(MSG* msg) override { return this->IsDialogMessage(msg); }

    void OnFinalMessage(HWND) override { Unregister(); }

private:
    void Unregister()
    {
        if (loop_) loop_->RemoveMessageFilter(this);
        loop_ = nullptr;
    }
    CMessageLoop* loop_ = nullptr;
};

} // namespace fw
