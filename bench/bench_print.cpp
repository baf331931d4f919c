// Prints every file of an archive, shown in the archive view's flat list, onto metafile pages (the
// print job the printer gets, without a printer): the time per 10,000 items, checked against the
// goal of at most 2 s, and the pages made.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "application/CommandManager.h"
#include "EngineListing.h"
#include "framework/PrintSurfaces.h"
#include "framework/Reflection.h"
#include "framework/WindowImpl.h"
#include "mainwindow/print/PrintView.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "Timing.h"

namespace {

const double kSecondsPer10000Goal = 2.0;

// The main window's part: it sends the controls' notifications back to them.
class Frame : public fw::CWindowImpl<Frame, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoBenchPrintFrame")
    FW_BEGIN_MSG_MAP(Frame)
        FW_REFLECT_NOTIFICATIONS()
    FW_END_MSG_MAP()
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_print <archive>\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&controls);
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);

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
    if (!model.OpenArchive(argv[1], callback, false)) return 1;
    view->Update();

    PrintView print(*view);
    const int items = print.GetItemCount();
    fw::MetafileSurface pages(fw::A4At300Dpi(), false);
    const double start = Now();
    if (!print.Print(pages)) return 1;
    const double seconds = MillisecondsSince(start) / 1000.0;
    const double per10000 = items > 0 ? seconds * 10000.0 / items : 0.0;
    wprintf(L"printed %d items on %u pages in %.3f s: %.3f s per 10,000 items (goal <= %.0f s: %ls)\n", items,
            pages.GetPageCount(), seconds, per10000, kSecondsPer10000Goal, Verdict(per10000 <= kSecondsPer10000Goal));
    frame.DestroyWindow();
    return 0;
}
