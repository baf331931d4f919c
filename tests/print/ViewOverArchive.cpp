/*
 * Hosts an ArchiveView in a host window over an ArchiveModel, so tests can open archives and move
 * through the list as a user would. The constructor sets up resources once, resets the view
 * settings with tree and list shown, fits the splitter into the host and registers the view as the
 * model's observer. Open, Enter and Focus act through the tree and list controls and pump messages
 * until the view shows the change. They return false for a missing name or a wait that ends unmet.
 * The destructor closes the archive and pumps before the host window and then the view go.
 */
#include "ViewOverArchive.h"

#include "application/CommandManager.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/ListViewCtrl.h"
#include "framework/Module.h"
#include "framework/TreeViewCtrl.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace printtest {

void UseProgramResources()
{
    // The flag is set before the load, so a failed load is not tried again. The resources then
    // stay as they were.
    static bool done = false;
    if (done) return;
    done = true;
    modeltest::UseEngineBesideTests();
    ProcessWindow::Instance();
    HMODULE resources = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE);
    if (!resources) return;
    SetResourceModule(resources);
    fw::GetModule().SetResourceInstance(resources);
}

ViewOverArchive::ViewOverArchive()
{
    UseProgramResources();
    Settings::View& settings = GetSettingManager()->GetView();
    // Resetting keeps one test's view settings from carrying into the next. The tree must be
    // shown, because Open waits on its item count.
    settings.ResetToDefaults();
    settings.styleView.Set(Settings::View::TreeAndList);
    RECT frame{0, 0, 800, 600};
    host_.Create(nullptr, &frame, L"printing test");
    view = boost::make_shared<ArchiveView>(host_.m_hWnd, &model, viewtest::Commands(), nullptr);
    host_.client = view->GetSplitterWindow();
    RECT client{};
    host_.GetClientRect(&client);
    ::MoveWindow(host_.client, 0, 0, client.right, client.bottom, TRUE);
    view->InitView();
    view->ApplyViewSettings();
    model.AddObserver(view);
    host_.ShowWindow(SW_SHOWNOACTIVATE);
}

ViewOverArchive::~ViewOverArchive()
{
    // Closing and pumping first lets the view take the model's last updates while its windows
    // still exist.
    model.CloseArchive();
    viewtest::PumpPending();
    host_.DestroyWindow();
    view.reset();
}

bool ViewOverArchive::Open(const std::wstring& path)
{
    fw::CTreeViewCtrl tree(view->GetTreeWindow());
    // An archive already open is closed, and the tree must empty first. Otherwise the wait below
    // could succeed on the old archive's tree.
    if (model.GetArchive()) {
        model.CloseArchive();
        if (!viewtest::PumpUntil([&] { return tree.GetCount() == 0; })) return false;
    }
    auto callback = boost::make_shared<RecordingCallback>();
    if (!model.OpenArchive(path, callback, false)) return false;
    return viewtest::PumpUntil([&] { return tree.GetCount() > 0; });
}

std::vector<std::wstring> ViewOverArchive::ListNames()
{
    fw::CListViewCtrl list(view->GetListWindow());
    std::vector<std::wstring> names;
    for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(list.GetItemText(row, 0));
    return names;
}

int ViewOverArchive::RowOf(const std::wstring& name)
{
    const std::vector<std::wstring> names = ListNames();
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

bool ViewOverArchive::Focus(const std::wstring& name)
{
    const int row = RowOf(name);
    if (row < 0) return false;
    fw::CListViewCtrl list(view->GetListWindow());
    // Clears focus and selection on every row (-1), then sets both on the named row alone.
    list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    return true;
}

bool ViewOverArchive::Enter(const std::wstring& name)
{
    if (!Focus(name)) return false;
    // Return on the focused row. Success means the current folder path has changed.
    const std::wstring before = view->GetCurrentFolderPath();
    ::SendMessageW(view->GetListWindow(), WM_KEYDOWN, VK_RETURN, 0);
    return viewtest::PumpUntil([&] { return view->GetCurrentFolderPath() != before; });
}

} // namespace printtest
