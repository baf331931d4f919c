#include "application/SettingsFolder.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "mainwindow/StatusController.h"
#include "ProgramWindows.h"
#include "resource.h"
#include "RunningProgram.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;

// Presses a button of a dialog of the program as its click would.
void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

// The value of a setting as the settings file holds it: <name ...><value>X</value>.
std::string SettingValue(const std::string& file, const std::string& name)
{
    const size_t element = file.find("<" + name);
    if (element == std::string::npos) return std::string();
    const size_t value = file.find("<value>", element);
    const size_t end = file.find("</value>", value);
    if (value == std::string::npos || end == std::string::npos) return std::string();
    return file.substr(value + 7, end - value - 7);
}

class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The texts the program shows come from the resource library.
        static HMODULE lexorn = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, 0);
        SetResourceModule(lexorn);
    }

    ProgramTest()
    {
        testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "hello\n");
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\b.txt", "world\n");
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\sub\\c.txt", "deep!\n");
        auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir_ / L"demo.7z")) + " .",
                                        UnixPath(dir_ / L"src"));
        EXPECT_EQ(0, made.exitCode) << made.output;
    }

    static std::wstring TitleWith(const std::wstring& fileName)
    {
        return (MessageFormat(IDS_WINDOW_TITLE_WITH_ARCHIVE) % LoadResourceString(IDS_PROGRAM_NAME) % fileName).str();
    }

    SavedSettingsFiles saved_;
    TempDir dir_;
};

TEST_F(ProgramTest, OpensTheArchiveOfItsCommandLineShowsItAndSavesTheSettingsWhenClosed)
{
    RunningProgram program(Quoted(dir_ / L"demo.7z"));
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    ASSERT_TRUE(program.WaitUntil([&] {
        HWND frame = program.MainWindow();
        return frame && RunningProgram::Text(frame) == TitleWith(L"demo.7z");
    })) << "title: " << testsupport::Utf8(RunningProgram::Text(program.MainWindow()));

    HWND list = program.ListView();
    ASSERT_TRUE(list);
    ASSERT_TRUE(program.WaitUntil([&] { return RunningProgram::ListCount(list) == 2; }));
    EXPECT_EQ(L"docs", program.ListText(list, 0, 0));   // folders first
    EXPECT_EQ(L"a.txt", program.ListText(list, 1, 0));

    HWND status = program.Child(STATUSCLASSNAMEW);
    ASSERT_TRUE(status);
    EXPECT_TRUE(program.WaitUntil(
        [&] { return program.StatusText(status) == StatusController::ArchiveText(3, 18); }))
        << testsupport::Utf8(program.StatusText(status));

    HWND tree = program.TreeView();
    ASSERT_TRUE(tree);
    EXPECT_EQ(3, static_cast<int>(::SendMessageW(tree, TVM_GETCOUNT, 0, 0)));   // the root, docs, sub

    // The tool bar's extract button follows the open archive once the loop falls idle.
    HWND toolBar = program.ToolBarWith(ID_ACTION_EXTRACT);
    ASSERT_TRUE(toolBar);
    EXPECT_TRUE(program.WaitUntil([&] { return RunningProgram::ButtonEnabled(toolBar, ID_ACTION_EXTRACT); }));
    EXPECT_TRUE(RunningProgram::ButtonEnabled(toolBar, ID_ARCHIVE_OPEN));

    // View > tree beside the list, as its accelerator would run it.
    HWND frame = program.MainWindow();
    EXPECT_FALSE(::IsWindowVisible(tree));
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_VIEW_TREE, 1), 0);
    EXPECT_TRUE(program.WaitUntil([&] { return ::IsWindowVisible(tree) != FALSE; }));

    ASSERT_TRUE(::SetWindowPos(frame, nullptr, 100, 120, 520, 410, SWP_NOZORDER | SWP_NOACTIVATE));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());   // the archive it was asked to open was opened

    const std::string settings = testsupport::ReadFileBytes(GetSettingsFolder() + L"\\Settings.xml");
    EXPECT_EQ("1", SettingValue(settings, "styleView"));
    EXPECT_EQ("100", SettingValue(settings, "leftPos"));
    EXPECT_EQ("120", SettingValue(settings, "topPos"));
    EXPECT_EQ("620", SettingValue(settings, "rightPos"));
    EXPECT_EQ("530", SettingValue(settings, "bottomPos"));
    const std::string recents = testsupport::ReadFileBytes(GetSettingsFolder() + L"\\Recents.xml");
    EXPECT_NE(std::string::npos, recents.find(testsupport::Utf8(dir_ / L"demo.7z")));

    // The next start puts the window back where it was.
    RunningProgram again{std::wstring()};
    ASSERT_TRUE(again.WaitUntil([&] { return again.MainWindow() != nullptr; }));
    RECT rect{};
    ::GetWindowRect(again.MainWindow(), &rect);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(120, rect.top);
    EXPECT_EQ(620, rect.right);
    EXPECT_EQ(530, rect.bottom);
}

