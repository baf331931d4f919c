// The second settings page: the folder for temporary files, typed or chosen in the system's
// folder browser (a chosen folder is stored at once, so it stays also when the dialog is
// cancelled). A folder that does not exist or cannot be written is refused at OK.
#pragma once

#include "ConfigurationPage.h"
#include "Exchangers.h"
#include "resource.h"
#include "settings/Settings.h"

class FoldersPage : public ConfigurationPage<FoldersPage, IDD_SETTINGS_FOLDERS> {
public:
    explicit FoldersPage(HWND parent);

    std::wstring GetTitle() override;
    boost::optional<MessageFormat> CheckBeforeSave() override;
    bool IsAtDefaults() override { return true; }
    void RestoreDefaults() override { OnInit(); }

    FW_BEGIN_MSG_MAP(FoldersPage)
        FW_COMMAND_HANDLER(IDC_FOLDERS_BROWSE, BN_CLICKED, OnBrowse)
        FW_CHAIN_MSG_MAP(ConfigurationPage)
    FW_END_MSG_MAP()

private:
    LRESULT OnBrowse(WORD, WORD, HWND, BOOL&);

    TextExchanger<AutoSaveProperty<std::wstring>, IDC_FOLDERS_TEMPORARY> temporaryFolder_;
};
