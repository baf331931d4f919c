// Creates an archive the way the user does from the main window with the new-archive command,
// its questions already answered: the record the command receives carries the archive's name
// (its format comes from the extension), the settings and the files and folders to add, as the
// archive-name and add-files dialogs hand them on. The command then scans the folders on its
// worker thread while the operation's progress is shown, and creates the archive with its
// progress while the GUI thread pumps its messages. The driver times the whole process beside
// the console "a"; the program prints its phases as "name seconds" pairs: the command until its
// scan was queued, and the scan and creation to their end.
//
//   bench_new_archive_command <archive> <folder> <method> <level index>
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>

#include "application/AddCommands.h"
#include "application/CommandExecutors.h"
#include "application/OperationLauncher.h"
#include "BenchMainWindow.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "ProgramSetUp.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "temps/ITempsManager.h"
#include "Timing.h"

namespace {

// No archive is open and nothing is viewed from one: the temporary folders have nothing to hold.
class NoTemps : public ITempsManager {
public:
    std::wstring GetRunTempFolder() override { return std::wstring(); }
    std::wstring GetTempFolder() override { return std::wstring(); }
    std::wstring GetUniqueTempPath() override { return std::wstring(); }
    std::wstring GetTempFileName(const std::wstring& name) override { return name; }
    void SetHandler(ITempsManagerHandler*) override {}
    void OpenTempFolder() override {}
    void CloseTempFolder() override {}
    void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void UnregisterFile(const std::wstring&) override {}
    void CheckModifiedFiles() override {}
    void CheckAllModifiedFiles() override {}
};

// The record carries every answer, so no dialog is asked for.
class NoDialogs : public IAddDialogs {
public:
    bool AskNewArchive(HWND, const std::wstring&, NewArchiveChoice&) override { return false; }
    bool AskFilesToAdd(HWND, const CompressorInfo&, bool, AddItemList&, CompressorProperties&) override
    {
        return false;
    }
};

class Host : public IAddCommandsHost {
public:
    Host(BenchMainWindow& window, ArchiveModel& model) : window_(window), model_(model) {}
    HWND GetOwnerWindow() override { return window_.GetMainWindow(); }
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        return ::CreateOperationCallback(&window_, &model_, operation, completion, {});
    }
    boost::shared_ptr<IRecentArchives> GetRecentArchives() override { return boost::shared_ptr<IRecentArchives>(); }
    bool OpenArchive(const OpenArchiveParam&) override { return false; }
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>&, int) override { return true; }
    bool ShowAddDroppedDialog(const std::vector<std::wstring>&) override { return false; }
    void ExitProgram() override {}

private:
    BenchMainWindow& window_;
    ArchiveModel& model_;
};

// What the user chose in the add-files dialog: every file and folder directly in the folder, so
// that the archive holds them at its root, as the console's "a archive ." run in that folder.
SourceList FolderContents(const std::wstring& folder)
{
    SourceList sources;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return sources;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") sources.push_back(folder + L"\\" + name);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return sources;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5) {
        fwprintf(stderr, L"usage: bench_new_archive_command <archive> <folder> <method> <level index>\n");
        return 2;
    }
    SetUpLikeTheProgram(L"ravo-bench-new-archive-command");
    GUIThreadCommandExecutor::Instance();

    const std::wstring archivePath = argv[1];
    const SourceList sources = FolderContents(argv[2]);
    if (sources.empty()) {
        fwprintf(stderr, L"nothing to add in %ls\n", argv[2]);
        return 1;
    }
    CompressorProperties settings;   // the format follows the archive's extension
    settings.methodName = argv[3];
    settings.levelIndex = _wtoi(argv[4]);
    settings.solid = true;
    settings.multithreaded = true;

    int exitCode = 1;
    {
        BenchMainWindow main;
        ArchiveModel model;
        NoTemps temps;
        NoDialogs dialogs;
        Host host(main, model);
        AddCommands commands(model, temps, host, dialogs);

        bool completed = false;
        bool succeeded = false;
        const double start = Now();
        commands.NewArchive(NewArchiveParam(archivePath, sources, [&](bool success) {
            completed = true;
            succeeded = success;
        }, FilePairList(), settings));
        const double queued = Now();
        MSG msg;
        while (!(completed && main.Locks() == 0) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        const double finished = Now();
        exitCode = succeeded ? 0 : 1;
        wprintf(L"command %.6f\ncreation %.6f\n", queued - start, finished - queued);
    }
    return exitCode;
}
