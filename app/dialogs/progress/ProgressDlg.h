// The modeless window that shows a running archive operation: the operation's text, the item
// being worked on, a bar in percent and a Cancel button that only tells the operation's logic.
#pragma once

#include "progress/IProgressDlgImpl.h"
#include "progress/IProgressLogic.h"
#include "progress/ProgressDialogMaker.h"

#include <memory>

class ProgressDlgImpl;

class ProgressDlg : public IProgressDlgImpl {
public:
    explicit ProgressDlg(IProgressLogic* logic);
    ~ProgressDlg() override;
    ProgressDlg(const ProgressDlg&) = delete;
    ProgressDlg& operator=(const ProgressDlg&) = delete;

    void SetPosition(int percent) override;
    void SetOperationText(const std::wstring& text) override;
    void SetCurrentPath(const std::wstring& path) override;
    void DrawNow() override;
    void Show() override;
    void Close() override;
    HWND GetHandle() override;

private:
    std::unique_ptr<ProgressDlgImpl> impl_;
};