TEST_F(ProgramTest, WithoutAnArchiveOnlyWhatNeedsNoneIsEnabledAndARecentEntryOpensTheSetsFirstVolume)
{
    std::string noise;
    for (unsigned i = 0, x = 7; i < 6000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"noise.bin", noise));
    auto made = testsupport::Run7zz("a -bso0 -mx0 -v1k " + ShellQuote(UnixPath(dir_ / L"set.7z")) + " " +
                                    ShellQuote(UnixPath(dir_ / L"noise.bin")));
    ASSERT_EQ(0, made.exitCode) << made.output;
    // The recent list names a later volume of the set.
    CreateRecentArchives(nullptr, 10, GetSettingsFolder())->Add(dir_ / L"set.7z.003");

    RunningProgram program{std::wstring()};
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
    HWND frame = program.MainWindow();
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), RunningProgram::Text(frame));
    HWND status = program.Child(STATUSCLASSNAMEW);
    ASSERT_TRUE(status);
    EXPECT_TRUE(program.WaitUntil(
        [&] { return program.StatusText(status) == LoadResourceString(IDS_STATUS_NO_ARCHIVE); }))
        << testsupport::Utf8(program.StatusText(status));
    HWND toolBar = program.ToolBarWith(ID_ACTION_EXTRACT);
    ASSERT_TRUE(toolBar);
    EXPECT_TRUE(RunningProgram::ButtonEnabled(toolBar, ID_ARCHIVE_NEW));
    EXPECT_TRUE(RunningProgram::ButtonEnabled(toolBar, ID_VIEW_NEXT_STYLE));
    EXPECT_FALSE(RunningProgram::ButtonEnabled(toolBar, ID_ACTION_EXTRACT));
    EXPECT_FALSE(RunningProgram::ButtonEnabled(toolBar, ID_ACTION_ADD));
    EXPECT_FALSE(RunningProgram::ButtonEnabled(toolBar, ID_ACTION_VIEW));

    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(kFirstRecentCommand, 1), 0);
    EXPECT_TRUE(program.WaitUntil([&] { return RunningProgram::Text(frame) == TitleWith(L"set.7z.001"); }))
        << testsupport::Utf8(RunningProgram::Text(frame));
    HWND list = program.ListView();
    EXPECT_TRUE(program.WaitUntil([&] { return RunningProgram::ListCount(list) == 1; }));
    EXPECT_EQ(L"noise.bin", program.ListText(list, 0, 0));
}

