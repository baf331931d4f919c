// The application object in this process, over the real resource library: its window, the
// lock of the main window beside the dialogs over it, the shell's hand-overs, and the commands
// it registers, with its real dialogs pressed from a second thread. One application per process.
#include "application/CommandManager.h"
#include "commands/CommandParams.h"
#include "DialogDriver.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/add/CreateArchiveDlg.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "Handles.h"
#include "integration/HandOverList.h"
#include "mainwindow/GUIBuilder.h"
#include "program/Application.h"
#include "ProgramWindows.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using progresstest::PumpUntil;
using progresstest::ScriptedBoxes;

using programwindows::FindDescendant;
using programwindows::IsListView;
using programwindows::IsTreeView;

class ApplicationObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fw::GetModule().Init(::GetModuleHandleW(nullptr));
        // No start-up question: neither the file-type dialog nor an update check.
        AssignWithoutSaving(GetSettingManager()->GetShellIntegration().neverShowFileAssocDlg, true);
        AssignWithoutSaving(GetSettingManager()->GetGeneral().autocheckForUpdates, false);
        application_ = new Application(std::wstring(), &fw::GetModule(), SW_SHOWNOACTIVATE);
    }
    static void TearDownTestSuite()
    {
        delete application_;
        application_ = nullptr;
    }

    static HWND Frame() { return application_->GetMainWindow(); }
    static void Run(unsigned id) { application_->Commands().GetCommand(id)(); }
    static Settings::View& View() { return GetSettingManager()->GetView(); }

    ScriptedBoxes boxes_;
    static Application* application_;

    // A zip of the files, made by the independent producer.
    static testsupport::RunResult MakeZip(const std::wstring& archive, const std::vector<std::wstring>& files)
    {
        std::string sources;
        for (const std::wstring& file : files) sources += " " + testsupport::ShellQuote(testsupport::UnixPath(file));
        return testsupport::Run7zz("a -tzip " + testsupport::ShellQuote(testsupport::UnixPath(archive)) + sources);
    }
    // Opens the archive in the window, waiting for the end of the open.
    static bool OpenNow(const std::wstring& archive)
    {
        bool opened = false;
        RunParamCommand(application_->Commands(), ECommand::OpenArchive,
                        OpenArchiveParam(archive, [&opened](bool ok) { opened = ok; }, false));
        return opened;
    }
    // A zip of the files, made and opened in the window, which lists them.
    static ::testing::AssertionResult OpenZipOf(const std::wstring& archive, const std::vector<std::wstring>& files)
    {
        const auto made = MakeZip(archive, files);
        if (made.exitCode != 0) return ::testing::AssertionFailure() << made.output;
        if (!OpenNow(archive)) return ::testing::AssertionFailure() << "the archive did not open";
        HWND list = FindDescendant(Frame(), &IsListView);
        if (!PumpUntil([&] { return ListView_GetItemCount(list) == static_cast<int>(files.size()); }))
            return ::testing::AssertionFailure() << "the list does not show the archive's files";
        return ::testing::AssertionSuccess();
    }
    // An archive of a.txt (3000 bytes), b.txt (10) and c.txt (500), made in the folder and opened.
    static ::testing::AssertionResult OpenThreeFilesOfSizes(const testsupport::TempDir& dir)
    {
        const struct {
            const wchar_t* name;
            size_t size;
        } files[] = {{L"a.txt", 3000}, {L"b.txt", 10}, {L"c.txt", 500}};
        std::vector<std::wstring> sources;
        for (const auto& file : files) {
            if (!testsupport::WriteFileBytes(dir / file.name, std::string(file.size, 'x')))
                return ::testing::AssertionFailure() << "cannot write a source";
            sources.push_back(dir / file.name);
        }
        const std::wstring archive = dir / L"sorted.zip";
        const auto made = MakeZip(archive, sources);
        if (made.exitCode != 0) return ::testing::AssertionFailure() << made.output;
        if (!OpenNow(archive)) return ::testing::AssertionFailure() << "the archive did not open";
        return ::testing::AssertionSuccess();
    }
};

Application* ApplicationObjectTest::application_ = nullptr;

TEST_F(ApplicationObjectTest, IsTheProviderOfTheShownMainWindowWithoutAnArchive)
{
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Frame(), application_->MainWindow().GetMainWindow());
    EXPECT_TRUE(::IsWindowVisible(Frame()));
    EXPECT_FALSE(application_->IsArchiveOpen());
    EXPECT_FALSE(application_->CanRunOperation(4));
    EXPECT_TRUE(application_->CanCheckForUpdates());
    Run(ECommand::UpdateTitle);
    wchar_t title[256] = L"";
    ::GetWindowTextW(Frame(), title, 256);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), title);
}

