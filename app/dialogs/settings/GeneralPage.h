// The first settings page: the program's shortcuts for all users, the automatic update check,
// the signal after long operations, the reset of the don't-show-again answers and the restore
// of every setting and page to its defaults.
#pragma once

#include "ConfigurationPage.h"
#include "Exchangers.h"
#include "resource.h"
#include "settings/Settings.h"
#include "ShortcutExchanger.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <vector>

// Posted by the page to itself after loading: by then every page of the dialog has loaded, so
// the restore-defaults button can tell whether anything is off its default.
const UINT kGeneralPageSettledMessage = 0x857;

// Whether the four don't-show-again answers are at their defaults, and setting them so (without
// writing the settings file).
bool AreDontShowFlagsDefault();
void ResetDontShowFlags();

class GeneralPage : public ConfigurationPage<GeneralPage, IDD_SETTINGS_GENERAL> {
public:
    // The shortcut folders are given: the common desktop and the common programs menu.
    GeneralPage(HWND parent, const std::wstring& commonDesktop, const std::wstring& commonPrograms);
    explicit GeneralPage(HWND parent);

    // Every page of the dialog, in tab order; not owned.
    void SetPages(const std::vector<boost::shared_ptr<IPageLogic>>& pages);

    std::wstring GetTitle() override;
    void OnInit() override;
    bool IsAtDefaults() override;
    void RestoreDefaults() override;

    FW_BEGIN_MSG_MAP(GeneralPage)
        FW_COMMAND_ID_HANDLER(IDC_GENERAL_RESET_ANSWERS, OnResetAnswers)
        FW_COMMAND_ID_HANDLER(IDC_GENERAL_RESTORE_DEFAULTS, OnRestoreDefaults)
        FW_MESSAGE_HANDLER(kGeneralPageSettledMessage, OnSettled)
        FW_CHAIN_MSG_MAP(ConfigurationPage)
    FW_END_MSG_MAP()

private:
    LRESULT OnResetAnswers(WORD, WORD, HWND, BOOL&);
    LRESULT OnRestoreDefaults(WORD, WORD, HWND, BOOL&);
    LRESULT OnSettled(UINT, WPARAM, LPARAM, BOOL&);
    bool IsEverythingDefault();
    void EnableItem(int id, bool enable);

    ShortcutExchanger desktop_;
    ShortcutExchanger programMenu_;
    CheckExchanger<AutoSaveProperty<bool, 1>, IDC_GENERAL_AUTO_UPDATE_CHECK> updateCheck_;
    CheckExchanger<AutoSaveProperty<bool>, IDC_GENERAL_AUDIO_ALERT> audioAlert_;
    std::vector<boost::weak_ptr<IPageLogic>> pages_;
};