// An archive that cannot be opened is reported in a box; the window stays empty and usable.
TEST_F(ProgramTest, AnArchiveThatCannotBeOpenedIsReportedAndTheWindowStaysWithoutArchive)
{
    // Letters and spaces only: text a lenient format would take if it were asked.
    testsupport::WriteFileBytes(dir_ / L"fake.zip", "this is not an archive");
    struct Case {
        const wchar_t* file;
        int caption;
        int message;
    };
    const Case cases[] = {{L"gone.7z", IDS_OPEN_FAILED_CAPTION, IDS_ARCHIVE_NOT_FOUND},
                          {L"fake.zip", IDS_CANNOT_OPEN_ARCHIVE_CAPTION, IDS_OPENED_NOT_AN_ARCHIVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.file));
        RunningProgram program(Quoted(dir_ / c.file));
        ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() != nullptr; }));
        HWND box = program.Dialog();
        EXPECT_EQ(LoadResourceString(c.caption), RunningProgram::Text(box));
        EXPECT_EQ(LoadResourceString(c.message), RunningProgram::MessageOf(box));
        PressButton(box, IDOK);
        ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() == nullptr; }));
        HWND frame = program.MainWindow();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(program.WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }));
        EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), RunningProgram::Text(frame));
        EXPECT_EQ(0, RunningProgram::ListCount(program.ListView()));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(1u, program.WaitForExit());   // the archive it was asked to open could not be opened
    }
}

TEST_F(ProgramTest, WithoutItsEngineTheProgramStartsAndAnOpenEndsItWithABoxNamingTheEngine)
{
    // The engine is loaded at its first use: a program beside its resources but without the
    // engine starts, and the open that needs the engine says what is missing and ends it.
    const std::wstring folder = dir_ / L"without-engine";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (const std::wstring name : {L"Ravo.exe", L"Lexorn.dll"}) {
        const std::wstring from = testsupport::BinDir() + L"\\" + name;
        ASSERT_TRUE(::CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE));
    }
    RunningProgram program(Quoted(dir_ / L"demo.7z"), folder);
    HWND box = nullptr;
    const auto findBox = [&] {
        for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
             window = ::FindWindowExW(nullptr, window, L"#32770", nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != program.ProcessId() || !::IsWindowVisible(window)) continue;
            for (HWND text = ::FindWindowExW(window, nullptr, L"Static", nullptr); text;
                 text = ::FindWindowExW(window, text, L"Static", nullptr)) {
                if (RunningProgram::Text(text).find(L"Tarnel.dll") != std::wstring::npos) box = window;
            }
        }
        return box != nullptr;
    };
    ASSERT_TRUE(program.WaitUntil(findBox));
    PressButton(box, IDOK);
    EXPECT_EQ(2u, program.WaitForExit());
}

// A start from the default settings asks first which archive types Ravo should open; Cancel
// leaves them as they are.
void DismissFileTypeQuestion(RunningProgram& program)
{
    HWND dialog = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = program.WindowWithControl(IDC_ASSOC_ALL_FILE_TYPES)) != nullptr; }));
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(dialog); }));
}

TEST_F(ProgramTest, TheFirstStartMakesTheSettingsFolderAndADamagedFileIsReplacedByTheDefaults)
{
    const std::wstring folder = GetSettingsFolder();
    ::DeleteFileW((folder + L"\\Settings.xml").c_str());   // the fixture left only this one
    ASSERT_TRUE(::RemoveDirectoryW(folder.c_str()));
    {
        RunningProgram program{std::wstring(), std::wstring(), StartSettings::AsTheyAre};
        ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
        DismissFileTypeQuestion(program);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder.c_str()));
        ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program.WaitForExit());
    }
    EXPECT_EQ("0", SettingValue(testsupport::ReadFileBytes(folder + L"\\Settings.xml"), "styleView"));

    ASSERT_TRUE(testsupport::WriteFileBytes(folder + L"\\Settings.xml", "<?xml version=\"1.0\"?><broken"));
    RunningProgram program{std::wstring(), std::wstring(), StartSettings::AsTheyAre};
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
    DismissFileTypeQuestion(program);
    // The defaults check for updates at the start: a server that answers on this machine may
    // offer one. No other dialog comes.
    for (HWND dialog : program.Dialogs())
        EXPECT_TRUE(::GetDlgItem(dialog, IDC_UPDATE_DOWNLOAD)) << testsupport::Utf8(RunningProgram::Text(dialog));
    ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());
    const std::string settings = testsupport::ReadFileBytes(folder + L"\\Settings.xml");
    EXPECT_EQ("45", SettingValue(settings, "leftPos"));
    EXPECT_EQ("0", SettingValue(settings, "styleView"));
}