// The list and the tree get the system's icon lists after the window's first painting, but
// before the application is ready: a view without them would show its items without icons.
TEST_F(ApplicationObjectTest, TheListAndTheTreeShowTheSystemsIconListsOnceTheApplicationIsReady)
{
    HWND list = FindDescendant(Frame(), &IsListView);
    HWND tree = FindDescendant(Frame(), &IsTreeView);
    ASSERT_TRUE(list);
    ASSERT_TRUE(tree);
    const struct {
        const char* name;
        UINT flags;
        HWND window;
        UINT message;
        WPARAM which;
    } rows[] = {
        {"list, small icons", SHGFI_SMALLICON, list, LVM_GETIMAGELIST, LVSIL_SMALL},
        {"list, large icons", 0, list, LVM_GETIMAGELIST, LVSIL_NORMAL},
        {"tree", SHGFI_SMALLICON, tree, TVM_GETIMAGELIST, TVSIL_NORMAL},
    };
    for (const auto& row : rows) {
        SHFILEINFOW info{};
        const auto system = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(
            L"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | row.flags));
        ASSERT_TRUE(system) << row.name;
        EXPECT_EQ(system, reinterpret_cast<HIMAGELIST>(::SendMessageW(row.window, row.message, row.which, 0)))
            << row.name;
    }
}

TEST_F(ApplicationObjectTest, LocksNestAndALockFromAnotherThreadReturnsWithTheWindowDisabled)
{
    IMainWindowProvider* provider = &application_->MainWindow();
    provider->LockMainWindow(false);
    EXPECT_FALSE(::IsWindowEnabled(Frame()));
    provider->LockMainWindow(true);
    provider->UnlockMainWindow();
    EXPECT_FALSE(::IsWindowEnabled(Frame()));
    provider->UnlockMainWindow();
    EXPECT_TRUE(::IsWindowEnabled(Frame()));

    std::atomic<bool> done{false};
    bool disabledOnReturn = false;
    std::thread worker([&] {
        provider->LockMainWindow(true);
        disabledOnReturn = !::IsWindowEnabled(Frame());
        provider->UnlockMainWindow();
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(disabledOnReturn);
    EXPECT_TRUE(::IsWindowEnabled(Frame()));

    // An unlock without its lock is ignored: the next lock still disables the window.
    provider->UnlockMainWindow();
    provider->UnlockMainWindow();
    EXPECT_TRUE(::IsWindowEnabled(Frame()));
    provider->LockMainWindow(false);
    EXPECT_FALSE(::IsWindowEnabled(Frame()));
    provider->UnlockMainWindow();
    EXPECT_TRUE(::IsWindowEnabled(Frame()));
}

TEST_F(ApplicationObjectTest, ACommandThatCannotWorkSaysSoOnceAndEndsItsCompletion)
{
    // A missing target.
    std::vector<bool> completions;
    const CommandCompletion record = [&](bool ok) { completions.push_back(ok); };
    RunParamCommand(application_->Commands(), ECommand::DropFiles, DropArchiveParam(L"C:\\gone\\a.zip", {L"C:\\b.txt"}, false, false, record));
    EXPECT_EQ((std::vector<bool>{false}), completions);
    EXPECT_EQ(1u, boxes_.shown.size());
}

TEST_F(ApplicationObjectTest, TheToolBarAndStatusBarCommandsChangeTheWindowAndTheSettings)
{
    HWND statusBar = ::FindWindowExW(Frame(), nullptr, L"msctls_statusbar32", nullptr);
    ASSERT_TRUE(statusBar);
    const bool shown = View().isStatusBarShown.Get();
    Run(ECommand::ToggleStatusBar);
    EXPECT_EQ(!shown, View().isStatusBarShown.Get());
    EXPECT_EQ(!shown, ::IsWindowVisible(statusBar) != FALSE);
    Run(ECommand::ToggleStatusBar);
    EXPECT_EQ(shown, ::IsWindowVisible(statusBar) != FALSE);

    Run(ECommand::ToolbarHidden);
    EXPECT_EQ(Settings::View::Hidden, View().toolbarView.Get());
    Run(ECommand::ToolbarView1);
    EXPECT_EQ(Settings::View::ButtonSet1, View().toolbarView.Get());
    const bool texts = View().isToolbarTextShown.Get();
    Run(ECommand::ToggleToolbarText);
    EXPECT_EQ(!texts, View().isToolbarTextShown.Get());
    Run(ECommand::ToggleToolbarText);
    Run(ECommand::ToolbarView2);
    EXPECT_EQ(Settings::View::ButtonSet2, View().toolbarView.Get());
}

// The names in the item list, top to bottom.
std::vector<std::wstring> ListedNames(HWND list)
{
    std::vector<std::wstring> names;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        wchar_t name[MAX_PATH] = {};
        ListView_GetItemText(list, row, 0, name, MAX_PATH);
        names.push_back(name);
    }
    return names;
}

// Restoring the defaults resets the sort settings too; the list follows them, whatever order
// the user had put it in.
TEST_F(ApplicationObjectTest, AppliedViewSettingsSortTheListByTheSavedColumnAfterTheSettingsWereReset)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(OpenThreeFilesOfSizes(dir));
    HWND list = FindDescendant(Frame(), &IsListView);
    ASSERT_TRUE(PumpUntil([&] { return ListedNames(list).size() == 3; }));

    Run(ECommand::SortByColumn3);   // size
    EXPECT_EQ((std::vector<std::wstring>{L"b.txt", L"c.txt", L"a.txt"}), ListedNames(list));
    GetSettingManager()->ResetToDefaults();
    ASSERT_EQ(Settings::View::Name, View().savedSort.Get());
    Run(ECommand::ApplyViewSettings);
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}), ListedNames(list));
    EXPECT_EQ(Settings::View::Name, View().sortedBy.Get());

    // Applied again, the sort stays as it is: its direction is not reversed.
    Run(ECommand::ApplyViewSettings);
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}), ListedNames(list));

    // Names sorted downwards by the user come back upwards, as the restored settings say.
    Run(ECommand::SortByColumn0);
    ASSERT_EQ((std::vector<std::wstring>{L"c.txt", L"b.txt", L"a.txt"}), ListedNames(list));
    GetSettingManager()->ResetToDefaults();
    ASSERT_TRUE(View().sortAscending.Get());
    Run(ECommand::ApplyViewSettings);
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}), ListedNames(list));
    Run(ECommand::CloseArchive);
}

