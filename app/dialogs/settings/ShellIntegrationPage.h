// The third settings page: which archive types open with the program, and the switch of the
// shell extension.
#pragma once

#include "CheckListExchanger.h"
#include "ConfigurationPage.h"
#include "ShellInitExchanger.h"
#include "resource.h"

class ShellIntegrationPage : public ConfigurationPage<ShellIntegrationPage, IDD_SETTINGS_SHELL> {
public:
    explicit ShellIntegrationPage(HWND parent);

    std::wstring GetTitle() override;
    void OnInit() override;
    void LoadAll() override;
    // Stores the checked types and switches the extension, then brings the system's
    // associations in line when the checked types changed since the page was loaded or last
    // saved: a type the system refused is reported once, when the change is made.
    void SaveAll() override;
    bool IsAtDefaults() override;
    void RestoreDefaults() override;

    FW_BEGIN_MSG_MAP(ShellIntegrationPage)
        FW_COMMAND_ID_HANDLER(IDC_SHELL_ALL_FILE_TYPES, OnAllFileTypes)
        FW_COMMAND_ID_HANDLER(IDC_SHELL_EXTENSION, OnShellExtension)
        FW_CHAIN_MSG_MAP(ConfigurationPage)
    FW_END_MSG_MAP()

private:
    LRESULT OnAllFileTypes(WORD, WORD, HWND, BOOL&);
    LRESULT OnShellExtension(WORD, WORD, HWND, BOOL&);
    void ShowAllChecked();

    CheckListExchanger fileTypes_;
    ShellInitExchanger shellExtension_;
    // The checked types when the page was last loaded or saved.
    std::vector<int> shownTypes_;
};
