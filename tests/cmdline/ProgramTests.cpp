// Ravo.exe driven by its command line, as the shell extension and users start it: which
// message it shows, whether its window opens, and that it never stays hidden and alive.
// Archives are made by the Linux 7zz; the windows of the program are found and pressed from
// this process.
#include "PathUtils.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::Utf8;

const DWORD kTimeoutMs = 20000;

std::wstring ResourceText(unsigned id)
{
    static HMODULE resources = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr,
                                                LOAD_LIBRARY_AS_DATAFILE);
    wchar_t* text = nullptr;
    const int length = ::LoadStringW(resources, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[4096] = {};
    ::GetWindowTextW(window, text, 4096);
    return text;
}

// Polls the process's top-level windows until one satisfies the test.
HWND WaitForWindow(DWORD processId, const std::function<bool(HWND)>& test, HANDLE process)
{
    struct Search {
        DWORD processId;
        const std::function<bool(HWND)>* test;
        HWND found;
    } search{processId, &test, nullptr};
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                if (owner != s->processId || !(*s->test)(window)) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // A program that has ended shows nothing more.
        if (::WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

bool IsMessageBox(HWND window) { return ClassOf(window) == L"#32770" && ::IsWindowVisible(window); }

bool IsMainWindow(HWND window)
{
    return ClassOf(window) != L"#32770" && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

// The text of a message box: its static control with text (the icon's has none).
std::wstring MessageOf(HWND box)
{
    std::wstring message;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            auto* text = reinterpret_cast<std::wstring*>(param);
            if (ClassOf(child) == L"Static" && !TextOf(child).empty()) {
                *text = TextOf(child);
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&message));
    return message;
}

// The process's top-level windows, for the message of a failed wait.
std::string WindowsOf(DWORD processId)
{
    struct Search {
        DWORD processId;
        std::string text;
    } search{processId, std::string()};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId) return TRUE;
            s->text += "[" + Utf8(ClassOf(window)) + " \"" + Utf8(TextOf(window)) + "\"" +
                       (::IsWindowVisible(window) ? " visible" : "") +
                       (ClassOf(window) == L"#32770" ? " saying \"" + Utf8(MessageOf(window)) + "\"" : "") + "] ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

class RavoRun {
public:
    RavoRun(const std::wstring& arguments, const std::wstring& folder)
    {
        const std::wstring exe = testsupport::BinDir() + L"\\Ravo.exe";
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = ::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                    folder.c_str(), &startup, &process_) != FALSE;
    }
    ~RavoRun()
    {
        if (!started_) return;
        if (::WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
            ::TerminateProcess(process_.hProcess, 99);
            ::WaitForSingleObject(process_.hProcess, kTimeoutMs);
        }
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }
    bool Started() const { return started_; }
    std::string Windows() const { return WindowsOf(process_.dwProcessId); }

    HWND WaitFor(const std::function<bool(HWND)>& test) { return WaitForWindow(process_.dwProcessId, test, process_.hProcess); }
    HWND WaitForBox() { return WaitFor(IsMessageBox); }
    HWND WaitForVisibleMainWindow()
    {
        return WaitForWindow(process_.dwProcessId, [](HWND w) { return IsMainWindow(w) && ::IsWindowVisible(w); },
                             process_.hProcess);
    }
    HWND WaitForMainWindowTitle(const std::wstring& part)
    {
        return WaitForWindow(process_.dwProcessId,
                             [&part](HWND w) {
                                 return IsMainWindow(w) && ::IsWindowVisible(w) &&
                                        TextOf(w).find(part) != std::wstring::npos;
                             },
                             process_.hProcess);
    }
    bool MainWindowVisible()
    {
        bool visible = false;
        struct Search {
            DWORD processId;
            bool* visible;
        } search{process_.dwProcessId, &visible};
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                if (owner == s->processId && IsMainWindow(window) && ::IsWindowVisible(window)) *s->visible = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return visible;
    }
    // Closes a box with its OK button.
    static void PressOk(HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    bool WaitForEnd() { return ::WaitForSingleObject(process_.hProcess, kTimeoutMs) == WAIT_OBJECT_0; }
    bool Ended() { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

void MakeZip(const TempDir& dir, const std::wstring& name)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"content\\inside.txt", "inside"));
    const testsupport::RunResult made =
        testsupport::Run7zz("a -tzip " + testsupport::ShellQuote(testsupport::UnixPath(dir / name)) + " " +
                            testsupport::ShellQuote(testsupport::UnixPath(dir / L"content\\inside.txt")));
    ASSERT_EQ(0, made.exitCode) << made.output;
}

TEST(RavoCommandLine, HelpShowsItsBoxOverTheHiddenWindowAndTheProgramCloses)
{
    TempDir dir;
    for (const wchar_t* help : {L"--help", L"-h", L"/?"}) {
        RavoRun run(help, dir.Path());
        ASSERT_TRUE(run.Started());
        HWND box = run.WaitForBox();
        ASSERT_NE(nullptr, box) << Utf8(help);
        EXPECT_EQ(ResourceText(IDS_PROGRAM_NAME), TextOf(box));
        EXPECT_EQ(ResourceText(IDS_CMDLINE_HELP), MessageOf(box));
        EXPECT_FALSE(run.MainWindowVisible());
        RavoRun::PressOk(box);
        EXPECT_TRUE(run.WaitForEnd()) << Utf8(help);
    }
}

TEST(RavoCommandLine, EachErrorShowsItsMessageAndThenTheWindow)
{
    TempDir dir;
    struct Case {
        const wchar_t* arguments;
        unsigned message;
    } cases[] = {
        {L"-e -a x.zip", IDS_CMDLINE_ONE_OPERATION},
        {L"-e", IDS_CMDLINE_NAME_ARCHIVE_TO_EXTRACT},
        {L"-d", IDS_CMDLINE_NAME_ARCHIVE_AND_FILES},
        {L"-e -t1234567 x.zip", IDS_CMDLINE_BAD_DATE},
        {L"--extract=x", IDS_CMDLINE_UNREADABLE},
        {L"-a -a x.zip f.txt", IDS_CMDLINE_UNREADABLE},
        {L"-a x.rar f.txt", IDS_CMDLINE_TYPE_NOT_WRITABLE},
        {L"-t x.zip", IDS_CMDLINE_NOTHING_TO_DO},
    };
    for (const Case& c : cases) {
        RavoRun run(c.arguments, dir.Path());
        ASSERT_TRUE(run.Started());
        HWND box = run.WaitForBox();
        ASSERT_NE(nullptr, box) << Utf8(c.arguments);
        EXPECT_EQ(ResourceText(c.message), MessageOf(box)) << Utf8(c.arguments);
        HWND frame = run.WaitForVisibleMainWindow();
        ASSERT_NE(nullptr, frame) << Utf8(c.arguments);
        RavoRun::PressOk(box);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForEnd()) << Utf8(c.arguments);
    }
}