// A click on the title of the list's column, as the user clicks it; false when no column has it.
bool ClickHeader(HWND list, const std::wstring& title)
{
    HWND header = ListView_GetHeader(list);
    int column = 0;
    const int count = Header_GetItemCount(header);
    for (; column < count; ++column) {
        wchar_t text[MAX_PATH] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        if (Header_GetItem(header, column, &item) && title == text) break;
    }
    if (column == count) return false;
    RECT item{};
    Header_GetItemRect(header, column, &item);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(header, WM_LBUTTONUP, 0, at);
    return true;
}

bool IsToolBarBandShown(HWND frame)
{
    HWND rebar = ::FindWindowExW(frame, nullptr, REBARCLASSNAMEW, nullptr);
    const int index = static_cast<int>(::SendMessageW(rebar, RB_IDTOINDEX, 0xEB01, 0));   // the tool bar's band
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE;
    ::SendMessageW(rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&band));
    return index >= 0 && !(band.fStyle & RBBS_HIDDEN);
}

// The settings dialog over the window: the View page shows the settings, which the window may
// differ from (a sort clicked on a header is kept for the next start only when the user says so
// at the end). OK and Cancel leave the window as it is; what the user changes on the page, the
// window takes.
TEST_F(ApplicationObjectTest, SettingsOkOrCancelKeepTheWindowsSortAndBarsAndTheWindowTakesWhatThePageChanged)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(OpenThreeFilesOfSizes(dir));
    HWND list = FindDescendant(Frame(), &IsListView);
    HWND statusBar = ::FindWindowExW(Frame(), nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ListedNames(list).size() == 3; }));
    ASSERT_EQ(Settings::View::Name, View().savedSort.Get());
    ASSERT_EQ(LV_VIEW_DETAILS, ListView_GetView(list));
    ASSERT_TRUE(IsToolBarBandShown(Frame()));
    ASSERT_TRUE(::IsWindowVisible(statusBar));

    // The Size header clicked twice: largest first.
    const std::vector<std::wstring> bySizeDown{L"a.txt", L"c.txt", L"b.txt"};
    ASSERT_TRUE(ClickHeader(list, LoadResourceString(IDS_COLUMN_SIZE)));
    const std::vector<std::wstring> bySizeUp{L"b.txt", L"c.txt", L"a.txt"};
    ASSERT_TRUE(PumpUntil([&] { return ListedNames(list) == bySizeUp; }));
    ASSERT_TRUE(ClickHeader(list, LoadResourceString(IDS_COLUMN_SIZE)));
    ASSERT_TRUE(PumpUntil([&] { return ListedNames(list) == bySizeDown; }));
    ASSERT_EQ(Settings::View::Size, View().sortedBy.Get());

    auto differFromTheWindow = [] {
        AssignWithoutSaving(View().listViewMode, Settings::View::Icons);
        AssignWithoutSaving(View().toolbarView, Settings::View::Hidden);
        AssignWithoutSaving(View().isStatusBarShown, false);
    };
    auto agreeWithTheWindow = [] {
        AssignWithoutSaving(View().listViewMode, Settings::View::Details);
        AssignWithoutSaving(View().toolbarView, Settings::View::ButtonSet2);
        AssignWithoutSaving(View().isStatusBarShown, true);
    };
    auto choose = [](int id, int row) {
        return [id, row](HWND page) { ::SendMessageW(::GetDlgItem(page, id), CB_SETCURSEL, row, 0); };
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::function<void(HWND)>> onViewPage;
        int button;
        std::vector<std::wstring> names;
        Settings::View::ColumnIndex savedSort;
        DWORD listView;
        bool toolBar;
        bool statusBar;
    };
    const Case cases[] = {
        {"OK without a change", differFromTheWindow, {}, IDOK, bySizeDown, Settings::View::Name, LV_VIEW_DETAILS,
         true, true},
        {"Cancel", differFromTheWindow, {}, IDCANCEL, bySizeDown, Settings::View::Name, LV_VIEW_DETAILS, true, true},
        // The rows are sorted by that column already, and stay so.
        {"Size chosen on the page", nullptr, {choose(IDC_VIEW_SORT, 3)}, IDOK, bySizeDown, Settings::View::Size,
         LV_VIEW_DETAILS, true, true},
        {"Name chosen on the page", nullptr, {choose(IDC_VIEW_SORT, 0)}, IDOK, {L"a.txt", L"b.txt", L"c.txt"},
         Settings::View::Name, LV_VIEW_DETAILS, true, true},
        {"list mode, tool bar and status bar changed on the page", agreeWithTheWindow,
         {choose(IDC_VIEW_LIST_MODE, 2), choose(IDC_VIEW_TOOLBAR, 0),
          [](HWND page) { ::SendMessageW(::GetDlgItem(page, IDC_VIEW_STATUS_BAR), BM_SETCHECK, BST_UNCHECKED, 0); }},
         IDOK, {L"a.txt", L"b.txt", L"c.txt"}, Settings::View::Name, LV_VIEW_LIST, false, false},
        {"and back", nullptr,
         {choose(IDC_VIEW_LIST_MODE, 0), choose(IDC_VIEW_TOOLBAR, 2),
          [](HWND page) { ::SendMessageW(::GetDlgItem(page, IDC_VIEW_STATUS_BAR), BM_SETCHECK, BST_CHECKED, 0); }},
         IDOK, {L"a.txt", L"b.txt", L"c.txt"}, Settings::View::Name, LV_VIEW_DETAILS, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_SETTINGS_TABS);
            if (!dialog) return;
            w.Settle(dialog);   // the pages have loaded
            HWND viewPage = nullptr;
            for (HWND page = ::GetWindow(dialog, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
                if (::GetDlgItem(page, IDC_VIEW_SORT)) viewPage = page;
            if (!viewPage) return w.Fail("no View page");
            for (const auto& change : c.onViewPage) change(viewPage);
            w.Click(dialog, c.button);
            w.WaitUntilGone(dialog);
        });
        Run(ECommand::ShowConfiguration);
        ASSERT_EQ("", watcher.Finish());
        EXPECT_EQ(c.names, ListedNames(list));
        EXPECT_EQ(c.savedSort, View().savedSort.Get());
        EXPECT_EQ(c.listView, ListView_GetView(list));
        EXPECT_EQ(c.toolBar, IsToolBarBandShown(Frame()));
        EXPECT_EQ(c.statusBar, ::IsWindowVisible(statusBar) != FALSE);
        EXPECT_TRUE(boxes_.shown.empty());
    }
    Run(ECommand::CloseArchive);
}