// A program started for a test reads the automatic update check off, whatever the settings file
// said, unless the test asks for the settings as they are. The settings dialog's General page
// shows what the program read; its sound alert, switched on here, shows the page has loaded.
TEST_F(ProgramTest, AProgramStartedForATestHasTheUpdateCheckOffUnlessItAsksForTheSettingsAsTheyAre)
{
    const struct {
        const char* name;
        StartSettings settings;
        bool checkShown;
    } cases[] = {
        {"a start for another test", StartSettings::UpdateCheckOff, false},
        {"a start with the settings as they are", StartSettings::AsTheyAre, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The check is on, and not due before the year 2100: no start here asks a server.
            SettingManager settings;
            settings.Load(GetSettingsFolder() + L"\\Settings.xml");
            AssignWithoutSaving(settings.GetGeneral().autocheckForUpdates, true);
            AssignWithoutSaving(settings.GetGeneral().longOperationsAudioAlert, true);
            settings.GetUpdate().nextUpdateTime.Set(L"4102444800");
            settings.Save();
        }
        RunningProgram program(L"--show-settings", std::wstring(), c.settings);
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        HWND dialog = nullptr;
        ASSERT_TRUE(
            program.WaitUntil([&] { return (dialog = program.WindowWithControl(IDC_SETTINGS_TABS)) != nullptr; }));
        const auto control = [&](int id) {
            return programwindows::FindDescendant(dialog, [id](HWND window) { return ::GetDlgCtrlID(window) == id; });
        };
        const auto checked = [](HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
        HWND alert = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] { return (alert = control(IDC_GENERAL_AUDIO_ALERT)) && checked(alert); }));
        HWND updateCheck = control(IDC_GENERAL_AUTO_UPDATE_CHECK);
        ASSERT_TRUE(updateCheck);
        EXPECT_EQ(c.checkShown, checked(updateCheck));
        PressButton(dialog, IDCANCEL);
        ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(dialog) && program.MainWindow() != nullptr; }));
        ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
        EXPECT_NE(DWORD(STILL_ACTIVE), program.WaitForExit());
    }
}

TEST_F(ProgramTest, ACommandLineOfBlanksShowsTheWindow)
{
    // Blanks only: nothing to do, but the window must not stay hidden.
    RunningProgram program{L"   "};
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
    EXPECT_EQ(nullptr, program.Dialog());
}

