// Shows an archive in the archive view (every file in one list, the flat style) and sorts it by
// each column: the time of each sort, from another column's order until the list is painted
// again, beside the engine's own open and listing, the time the GUI thread spends filling the
// view, the memory the view keeps per item beyond the model's tree, and "Select all", checked
// against the goals: a sort costs at most a quarter of the engine's listing, the view keeps at
// most 300 bytes per item, and "Select all" answers within 100 ms.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "application/CommandManager.h"
#include "CountingAllocator.h"
#include "EngineListing.h"
#include "framework/Reflection.h"
#include "framework/WindowImpl.h"
#include "mainwindow/view/ArchiveItemList.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"

namespace {

const double kSortShareGoal = 0.25;       // a sort costs at most a quarter of the engine's listing
const double kBytesPerItemGoal = 300.0;   // beyond the engine's records and the model's tree
const double kSelectAllGoalMs = 100.0;   // "Select all" answers within a tenth of a second
const int kListings = 3;

// The main window's part: it sends the controls' notifications back to them.
class Frame : public fw::CWindowImpl<Frame, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoBenchViewFrame")
    FW_BEGIN_MSG_MAP(Frame)
        FW_REFLECT_NOTIFICATIONS()
    FW_END_MSG_MAP()
};

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_view <archive>\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&controls);
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);

    size_t items = 0;
    if (TimeEngineListing(argv[1], callback, items) < 0) return 1;
    const double listing = MedianEngineListing(argv[1], callback, items, kListings);
    if (listing < 0) return 1;

    // The view's settings are written as in the program: every change rewrites the file.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    GetSettingManager()->Load(std::wstring(temp) + L"RavoBenchViewSettings.xml");
    double saveStart = Now();
    GetSettingManager()->Save();
    const double save = MillisecondsSince(saveStart);
    GetSettingManager()->GetView().styleView.Set(Settings::View::FlatList);
    Frame frame;
    RECT area{0, 0, 900, 700};
    if (!frame.Create(nullptr, &area, L"bench")) return 1;
    ArchiveModel model;
    CommandManager commands;
    boost::shared_ptr<ArchiveView> view(new ArchiveView(frame, &model, commands, nullptr));
    ::MoveWindow(view->GetSplitterWindow(), 0, 0, 880, 660, FALSE);
    view->InitView();
    view->ApplyViewSettings();
    frame.ShowWindow(SW_SHOW);
    Pump();

    boost::shared_ptr<Archive> archive = model.OpenArchive(argv[1], callback, false);
    if (!archive) return 1;
    long long bytesBefore = LiveBytes();
    double start = Now();
    view->Update();
    double fill = MillisecondsSince(start);
    long long viewBytes = LiveBytes() - bytesBefore;
    start = Now();
    ::UpdateWindow(view->GetListWindow());
    double paint = MillisecondsSince(start);
    const int rows = static_cast<int>(::SendMessageW(view->GetListWindow(), LVM_GETITEMCOUNT, 0, 0));

    wprintf(L"%zu items, %d rows: engine open+list %.1f ms (warm); view filled in %.1f ms, painted in %.1f ms; "
            L"view memory %.1f bytes/item (goal <= %.0f: %ls)\n",
            items, rows, listing, fill, paint, static_cast<double>(viewBytes) / static_cast<double>(items),
            kBytesPerItemGoal, Verdict(static_cast<double>(viewBytes) / static_cast<double>(items) <= kBytesPerItemGoal));

    // Each sort starts from another column's order (the one after it), so that no sort only
    // turns the order around; the time runs until the list is painted again. The first sort by
    // a column is ascending, the second the other way.
    HWND list = view->GetListWindow();
    double sortedMs = 0;   // of the slowest sort, the part until the rows have their new order
    auto sortAndPaint = [&](int column) {
        const double begun = Now();
        view->SortByColumn(column);
        sortedMs = MillisecondsSince(begun);
        ::InvalidateRect(list, nullptr, FALSE);
        ::UpdateWindow(list);
        return MillisecondsSince(begun);
    };
    bool allMet = true;
    double slowest = 0;
    double slowestWrite = 0;   // what the sort leaves to do once the list is painted: its settings write
    auto pumpAfterSort = [&] {
        const double begun = Now();
        Pump();
        slowestWrite = std::max(slowestWrite, MillisecondsSince(begun));
    };
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        sortAndPaint((column + 1) % Settings::View::ColumnCount);
        pumpAfterSort();
        double worst = 0, worstSorted = 0;
        for (int direction = 0; direction < 2; ++direction) {
            const double elapsed = sortAndPaint(column);
            pumpAfterSort();
            if (elapsed > worst) {
                worst = elapsed;
                worstSorted = sortedMs;
            }
        }
        const double share = worst / listing;
        allMet = allMet && share <= kSortShareGoal;
        if (worst > slowest) slowest = worst;
        // Where the time goes: the order of the entries alone, on a copy of the shown ones.
        // The ranks of the entries' path order are made once for a list, as the view makes them.
        ArchiveItemList::Items entries = view->GetListItems();
        ItemSortState state;
        state.directions.assign(Settings::View::ColumnCount, true);
        state.sortColumn = column;
        std::vector<uint32_t> pathOrder;
        SortShown(state, entries, &pathOrder);
        std::reverse(entries.begin(), entries.end());
        std::reverse(pathOrder.begin(), pathOrder.end());
        const double ordered = Now();
        SortShown(state, entries, &pathOrder);
        wprintf(L"  sort by column %d: %.1f ms (%.3f of listing): the view's sort %.1f ms (of which ordering the entries"
                L" %.1f ms), the repaint %.1f ms\n", column, worst, share, worstSorted, MillisecondsSince(ordered),
                worst - worstSorted);
    }
    wprintf(L"sorting: slowest %.1f ms, %.3f of listing (goal <= %.2f: %ls); one write of the settings file "
            L"%.1f ms; after the paint (the sort's settings written) at most %.1f ms\n",
            slowest, slowest / listing, kSortShareGoal, Verdict(allMet), save, slowestWrite);

    // "Select all": the time until the window answers again, the list repainted.
    start = Now();
    view->OnSelectAll();
    const double stateChanged = MillisecondsSince(start);
    Pump();
    ::UpdateWindow(list);
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(list, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &answer);
    const double selectAll = MillisecondsSince(start);
    const int selected = static_cast<int>(::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    wprintf(L"select all: %.1f ms for %d rows, %d selected (goal <= %.0f ms: %ls): the rows' states %.1f ms, the"
            L" repaint and the rest of the queue %.1f ms\n", selectAll, rows, selected, kSelectAllGoalMs,
            Verdict(selectAll <= kSelectAllGoalMs && selected == rows), stateChanged, selectAll - stateChanged);
    wprintf(L"slowest-share %.4f select-all-ms %.2f\n", slowest / listing, selectAll);
    frame.DestroyWindow();
    return 0;
}