// An operation's lock and a dialog or box over the main window, in every order of their starts
// and ends: the window is disabled while either stands. The operation locks and unlocks from a
// thread of its own, as the engine's thread does.
TEST_F(ApplicationObjectTest, TheMainWindowIsDisabledWhileAnOperationOrADialogOverItStands)
{
    enum Step { Lock, Unlock };
    const struct {
        const char* name;
        std::vector<Step> before, during, after;
    } cases[] = {
        {"an operation starts and ends under it", {}, {Lock, Unlock}, {}},
        {"an operation running before it ends under it", {Lock}, {Unlock}, {}},
        {"an operation starting under it ends after it", {}, {Lock}, {Unlock}},
        {"an operation running before it ends after it", {Lock}, {}, {Unlock}},
    };
    const HWND frame = Frame();
    // Each run is true when it ended by the button pressed.
    const struct {
        const char* name;
        std::function<bool()> run;
        int button;
    } modals[] = {
        {"dialog", [frame] { return AboutDlg().DoModal(frame) == IDOK; }, IDOK},
        {"message box",
         [frame] {
             return PlatformMessageBoxPresenter().ShowMessageBox(frame, L"Over the main window", L"Box", MB_OK) == IDOK;
         },
         IDOK},
        {"platform's file dialog", [frame] { return CreateArchiveDlg(frame, true).DoModal(std::wstring()) != 1; },
         IDCANCEL},
    };
    IMainWindowProvider* provider = &application_->MainWindow();
    auto run = [provider](const std::vector<Step>& steps) {
        for (Step step : steps) step == Lock ? provider->LockMainWindow(true) : provider->UnlockMainWindow();
    };
    for (const auto& modal : modals) {
        for (const auto& c : cases) {
            const std::string name = std::string(modal.name) + ": " + c.name;
            ASSERT_TRUE(::IsWindowEnabled(frame)) << name;
            run(c.before);
            bool enabledUnderIt = true;
            dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
                HWND dialog = w.WaitForDialog([](HWND) { return true; });
                if (!dialog) return;
                run(c.during);
                enabledUnderIt = ::IsWindowEnabled(frame) != FALSE;
                w.Click(dialog, modal.button);
            });
            EXPECT_TRUE(modal.run()) << name;
            EXPECT_EQ("", watcher.Finish()) << name;
            EXPECT_FALSE(enabledUnderIt) << name;
            EXPECT_EQ(c.after.empty(), ::IsWindowEnabled(frame) != FALSE) << name;
            run(c.after);
            EXPECT_TRUE(::IsWindowEnabled(frame)) << name;
        }
    }
}

