/*
 * A modal dialog asks for a mask, starting from the last mask stored in the view settings. Run
 * copies the stored mask into the dialog's mask field, and the dialog puts it in the edit control
 * on init. The field is read back from the control only on OK, and Run then hands it to the
 * selector and stores it.
 */
#include "SelectFilesDlg.h"

#include "DataExchange.h"
#include "foundation/MainWindowProvider.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"

class SelectFilesDlgImpl : public fw::CDialogImpl<SelectFilesDlgImpl> {
public:
    enum { IDD = IDD_SELECT_FILES };

    // Carries the mask both ways: Run fills it before DoModal and reads it after IDOK. OnOk is the
    // only handler that writes it back from the control, so Cancel leaves the value Run put in.
    std::wstring mask;

    FW_BEGIN_MSG_MAP(SelectFilesDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        dialogs::ExchangeText(m_hWnd, IDC_SELECT_FILES_MASK, mask, dialogs::EExchange::ToControls);
        return TRUE;
    }

    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        dialogs::ExchangeText(m_hWnd, IDC_SELECT_FILES_MASK, mask, dialogs::EExchange::FromControls);
        EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    DialogOpenGuard guard_;
};

SelectFilesDlg::SelectFilesDlg(const Selector& select) : impl_(new SelectFilesDlgImpl), select_(select) {}

SelectFilesDlg::~SelectFilesDlg() = default;

void SelectFilesDlg::Run()
{
    Settings::View& view = GetSettingManager()->GetView();
    impl_->mask = view.selectFilesMask.Get();
    // Any end code but IDOK, including a failed DoModal, leaves the selection and the stored mask
    // as they were.
    if (impl_->DoModal(DialogOwner()) != IDOK) return;
    const std::wstring mask = impl_->mask;
    // The mask is stored even when no selector is set, and it is stored only after the selection
    // has run.
    if (select_) select_(mask);
    view.selectFilesMask.Set(mask);
}
