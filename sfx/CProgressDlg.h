// Runs the extraction on a worker thread and shows its progress; Cancel stops it at the next
// step. The worker's password questions come here to be asked on the window's thread.
#pragma once

#include "Extraction.h"
#include "framework/DialogImpl.h"
#include "SfxResourceIds.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sfx {

class IPasswordPrompt;

class CProgressDlg : public fw::CDialogImpl<CProgressDlg>, public IExtractProgress {
public:
    enum { IDD = IDD_PROGRESS };
    using Work = std::function<ExtractReport(IExtractProgress&)>;

    CProgressDlg(Work work, IPasswordPrompt& passwordDialog);
    ~CProgressDlg() override;

    const ExtractReport& Report() const { return report_; }

    // From the worker: asks on the window's thread and waits for the answer.
    bool AskPasswordFromWorker(std::wstring& password, bool afterWrongOne);

    void OnTotal(UInt64 total) override { total_ = total; }
    void OnCompleted(UInt64 completed) override { completed_ = completed; }
    void OnItem(const std::wstring& path) override;
    bool IsCancelled() override { return cancelled_; }

    FW_BEGIN_MSG_MAP(CProgressDlg)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_TIMER, OnTimer)
        FW_MESSAGE_HANDLER(kDoneMessage, OnDone)
        FW_MESSAGE_HANDLER(kPasswordMessage, OnPasswordRequest)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    static constexpr UINT kDoneMessage = WM_APP + 1;
    static constexpr UINT kPasswordMessage = WM_APP + 2;
    static constexpr int kBarRange = 1000;

    struct PasswordRequest {
        std::wstring* password;
        bool afterWrongOne;
    };

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDone(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPasswordRequest(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    void ShowProgress();

    Work work_;
    IPasswordPrompt& passwordDialog_;
    ExtractReport report_;
    std::thread worker_;
    std::atomic<UInt64> total_{0};
    std::atomic<UInt64> completed_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex itemLock_;
    std::wstring item_;
    std::wstring shownItem_;
};

} // namespace sfx