// Polls a condition that another thread brings about; false after the time is up.
bool WaitFromWatcher(const std::function<bool()>& done, DWORD timeoutMs = 30000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        ::Sleep(20);
    }
    return true;
}

bool IsDroppedDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_DROP_TARGET) != nullptr; }

LRESULT HandOver(HWND frame, const std::vector<std::wstring>& paths)
{
    const std::wstring document = WriteHandOverList(paths);
    COPYDATASTRUCT data{};
    data.dwData = 0x1106;   // the shell extension's list of paths
    data.cbData = static_cast<DWORD>((document.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(document.c_str());
    return ::SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// Raises the flag when the scope of a script ends, however it ends.
struct SetWhenDone {
    std::atomic<bool>& flag;
    ~SetWhenDone() { flag = true; }
};

// Two hand-overs in a row: the second one's dialog opens once the first one's is answered with
// Add, and the add that answer started ends while the second dialog is still open. The main
// window stays disabled under that dialog until it closes.
TEST_F(ApplicationObjectTest, TheMainWindowStaysDisabledUnderTheSecondHandOversDialogWhenTheFirstOnesAddEnds)
{
    testsupport::TempDir dir;
    for (const wchar_t* name : {L"kept.txt", L"first.txt", L"second.txt"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / name, std::string(100, 'x')));
    const std::wstring archive = dir / L"target.zip";
    ASSERT_TRUE(OpenZipOf(archive, {dir / L"kept.txt"}));
    HWND list = FindDescendant(Frame(), &IsListView);

    const HWND frame = Frame();
    std::atomic<bool> scriptDone{false};
    bool firstAddEnded = false, secondOpenThen = false, enabledUnderSecond = true;
    dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
        SetWhenDone done{scriptDone};
        HWND first = w.WaitForDialog(&IsDroppedDialog);
        if (!first) return;
        w.Click(first, IDC_DROP_ADD);
        HWND second = w.WaitForDialog(&IsDroppedDialog, first);
        if (!second) return;
        // The first add has ended once the list shows its file.
        firstAddEnded = WaitFromWatcher([&] { return ListView_GetItemCount(list) == 2; });
        secondOpenThen = w.StillOpen(second);
        enabledUnderSecond = ::IsWindowEnabled(frame) != FALSE;
        w.Click(second, IDCANCEL);
        w.WaitUntilGone(second);
    });
    EXPECT_EQ(1, HandOver(frame, {dir / L"first.txt", archive}));
    EXPECT_EQ(1, HandOver(frame, {dir / L"second.txt", archive}));
    EXPECT_TRUE(PumpUntil([&] { return scriptDone.load(); }, 120000));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(firstAddEnded);
    EXPECT_TRUE(secondOpenThen);
    EXPECT_FALSE(enabledUnderSecond) << "the main window was usable beside the second dialog";
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }));
    Run(ECommand::CloseArchive);
}

// Bytes that no method compresses: adding them takes the engine real work.
std::string IncompressibleBytes(size_t size)
{
    std::mt19937 generator(20261214);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Shows this thread's sent messages to a function before their windows get them, for as long
// as it lives.
class SentMessageSpy {
public:
    explicit SentMessageSpy(std::function<void(const CWPSTRUCT&)> seen)
        : seen_(std::move(seen)), hook_(::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId()))
    {
        current_ = this;
    }
    ~SentMessageSpy()
    {
        if (hook_) ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    SentMessageSpy(const SentMessageSpy&) = delete;
    SentMessageSpy& operator=(const SentMessageSpy&) = delete;
    bool Installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && current_) current_->seen_(*reinterpret_cast<const CWPSTRUCT*>(lParam));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static SentMessageSpy* current_;
    std::function<void(const CWPSTRUCT&)> seen_;
    HHOOK hook_;
};

SentMessageSpy* SentMessageSpy::current_ = nullptr;

