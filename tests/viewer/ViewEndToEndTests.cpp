// Viewing files from the archive view over archives made by 7zz, with the real engine, the
// real extraction logic and the real dialogs: a double click opens a text in the internal
// viewer; "open with" a chosen program hands it the extracted file, the program changes it,
// the user says yes to writing it back, and 7zz finds the change in the archive; a selection
// holding a program anywhere is warned about before anything is extracted; files of one name
// from two folders, viewed together, each open from a path of its own and go back to their
// own items.
#include <gtest/gtest.h>

#include "addfiles/ArchiveWriteBack.h"
#include "addfiles/TempsHandler.h"
#include "application/CommandManager.h"
#include "application/ExtractCommands.h"
#include "application/OperationLauncher.h"
#include "ChangeReports.h"
#include "commands/CommandParams.h"
#include "DialogDriver.h"
#include "dialogs/ViewDlg.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "framework/ListViewCtrl.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "progress/ViewedFiles.h"
#include "RecordingCallback.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"
#include "ViewTestSupport.h"
#include "ViewTestWindows.h"

#include <boost/make_shared.hpp>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

using dialogtest::Watcher;
using testsupport::TempDir;

namespace {

// The view and model of the running test, for the commands registered once per process.
ArchiveView* g_view = nullptr;
ArchiveModel* g_model = nullptr;
std::vector<std::wstring> g_extractions;   // destinations command 11 was run with

// What the application's extract commands need around them, over the running test's model.
class ExtractHost : public IExtractCommandsHost {
public:
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion,
                                                               const std::vector<std::wstring>& archives) override
    {
        return ::CreateOperationCallback(nullptr, g_model, operation, completion, archives);
    }
    IExtractSource* GetExtractSource() override { return nullptr; }
    void OpenFolderWindow(const std::wstring&) override {}
};

// Command 16 as the application binds it, and command 11, which extracts the files for
// viewing, by the application's own handler over the running test's model.
void RegisterCommands()
{
    static bool done = false;
    if (done) return;
    done = true;
    CommandManager* table = &viewtest::Commands();
    table->SetParamCommand<void, const bool&>(ECommand::ViewFile, [](const bool& view) {
        if (g_view) g_view->OpenSelectedItems(view);
    });
    table->SetCommand(ECommand::ViewFile, [] {
        if (g_view) g_view->OpenSelectedItems(false);
    });
    table->SetParamCommand<void, const TempExtarctArchiveParam&>(
        ECommand::ExtractToTemp, [](const TempExtarctArchiveParam& record) {
            g_extractions.push_back(record.GetDestination());
            if (!g_model) {
                if (record.GetOnFinish()) record.GetOnFinish()(false);
                return;
            }
            ExtractHost host;
            ExtractCommands(*g_model, host).TempExtract(record);
        });
}

std::string Quoted(const std::wstring& path) { return testsupport::ShellQuote(testsupport::UnixPath(path)); }

std::string ReadWith7zz(const std::wstring& archive, const std::string& item)
{
    auto run = testsupport::Run7zz("e -so " + Quoted(archive) + " " + item + " 2>/dev/null");
    return run.exitCode == 0 ? run.output : "<failed>";
}

BOOL CALLBACK FindPane(HWND window, LPARAM context)
{
    if (dialogtest::ClassName(window) == L"RavoViewerPane") *reinterpret_cast<HWND*>(context) = window;
    return TRUE;
}

HWND PaneOf(HWND dialog)
{
    HWND pane = nullptr;
    ::EnumChildWindows(dialog, &FindPane, reinterpret_cast<LPARAM>(&pane));
    return pane;
}

// The folder of this test program, beside which the test's own programs are built.
std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

bool IsOpenWithDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS) != nullptr; }

class ViewFromArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        modeltest::UseEngineBesideTests();
        ProcessWindow::Instance();   // this thread is the GUI thread
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        viewertest::UseLexornAndTimers();
        CreateMessageFactory();
        RegisterCommands();
    }
    static void TearDownTestSuite() { ReleaseMessageFactory(); }

    void SetUp() override
    {
        ISettingManager* settings = GetSettingManager();
        settings->GetGeneral().longOperationsAudioAlert.Set(false);
        settings->GetArchiver().extractingForView.Set(false);
        AssignWithoutSaving(settings->GetFolders().temporaryFolder, dir / L"temp");
        reports.Attach(manager());
        manager().SetHandler(&handler);
        g_extractions.clear();

        RECT frame{0, 0, 800, 600};
        ASSERT_TRUE(host.Create(nullptr, &frame, L"view test"));
        view = boost::make_shared<ArchiveView>(host.m_hWnd, &model, viewtest::Commands(), nullptr);
        host.client = view->GetSplitterWindow();
        RECT client{};
        host.GetClientRect(&client);
        ::MoveWindow(host.client, 0, 0, client.right, client.bottom, TRUE);
        view->InitView();
        view->ApplyViewSettings();
        model.AddObserver(view);
        host.ShowWindow(SW_SHOW);
        g_view = view.get();
        g_model = &model;
    }

    void TearDown() override
    {
        g_view = nullptr;
        g_model = nullptr;
        model.CloseArchive();
        manager().CloseTempFolder();
        manager().SetHandler(nullptr);
        manager().SetChangeObserver(TempsManager::ChangeObserver());
        viewtest::PumpPending();
        host.DestroyWindow();
        view.reset();
    }

    static TempsManager& manager() { return *static_cast<TempsManager*>(TempsManager::Instance()); }

    // An archive of 7zz with the given files, at the archive's root.
    std::wstring Make(const std::wstring& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::wstring source = dir / (L"src-" + name);
        std::string names;
        for (const auto& file : files) {
            EXPECT_TRUE(testsupport::WriteFileBytes(source + L"\\" + testsupport::Wide(file.first), file.second));
            names += " " + file.first;
        }
        const std::wstring archive = dir / name;
        auto made = testsupport::Run7zz("a -t7z " + Quoted(archive) + names, testsupport::UnixPath(source));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return archive;
    }

    // Opens the archive as the open command does, and waits until the view lists it.
    void Open(const std::wstring& path)
    {
        ASSERT_TRUE(model.OpenArchive(path, boost::make_shared<RecordingCallback>(), false));
        manager().OpenTempFolder();
        ASSERT_TRUE(viewtest::PumpUntil([&] { return fw::CListViewCtrl(view->GetListWindow()).GetItemCount() > 0; }));
    }

    // Waits a little longer than the time in which a change to an extracted file is taken for
    // the extraction's own writing.
    static void LetExtractionsSettle()
    {
        const DWORD started = ::GetTickCount();
        while (::GetTickCount() - started <= TempsManager::ExtractionSettleMs) ::Sleep(10);
    }

    // Opens an archive of "a\n.txt" and "b\n.txt", shows it as the flat list and views both files
    // together, opening them with a recording executor; returns the view folder.
    std::wstring ViewTwoFilesOfOneName(viewtest::RecordingExecutors& executors)
    {
        archive = Make(L"namesakes.7z", {{"a/n.txt", "from a"}, {"b/n.txt", "from b"}});
        Open(archive);
        view->OnSimpleView();
        fw::CListViewCtrl list(view->GetListWindow());
        EXPECT_TRUE(viewtest::PumpUntil([&] { return list.GetItemCount() == 2; }));
        Select({L"n.txt"});
        ViewDlg viewing(*view, manager(), executors.Executors());
        viewing.View();
        EXPECT_TRUE(viewtest::PumpUntil([&] { return executors.calls.size() >= 2; }, 60000));
        EXPECT_FALSE(GetSettingManager()->GetArchiver().extractingForView.Get());
        return g_extractions.size() == 1 ? g_extractions[0] : std::wstring();
    }

    // Selects the rows of these names in the list, which gets the focus.
    void Select(const std::vector<std::wstring>& names)
    {
        fw::CListViewCtrl list(view->GetListWindow());
        ::SetFocus(list);
        list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (std::find(names.begin(), names.end(), std::wstring(list.GetItemText(row, 0))) != names.end())
                list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        }
    }

    TempDir dir;
    std::wstring archive;
    viewertest::SettingsInFolder settings;
    viewertest::RecordingBoxes boxes{IDYES};
    tempstest::ChangeReports reports;
    viewtest::ReflectingHost host;
    ArchiveModel model;
    ArchiveWriteBack road{model, manager(), nullptr};
    TempsHandler handler{road.Function()};
    ViewedFileRegistryInstallation installation{&road};
    boost::shared_ptr<ArchiveView> view;
};

} // namespace

