/*
 * Runs the view page, which ties three lists, a radio group and four check boxes to the view
 * settings. The list rows are filled in the constructor, in a fixed order. Loading and saving each
 * take a snapshot of the three lists and the status-bar box. Comparing the snapshots tells the
 * main window which of those four the user changed. The snapshot is compared before the settings
 * are saved, and the window is told after.
 */
#include "ViewPage.h"

#include "foundation/ResourceStrings.h"
#include "settings/SettingManager.h"

#include <initializer_list>

namespace {

void FillList(HWND list, std::initializer_list<unsigned> stringIds)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    int row = 0;
    for (unsigned id : stringIds) {
        const std::wstring text = LoadResourceString(id);
        ::SendMessageW(list, CB_INSERTSTRING, row++, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

Settings::View& View()
{
    return GetSettingManager()->GetView();
}

} // namespace

ViewPage::ViewPage(HWND parent, const boost::function<void(const ViewPageChanges&)>& applyViewSettings)
    : ConfigurationPage(parent),
      applyViewSettings_(applyViewSettings),
      toolbar_(&View().toolbarView, *this),
      listMode_(&View().listViewMode, *this),
      savedSort_(&View().savedSort, *this),
      statusBar_(&View().isStatusBarShown, *this),
      style_(&View().styleView, *this),
      alternateRows_(&View().showAlternateRows, *this),
      watermark_(&View().showWatermark, *this),
      fullRow_(&View().fullRowSelect, *this)
{
    FillList(GetItem(IDC_VIEW_TOOLBAR), {IDS_TOOLBAR_STYLE_HIDDEN, IDS_TOOLBAR_STYLE_LARGE, IDS_TOOLBAR_STYLE_SMALL,
                                         IDS_TOOLBAR_STYLE_CLASSIC});
    FillList(GetItem(IDC_VIEW_LIST_MODE),
             {IDS_LIST_MODE_DETAILS, IDS_LIST_MODE_ICONS, IDS_LIST_MODE_LIST, IDS_LIST_MODE_TILES});
    // The column titles of the main list, in the order of the column indexes.
    FillList(GetItem(IDC_VIEW_SORT), {IDS_COLUMN_NAME, IDS_COLUMN_TYPE, IDS_COLUMN_MODIFIED, IDS_COLUMN_SIZE,
                                      IDS_COLUMN_RATIO, IDS_COLUMN_PACKED, IDS_COLUMN_CRC, IDS_COLUMN_ATTRIBUTES,
                                      IDS_COLUMN_PATH});
}

std::wstring ViewPage::GetTitle()
{
    return LoadResourceString(IDS_SETTINGS_VIEW_PAGE);
}

ViewPage::Shown ViewPage::ReadShown()
{
    Shown shown;
    // CB_GETCURSEL returns CB_ERR when no row is selected, and that value is compared like any
    // other.
    shown.toolbar = ::SendMessageW(GetItem(IDC_VIEW_TOOLBAR), CB_GETCURSEL, 0, 0);
    shown.listMode = ::SendMessageW(GetItem(IDC_VIEW_LIST_MODE), CB_GETCURSEL, 0, 0);
    shown.sort = ::SendMessageW(GetItem(IDC_VIEW_SORT), CB_GETCURSEL, 0, 0);
    shown.statusBar = ::SendMessageW(GetItem(IDC_VIEW_STATUS_BAR), BM_GETCHECK, 0, 0);
    return shown;
}

void ViewPage::ApplyToMainWindow(const ViewPageChanges& changes)
{
    // With no command given, saving changes only the settings.
    if (applyViewSettings_) applyViewSettings_(changes);
}

void ViewPage::LoadAll()
{
    ConfigurationPage::LoadAll();
    // The snapshot is taken after loading, so it matches what the controls now show.
    loaded_ = ReadShown();
}

void ViewPage::SaveAll()
{
    // The controls are read before the base save, which still sees the same controls.
    const Shown shown = ReadShown();
    ViewPageChanges changes;
    changes.toolbar = shown.toolbar != loaded_.toolbar;
    changes.listMode = shown.listMode != loaded_.listMode;
    changes.sort = shown.sort != loaded_.sort;
    changes.statusBar = shown.statusBar != loaded_.statusBar;
    ConfigurationPage::SaveAll();
    // The next save compares against what was just saved.
    loaded_ = shown;
    ApplyToMainWindow(changes);
}

void ViewPage::RestoreDefaults()
{
    // The settings have just gone back to their defaults: the window takes all of them.
    ApplyToMainWindow(ViewPageChanges::All());
    OnInit();
}