TEST_F(ProgramTest, TheOpenDialogFindsAnArchiveTypedWithoutItsExtension)
{
    RunningProgram program{std::wstring()};
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
    HWND frame = program.MainWindow();
    // File > Open, as its accelerator would run it.
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ARCHIVE_OPEN, 1), 0);
    ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() != nullptr; }));
    HWND dialog = program.Dialog();
    EXPECT_EQ(LoadResourceString(IDS_OPEN_ARCHIVE_CAPTION), RunningProgram::Text(dialog));
    // The edit of the file name box: the newer file dialog's own edit (0x480), or the classic
    // dialog's, in an extended combo box (0x47C).
    HWND edit = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND window, LPARAM found) -> BOOL {
            const int id = ::GetDlgCtrlID(window);
            if (RunningProgram::ClassName(window) != L"Edit" || (id != 0x47C && id != 0x480)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    ASSERT_TRUE(edit);
    const std::wstring typed = dir_ / L"demo";
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PressButton(dialog, IDOK);
    EXPECT_TRUE(program.WaitUntil([&] { return RunningProgram::Text(frame) == TitleWith(L"demo.7z"); }))
        << testsupport::Utf8(RunningProgram::Text(frame));
}

// A window of this test's thread in front of the program: another program's window, whose
// thread takes no messages while it waits for the program.
class WindowOfAnotherProgramInFront {
public:
    // A small window, or one over the whole screen, so that nothing of the program shows.
    explicit WindowOfAnotherProgramInFront(bool wholeScreen = false)
    {
        RECT place{10, 10, 250, 130};
        if (wholeScreen) place = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        const DWORD style = (wholeScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_VISIBLE;
        window_ = ::CreateWindowExW(0, L"STATIC", L"Another program", style, place.left, place.top,
                                    place.right - place.left, place.bottom - place.top, nullptr, nullptr, nullptr,
                                    nullptr);
        if (window_) ::SetForegroundWindow(window_);
    }
    ~WindowOfAnotherProgramInFront()
    {
        if (window_) ::DestroyWindow(window_);
    }
    WindowOfAnotherProgramInFront(const WindowOfAnotherProgramInFront&) = delete;
    WindowOfAnotherProgramInFront& operator=(const WindowOfAnotherProgramInFront&) = delete;

    bool InFront() const { return window_ && ::GetForegroundWindow() == window_; }

private:
    HWND window_;
};

// A plain file named on the command line is offered for an archive beside it. Encrypt checked,
// Add and a password given, the add starts once the password dialog closes, without any input
// meanwhile: a new archive is made with the password; a file of that name that is no archive
// is reported at once, also when another program's window has come to the front.
TEST_F(ProgramTest, AFileOfTheCommandLineAddedWithAPasswordIsAddedOnceThePasswordDialogCloses)
{
    const struct {
        const char* name;
        const char* existingTarget;   // the contents of note.zip before the start; null: none
        bool anotherProgramInFront;   // when the password dialog closes
    } cases[] = {
        {"a new archive", nullptr, false},
        {"a file of the archive's name that is no archive", "this is not an archive", false},
        {"a file that is no archive, another program in front", "this is not an archive", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"note.txt", "a note\n"));
        const std::wstring archive = dir / L"note.zip";
        if (c.existingTarget) {
            ASSERT_TRUE(testsupport::WriteFileBytes(archive, c.existingTarget));
        }

        std::unique_ptr<WindowOfAnotherProgramInFront> anotherProgram;
        RunningProgram program(Quoted(dir / L"note.txt"));
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        HWND dropped = nullptr;
        ASSERT_TRUE(
            program.WaitUntil([&] { return (dropped = program.WindowWithControl(IDC_DROP_TARGET)) != nullptr; }));
        ::SendMessageW(::GetDlgItem(dropped, IDC_DROP_ENCRYPT), BM_SETCHECK, BST_CHECKED, 0);
        PressButton(dropped, IDC_DROP_ADD);
        HWND password = nullptr;
        ASSERT_TRUE(program.WaitUntil(
            [&] { return (password = program.WindowWithControl(IDC_SET_PASSWORD_EDIT)) != nullptr; }));
        for (int id : {IDC_SET_PASSWORD_EDIT, IDC_SET_PASSWORD_CONFIRM})
            ::SendMessageW(::GetDlgItem(password, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret"));
        if (c.anotherProgramInFront) {
            anotherProgram.reset(new WindowOfAnotherProgramInFront);
            ASSERT_TRUE(anotherProgram->InFront());
        }
        PressButton(password, IDOK);
        ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindowVisible(password); }));

        if (c.existingTarget) {
            HWND box = nullptr;
            ASSERT_TRUE(program.WaitUntil([&] { return (box = program.Dialog()) != nullptr; }));
            EXPECT_EQ(LoadResourceString(IDS_CANNOT_OPEN_ARCHIVE_CAPTION), RunningProgram::Text(box));
            EXPECT_EQ(LoadResourceString(IDS_OPENED_NOT_AN_ARCHIVE), RunningProgram::MessageOf(box));
            PressButton(box, IDOK);
            ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() == nullptr; }));
            EXPECT_EQ(c.existingTarget, testsupport::ReadFileBytes(archive));
            continue;
        }
        // The archive is made, and the window shows it once the add has ended.
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] {
            frame = program.MainWindow();
            return frame && RunningProgram::Text(frame) == TitleWith(L"note.zip") && ::IsWindowEnabled(frame);
        }));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program.WaitForExit());
        const auto tested = testsupport::Run7zz("t -psecret " + ShellQuote(UnixPath(archive)));
        EXPECT_EQ(0, tested.exitCode) << tested.output;
        const auto listed = testsupport::Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
        EXPECT_NE(std::string::npos, listed.output.find("Encrypted = +")) << listed.output;
    }
}