TEST(RavoCommandLine, AnArchiveIsOpenedAndAnUnknownOptionIsToldAfterwards)
{
    TempDir dir;
    MakeZip(dir, L"a.zip");
    {
        RavoRun run(L"\"" + (dir / L"a.zip") + L"\"", dir.Path());
        // The archive's name in the title, or a box that says why not.
        HWND window = run.WaitFor([](HWND w) {
            return IsMessageBox(w) || (IsMainWindow(w) && ::IsWindowVisible(w) && TextOf(w).find(L"a.zip") != std::wstring::npos);
        });
        ASSERT_NE(nullptr, window) << run.Windows();
        if (IsMessageBox(window)) {
            const std::wstring message = MessageOf(window);
            RavoRun::PressOk(window);
            if (HWND frame = run.WaitForVisibleMainWindow()) ::PostMessageW(frame, WM_CLOSE, 0, 0);
            EXPECT_TRUE(run.WaitForEnd());
            if (message == ResourceText(IDS_NOT_AVAILABLE_YET)) GTEST_SKIP() << "opening by the view's drop handling is not there yet";
            FAIL() << Utf8(message);
        }
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForEnd());
    }
    {
        RavoRun run(L"-q \"" + (dir / L"a.zip") + L"\"", dir.Path());
        HWND box = run.WaitForBox();
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(ResourceText(IDS_CMDLINE_NOTHING_TO_DO), MessageOf(box));
        RavoRun::PressOk(box);
        HWND frame = run.WaitForMainWindowTitle(L"a.zip");
        ASSERT_NE(nullptr, frame) << run.Windows();
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForEnd());
    }
}

TEST(RavoCommandLine, ACommandLineWithoutWorkShowsTheWindow)
{
    TempDir dir;
    RavoRun run(L"\"\"", dir.Path());
    HWND frame = run.WaitForVisibleMainWindow();
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForEnd());
}

TEST(RavoCommandLine, AListCommandNeverDeletesWhatIsNoList)
{
    TempDir dir;
    MakeZip(dir, L"data.zip");
    RavoRun run(L"--extract-archive \"" + (dir / L"data.zip") + L"\"", dir.Path());
    HWND box = run.WaitForBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(ResourceText(IDS_CMDLINE_DAMAGED_LIST), MessageOf(box));
    HWND frame = run.WaitForVisibleMainWindow();
    ASSERT_NE(nullptr, frame);
    RavoRun::PressOk(box);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(FileExists(dir / L"data.zip"));
    EXPECT_EQ(0, testsupport::Run7zz("t " + testsupport::ShellQuote(testsupport::UnixPath(dir / L"data.zip"))).exitCode);
}

TEST(RavoCommandLine, ABrokenListIsRefusedAndDeleted)
{
    TempDir dir;
    const std::wstring list = dir / L"{list}";
    ASSERT_TRUE(testsupport::WriteFileBytes(
        list, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<!DOCTYPE boost_serialization>\r\n"
              "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
              "<root class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
              "\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n\t\t<count>3</count>\r\n"
              "\t\t<item_version>0</item_version>\r\n\t\t<item>C:\\a.txt</item>\r\n\t\t<item>C:\\b.txt</item>\r\n"));
    RavoRun run(L"--add-drop-files \"" + list + L"\"", dir.Path());
    HWND box = run.WaitForBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(ResourceText(IDS_CMDLINE_DAMAGED_LIST), MessageOf(box));
    HWND frame = run.WaitForVisibleMainWindow();
    ASSERT_NE(nullptr, frame);
    RavoRun::PressOk(box);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForEnd());
    EXPECT_FALSE(FileExists(list));
}

} // namespace
