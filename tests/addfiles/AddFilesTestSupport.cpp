/*
 * Provides the shared test helpers: the resource library is loaded once, a presenter that records
 * message boxes is installed for its own lifetime, and a driver works a dialog from a second
 * thread. DialogScript's worker thread looks among the constructing thread's windows every 20 ms
 * for a visible standard dialog, runs the script on it, and then keeps closing dialogs until
 * Finish signals the event. Failures are appended under a mutex and handed back by Finish. The
 * destructor also calls Finish, so the worker is joined before the event handle is closed.
 */
#include "AddFilesTestSupport.h"

#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "TestSupport.h"

namespace addtest {

namespace {

struct DialogSearch {
    HWND found = nullptr;
};

// Enumeration callback: returning FALSE stops at the first visible window of the standard dialog
// class and stores it in the DialogSearch passed through context.
BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM context)
{
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    if (!::IsWindowVisible(window) || std::wstring(className) != L"#32770") return TRUE;
    reinterpret_cast<DialogSearch*>(context)->found = window;
    return FALSE;
}

} // namespace

void UseLexornResources()
{
    // Static, so a successful load happens once per process; a failed load leaves it null, and the
    // next call tries again.
    static HMODULE lexorn = nullptr;
    if (lexorn) return;
    std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
    lexorn = ::LoadLibraryExW(path.c_str(), nullptr, 0);
    // When the library cannot be loaded, both resource modules stay as they were.
    if (!lexorn) return;
    SetResourceModule(lexorn);
    fw::GetModule().SetResourceInstance(lexorn);
}

// Installs this recorder in the member initializer and keeps the presenter it replaced, so the
// destructor can put that one back.
RecordingPresenter::RecordingPresenter() : previous_(SetMessageBoxPresenter(this)) {}

RecordingPresenter::~RecordingPresenter()
{
    SetMessageBoxPresenter(previous_);
}

DialogScript::DialogScript(std::function<void(DialogScript&, HWND)> script)
    : threadId_(::GetCurrentThreadId()), finishing_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    // Captures this, so the object must outlive the thread; Finish joins it before the destructor
    // closes finishing_.
    thread_ = std::thread([this, script] {
        DialogSearch search;
        // 30000 / 20 gives up to 1500 polls, about 30 seconds in all, before the script is failed.
        for (int waited = 0; waited < 30000 && !search.found; waited += 20) {
            ::EnumThreadWindows(threadId_, &FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
            if (!search.found) ::Sleep(20);
        }
        if (!search.found)
            Fail("no dialog appeared");
        else
            script(*this, search.found);
        GuardAfterScript();
    });
}

DialogScript::~DialogScript()
{
    Finish();
    ::CloseHandle(finishing_);
}

void DialogScript::GuardAfterScript()
{
    for (;;) {
        // Returns as soon as Finish sets the manual-reset event. After a failure it sweeps every
        // 20 ms so that leftover dialogs close quickly; otherwise it sweeps once a minute.
        if (::WaitForSingleObject(finishing_, Failed() ? 20 : 60000) == WAIT_OBJECT_0) return;
        DialogSearch search;
        ::EnumThreadWindows(threadId_, &FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) continue;
        // Only the first leftover adds a failure. Every sweep then posts both a Cancel click and
        // WM_CLOSE, so the dialog ends whichever one it handles.
        if (!Failed()) Fail("a dialog was left open after the script");
        ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    }
}

bool DialogScript::Failed()
{
    std::lock_guard<std::mutex> lock(failuresLock_);
    return !failures_.empty();
}

void DialogScript::Fail(const std::string& what)
{
    std::lock_guard<std::mutex> lock(failuresLock_);
    failures_ += what + "\n";
}

std::string DialogScript::Finish()
{
    ::SetEvent(finishing_);
    // joined_ keeps a second Finish, such as the destructor's after the test's own call, from
    // joining again; setting the event again is harmless.
    if (!joined_ && thread_.joinable()) thread_.join();
    joined_ = true;
    std::lock_guard<std::mutex> lock(failuresLock_);
    return failures_;
}

std::vector<std::wstring> DialogScript::ComboItems(HWND dialog, int id)
{
    HWND combo = ::GetDlgItem(dialog, id);
    std::vector<std::wstring> items;
    LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        wchar_t text[256] = {};
        // Items of 255 or more characters come back as empty strings, so the 256-character buffer
        // is never overrun.
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 255)
            ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

int DialogScript::ComboSelection(HWND dialog, int id)
{
    // CB_GETCURSEL gives CB_ERR, that is -1, when nothing is selected.
    return static_cast<int>(::SendMessageW(::GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

// A CB_SETCURSEL sent to the control does not raise CBN_SELCHANGE in the dialog; the dialog reads
// the selection only when it is pressed.
void DialogScript::SelectComboItem(HWND dialog, int id, int index)
{
    ::SendMessageW(::GetDlgItem(dialog, id), CB_SETCURSEL, index, 0);
}

// Posted rather than sent, so the script thread does not wait on the dialog's handler; lParam
// carries the button's handle, as a real click would.
void DialogScript::Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

} // namespace addtest
