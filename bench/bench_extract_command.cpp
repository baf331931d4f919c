// Extracts a whole archive the way the user does from the main window: the archive open in the
// model, the extract command run without a destination, its dialog answered at once by a second
// thread (the folder typed, OK pressed), then the extraction with its progress dialog while the
// GUI thread pumps its messages. The driver times the whole process beside the console "x"; the
// program prints its phases as "name seconds" pairs: the archive opened in the model, the command
// until its dialog was answered and the extraction posted, and the extraction to its end.
//
//   bench_extract_command <archive> <folder>
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <thread>

#include "application/ExtractCommands.h"
#include "application/OperationLauncher.h"
#include "BenchMainWindow.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "ProgramSetUp.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "Timing.h"

namespace {

// The main window's view: nothing selected, the archive's root shown.
class Host : public IExtractCommandsHost, public IExtractSource {
public:
    Host(BenchMainWindow& window, ArchiveModel& model) : window_(window), model_(model) {}
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion,
                                                               const std::vector<std::wstring>& archives) override
    {
        return ::CreateOperationCallback(&window_, &model_, operation, completion, archives);
    }
    IExtractSource* GetExtractSource() override { return this; }
    void OpenFolderWindow(const std::wstring&) override {}

    ExtractItems GetSelectedItems() override { return ExtractItems(); }
    ExtractItems GetListItems() override { return ExtractItems(); }
    std::wstring GetCurrentFolderPath() override { return L"\\"; }
    boost::shared_ptr<Archive> GetArchive() override { return model_.GetArchive(); }

private:
    BenchMainWindow& window_;
    ArchiveModel& model_;
};

struct DialogSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindExtractDialog(HWND window, LPARAM data)
{
    if (!::IsWindowVisible(window) || !::GetDlgItem(window, IDC_EXTRACT_TREE_PLACE)) return TRUE;
    reinterpret_cast<DialogSearch*>(data)->found = window;
    return FALSE;
}

// The user's answer: the folder typed into the destination, then OK.
void AnswerDialog(DWORD guiThread, const std::wstring& folder, std::atomic<bool>& stop)
{
    DialogSearch search;
    while (!stop && !search.found) {
        ::EnumThreadWindows(guiThread, &FindExtractDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(1);
    }
    if (!search.found) return;
    HWND combo = ::GetDlgItem(search.found, IDC_EXTRACT_DESTINATION);
    HWND edit = ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: bench_extract_command <archive> <folder>\n");
        return 2;
    }
    SetUpLikeTheProgram(L"ravo-bench-extract-command");

    int exitCode = 1;
    {
        BenchMainWindow main;
        ArchiveModel model;
        const double start = Now();
        if (!model.OpenArchive(argv[1], nullptr, false)) {
            fwprintf(stderr, L"cannot open %ls\n", argv[1]);
            return 1;
        }
        const double opened = Now();
        Host host(main, model);
        ExtractCommands commands(model, host);

        std::atomic<bool> stop{false};
        std::thread answering(AnswerDialog, ::GetCurrentThreadId(), std::wstring(argv[2]), std::ref(stop));
        bool completed = false;
        bool succeeded = false;
        commands.StdExtractFromArchive(StdExtarctArchiveParam(std::wstring(), ExtractItems(), [&](bool success) {
            completed = true;
            succeeded = success;
        }));
        const double answered = Now();
        stop = true;
        answering.join();
        MSG msg;
        while (!(completed && main.Locks() == 0) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        const double finished = Now();
        exitCode = succeeded ? 0 : 1;
        wprintf(L"open %.6f\ndialog %.6f\nextraction %.6f\n", opened - start, answered - opened, finished - answered);
    }
    return exitCode;
}
