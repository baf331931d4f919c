// A top-level window that stands in for the main frame in the view's window tests: it sends
// the notifications of the controls below it back to them (reflects them), as the frame does.
#pragma once

#include "foundation/MessageBoxPresenter.h"
#include "framework/Reflection.h"
#include "framework/WindowImpl.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CommandManager;

namespace viewtest {

// The command table of the test program, handed to the views it makes: the tests register on it
// what the views run. The first registration of a parameterised command stays for the program.
CommandManager& Commands();

class ReflectingHost
    : public fw::CWindowImpl<ReflectingHost, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoViewTestHost")

    FW_BEGIN_MSG_MAP(ReflectingHost)
        FW_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
    FW_END_MSG_MAP()

    // The window that fills the host's client area (the view's splitter), when set.
    HWND client = nullptr;
    int notifications = 0;

    LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        ++notifications;
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return ::SendMessageW(header->hwndFrom, fw::OCM_NOTIFY, wParam, lParam);
    }

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (client) {
            RECT rect{};
            GetClientRect(&rect);
            ::MoveWindow(client, 0, 0, rect.right, rect.bottom, TRUE);
        }
        handled = FALSE;
        return 0;
    }
};

// Message boxes answered at once and remembered.
class RecordingBoxes : public IMessageBoxPresenter {
public:
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, unsigned) override
    {
        texts.push_back(text);
        return IDOK;
    }
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }
    std::vector<std::wstring> texts;
};

// Dispatches the thread's messages until done() holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Dispatches what is queued now.
void PumpPending();

} // namespace viewtest