// Two hand-overs in a row, the first answered with Add. The second one's dialog is made before
// the engine starts that add, so the add's progress window comes up while the dialog is the
// active window. The user cancels the dialog once both are on screen, while the add runs: the
// progress window stays until the add has ended, and the add completes. A hand-over that arrives
// while the progress window stands is served once the add has ended, over the main window.
// The add cannot end before the cancel: one of its files is held as another program holds it,
// and let go only once the second dialog has gone.
TEST_F(ApplicationObjectTest, TheFirstAddsProgressWindowOutlivesTheSecondHandOversDialogCancelledWhileTheAddRuns)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"kept.txt", std::string(100, 'x')));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"first.bin", IncompressibleBytes(16 << 20)));
    for (const wchar_t* name : {L"second.txt", L"third.txt", L"held.txt"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / name, std::string(100, 'x')));
    const std::wstring archive = dir / L"target.zip";
    ASSERT_TRUE(OpenZipOf(archive, {dir / L"kept.txt"}));
    HWND list = FindDescendant(Frame(), &IsListView);

    // The add asks whether to try the held file again, and is told so until the file is let go.
    handles::FileHandle held(::CreateFileW((dir / L"held.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    bool secondGone = false;
    boxes_.shown.clear();
    boxes_.onShow = [&] {
        if (secondGone) held.Reset();
        boxes_.Answer(IDRETRY);
    };

    // Watched on the GUI thread as its windows are told: the add-dropped dialogs in the order they
    // are made, and the progress window. A dialog shows once its loop first finds nothing to do,
    // so the progress window may come up before or after the second dialog shows; the Cancel is
    // clicked as soon as both are up.
    const HWND frame = Frame();
    std::atomic<HWND> dropped[3] = {{nullptr}, {nullptr}, {nullptr}};
    size_t droppedCount = 0;
    HWND progress = nullptr;
    bool secondShown = false, secondCancelled = false, progressStoodAtTheCancel = false;
    bool progressWentWithSecond = false;
    std::atomic<bool> progressGone{false};
    auto cancelSecond = [&] {
        secondCancelled = true;
        HWND second = dropped[1];
        ::PostMessageW(second, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(second, IDCANCEL)));
    };
    SentMessageSpy spy([&](const CWPSTRUCT& sent) {
        if (sent.message == WM_INITDIALOG && IsDroppedDialog(sent.hwnd)) {
            if (droppedCount < 3) dropped[droppedCount++] = sent.hwnd;
        } else if (sent.message == WM_INITDIALOG && !progress && ::GetDlgItem(sent.hwnd, IDC_PROGRESS_BAR)) {
            progress = sent.hwnd;
            // The engine waits for its start meanwhile: the add cannot end before what is posted now.
            if (secondShown && !secondCancelled) cancelSecond();
            HandOver(frame, {dir / L"third.txt", archive});
        } else if (sent.message == WM_SHOWWINDOW && sent.wParam && sent.hwnd == dropped[1]) {
            secondShown = true;
            if (progress && !secondCancelled) cancelSecond();
        } else if (sent.message == WM_WINDOWPOSCHANGING && sent.hwnd == dropped[1] &&
                   (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW)) {
            progressStoodAtTheCancel = progress && !progressGone;
            secondGone = true;
        } else if (sent.message == WM_DESTROY && progress && sent.hwnd == progress) {
            // An owner destroys the windows it owns before itself.
            progressWentWithSecond = ::IsWindow(dropped[1]) != FALSE;
            progressGone = true;
        }
    });
    ASSERT_TRUE(spy.Installed());

    std::atomic<bool> scriptDone{false};
    bool progressGoneWhenThirdCame = false, thirdOverMainWindow = false;
    dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
        SetWhenDone done{scriptDone};
        HWND first = w.WaitForDialog(&IsDroppedDialog);
        if (!first) return;
        w.Click(first, IDC_DROP_ADD);
        // The second dialog is cancelled on the GUI thread; the third opens once the add has ended.
        HWND third = w.WaitForDialog([&](HWND dialog) { return dialog == dropped[2]; }, nullptr, 120000);
        if (!third) return;
        progressGoneWhenThirdCame = progressGone;
        thirdOverMainWindow = ::GetWindow(third, GW_OWNER) == frame;
        w.Click(third, IDCANCEL);
        w.WaitUntilGone(third);
    });
    EXPECT_EQ(1, HandOver(frame, {dir / L"first.bin", dir / L"held.txt", archive}));
    EXPECT_EQ(1, HandOver(frame, {dir / L"second.txt", archive}));
    EXPECT_TRUE(PumpUntil([&] { return scriptDone.load(); }, 180000));
    EXPECT_EQ("", watcher.Finish());
    boxes_.onShow = nullptr;
    ASSERT_TRUE(progress) << "the first add showed no progress window";
    ASSERT_TRUE(secondCancelled) << "the second dialog and the progress window were never up together";
    ASSERT_TRUE(progressStoodAtTheCancel) << "the add had ended before the second dialog was cancelled";
    EXPECT_FALSE(progressWentWithSecond) << "the progress window went with the second dialog while the add ran";
    EXPECT_TRUE(progressGoneWhenThirdCame);
    EXPECT_TRUE(thirdOverMainWindow);
    EXPECT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 3; }));
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }));
    // Only the held file's question, as often as it was asked.
    EXPECT_FALSE(boxes_.shown.empty());
    for (const auto& box : boxes_.shown)
        EXPECT_EQ((MessageFormat(IDS_FILE_IN_USE_RETRY) % (dir / L"held.txt")).str(), box.text);
    Run(ECommand::CloseArchive);

    const auto listed = testsupport::Run7zz("l -ba " + testsupport::ShellQuote(testsupport::UnixPath(archive)));
    ASSERT_EQ(0, listed.exitCode) << listed.output;
    EXPECT_NE(std::string::npos, listed.output.find("first.bin")) << listed.output;
    EXPECT_NE(std::string::npos, listed.output.find("kept.txt")) << listed.output;
    EXPECT_NE(std::string::npos, listed.output.find("held.txt")) << listed.output;
    EXPECT_EQ(std::string::npos, listed.output.find("second.txt")) << listed.output;
    EXPECT_EQ(std::string::npos, listed.output.find("third.txt")) << listed.output;
    const auto tested = testsupport::Run7zz("t " + testsupport::ShellQuote(testsupport::UnixPath(archive)));
    EXPECT_EQ(0, tested.exitCode) << tested.output;
}