// Presses a button of a dialog of the program as programs that press buttons for the user do:
// with BM_CLICK sent from a thread of this process, which waits until the program has handled it.
class PressFromAnotherThread {
public:
    explicit PressFromAnotherThread(HWND button)
        : thread_([button] {
              DWORD_PTR result = 0;
              // The limit only turns a press the program never handles into a failure.
              ::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &result);
          })
    {
    }
    ~PressFromAnotherThread() { thread_.join(); }
    PressFromAnotherThread(const PressFromAnotherThread&) = delete;
    PressFromAnotherThread& operator=(const PressFromAnotherThread&) = delete;

private:
    std::thread thread_;
};

// Types the password twice into the password dialog and presses its OK.
void GivePassword(RunningProgram& program, HWND password, const wchar_t* text)
{
    for (int id : {IDC_SET_PASSWORD_EDIT, IDC_SET_PASSWORD_CONFIRM})
        ::SendMessageW(::GetDlgItem(password, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    PressButton(password, IDOK);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindowVisible(password); }));
}

// Add pressed by another program, as programs that press buttons for the user do (a BM_CLICK
// sent across processes, handled while the dialog waits for its next message): Encrypt checked
// and a password given, the archive is made once the password dialog closes, without any input
// after it; also while that program's window covers the screen, so that nothing of the program
// needs painting once the password dialog has gone.
TEST_F(ProgramTest, AddPressedByAnotherProgramMakesTheArchiveOnceThePasswordDialogCloses)
{
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "another program's window over the screen" : "the program in front");
        TempDir dir;
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"note.txt", "a note\n"));
        RunningProgram program(Quoted(dir / L"note.txt"));
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        HWND dropped = nullptr;
        ASSERT_TRUE(
            program.WaitUntil([&] { return (dropped = program.WindowWithControl(IDC_DROP_TARGET)) != nullptr; }));
        ::SendMessageW(::GetDlgItem(dropped, IDC_DROP_ENCRYPT), BM_SETCHECK, BST_CHECKED, 0);
        std::unique_ptr<WindowOfAnotherProgramInFront> anotherProgram;
        {
            PressFromAnotherThread press(::GetDlgItem(dropped, IDC_DROP_ADD));
            HWND password = nullptr;
            ASSERT_TRUE(program.WaitUntil(
                [&] { return (password = program.WindowWithControl(IDC_SET_PASSWORD_EDIT)) != nullptr; }));
            if (covered) {
                anotherProgram.reset(new WindowOfAnotherProgramInFront(true));
                ASSERT_TRUE(anotherProgram->InFront());
            }
            GivePassword(program, password, L"secret");
        }
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] {
            frame = program.Frame();
            return frame && RunningProgram::Text(frame) == TitleWith(L"note.zip") && ::IsWindowEnabled(frame);
        })) << "the dialog's loop waits for input";
        anotherProgram.reset();
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program.WaitForExit());
        const std::wstring archive = dir / L"note.zip";
        const auto tested = testsupport::Run7zz("t -psecret " + ShellQuote(UnixPath(archive)));
        EXPECT_EQ(0, tested.exitCode) << tested.output;
        const auto listed = testsupport::Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
        EXPECT_NE(std::string::npos, listed.output.find("Encrypted = +")) << listed.output;
    }
}

