// The fourth settings page: how the main window looks. Saving it has the main window apply the
// view settings at once (the command given to the page), told which of the values that the
// window may show otherwise the user changed here.
#pragma once

#include "ConfigurationPage.h"
#include "Exchangers.h"
#include "resource.h"
#include "settings/Settings.h"
#include "ViewPageChanges.h"

#include <boost/function.hpp>

class ViewPage : public ConfigurationPage<ViewPage, IDD_SETTINGS_VIEW> {
public:
    ViewPage(HWND parent, const boost::function<void(const ViewPageChanges&)>& applyViewSettings);

    std::wstring GetTitle() override;
    void LoadAll() override;
    void SaveAll() override;
    bool IsAtDefaults() override { return true; }
    void RestoreDefaults() override;

    FW_BEGIN_MSG_MAP(ViewPage)
        FW_CHAIN_MSG_MAP(ConfigurationPage)
    FW_END_MSG_MAP()

private:
    // The rows and the box as the page shows them.
    struct Shown {
        LRESULT toolbar;
        LRESULT listMode;
        LRESULT sort;
        LRESULT statusBar;
    };
    Shown ReadShown();
    void ApplyToMainWindow(const ViewPageChanges& changes);

    boost::function<void(const ViewPageChanges&)> applyViewSettings_;
    // What the page showed when it was last loaded or saved.
    Shown loaded_{};
    ComboExchanger<AutoSaveProperty<Settings::View::ToolbarView>, IDC_VIEW_TOOLBAR> toolbar_;
    ViewComboExchanger<AutoSaveProperty<Settings::View::ListMode>, IDC_VIEW_LIST_MODE> listMode_;
    ComboExchanger<AutoSaveProperty<Settings::View::ColumnIndex>, IDC_VIEW_SORT> savedSort_;
    CheckExchanger<AutoSaveProperty<bool, 1>, IDC_VIEW_STATUS_BAR> statusBar_;
    RadioExchanger<AutoSaveProperty<Settings::View::StyleView>, IDC_VIEW_STYLE_FOLDERS> style_;
    CheckExchanger<AutoSaveProperty<bool>, IDC_VIEW_ALTERNATE_ROWS> alternateRows_;
    CheckExchanger<AutoSaveProperty<bool, 1>, IDC_VIEW_WATERMARK> watermark_;
    CheckExchanger<AutoSaveProperty<bool>, IDC_VIEW_FULL_ROW> fullRow_;
};