TEST_F(ViewFromArchive, ADoubleClickedTextOpensInTheInternalViewer)
{
    Open(Make(L"texts.7z", {{"notes.txt", "first line\r\nsecond line\r\n"}, {"other.txt", "other"}}));
    // The viewer was last chosen for texts, and it has seen them as text.
    Settings::Viewer& viewer = GetSettingManager()->GetViewer();
    viewer.extStatic.Set({{L"txt", 0}});
    viewer.checkDefault.Set({{L"txt", {0, L""}}});

    std::wstring title, page;
    std::atomic<bool> closed(false);
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND window) { return PaneOf(window) != nullptr; });
        if (!dialog) return;
        title = dialogtest::WindowText(dialog);
        const HWND pane = PaneOf(dialog);
        const DWORD start = ::GetTickCount();
        while (dialogtest::WindowText(pane).find(L"second line") == std::wstring::npos) {
            if (::GetTickCount() - start > 20000) return w.Fail("the first page never came");
            ::Sleep(10);
        }
        page = dialogtest::WindowText(pane);
        w.Command(dialog, IDCANCEL);
        w.WaitUntilGone(dialog);
        closed = true;
    });
    Select({L"notes.txt"});
    ::SendMessageW(view->GetListWindow(), WM_KEYDOWN, VK_RETURN, 0);   // as a double click
    ASSERT_TRUE(viewtest::PumpUntil([&] { return closed || watcher.Failed(); }, 60000));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_FALSE(GetSettingManager()->GetArchiver().extractingForView.Get());

    ASSERT_EQ(1u, g_extractions.size());
    EXPECT_EQ(0u, g_extractions[0].find(manager().GetTempFolder())) << "a fresh folder of the archive's own";
    EXPECT_NE(std::wstring::npos, title.find(L"notes.txt"));
    EXPECT_NE(std::wstring::npos, page.find(L"first line"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ViewFromArchive, AFileChangedByTheChosenProgramIsWrittenBackIntoTheArchive)
{
    const std::wstring archive = Make(L"edit.7z", {{"notes.txt", "original"}, {"keep.txt", "untouched"}});
    Open(archive);
    const std::wstring editor = TestProgramFolder() + L"\\RecordingEditor.exe";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(editor.c_str()));
    const std::wstring record = dir / L"editor-record.txt";
    const std::wstring goName = L"RavoTestEditorGo" + std::to_wstring(::GetCurrentProcessId());
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, goName.c_str());
    ASSERT_TRUE(go);
    ::SetEnvironmentVariableW(L"RAVO_TEST_EDITOR_RECORD", record.c_str());
    ::SetEnvironmentVariableW(L"RAVO_TEST_EDITOR_GO", goName.c_str());

    // Open with: the chosen program, typed in.
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsOpenWithDialog);
        if (!dialog) return;
        ::SendMessageW(::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAM), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(editor.c_str()));
        w.Click(dialog, IDOK);
    });
    Select({L"notes.txt"});
    viewtest::Commands().GetCommand(ECommand::ViewFile)();
    EXPECT_EQ("", watcher.Finish());

    // The program was handed the extracted file; the user edits it once the extraction is done.
    ASSERT_TRUE(viewtest::PumpUntil([&] { return ::GetFileAttributesW(record.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                    60000));
    const std::wstring viewed = testsupport::Wide(testsupport::ReadFileBytes(record));
    ASSERT_EQ(1u, g_extractions.size());
    EXPECT_EQ(g_extractions[0] + L"\\notes.txt", viewed);
    EXPECT_EQ("original", testsupport::ReadFileBytes(viewed));
    EXPECT_FALSE(GetSettingManager()->GetArchiver().extractingForView.Get());
    // A change so soon after the extraction is taken for the extraction's own writing.
    LetExtractionsSettle();
    ::SetEvent(go);
    ASSERT_TRUE(viewtest::PumpUntil(
        [&] { return ::GetFileAttributesW((record + L".done").c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000));
    ::CloseHandle(go);

    // Back in the main window the user is asked, says yes, and the archive holds the change.
    ASSERT_TRUE(reports.Flush(tempstest::ChangeReports::FolderOf(viewed)));
    manager().CheckModifiedFiles();
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(viewed));
    EXPECT_EQ("original\r\nchanged by the editor", ReadWith7zz(archive, "notes.txt"));
    EXPECT_EQ("untouched", ReadWith7zz(archive, "keep.txt"));
    auto test = testsupport::Run7zz("t " + Quoted(archive));
    EXPECT_EQ(0, test.exitCode) << test.output;

    // The choice is remembered for the extension.
    const ChoiceDefaults defaults = GetSettingManager()->GetViewer().checkDefault.Get();
    ASSERT_EQ(1u, defaults.count(L"txt"));
    EXPECT_EQ(std::make_pair(2, editor), defaults.at(L"txt"));
}

TEST_F(ViewFromArchive, AProgramAnywhereInTheSelectionIsWarnedAboutBeforeAnythingIsExtracted)
{
    Open(Make(L"mixed.7z", {{"a.txt", "text"}, {"b.exe", "MZ"}}));
    GetSettingManager()->GetAppState().showSecurityWarning.Set(true);
    std::wstring message;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_SECURITY_DONT_SHOW_AGAIN);
        if (!dialog) return;
        message = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SECURITY_MESSAGE));
        w.Click(dialog, IDNO);
    });
    Select({L"a.txt", L"b.exe"});
    viewtest::Commands().GetParamCommand(ECommand::ViewFile)(boost::any(true));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_NE(std::wstring::npos, message.find(L"b.exe"));
    EXPECT_TRUE(g_extractions.empty()) << "refused: nothing is extracted or opened";
    EXPECT_FALSE(GetSettingManager()->GetArchiver().extractingForView.Get());
}

