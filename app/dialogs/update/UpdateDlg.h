// The update-available dialog (template IDD_UPDATE): it tells the user that a newer version
// exists. Its download button opens the install address once the dialog has closed, its later
// button postpones the update, a link opens the what's-new page, and for automatic checks a
// check box asks not to be shown such dialogs again.
#pragma once

#include "foundation/ActiveObject.h"
#include "update/IUpdateDialog.h"
#include "update/WebAddress.h"

#include <windows.h>

#include <string>

// How the dialog window reaches its front.
class IUpdateDlgHandler {
public:
    virtual ~IUpdateDlgHandler() = default;
    // The link was clicked or activated with Enter; the dialog stays open, and what is shown
    // meanwhile belongs to it. GUI thread.
    virtual void OnLinkClicked(HWND dialog) = 0;
};

class UpdateDlgImpl;

class UpdateDlg : public IUpdateDialog, public IUpdateDlgHandler {
public:
    // Made on the GUI thread. open: what opens the addresses (only web addresses reach it).
    explicit UpdateDlg(const AddressOpener& open = &ShellOpenAddress);
    ~UpdateDlg() override;
    UpdateDlg(const UpdateDlg&) = delete;
    UpdateDlg& operator=(const UpdateDlg&) = delete;

    void Show(const std::wstring& installUrl, const std::wstring& whatsNewUrl, bool showDontShowAgain) override;
    bool IsDontShowAgain() override { return dontShowAgain_; }
    bool IsPostponed() override { return postponed_; }

    void OnLinkClicked(HWND dialog) override;

private:
    void Open(HWND owner, const std::wstring& address) const;

    AOTL::detail::ActiveObject<UpdateDlgImpl, AOTL::GUIThread<UpdateDlgImpl, std::exception>> dialog_;
    std::wstring installUrl_;
    std::wstring whatsNewUrl_;
    bool dontShowAgain_ = false;
    bool postponed_ = false;
    AddressOpener open_;
};
