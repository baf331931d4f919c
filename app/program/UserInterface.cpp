// The user interface inside the main frame: built while the frame's window is created, taken
// down when it closes; and the placement and start-up checks of the shown window.
#include "Application.h"

#include "application/HelpCommands.h"
#include "application/ToolbarImages.h"
#include "application/WindowCommands.h"
#include "dialogs/settings/FileAssociationDlg.h"
#include "foundation/ResourceStrings.h"
#include "integration/ConfigPlatform.h"
#include "integration/FileAssociations.h"
#include "mainwindow/CommandMenu.h"
#include "mainwindow/CommandToolBarCtrl.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/StatusController.h"
#include "mainwindow/StatusView.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"
#include "temps/TempsManager.h"

#include <boost/make_shared.hpp>

#include <shlobj.h>

namespace {

// The position of the recent-archives list in the first popup of the menu bar, and its length.
const int kRecentArchivesPosition = 10;
const int kRecentArchivesShown = 10;

// Every band of the rebar without a gripper: the bands cannot be dragged about. They are made
// so; a band that is not is changed.
void LockBands(HWND rebar)
{
    if (rebar) fw::CReBarCtrl(rebar).LockBands(true);
}

} // namespace

void Application::BuildUI(CMainFrame& frame)
{
    Settings::View& view = GetSettingManager()->GetView();

    archiveView_ = boost::make_shared<ArchiveView>(frame.m_hWnd, model_.get(), commands_, &mainWindow_);
    archiveView_->SetTransferRequests(&transferCommands_);
    windowCommands_->RegisterViewCommands(commands_);

    commandMenu_.reset(new CommandMenu(frame.m_hWnd, frame.GetMenu(), IDR_MENU_IMAGES));
    frame.SetMenu(nullptr);

    int toolbarId = 0;
    int disabledId = 0;
    GetToolbarBitmapIds(view.toolbarView.Get(), toolbarId, disabledId);
    commandToolBar_.reset(new CommandToolBarCtrl(frame.m_hWnd, toolbarId, disabledId, view.isToolbarTextShown.Get()));
    for (const CommandRow& row : ToolbarButtonRows())
        commandToolBar_->AddItem(row.itemId, commands_.GetCommand(row.command), StateTest(), MakeEnableTest(row, *this));

    if (frame.CreateSimpleReBarCtrl()) {
        frame.AddSimpleReBarBand(commandMenu_->m_hWnd, nullptr, FALSE, 0, RBBS_NOGRIPPER);
        frame.AddSimpleReBarBand(commandToolBar_->GetHwnd(), nullptr, TRUE, 0, RBBS_NOGRIPPER);
    }
    frame.CreateSimpleStatusBar(IDS_FRAME_IDLE);
    statusController_ = CreateStatusController(frame.m_hWndStatusBar);
    statusView_ = boost::make_shared<StatusView>(commands_);
    statusController_->UpdateStatus(model_->GetArchive());

    frame.m_hWndClient = archiveView_->GetSplitterWindow();
    frame.UpdateLayout();
    // Without a command line the icon lists come once the window is painted (AttachIconLists).
    archiveView_->InitView(iconListsWithTheWindow_);
    if (frame.m_hWndToolBar) {
        const std::wstring title = LoadResourceString(IDS_ADDRESS_BAND);
        frame.AddSimpleReBarBand(archiveView_->GetAddressBarWindow(), title.c_str(), TRUE, 0, RBBS_NOGRIPPER);
    }
    archiveView_->ApplyViewSettings();

    HMENU menu = commandMenu_->GetMenuHandle();
    HMENU recents = ::GetSubMenu(::GetSubMenu(menu, 0), kRecentArchivesPosition);
    recentArchives_ = CreateRecentArchives(recents, kRecentArchivesShown);

    LockBands(frame.m_hWndToolBar);
    BuildMainMenu();
}

void Application::BuildMainMenu()
{
    BindCommandRows(MainMenuRows(), commands_, *this, GetSettingManager()->GetView(),
                    [this](unsigned id, boost::function<void()> command, StateTest check, StateTest enable) {
                        commandMenu_->AddItem(id, command, check, enable);
                    });
    commandMenu_->SetCommandRange(kFirstRecentArchiveId, kLastRecentArchiveId,
                                  [this](unsigned id) { session_->OpenArchiveFromRecent(id); });
}

void Application::DestroyUI()
{
    // The view of a window that was never shown (a run of the command line) has nothing of the
    // user's to keep.
    HWND frame = GetMainWindow();
    if (archiveView_ && frame && ::IsWindowVisible(frame)) archiveView_->SaveSortState();
    // Copied items still on offer are withdrawn: their files could not be made after the end.
    if (archiveView_) archiveView_->ClearOwnClipboard();
    // Changed files viewed from the archive are offered while the archive is still open; what
    // cannot go back stays on disk and the user is told where.
    ITempsManager* temps = TempsManager::Instance();
    temps->CheckAllModifiedFiles();
    temps->CloseTempFolder();
    if (frame) ::ShowWindow(frame, SW_HIDE);
    helpCommands_->EndUpdates();
}

bool Application::CreateMainFrame()
{
    // Made hidden where the saved placement will show it: its parts are laid out once, at
    // their size, rather than again when the window is placed.
    Settings::View& view = GetSettingManager()->GetView();
    RECT rect{view.leftPos.Get(), view.topPos.Get(), view.rightPos.Get(), view.bottomPos.Get()};
    const bool usable = rect.right > rect.left && rect.bottom > rect.top;
    return mainFrame_->CreateEx(nullptr, usable ? &rect : nullptr) != nullptr;
}

void Application::RunAfterFirstPaint()
{
    try {
        CheckAssociationsAtStartup();
        helpCommands_->CheckForUpdates(false);
    } catch (const std::exception&) {
        // Neither is needed to use the program: a start goes on without them.
    }
}

void Application::CheckAssociationsAtStartup()
{
    IConfigPlatform& platform = GetConfigPlatform();
    if (!platform.IsVistaOrLater() && !platform.IsAdministrator()) return;

    ISettingManager* settings = GetSettingManager();
    const bool changedOutside = StoreFileAssociationState();
    Settings::AppState& state = settings->GetAppState();
    if (!changedOutside && state.assocChangedHandled.Get()) return;
    if (AreAllExtensionsAssociated()) return;
    if (!settings->GetShellIntegration().neverShowFileAssocDlg.Get() && FileAssociationDlg().DoModal() == IDOK) {
        state.assocChangedHandled.Set(true);
        return;
    }
    state.assocChangedHandled.Set(false);
}