TEST_F(ViewFromArchive, FilesOfOneNameFromTwoFoldersOpenEachFromItsOwnPathWithoutAQuestion)
{
    viewtest::RecordingExecutors executors;
    const std::wstring folder = ViewTwoFilesOfOneName(executors);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(boxes.boxes.empty()) << "nothing asked about files the program extracted itself";

    ASSERT_EQ(2u, executors.calls.size());
    std::map<std::wstring, std::string> opened;   // path handed to the executor -> what it holds
    for (const auto& call : executors.calls) {
        EXPECT_EQ(L"shell", call.executor);
        EXPECT_EQ(L"n.txt", call.file.second);
        opened[call.file.first] = testsupport::ReadFileBytes(call.file.first);
    }
    const std::map<std::wstring, std::string> expected{{folder + L"\\a\\n.txt", "from a"},
                                                       {folder + L"\\b\\n.txt", "from b"}};
    EXPECT_EQ(expected, opened);
}

TEST_F(ViewFromArchive, AChangedFileOfTwoOfOneNameIsWrittenBackToItsOwnItem)
{
    viewtest::RecordingExecutors executors;
    const std::wstring folder = ViewTwoFilesOfOneName(executors);
    ASSERT_FALSE(folder.empty());
    const std::wstring copyOfB = folder + L"\\b\\n.txt";
    ASSERT_EQ("from b", testsupport::ReadFileBytes(copyOfB));
    const size_t asked = boxes.boxes.size();

    LetExtractionsSettle();
    ASSERT_TRUE(testsupport::WriteFileBytes(copyOfB, "changed in b"));
    ASSERT_TRUE(reports.Flush(tempstest::ChangeReports::FolderOf(copyOfB)));
    manager().CheckModifiedFiles();
    ASSERT_EQ(asked + 1, boxes.boxes.size());
    EXPECT_NE(std::wstring::npos, boxes.boxes.back().text.find(copyOfB));
    EXPECT_EQ("changed in b", ReadWith7zz(archive, "b/n.txt"));
    EXPECT_EQ("from a", ReadWith7zz(archive, "a/n.txt"));
    auto test = testsupport::Run7zz("t " + Quoted(archive));
    EXPECT_EQ(0, test.exitCode) << test.output;
}
