// Ravo.exe driven from outside as a user drives it: the menu's delete with its dialog and
// question, the test with its result dialog, and the about box with its link.
#include "application/SettingsFolder.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "RunningProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;

// Window class of the link control inside the about box, passed to FindWindowExW as the class to
// match.
const wchar_t kLinkClass[] = L"RavoLinkControlWindow";

// A visible dialog of the program that holds a control with the id; null when none.
HWND DialogWith(const RunningProgram& program, int id)
{
    // Without a main window there is no process id to compare against, so the search stops before
    // enumerating anything.
    HWND frame = program.MainWindow();
    if (!frame) return nullptr;
    // State handed to the EnumWindows callback through LPARAM: process and id are inputs, and
    // found is set by the callback, which then returns FALSE to stop the enumeration.
    struct Search {
        DWORD process;
        int id;
        HWND found;
    } search{0, id, nullptr};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            // Windows of other processes, hidden windows and windows without a child of that id
            // are passed over; returning TRUE keeps the enumeration going.
            if (process != s->process || !::IsWindowVisible(window) || !::GetDlgItem(window, s->id)) return TRUE;
            // Only standard dialog boxes (class "#32770") count, so a visible top-level window of
            // another class that happens to hold a control with the same id is not taken.
            if (RunningProgram::ClassName(window) != L"#32770") return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Stays null when every top-level window was visited without a match.
    return search.found;
}

// A message box of the program (its text sits in a static control) other than skip.
HWND MessageBoxWith(const RunningProgram& program, const std::wstring& text)
{
    HWND frame = program.MainWindow();
    if (!frame) return nullptr;
    struct Search {
        DWORD process;
        const std::wstring* text;
        HWND found;
    } search{0, &text, nullptr};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process != s->process || !::IsWindowVisible(window)) return TRUE;
            // FindWindowExW with both class and text looks only at direct children and needs the
            // Static text to equal the whole string, so a box whose message differs by even one
            // character is not found.
            if (!::FindWindowExW(window, nullptr, L"Static", s->text->c_str())) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The program's visible top-level windows with their texts, for the message of a failed wait.
std::string ShownWindows(const RunningProgram& program)
{
    HWND frame = program.MainWindow();
    // Returned as the failure text in place of a window list.
    if (!frame) return "no main window";
    struct Search {
        DWORD process;
        std::wstring shown;
    } search{0, std::wstring()};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process != s->process || !::IsWindowVisible(window)) return TRUE;
            // Each window is written as [class "title" 'static text' ...], so a failed wait shows
            // which dialogs and messages were up and what they said.
            s->shown += L"[" + RunningProgram::ClassName(window) + L" \"" + RunningProgram::Text(window) + L"\"";
            // Walks only the direct children, in z-order, and adds just the Static ones, where
            // dialogs and message boxes keep their visible texts.
            for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (RunningProgram::ClassName(child) == L"Static") s->shown += L" '" + RunningProgram::Text(child) + L"'";
            s->shown += L"] ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Converted to UTF-8 so the text can be streamed into a gtest failure message.
    return testsupport::Utf8(search.shown);
}

class ProgramCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local loads the library once, and its handle is kept for the whole run;
        // strings later read through LoadResourceString and MessageFormat come from it.
        static HMODULE lexorn = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, 0);
        SetResourceModule(lexorn);
    }

    ProgramCommandsTest()
    {
        // Each test gets its own temporary tree of two files, one of them in a subfolder; the
        // tests then wait for two entries in the program's list.
        testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "hello\n");
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\b.txt", std::string(4000, 'b'));
    }

    std::wstring Make(const std::wstring& name, const std::string& switches = std::string())
    {
        // 7zz runs inside src, so "." packs everything under it; -bso0 silences its standard
        // output, and switches go in before the archive path.
        auto made = testsupport::Run7zz("a -bso0 " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " .",
                                        UnixPath(dir_ / L"src"));
        // EXPECT rather than ASSERT, because the helper returns a value; a failed pack is
        // recorded, but the path is still returned.
        EXPECT_EQ(0, made.exitCode) << made.output;
        return dir_ / name;
    }

    // Starts the program on the archive and waits until its list shows the entries.
    void Start(RunningProgram& program, int entries)
    {
        // A fatal failure here returns only from this helper, not from the calling test body.
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        // Waits until the list exists and holds exactly the given number of rows.
        ASSERT_TRUE(program.WaitUntil([&] {
            HWND list = program.ListView();
            return list && RunningProgram::ListCount(list) == entries;
        }));
    }

    // The command as its keyboard accelerator gives it to the main window, which hands it on to
    // the menu bar that owns the menu's commands.
    static void Command(const RunningProgram& program, int id)
    {
        ::PostMessageW(program.MainWindow(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
    }

    // Declared first, so kept_ is constructed before dir_ and destroyed after it.
    SavedSettingsFiles kept_;
    TempDir dir_;
};

TEST_F(ProgramCommandsTest, TheMenusDeleteEmptiesTheArchiveAfterTheDialogAndTheQuestion)
{
    const std::wstring archive = Make(L"demo.7z");
    // The path is quoted so a temporary folder with spaces stays one argument on the command line.
    RunningProgram program(L"\"" + archive + L"\"");
    Start(program, 2);
    Command(program, ID_ACTION_DELETE);
    HWND dialog = nullptr;
    // The predicate stores the handle it found, so the dialog can be used after the wait; on a
    // timeout the failure lists the windows that were shown instead.
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = DialogWith(program, IDC_DELETE_WHOLE_CONTENT)) != nullptr; }))
        << ShownWindows(program);
    ::SendMessageW(::GetDlgItem(dialog, IDC_DELETE_WHOLE_CONTENT), BM_CLICK, 0, 0);
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);

    // The question is loaded from the same resource library as the program's, so MessageBoxWith
    // compares against the exact text the box shows.
    const std::wstring question = LoadResourceString(IDS_ASK_DELETE_ALL_CONTENT);
    HWND box = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (box = MessageBoxWith(program, question)) != nullptr; }))
        << ShownWindows(program);
    ::PostMessageW(box, WM_COMMAND, IDYES, 0);

    // The list handle is taken once, and the wait then polls its row count.
    HWND list = program.ListView();
    EXPECT_TRUE(program.WaitUntil([&] { return RunningProgram::ListCount(list) == 0; }));
    // After the list empties, 7zz lists the archive file itself in bare form (-ba), and neither
    // file name may appear in its output.
    auto listed = testsupport::Run7zz("l -ba " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, listed.exitCode) << listed.output;
    EXPECT_EQ(std::string::npos, listed.output.find("a.txt")) << listed.output;
    EXPECT_EQ(std::string::npos, listed.output.find("b.txt")) << listed.output;
}

TEST_F(ProgramCommandsTest, TheTestShowsItsResultAndTheAboutBoxItsVersionAndLink)
{
    RunningProgram program(L"\"" + Make(L"demo.zip") + L"\"");
    Start(program, 2);
    Command(program, ID_ACTION_TEST);
    HWND results = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (results = DialogWith(program, IDC_TEST_RESULTS_TEXT)) != nullptr; }))
        << ShownWindows(program);
    // The control's text asked of the control itself (the window title of another process's
    // control is only the text it was created with).
    std::wstring shown(4096, L'\0');
    // WM_GETTEXT returns the number of characters copied without the terminator, so the resize
    // trims the 4096-character buffer to the actual text.
    shown.resize(static_cast<size_t>(::SendMessageW(::GetDlgItem(results, IDC_TEST_RESULTS_TEXT), WM_GETTEXT,
                                                    shown.size(), reinterpret_cast<LPARAM>(&shown[0]))));
    EXPECT_NE(std::wstring::npos, shown.find(L"a.txt")) << testsupport::Utf8(shown);
    // While the result dialog is modal, its owner is disabled.
    EXPECT_FALSE(::IsWindowEnabled(program.MainWindow())) << "the main window waits for the result";
    ::PostMessageW(results, WM_COMMAND, IDOK, 0);
    // After OK closes the result dialog, the main window must become enabled again.
    EXPECT_TRUE(program.WaitUntil([&] { return ::IsWindowEnabled(program.MainWindow()) != FALSE; }));

    Command(program, ID_HELP_ABOUT);
    HWND about = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (about = DialogWith(program, IDC_ABOUT_VERSION)) != nullptr; }))
        << ShownWindows(program);
    // The expected line is built from the same format resource, filled with the literal version
    // string, and compared with the text of the version control.
    EXPECT_EQ((MessageFormat(IDS_ABOUT_VERSION) % L"1.2.0.43875").str(),
              RunningProgram::Text(::GetDlgItem(about, IDC_ABOUT_VERSION)));
    // Only the direct children of the about box are searched for the link class.
    HWND link = ::FindWindowExW(about, nullptr, kLinkClass, nullptr);
    ASSERT_TRUE(link);
    EXPECT_TRUE(::IsWindowVisible(link));
    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    // The box counts as closed once no visible dialog with the version control is left.
    EXPECT_TRUE(program.WaitUntil([&] { return DialogWith(program, IDC_ABOUT_VERSION) == nullptr; }));
}

} // namespace
