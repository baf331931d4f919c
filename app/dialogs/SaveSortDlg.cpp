/*
 * Asks at shutdown whether to keep the sort order. The window starts its check box from the stored
 * setting. When it closes, it hands the box's state back to the wrapper, which writes both that
 * state and the answer into the settings. AskToSaveSortOrder skips the window when "don't ask" is
 * stored and returns the stored answer instead.
 */
#include "SaveSortDlg.h"

#include "DataExchange.h"
#include "foundation/MainWindowProvider.h"
#include "framework/DialogImpl.h"
#include "resource.h"
#include "settings/SettingManager.h"

// Shown while the program shuts down, after the main window is gone from the screen: it holds
// no dialog-open guard, the flag only matters while files can be dropped.
class SaveSortDlgImpl : public fw::CDialogImpl<SaveSortDlgImpl> {
public:
    enum { IDD = IDD_SAVE_SORT };

    explicit SaveSortDlgImpl(ISaveSortDlgHandler& handler)
        : dontAsk_(GetSettingManager()->GetDontShowAgain().dontShowSortAsking.Get()), handler_(handler)
    {
    }

    FW_BEGIN_MSG_MAP(SaveSortDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnEnd)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        dialogs::ExchangeCheck(m_hWnd, IDC_SAVE_SORT_DONT_ASK, dontAsk_, dialogs::EExchange::ToControls);
        return TRUE;
    }

    // Cancel ends with 0: only OK counts as yes.
    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&)
    {
        // OK and Cancel alike store the check box. So Cancel with the box ticked stores "don't
        // ask" and, through Ask, a save answer of false, and later shutdowns then return false
        // without asking.
        dialogs::ExchangeCheck(m_hWnd, IDC_SAVE_SORT_DONT_ASK, dontAsk_, dialogs::EExchange::FromControls);
        handler_.SetDontAskAgain(dontAsk_);
        EndDialog(id == IDOK ? IDOK : 0);
        return 0;
    }

    bool dontAsk_;
    ISaveSortDlgHandler& handler_;
};

SaveSortDlg::SaveSortDlg() : impl_(new SaveSortDlgImpl(*this)) {}

SaveSortDlg::~SaveSortDlg() = default;

bool SaveSortDlg::Ask()
{
    // Any result other than IDOK, a failed window included, counts as no and is stored as no.
    const bool save = impl_->DoModal(DialogOwner()) == IDOK;
    SetSaveSort(save);
    return save;
}

void SaveSortDlg::SetSaveSort(bool save)
{
    AssignWithoutSaving(GetSettingManager()->GetView().isSaveSort, save);
}

void SaveSortDlg::SetDontAskAgain(bool dontAsk)
{
    AssignWithoutSaving(GetSettingManager()->GetDontShowAgain().dontShowSortAsking, dontAsk);
}

bool AskToSaveSortOrder()
{
    ISettingManager* settings = GetSettingManager();
    if (settings->GetDontShowAgain().dontShowSortAsking.Get()) return settings->GetView().isSaveSort.Get();
    SaveSortDlg dialog;
    return dialog.Ask();
}
