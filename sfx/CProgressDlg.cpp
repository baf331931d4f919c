/*
 * Runs the work function on a worker thread while a 100 ms timer on the window's thread reads the
 * atomic totals and the mutex-guarded item name and draws them. The worker reports through the
 * IExtractProgress methods. It asks for passwords with SendMessage, so the prompt runs on the
 * window's thread, and it posts kDoneMessage when it finishes. OnDone then joins it and closes the
 * dialog, while Cancel only sets a flag that the work polls.
 */
#include "CProgressDlg.h"

#include "Passwords.h"
#include "Texts.h"

#include <commctrl.h>

namespace sfx {

CProgressDlg::CProgressDlg(Work work, IPasswordPrompt& passwordDialog)
    : work_(std::move(work)), passwordDialog_(passwordDialog)
{
}

CProgressDlg::~CProgressDlg()
{
    // If the dialog is destroyed while the worker still runs, the worker is told to stop and is
    // joined, so it ends before the members it uses are destroyed.
    if (worker_.joinable()) {
        cancelled_ = true;
        worker_.join();
    }
}

void CProgressDlg::OnItem(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(itemLock_);
    item_ = path;
}

bool CProgressDlg::AskPasswordFromWorker(std::wstring& password, bool afterWrongOne)
{
    PasswordRequest request{&password, afterWrongOne};
    // SendMessage blocks the worker until OnPasswordRequest returns, so the request on this stack
    // stays valid throughout.
    return SendMessage(kPasswordMessage, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

LRESULT CProgressDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowText(LoadText(IDS_TITLE));
    GetDlgItem(IDC_PROGRESS_BAR).SendMessage(PBM_SETRANGE32, 0, kBarRange);
    CenterWindow();
    SetForegroundWindow();
    SetTimer(1, 100);
    HWND window = m_hWnd;
    // The window handle is captured by value for the final post; report_ is written by the worker,
    // which OnDone joins before closing.
    worker_ = std::thread([this, window] {
        report_ = work_(*this);
        ::PostMessageW(window, kDoneMessage, 0, 0);
    });
    return TRUE;
}

void CProgressDlg::ShowProgress()
{
    const UInt64 total = total_;
    const UInt64 completed = completed_;
    int position = 0;
    // Scaled to 0..1000: for example, 250 of 1000 bytes gives 250, shown as 25%. A zero total
    // leaves the bar at 0, and completed at or beyond total clamps to 1000.
    if (total > 0) position = static_cast<int>(completed >= total ? kBarRange : completed * kBarRange / total);
    GetDlgItem(IDC_PROGRESS_BAR).SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
    SetDlgItemText(IDC_PROGRESS_PERCENT, (std::to_wstring(position / 10) + L"%").c_str());
    std::wstring item;
    {
        std::lock_guard<std::mutex> lock(itemLock_);
        item = item_;
    }
    // The item label is rewritten only when it changed, not on every tick.
    if (item != shownItem_) {
        shownItem_ = item;
        SetDlgItemText(IDC_PROGRESS_ITEM, item.c_str());
    }
}

LRESULT CProgressDlg::OnTimer(UINT, WPARAM, LPARAM, BOOL&)
{
    ShowProgress();
    return 0;
}

LRESULT CProgressDlg::OnDone(UINT, WPARAM, LPARAM, BOOL&)
{
    // The worker posted this message as its last step, so the join only waits for it to return.
    if (worker_.joinable()) worker_.join();
    KillTimer(1);
    // One last refresh after the timer stops shows the final values.
    ShowProgress();
    EndDialog(IDOK);
    return 0;
}

LRESULT CProgressDlg::OnPasswordRequest(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    auto* request = reinterpret_cast<PasswordRequest*>(lParam);
    return passwordDialog_.AskPassword(*request->password, request->afterWrongOne) ? 1 : 0;
}

LRESULT CProgressDlg::OnCancel(WORD, WORD, HWND, BOOL&)
{
    // The worker stops at its next step and the dialog closes when it has.
    cancelled_ = true;
    GetDlgItem(IDCANCEL).EnableWindow(false);
    return 0;
}

} // namespace sfx