// The Add to Archive dialog proposes a zip; an existing 7z typed over it brings the 7z's own
// compression line and password dialog, as after Browse: no Deflate, no ZipCrypto, and the
// added item is stored as the 7z's own method encrypts it.
TEST_F(ProgramTest, AnArchiveOfAnotherFormatTypedInAddToArchiveBringsItsOwnCompressionAndEncryption)
{
    {
        // Deflate at its last level, remembered for Zip.
        SettingManager settings;
        settings.Load(GetSettingsFolder() + L"\\Settings.xml");
        AssignWithoutSaving(settings.GetArchiver().compressionMethod,
                            std::map<std::wstring, std::pair<std::wstring, unsigned int>>{{L"Zip", {L"Deflate", 5u}}});
        settings.Save();
    }
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"note5.txt", "the fifth note\n"));
    const std::wstring archive = dir_ / L"note5.7z";
    auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(archive)) + " a.txt", UnixPath(dir_ / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;

    RunningProgram program(Quoted(dir_ / L"note5.txt"));
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    HWND dropped = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (dropped = program.WindowWithControl(IDC_DROP_TARGET)) != nullptr; }));
    HWND line = ::GetDlgItem(dropped, IDC_DROP_COMPRESSION_INFO);
    wchar_t proposed[MAX_PATH] = L"";
    ::SendMessageW(::GetDlgItem(dropped, IDC_DROP_TARGET), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(proposed));
    EXPECT_EQ(dir_ / L"note5.zip", std::wstring(proposed));
    EXPECT_NE(std::wstring::npos, RunningProgram::Text(line).find(L": Deflate, Ultra "))
        << testsupport::Utf8(RunningProgram::Text(line));

    ::SendMessageW(::GetDlgItem(dropped, IDC_DROP_TARGET), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(archive.c_str()));
    const std::wstring shown = RunningProgram::Text(line);
    EXPECT_NE(std::wstring::npos, shown.find(L": LZMA, Normal ")) << testsupport::Utf8(shown);
    EXPECT_EQ(std::wstring::npos, shown.find(L"Deflate")) << testsupport::Utf8(shown);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dropped, IDC_DROP_ENCRYPT)));

    ::SendMessageW(::GetDlgItem(dropped, IDC_DROP_ENCRYPT), BM_SETCHECK, BST_CHECKED, 0);
    PressButton(dropped, IDC_DROP_ADD);
    HWND password = nullptr;
    ASSERT_TRUE(program.WaitUntil(
        [&] { return (password = program.WindowWithControl(IDC_SET_PASSWORD_EDIT)) != nullptr; }));
    for (int id : {IDC_SET_PASSWORD_METHOD_STANDARD, IDC_SET_PASSWORD_METHOD_AES256})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(password, id))) << "no method choice for a 7z";
    GivePassword(program, password, L"secret");

    HWND frame = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] {
        frame = program.MainWindow();
        return frame && RunningProgram::Text(frame) == TitleWith(L"note5.7z") && ::IsWindowEnabled(frame) &&
               RunningProgram::ListCount(program.ListView()) == 2;
    }));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());
    const auto listed = testsupport::Run7zz("l -slt -psecret " + ShellQuote(UnixPath(archive)));
    const size_t item = listed.output.find("\nPath = note5.txt\n");
    ASSERT_NE(std::string::npos, item) << listed.output;
    const size_t method = listed.output.find("\nMethod = ", item);
    ASSERT_NE(std::string::npos, method) << listed.output;
    const std::string stored = listed.output.substr(method + 10, listed.output.find('\n', method + 1) - method - 10);
    EXPECT_EQ(0u, stored.find("LZMA")) << stored;
    EXPECT_NE(std::string::npos, stored.find("7zAES")) << stored;
    EXPECT_EQ(0, testsupport::Run7zz("t -psecret " + ShellQuote(UnixPath(archive))).exitCode);
}

} // namespace