// Whether the window has this archive open and would take files into it, as the shell
// extension asks before it hands files over.
bool HasOpenForAdding(HWND frame, const std::wstring& archive)
{
    COPYDATASTRUCT data{};
    data.dwData = 0x1105;   // the shell extension's question
    data.cbData = static_cast<DWORD>((archive.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(archive.c_str());
    return ::SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 1;
}

// Whether the Linux 7zz finds the archive sound and holding these names, and no others.
::testing::AssertionResult HoldsSoundly(const std::wstring& archive, std::vector<std::string> names)
{
    const std::string quoted = testsupport::ShellQuote(testsupport::UnixPath(archive));
    const auto tested = testsupport::Run7zz("t " + quoted);
    if (tested.exitCode != 0) return ::testing::AssertionFailure() << "the archive tests unsound: " << tested.output;
    const auto listed = testsupport::Run7zz("l -ba -slt " + quoted);
    if (listed.exitCode != 0) return ::testing::AssertionFailure() << listed.output;
    std::vector<std::string> held;
    size_t at = 0;
    const std::string key = "Path = ";
    while ((at = listed.output.find(key, at)) != std::string::npos) {
        const size_t end = listed.output.find_first_of("\r\n", at);
        held.push_back(listed.output.substr(at + key.size(), end - at - key.size()));
        at = end;
    }
    std::sort(held.begin(), held.end());
    std::sort(names.begin(), names.end());
    if (held != names) return ::testing::AssertionFailure() << "the archive holds: " << listed.output;
    return ::testing::AssertionSuccess();
}

// Two hand-overs in a row, the first answered with Add into the open archive: a large file, and
// one that another program holds. The second one's dialog comes up while that add runs, and the
// user answers it with Add at once: into another archive (which closes the open one), a new one,
// or the open one itself. The add asks about the held file after that answer, and the GUI thread
// still answers it: the second choice is carried out once the first add has ended. Both adds
// end, each archive holds its files, and the window ends with the second target open and usable.
TEST_F(ApplicationObjectTest, TheSecondHandOverAnsweredWithAddWhileTheFirstOnesAddRunsWaitsForItsEnd)
{
    const struct {
        const char* name;
        const wchar_t* target;   // beside the open archive; null: the open archive
        bool existing;
    } cases[] = {
        {"another existing archive", L"other.zip", true},
        {"a new archive", L"new.zip", false},
        {"the open archive", nullptr, false},
    };
    const HWND frame = Frame();
    HWND list = FindDescendant(frame, &IsListView);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        for (const wchar_t* name : {L"kept.txt", L"other.txt", L"second.txt", L"held.txt"})
            ASSERT_TRUE(testsupport::WriteFileBytes(dir / name, std::string(100, 'x')));
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"first.bin", IncompressibleBytes(16 << 20)));
        const std::wstring archive = dir / L"target.zip";
        const std::wstring target = c.target ? dir / c.target : archive;
        if (c.existing) {
            const auto other = MakeZip(target, {dir / L"other.txt"});
            ASSERT_EQ(0, other.exitCode) << other.output;
        }
        ASSERT_TRUE(OpenZipOf(archive, {dir / L"kept.txt"}));

        // Held as another program holds a file: the add cannot read it and asks whether to try
        // again. Told so each time, it asks until the file is let go after the second answer.
        handles::FileHandle held(::CreateFileW((dir / L"held.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        bool secondAnswered = false, askedAfterTheAnswer = false;
        boxes_.shown.clear();
        boxes_.onShow = [&] {
            if (secondAnswered && held) {
                askedAfterTheAnswer = true;
                held.Reset();
            }
            boxes_.Answer(IDRETRY);
        };

        // Watched on the GUI thread: the add-dropped dialogs in the order they are made, and the
        // first add's progress window. The second dialog is answered as soon as it shows.
        HWND dropped[2] = {nullptr, nullptr};
        size_t droppedCount = 0;
        HWND progress = nullptr;
        std::atomic<bool> answered{false}, progressGone{false};
        SentMessageSpy spy([&](const CWPSTRUCT& sent) {
            if (sent.message == WM_INITDIALOG && IsDroppedDialog(sent.hwnd)) {
                if (droppedCount < 2) dropped[droppedCount++] = sent.hwnd;
            } else if (sent.message == WM_INITDIALOG && !progress && ::GetDlgItem(sent.hwnd, IDC_PROGRESS_BAR)) {
                progress = sent.hwnd;
            } else if (sent.message == WM_SHOWWINDOW && sent.wParam && sent.hwnd == dropped[1]) {
                ::SetDlgItemTextW(dropped[1], IDC_DROP_TARGET, target.c_str());
                ::PostMessageW(dropped[1], WM_COMMAND, MAKEWPARAM(IDC_DROP_ADD, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dropped[1], IDC_DROP_ADD)));
            } else if (sent.message == WM_WINDOWPOSCHANGING && sent.hwnd == dropped[1] &&
                       (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW)) {
                secondAnswered = true;
                answered = true;
            } else if (sent.message == WM_DESTROY && progress && sent.hwnd == progress) {
                progressGone = true;
            }
        });
        ASSERT_TRUE(spy.Installed());

        std::atomic<bool> back{false};
        dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
            HWND first = w.WaitForDialog(&IsDroppedDialog);
            if (!first) return;
            w.Click(first, IDC_DROP_ADD);
            if (!WaitFromWatcher([&] { return answered.load(); }, 120000)) w.Fail("the second dialog was not answered");
            // A GUI thread that never comes back cannot end the test: the watcher ends the program.
            if (::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 120000, nullptr) &&
                WaitFromWatcher([&] { return back.load(); }, 180000))
                return;
            std::fprintf(stderr, "%s: the GUI thread no longer handles its messages\n", c.name);
            std::fflush(stderr);
            ::TerminateProcess(::GetCurrentProcess(), 3);
        });
        EXPECT_EQ(1, HandOver(frame, {dir / L"first.bin", dir / L"held.txt", archive}));
        EXPECT_EQ(1, HandOver(frame, {dir / L"second.txt", target}));
        const std::vector<std::wstring> listed =
            !c.target    ? std::vector<std::wstring>{L"first.bin", L"held.txt", L"kept.txt", L"second.txt"}
            : c.existing ? std::vector<std::wstring>{L"other.txt", L"second.txt"}
                         : std::vector<std::wstring>{L"second.txt"};
        auto sortedNames = [&] {
            std::vector<std::wstring> names = ListedNames(list);
            std::sort(names.begin(), names.end());
            return names;
        };
        EXPECT_TRUE(PumpUntil([&] { return progressGone && sortedNames() == listed && ::IsWindowEnabled(frame); },
                              120000))
            << "progress window gone " << progressGone << ", second dialog " << (dropped[1] ? "made" : "not made")
            << (::IsWindow(dropped[1]) && ::IsWindowVisible(dropped[1]) ? " and shown" : "") << ", answered "
            << answered << ", questions " << boxes_.shown.size() << ", window enabled "
            << (::IsWindowEnabled(frame) != FALSE) << ", listed " << testing::PrintToString(sortedNames());
        back = true;
        EXPECT_EQ("", watcher.Finish());
        boxes_.onShow = nullptr;
        EXPECT_EQ(2u, droppedCount);
        EXPECT_TRUE(askedAfterTheAnswer) << "the first add did not ask after the second dialog was answered";
        EXPECT_TRUE(HasOpenForAdding(frame, target));
        // Only the first add's question, as often as it was asked.
        EXPECT_FALSE(boxes_.shown.empty());
        for (const auto& box : boxes_.shown)
            EXPECT_EQ((MessageFormat(IDS_FILE_IN_USE_RETRY) % (dir / L"held.txt")).str(), box.text);
        Run(ECommand::CloseArchive);

        if (c.target) {
            EXPECT_TRUE(HoldsSoundly(archive, {"first.bin", "held.txt", "kept.txt"}));
            EXPECT_TRUE(HoldsSoundly(target, c.existing ? std::vector<std::string>{"other.txt", "second.txt"}
                                                        : std::vector<std::string>{"second.txt"}));
        } else {
            EXPECT_TRUE(HoldsSoundly(archive, {"first.bin", "held.txt", "kept.txt", "second.txt"}));
        }
    }
}

// The window closed without a command line that failed: a normal end.
TEST_F(ApplicationObjectTest, ExitClosesTheWindowAndEndsTheLoopWithCodeZero)
{
    Run(ECommand::Exit);
    EXPECT_EQ(0, application_->Run());
    EXPECT_FALSE(::IsWindow(Frame()));
}

} // namespace
