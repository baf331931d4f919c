// Ravo.exe run with the command lines that scripts and the shell extension give it, against the
// real engine; what each run leaves on disk is checked with the Linux 7zz. Every row checks the
// files, that its list file is gone, whether the main window was ever shown, that the program
// ended by itself, and the exit code that tells a script whether it worked.
#include "application/SettingsFolder.h"
#include "Handles.h"
#include "PathUtils.h"
#include "resource.h"
#include "RunningProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;
using testsupport::Utf8;

const DWORD kRunLimitMs = 90000;

// The text of a resource string up to its first argument.
std::wstring FixedPart(unsigned id)
{
    const std::wstring text = ResourceText(id);
    return text.substr(0, text.find(L'%'));
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// Whether a main window was shown during a run: looked at from a thread of its own as often
// as the system lets it run, so that also a window shown by mistake for a moment is seen, and
// told by the focus it takes when it is shown and activated (the system tells the focus to
// this thread while it dispatches its messages).
class ShownWatch {
public:
    ShownWatch()
        : hook_(::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocus, 0, 0,
                                  WINEVENT_OUTOFCONTEXT)),
          looker_([this] {
              while (!stop_) {
                  const HWND frame = frame_;
                  if (frame && ::IsWindowVisible(frame)) seen_ = true;
                  ::Sleep(1);
              }
          })
    {
        current_ = this;
    }
    ~ShownWatch()
    {
        current_ = nullptr;
        stop_ = true;
        looker_.join();
        if (hook_) ::UnhookWinEvent(hook_);
    }
    ShownWatch(const ShownWatch&) = delete;
    ShownWatch& operator=(const ShownWatch&) = delete;

    void Watch(HWND frame) { frame_ = frame; }
    bool Shown() const { return seen_; }

private:
    static void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD)
    {
        ShownWatch* watch = current_;
        if (!watch || !watch->frame_) return;
        if (::GetAncestor(window, GA_ROOT) == watch->frame_ && ::IsWindowVisible(watch->frame_)) watch->seen_ = true;
    }

    HWINEVENTHOOK hook_;
    std::atomic<HWND> frame_{nullptr};
    std::atomic<bool> seen_{false};
    std::atomic<bool> stop_{false};
    std::thread looker_;
    static ShownWatch* current_;
};

ShownWatch* ShownWatch::current_ = nullptr;

void DispatchWaitingMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Answers the program's dialogs as a user would: each answer is given once, to the first
// dialog it recognises.
struct Answer {
    std::function<bool(HWND)> recognises;
    std::function<void(HWND)> give;
};

Answer PressOkOnBox(unsigned textId)
{
    const std::wstring text = FixedPart(textId);
    return {[text](HWND dialog) { return RunningProgram::MessageOf(dialog).compare(0, text.size(), text) == 0; },
            [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }};
}

Answer PressOkOnDialogWith(int controlId)
{
    return {[controlId](HWND dialog) { return ::GetDlgItem(dialog, controlId) != nullptr; },
            [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }};
}

Answer PressCancelOnDialogWith(int controlId)
{
    return {[controlId](HWND dialog) { return ::GetDlgItem(dialog, controlId) != nullptr; },
            [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }};
}

// Presses OK on the box whose text begins as the resource string does, keeping its whole text.
Answer PressOkOnBoxKeepingItsText(unsigned textId, std::wstring& text)
{
    Answer answer = PressOkOnBox(textId);
    const std::function<void(HWND)> press = answer.give;
    answer.give = [press, &text](HWND dialog) {
        text = RunningProgram::MessageOf(dialog);
        press(dialog);
    };
    return answer;
}

// Types the text into the edit (also the edit inside a combo box) and presses OK.
Answer TypeAndPressOk(int controlId, const std::wstring& text)
{
    return {[controlId](HWND dialog) { return ::GetDlgItem(dialog, controlId) != nullptr; },
            [controlId, text](HWND dialog) {
                HWND control = ::GetDlgItem(dialog, controlId);
                HWND edit = ::FindWindowExW(control, nullptr, L"Edit", nullptr);
                ::SendMessageW(edit ? edit : control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }};
}

struct RunRecord {
    bool ended = false;
    // Why it did not end: it did not start, it still ran at the limit, or its end was not read.
    std::string fault;
    DWORD exitCode = STILL_ACTIVE;
    bool windowShown = false;
    size_t answersGiven = 0;
};

// The titles of the program's open dialogs, to say what a run that did not end waits for.
std::string OpenDialogs(const RunningProgram& program)
{
    std::string titles;
    for (HWND dialog : program.Dialogs())
        titles += (titles.empty() ? "; open: \"" : ", \"") + Utf8(RunningProgram::Text(dialog)) + "\"";
    return titles;
}

// Runs the program to its end: dispatches this thread's messages meanwhile, and gives the
// answers to the dialogs as they come up. A dialog that no answer recognises stays open, and
// the run then ends at the limit as a hang. A program that stays open after its work (one that
// shows its window) is closed as a user would, once every answer is given and closeWhen holds.
// The program starts in its own folder, or in startFolder when one is given.
RunRecord RunToEnd(const std::wstring& commandLine, std::vector<Answer> answers, const std::wstring& folder = {},
                   const std::function<bool(const RunningProgram&)>& closeWhen = nullptr,
                   const std::wstring& startFolder = {})
{
    ShownWatch shown;
    RunRecord record;
    RunningProgram program(commandLine, folder, StartSettings::UpdateCheckOff, startFolder);
    if (!program.Started()) {
        record.fault = "the program did not start: error " + std::to_string(program.StartError());
        return record;
    }
    HWND frame = nullptr;
    bool closed = false;
    std::set<HWND> answered;
    const DWORD start = ::GetTickCount();
    while (program.IsRunning() && ::GetTickCount() - start < kRunLimitMs) {
        DispatchWaitingMessages();
        if (!frame && (frame = program.Frame()) != nullptr) shown.Watch(frame);
        for (HWND dialog : program.Dialogs()) {
            if (answered.count(dialog)) continue;
            for (Answer& answer : answers) {
                if (!answer.recognises || !answer.recognises(dialog)) continue;
                answer.give(dialog);
                answer.recognises = nullptr;
                answered.insert(dialog);
                ++record.answersGiven;
                break;
            }
        }
        if (closeWhen && !closed && frame && record.answersGiven == answers.size() && program.Dialogs().empty() &&
            closeWhen(program)) {
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            closed = true;
        }
        // Wakes at a message for this thread or at the program's end; the period only paces
        // the look at its dialogs.
        HANDLE process = program.Handle();
        ::MsgWaitForMultipleObjects(1, &process, FALSE, 20, QS_ALLINPUT);
    }
    record.exitCode = program.WaitForExit(0);
    record.ended = record.exitCode != STILL_ACTIVE;
    if (!record.ended) {
        const DWORD state = ::WaitForSingleObject(program.Handle(), 0);
        record.fault = state == WAIT_TIMEOUT      ? "the program did not end by itself" + OpenDialogs(program)
                       : state == WAIT_OBJECT_0 ? "the program ended with the code that means it runs"
                                                : "its end could not be waited for: error " +
                                                      std::to_string(::GetLastError());
    }
    DispatchWaitingMessages();
    record.windowShown = shown.Shown();
    return record;
}

// The folder of one row: its files, its archives made and read by 7zz, and its list files.
class Bench {
public:
    std::wstring operator/(const std::wstring& relative) const { return dir_ / relative; }

    void Write(const std::wstring& name, const std::string& content)
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / name, content));
    }
    // The usual sources: two text files, a log, and a text file in a subfolder.
    void WriteSources()
    {
        Write(L"src\\a.txt", "alpha");
        Write(L"src\\b.txt", "beta");
        Write(L"src\\c.log", "gamma");
        Write(L"src\\sub\\d.txt", "delta");
    }
    // The time the subfolder of the packed sources is stored with (UTC).
    static constexpr const char* kStoredFolderTime = "2016-09-10 11:12:13";
    // The usual sources, packed as a.zip: a text file, a log, and a subfolder with a text file,
    // the subfolder stored with the time kStoredFolderTime.
    std::wstring PackedSources()
    {
        WriteSources();
        const testsupport::RunResult touched =
            testsupport::RunUnix(std::string("touch -d '") + kStoredFolderTime + " UTC' sub", UnixPath(dir_ / L"src"));
        EXPECT_EQ(0, touched.exitCode) << touched.output;
        return Pack(L"a.zip", "", "a.txt c.log sub");
    }
    // The arguments of an extraction of PackedSources into the new folder out.
    std::wstring ArchiveAndDestination()
    {
        const std::wstring archive = PackedSources();
        testsupport::MakeDirs(dir_ / L"out");
        return Quoted(archive) + L" " + Quoted(dir_ / L"out");
    }
    // An archive made by 7zz in the folder of the sources, of the names given there.
    std::wstring Pack(const std::wstring& name, const std::string& switches, const std::string& sources)
    {
        const testsupport::RunResult made = testsupport::Run7zz(
            "a " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " " + sources, UnixPath(dir_ / L"src"));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return dir_ / name;
    }
    // A list file as the shell extension writes it, in the temporary folder.
    std::wstring List(const std::vector<std::wstring>& paths)
    {
        const std::wstring list = dir_ / (L"{list" + std::to_wstring(lists_.size()) + L"}.tmp");
        EXPECT_TRUE(testsupport::WriteFileBytes(list, testsupport::ShellListDocument(paths)));
        lists_.push_back(list);
        return list;
    }
    const std::vector<std::wstring>& Lists() const { return lists_; }

    // How the run's dialogs are to be answered.
    std::vector<Answer> answers;
    // The text of a box that an answer kept.
    std::wstring keptText;

    // The archive's item paths as 7zz lists them, sorted; folders too.
    static std::vector<std::string> Items(const std::wstring& archive) { return testsupport::PathsWith7zz(archive); }
    // The exit code of `7zz t` with the password ("none" for an archive without one).
    static int Test(const std::wstring& archive, const std::string& password = "none")
    {
        return testsupport::Run7zz("t -p" + ShellQuote(password) + " " + ShellQuote(UnixPath(archive))).exitCode;
    }
    // The content of the item, read with the password ("none" for an archive without one).
    static std::string Item(const std::wstring& archive, const std::string& item,
                            const std::string& password = "none")
    {
        return testsupport::Run7zz("e -so -p" + ShellQuote(password) + " " + ShellQuote(UnixPath(archive)) + " " +
                                   ShellQuote(item) + " 2>/dev/null")
            .output;
    }
    std::string Read(const std::wstring& name) const { return testsupport::ReadFileBytes(dir_ / name); }
    // The modification time of a file or folder in UTC, as "2016-09-10 11:12:13".
    std::string Modified(const std::wstring& name) const
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        SYSTEMTIME time;
        if (!::GetFileAttributesExW((dir_ / name).c_str(), GetFileExInfoStandard, &data) ||
            !::FileTimeToSystemTime(&data.ftLastWriteTime, &time))
            return std::string();
        char text[32];
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay,
                      time.wHour, time.wMinute, time.wSecond);
        return text;
    }
    bool Exists(const std::wstring& name) const
    {
        return ::GetFileAttributesW((dir_ / name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The names in a folder (not below it), sorted.
    std::vector<std::wstring> Names(const std::wstring& folder) const { return testsupport::NamesIn(dir_ / folder); }
    void SetReadOnly(const std::wstring& name, bool readOnly)
    {
        ::SetFileAttributesW((dir_ / name).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    }

private:
    TempDir dir_;
    std::vector<std::wstring> lists_;
};

using Strings = std::vector<std::string>;
using Names = std::vector<std::wstring>;

struct Row {
    const char* name;
    // Makes what the run needs, with the answers to its dialogs, and gives its command line.
    std::function<std::wstring(Bench&)> prepare;
    DWORD exitCode;
    bool windowShown;
    std::function<void(Bench&)> check;
};

// The program's settings files, put back as they were after the test.
class CommandLineRuns : public ::testing::Test {
private:
    SavedSettingsFiles settings_;
};

TEST_F(CommandLineRuns, EachRunLeavesItsFilesAndEndsByItselfWithTheCodeOfItsOutcome)
{
    const Row rows[] = {
        {"two plain files after a new archive go into it",
         [](Bench& b) {
             b.WriteSources();
             return Quoted(b / L"n.zip") + L" " + Quoted(b / L"src\\a.txt") + L" " + Quoted(b / L"src\\b.txt");
         },
         0, false, [](Bench& b) { EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"n.zip")); }},
        {"-a with a pattern adds the matching files of the folder",
         [](Bench& b) {
             b.WriteSources();
             return L"-a " + Quoted(b / L"n.zip") + L" " + Quoted(b / L"src\\*.txt");
         },
         0, false, [](Bench& b) { EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"n.zip")); }},
        {"-r -p -a adds a folder with its subfolders and their names",
         [](Bench& b) {
             b.WriteSources();
             return L"-r -p -a " + Quoted(b / L"n.zip") + L" " + Quoted(b / L"src");
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"a.txt", "b.txt", "c.log", "sub", "sub/d.txt"}), Bench::Items(b / L"n.zip"));
             EXPECT_EQ("delta", Bench::Item(b / L"n.zip", "sub/d.txt"));
         }},
        {"-m moves the files into the archive",
         [](Bench& b) {
             b.WriteSources();
             return L"-m " + Quoted(b / L"n.zip") + L" " + Quoted(b / L"src\\*.txt");
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"n.zip"));
             EXPECT_EQ("alpha", Bench::Item(b / L"n.zip", "a.txt"));
             EXPECT_EQ((Names{L"c.log", L"sub"}), b.Names(L"src"));
         }},
        {"-m -r -p moves a tree and removes every folder it emptied",
         [](Bench& b) {
             b.WriteSources();
             b.Write(L"src\\sub\\deep\\e.txt", "epsilon");
             testsupport::MakeDirs(b / L"src\\empty");
             return L"-m -r -p " + Quoted(b / L"n.7z") + L" " + Quoted(b / L"src\\*");
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"a.txt", "b.txt", "c.log", "empty", "sub", "sub/d.txt", "sub/deep", "sub/deep/e.txt"}),
                       Bench::Items(b / L"n.7z"));
             EXPECT_EQ("epsilon", Bench::Item(b / L"n.7z", "sub/deep/e.txt"));
             EXPECT_EQ(Names{}, b.Names(L"src"));
             EXPECT_TRUE(b.Exists(L"src")) << "the folder named by the pattern is not one of the items";
         }},
        {"-a to a read-only archive is refused and ends",
         [](Bench& b) {
             b.WriteSources();
             b.Pack(L"ro.zip", "", "a.txt");
             b.SetReadOnly(L"ro.zip", true);
             b.answers.push_back(PressOkOnBox(IDS_ARCHIVE_NOT_WRITABLE));
             return L"-a " + Quoted(b / L"ro.zip") + L" " + Quoted(b / L"src\\b.txt");
         },
         1, false,
         [](Bench& b) {
             b.SetReadOnly(L"ro.zip", false);
             EXPECT_EQ((Strings{"a.txt"}), Bench::Items(b / L"ro.zip"));
         }},
        {"-e extracts every file by its name into the folder",
         [](Bench& b) { return L"-e " + b.ArchiveAndDestination(); },
         0, false, [](Bench& b) { EXPECT_EQ((Names{L"a.txt", L"c.log", L"d.txt"}), b.Names(L"out")); }},
        {"-e with a pattern extracts the matching files only",
         [](Bench& b) { return L"-e " + b.ArchiveAndDestination() + L" *.txt"; },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"a.txt", L"d.txt"}), b.Names(L"out"));
             EXPECT_EQ("delta", b.Read(L"out\\d.txt"));
         }},
        {"-ed extracts with the items' folders",
         [](Bench& b) { return L"-ed " + b.ArchiveAndDestination(); },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"a.txt", L"c.log", L"sub"}), b.Names(L"out"));
             EXPECT_EQ("delta", b.Read(L"out\\sub\\d.txt"));
         }},
        {"-ed with a pattern extracts the matching items with their folders",
         [](Bench& b) { return L"-ed " + b.ArchiveAndDestination() + L" sub\\*"; },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"sub"}), b.Names(L"out"));
             EXPECT_EQ("delta", b.Read(L"out\\sub\\d.txt"));
         }},
        {"-ed with a folder's name extracts the folder with its stored time and what it holds",
         [](Bench& b) { return L"-ed " + b.ArchiveAndDestination() + L" sub"; },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"sub"}), b.Names(L"out"));
             EXPECT_EQ((Names{L"d.txt"}), b.Names(L"out\\sub"));
             EXPECT_EQ(Bench::kStoredFolderTime, b.Modified(L"out\\sub"));
         }},
        {"-e of a file that is no archive says so and ends",
         [](Bench& b) {
             b.Write(L"plain.zip", "not an archive at all, only text");
             testsupport::MakeDirs(b / L"out");
             b.answers.push_back(PressOkOnBox(IDS_OPENED_NOT_AN_ARCHIVE));
             return L"-e " + Quoted(b / L"plain.zip") + L" " + Quoted(b / L"out");
         },
         1, false, [](Bench& b) { EXPECT_TRUE(b.Names(L"out").empty()); }},
        {"-et tests the archive and shows the result",
         [](Bench& b) {
             b.answers.push_back(PressOkOnDialogWith(IDC_TEST_RESULTS_TEXT));
             return L"-et " + Quoted(b.PackedSources());
         },
         0, false, [](Bench&) {}},
        {"-d deletes the items that match",
         [](Bench& b) { return L"-d " + Quoted(b.PackedSources()) + L" *.log"; },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"a.txt", "sub", "sub/d.txt"}), Bench::Items(b / L"a.zip"));
             EXPECT_EQ(0, Bench::Test(b / L"a.zip"));
         }},
        {"-d on a read-only archive says so and ends",
         [](Bench& b) {
             b.WriteSources();
             b.Pack(L"ro.zip", "", "a.txt c.log");
             b.SetReadOnly(L"ro.zip", true);
             b.answers.push_back(PressOkOnBox(IDS_ARCHIVE_NOT_WRITABLE));
             return L"-d " + Quoted(b / L"ro.zip") + L" *.log";
         },
         1, false,
         [](Bench& b) {
             b.SetReadOnly(L"ro.zip", false);
             EXPECT_EQ((Strings{"a.txt", "c.log"}), Bench::Items(b / L"ro.zip"));
         }},
        {"-d on a missing archive says so and ends",
         [](Bench& b) {
             b.answers.push_back(PressOkOnBox(IDS_FILE_DOES_NOT_EXIST));
             return L"-d " + Quoted(b / L"gone.zip") + L" *.log";
         },
         1, false, [](Bench& b) { EXPECT_FALSE(b.Exists(L"gone.zip")); }},
        {"the proposed-archive word makes the archive named after the folder",
         [](Bench& b) {
             b.WriteSources();
             return L"--add-spec-file-name " + Quoted(b.List({b / L"src\\a.txt", b / L"src\\sub"}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"a.txt", "sub", "sub/d.txt"}), Bench::Items(b / L"src\\src.zip"));
             EXPECT_EQ("alpha", Bench::Item(b / L"src\\src.zip", "a.txt"));
         }},
        {"the proposed-archive word adds to the archive that is there",
         [](Bench& b) {
             b.WriteSources();
             b.Pack(L"src\\a.zip", "", "b.txt");
             return L"--add-spec-file-name " + Quoted(b.List({b / L"src\\a.txt"}));
         },
         0, false, [](Bench& b) { EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"src\\a.zip")); }},
        {"extract-archive asks for the folder and extracts every archive there",
         [](Bench& b) {
             b.WriteSources();
             b.answers.push_back(TypeAndPressOk(IDC_EXTRACT_DESTINATION, b / L"chosen"));
             return L"--extract-archive " +
                    Quoted(b.List({b.Pack(L"one.zip", "", "a.txt"), b.Pack(L"two.7z", "", "sub")}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"a.txt", L"sub"}), b.Names(L"chosen"));
             EXPECT_EQ("delta", b.Read(L"chosen\\sub\\d.txt"));
         }},
        {"extract-tohere-archive extracts beside the first archive",
         [](Bench& b) {
             b.WriteSources();
             testsupport::MakeDirs(b / L"here");
             b.Pack(L"here\\one.zip", "", "a.txt");
             b.Pack(L"two.zip", "", "b.txt");
             return L"--extract-tohere-archive " + Quoted(b.List({b / L"here\\one.zip", b / L"two.zip"}));
         },
         0, false, [](Bench& b) { EXPECT_EQ((Names{L"a.txt", L"b.txt", L"one.zip"}), b.Names(L"here")); }},
        {"extract-tofolder-archive extracts into a folder named after the first archive",
         [](Bench& b) {
             b.WriteSources();
             return L"--extract-tofolder-archive " +
                    Quoted(b.List({b.Pack(L"data.v2.zip", "", "a.txt"), b.Pack(L"two.zip", "", "b.txt")}));
         },
         0, false, [](Bench& b) { EXPECT_EQ((Names{L"a.txt", L"b.txt"}), b.Names(L"data")); }},
        {"extract-tohere-using-filenames-archive gives each archive, a volume set once, its folder",
         [](Bench& b) {
             b.WriteSources();
             b.Write(L"src\\big.bin", std::string(50000, 'x') + "end");
             b.Pack(L"vol.7z", "-v20k -mx0", "big.bin");
             return L"--extract-tohere-using-filenames-archive " +
                    Quoted(b.List({b / L"vol.7z.002", b / L"vol.7z.001", b.Pack(L"one.zip", "", "a.txt")}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Names{L"big.bin"}), b.Names(L"vol"));
             EXPECT_EQ(std::string(50000, 'x') + "end", b.Read(L"vol\\big.bin"));
             EXPECT_EQ((Names{L"a.txt"}), b.Names(L"one"));
         }},
        {"-a to a new archive whose writing is refused names the archive, not its temporary file",
         [](Bench& b) {
             b.WriteSources();
             // A folder holds the name of the hidden file the archive is written into first.
             testsupport::MakeDirs(b / L"new.zip.~rvtmp");
             b.answers.push_back(PressOkOnBoxKeepingItsText(IDS_ACCESS_DENIED_IN_FOLDER, b.keptText));
             return L"-a " + Quoted(b / L"new.zip") + L" " + Quoted(b / L"src\\a.txt");
         },
         1, false,
         [](Bench& b) {
             EXPECT_FALSE(b.Exists(L"new.zip"));
             EXPECT_NE(std::wstring::npos, b.keptText.find(L"new.zip")) << Utf8(b.keptText);
             EXPECT_EQ(std::wstring::npos, b.keptText.find(L"rvtmp")) << Utf8(b.keptText);
         }},
        {"add-file shows the add-dropped dialog; cancelled, the program ends as after a cancelled operation",
         [](Bench& b) {
             b.WriteSources();
             b.answers.push_back(PressCancelOnDialogWith(IDC_DROP_COUNT));
             return L"--add-file " + Quoted(b.List({b / L"src\\a.txt", b / L"src\\b.txt"}));
         },
         1, true, [](Bench& b) { EXPECT_EQ((Names{L"a.txt", L"b.txt", L"c.log", L"sub"}), b.Names(L"src")); }},
        {"add-drop-files with the target alone adds nothing and ends",
         [](Bench& b) {
             b.WriteSources();
             return L"--add-drop-files " + Quoted(b.List({b.Pack(L"a.zip", "", "a.txt")}));
         },
         0, false, [](Bench& b) { EXPECT_EQ((Strings{"a.txt"}), Bench::Items(b / L"a.zip")); }},
        {"add-drop-files adds the files to the last path of the list",
         [](Bench& b) {
             b.WriteSources();
             return L"--add-drop-files " + Quoted(b.List({b / L"src\\b.txt", b.Pack(L"a.zip", "", "a.txt")}));
         },
         0, false, [](Bench& b) { EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"a.zip")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        const std::wstring commandLine = row.prepare(bench);
        const RunRecord run = RunToEnd(commandLine, bench.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(row.exitCode, run.exitCode);
        EXPECT_EQ(row.windowShown, run.windowShown);
        EXPECT_EQ(bench.answers.size(), run.answersGiven);
        for (const std::wstring& list : bench.Lists())
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(list.c_str())) << "the list file is gone";
        row.check(bench);
    }
}

// The element of a setting in the settings file's text, with what it holds; empty when it is
// not there.
std::string SettingElement(const std::string& settings, const std::string& name)
{
    const size_t open = settings.find("<" + name);
    if (open == std::string::npos) return std::string();
    const size_t close = settings.find("</" + name + ">", open);
    return close == std::string::npos ? std::string() : settings.substr(open, close - open);
}

TEST_F(CommandLineRuns, ARunWithoutItsWindowLeavesThePlacementAndTheViewSettingsAsTheyWere)
{
    // A window the user maximised, and the settings it left.
    {
        RunningProgram program{std::wstring()};
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] { return (frame = program.MainWindow()) != nullptr; }));
        ::ShowWindow(frame, SW_MAXIMIZE);
        ASSERT_TRUE(program.WaitUntil([&] { return ::IsZoomed(frame) != FALSE; }));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_EQ(0u, program.WaitForExit());
    }
    const std::wstring settingsFile = GetSettingsFolder() + L"\\Settings.xml";
    const std::string before = testsupport::ReadFileBytes(settingsFile);
    ASSERT_NE(std::string::npos, SettingElement(before, "uShowCmd").find("<value>3</value>"));

    Bench bench;
    bench.WriteSources();
    bench.answers.push_back(PressOkOnDialogWith(IDC_TEST_RESULTS_TEXT));
    const RunRecord run = RunToEnd(L"-et " + Quoted(bench.Pack(L"a.zip", "", "a.txt")), bench.answers);
    ASSERT_TRUE(run.ended) << run.fault;
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_FALSE(run.windowShown);

    const std::string after = testsupport::ReadFileBytes(settingsFile);
    for (const char* name : {"leftPos", "topPos", "rightPos", "bottomPos", "uShowCmd", "uFlags", "styleView",
                             "listViewMode", "sortedBy", "sortAscending", "savedSort", "orderArray"})
        EXPECT_EQ(SettingElement(before, name), SettingElement(after, name)) << name;
}

TEST_F(CommandLineRuns, APasswordTypedForEncryptedNamesServesTheItemsOfTheSameRun)
{
    Bench bench;
    bench.WriteSources();
    const std::wstring archive = bench.Pack(L"secret.7z", "-mhe=on -psecret", "a.txt sub");
    testsupport::MakeDirs(bench / L"out");
    // A second question would be answered too, so that the run ends; it must not come.
    for (int asked = 0; asked < 2; ++asked) bench.answers.push_back(TypeAndPressOk(IDC_ENTER_PASSWORD_EDIT, L"secret"));
    const RunRecord run = RunToEnd(L"-ed " + Quoted(archive) + L" " + Quoted(bench / L"out"), bench.answers);
    ASSERT_TRUE(run.ended) << run.fault;
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(1u, run.answersGiven) << "the password was asked for once";
    EXPECT_EQ("alpha", bench.Read(L"out\\a.txt"));
    EXPECT_EQ("delta", bench.Read(L"out\\sub\\d.txt"));
}

// A box with the caption, as the user saw it: its window, its message, and the work area of the
// screen it was shown on.
struct SeenBox {
    RECT window{};
    RECT workArea{};
    std::wstring message;
};

// Presses OK on every box with the caption, up to the count; keeps the first one as it was seen.
std::vector<Answer> PressOkOnBoxesTitled(unsigned captionId, size_t count, SeenBox& first)
{
    const std::wstring caption = ResourceText(captionId);
    std::vector<Answer> answers;
    for (size_t i = 0; i < count; ++i)
        answers.push_back({[caption](HWND dialog) { return RunningProgram::Text(dialog) == caption; },
                           [&first, i](HWND dialog) {
                               if (i == 0) {
                                   ::GetWindowRect(dialog, &first.window);
                                   MONITORINFO monitor{};
                                   monitor.cbSize = sizeof(monitor);
                                   ::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
                                   first.workArea = monitor.rcWork;
                                   first.message = RunningProgram::MessageOf(dialog);
                               }
                               ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                           }});
    return answers;
}

// A name of the length that makes the path below the folder exactly as long as wanted.
std::wstring NameFilling(const std::wstring& folder, size_t pathLength, wchar_t letter)
{
    return std::wstring(pathLength - folder.size() - 1, letter);
}

TEST_F(CommandLineRuns, AFolderWhosePathIsTooLongIsLeftOutWithItsContentsAfterOneBoxAndTheRunEndsWithOne)
{
    // src\deep\<d1>\<d2>\<d3>\<file>: d1 and what it holds directly stay below 255 characters,
    // d2 is the first folder above them, and the file's path is 338 characters long.
    Bench bench;
    bench.Write(L"src\\a.txt", "alpha");
    ASSERT_TRUE(testsupport::MakeDirs(bench / L"src\\deep"));
    const std::wstring n1 = NameFilling(bench / L"src\\deep", 200, L'a');
    const std::wstring d1 = bench / L"src\\deep\\" + n1;
    const std::wstring n2 = NameFilling(d1, 280, L'b');
    const std::wstring d2 = d1 + L"\\" + n2;
    const std::wstring n3 = NameFilling(d2, 300, L'c');
    const std::wstring d3 = d2 + L"\\" + n3;
    const std::wstring nf = NameFilling(d3, 338 - 4, L'f') + L".txt";
    ASSERT_EQ(338u, (d3 + L"\\" + nf).size());
    // Made from the Unix side, which knows no limit of a path's length.
    const std::string u1 = UnixPath(bench / L"src\\deep") + "/" + Utf8(n1), u2 = u1 + "/" + Utf8(n2),
                      u3 = u2 + "/" + Utf8(n3);
    const testsupport::RunResult made = testsupport::RunUnix(
        "mkdir -p " + ShellQuote(u3) + " && printf kept > " + ShellQuote(u1 + "/kept.txt") + " && printf inner > " +
        ShellQuote(u2 + "/inner.txt") + " && printf deepest > " + ShellQuote(u3 + "/" + Utf8(nf)));
    ASSERT_EQ(0, made.exitCode) << made.output;

    // Enough answers for a box per item below the folder: only one may be needed.
    SeenBox box;
    bench.answers = PressOkOnBoxesTitled(IDS_PATH_TOO_LONG_CAPTION, 4, box);
    const RunRecord run = RunToEnd(L"-a -r -p " + Quoted(bench / L"x.7z") + L" " + Quoted(bench / L"src\\*"),
                                   bench.answers);
    ASSERT_TRUE(run.ended) << run.fault;

    EXPECT_EQ(1u, run.answersGiven) << "one box for the folder, none for what lies in it";
    // The box fits the screen's work area, and its message holds the folder's whole path on disk
    // and calls it a folder.
    EXPECT_GE(box.window.left, box.workArea.left);
    EXPECT_LE(box.window.right, box.workArea.right);
    EXPECT_LE(box.window.right - box.window.left, box.workArea.right - box.workArea.left);
    EXPECT_NE(std::wstring::npos, box.message.find(d2)) << Utf8(box.message);
    EXPECT_EQ(0u, box.message.find(FixedPart(IDS_PATH_TOO_LONG_FOLDER_TO_ADD))) << Utf8(box.message);

    // Items were left out: the command line did not get all it asked for.
    EXPECT_EQ(1u, run.exitCode);
    const std::string below = "deep/" + Utf8(n1);
    EXPECT_EQ((Strings{"a.txt", "deep", below, below + "/kept.txt"}), Bench::Items(bench / L"x.7z"));
    EXPECT_EQ("kept", Bench::Item(bench / L"x.7z", below + "/kept.txt"));
}

TEST_F(CommandLineRuns, AnAddThatClearsArchiveMarksButLeftAFileOutLeavesThatFileMarked)
{
    // A path of 257 characters: too long to add, short enough for every file function.
    Bench bench;
    bench.Write(L"src\\a.txt", "alpha");
    const std::wstring probe = bench / L"probe.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(probe, "probe"));
    ASSERT_TRUE(::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL));
    if (::GetFileAttributesW(probe.c_str()) & FILE_ATTRIBUTE_ARCHIVE)
        GTEST_SKIP() << "the file system does not keep a cleared archive attribute";
    const std::wstring longFile = bench / L"src\\" + NameFilling(bench / L"src", 257 - 4, L'l') + L".txt";
    ASSERT_EQ(257u, longFile.size());
    ASSERT_TRUE(testsupport::WriteFileBytes(longFile, "long"));
    ASSERT_NE(0u, ::GetFileAttributesW(longFile.c_str()) & FILE_ATTRIBUTE_ARCHIVE) << "marked as not archived";

    SeenBox box;
    bench.answers = PressOkOnBoxesTitled(IDS_PATH_TOO_LONG_CAPTION, 1, box);
    // -a+ clears the mark "not archived" of what it added.
    const RunRecord run = RunToEnd(L"-a+ " + Quoted(bench / L"x.7z") + L" " + Quoted(bench / L"src\\*"), bench.answers);
    ASSERT_TRUE(run.ended) << run.fault;
    EXPECT_EQ(1u, run.answersGiven);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ((Strings{"a.txt"}), Bench::Items(bench / L"x.7z"));
    // The file left out must still be taken by the next add of what is not archived.
    EXPECT_NE(0u, ::GetFileAttributesW(longFile.c_str()) & FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(CommandLineRuns, AddSpecFileEmailMailsTheNewArchiveAndEnds)
{
    // The program beside a stand-in of the mail library, which keeps what it is handed: the
    // system looks for a library loaded by name in the program's folder first.
    Bench bench;
    bench.WriteSources();
    const std::wstring program = bench / L"program";
    ASSERT_TRUE(testsupport::MakeDirs(program));
    for (const wchar_t* name : {L"Ravo.exe", L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"})
        ASSERT_TRUE(::CopyFileW((testsupport::BinDir() + L"\\" + name).c_str(), (program + L"\\" + name).c_str(), FALSE))
            << Utf8(name);
    ASSERT_TRUE(::CopyFileW((GetModuleDirectory(nullptr) + L"\\Mapi32.dll").c_str(), (program + L"\\Mapi32.dll").c_str(),
                            FALSE));
    ASSERT_TRUE(testsupport::MakeDirs(bench / L"kept"));
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", (bench / L"mail.log").c_str());
    ::SetEnvironmentVariableW(L"RAVO_MAPI_KEEP", (bench / L"kept").c_str());
    const std::wstring list = bench.List({bench / L"src\\a.txt", bench / L"src\\b.txt"});
    const RunRecord run = RunToEnd(L"--add-spec-file-email " + Quoted(list), {}, program);
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", nullptr);
    ::SetEnvironmentVariableW(L"RAVO_MAPI_KEEP", nullptr);

    ASSERT_TRUE(run.ended) << run.fault;
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_FALSE(run.windowShown);
    EXPECT_FALSE(bench.Exists(L"{list0}.tmp"));
    const std::string log = bench.Read(L"mail.log");
    EXPECT_NE(std::string::npos, log.find("src.zip")) << log;
    EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(bench / L"kept\\src.zip"));
    EXPECT_EQ("beta", Bench::Item(bench / L"kept\\src.zip", "b.txt"));
}

// What 7zz lists for one item of the archive under the key ("Encrypted", ...), with the password.
std::string ListedValue(const std::wstring& archive, const std::string& item, const std::string& key,
                        const std::string& password)
{
    const testsupport::RunResult listed =
        testsupport::Run7zz("l -slt -p" + ShellQuote(password) + " " + ShellQuote(UnixPath(archive)));
    const size_t at = listed.output.find("\nPath = " + item + "\n");
    if (at == std::string::npos) return "(not listed)";
    const size_t end = listed.output.find("\n\n", at + 1);
    const size_t line = listed.output.find("\n" + key + " = ", at);
    if (line == std::string::npos || line > end) return "(no " + key + ")";
    const size_t begin = line + key.size() + 4;
    return listed.output.substr(begin, listed.output.find('\n', begin) - begin);
}

// The new-password dialog: the password typed twice, then OK.
Answer TypeNewPassword(const std::wstring& password)
{
    return {[](HWND dialog) { return ::GetDlgItem(dialog, IDC_SET_PASSWORD_CONFIRM) != nullptr; },
            [password](HWND dialog) {
                ::SendDlgItemMessageW(dialog, IDC_SET_PASSWORD_EDIT, WM_SETTEXT, 0,
                                      reinterpret_cast<LPARAM>(password.c_str()));
                ::SendDlgItemMessageW(dialog, IDC_SET_PASSWORD_CONFIRM, WM_SETTEXT, 0,
                                      reinterpret_cast<LPARAM>(password.c_str()));
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }};
}

// The Add to Archive dialog of a file named on the command line: the target typed, Encrypt
// checked, Add.
Answer AddEncryptedTo(const std::wstring& target)
{
    return {[](HWND dialog) { return ::GetDlgItem(dialog, IDC_DROP_ADD) != nullptr; },
            [target](HWND dialog) {
                ::SendDlgItemMessageW(dialog, IDC_DROP_TARGET, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
                ::SendDlgItemMessageW(dialog, IDC_DROP_ENCRYPT, BM_SETCHECK, BST_CHECKED, 0);
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_DROP_ENCRYPT, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_DROP_ENCRYPT)));
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_DROP_ADD, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_DROP_ADD)));
            }};
}

// Encryption asked for when adding to an archive that exists: by the command line's switch, or
// in the Add to Archive dialog of a file named on the command line (the dialog of a hand-over).
// Both open the archive before the add, and the open forgot the password given before it.
TEST_F(CommandLineRuns, AnAddToAnExistingArchiveEncryptsTheAddedItemsWithTheGivenPassword)
{
    struct Case {
        const char* name;
        const wchar_t* archive;
        const char* packSwitches;   // how 7zz made the archive of a.txt
        bool byDialog;
    };
    const Case cases[] = {
        {"zip, switch", L"e.zip", "", false},
        {"7z, switch", L"e.7z", "", false},
        {"7z holding encrypted items, switch", L"e.7z", "-pPW123", false},
        {"zip, dialog", L"e.zip", "", true},
        {"7z, dialog", L"e.7z", "", true},
        {"7z holding encrypted items, dialog", L"e.7z", "-pPW123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.WriteSources();
        const std::wstring archive = b.Pack(c.archive, c.packSwitches, "a.txt");
        const std::string oldItemEncrypted = ListedValue(archive, "a.txt", "Encrypted", "PW123");
        RunRecord run;
        if (c.byDialog) {
            b.answers.push_back(AddEncryptedTo(archive));
            b.answers.push_back(TypeNewPassword(L"PW123"));
            // The program stays open with the archive it added to: closed once its list shows both.
            run = RunToEnd(Quoted(b / L"src\\b.txt"), b.answers, {}, [](const RunningProgram& program) {
                HWND frame = program.Frame();
                return ::IsWindowEnabled(frame) && RunningProgram::ListCount(program.ListView()) == 2;
            });
        } else {
            run = RunToEnd(L"-sPW123 -a " + Quoted(archive) + L" " + Quoted(b / L"src\\b.txt"), b.answers);
        }
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(b.answers.size(), run.answersGiven);
        EXPECT_EQ("+", ListedValue(archive, "b.txt", "Encrypted", "PW123"));
        EXPECT_EQ(oldItemEncrypted, ListedValue(archive, "a.txt", "Encrypted", "PW123")) << "the old item is unchanged";
        EXPECT_NE(0, Bench::Test(archive, "WRONG"));
        EXPECT_EQ(0, Bench::Test(archive, "PW123"));
        EXPECT_EQ("alpha", Bench::Item(archive, "a.txt", "PW123"));
        EXPECT_EQ("beta", Bench::Item(archive, "b.txt", "PW123"));
    }
}

// An encrypting add that cannot encrypt writes nothing: the archive stays as it was, byte for
// byte, the user is told why, and the run ends with the code of a failure.
TEST_F(CommandLineRuns, AnEncryptingAddThatCannotEncryptLeavesTheArchiveAsItWasAndFails)
{
    struct Case {
        const char* name;
        const wchar_t* archive;
        const wchar_t* password;   // as the switch gives it: empty asks for one
        unsigned boxText;          // the box that says why, 0 when the user cancelled
    };
    const Case cases[] = {
        {"a format that cannot encrypt", L"e.tar", L"PW123", IDS_WRITE_SETTINGS_REFUSED},
        {"the password dialog cancelled", L"e.zip", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.WriteSources();
        const std::wstring archive = b.Pack(c.archive, "", "a.txt");
        const std::string before = testsupport::ReadFileBytes(archive);
        if (c.boxText)
            b.answers.push_back(PressOkOnBoxKeepingItsText(c.boxText, b.keptText));
        else
            b.answers.push_back(PressCancelOnDialogWith(IDC_SET_PASSWORD_CONFIRM));
        const RunRecord run =
            RunToEnd(L"-s" + std::wstring(c.password) + L" -a " + Quoted(archive) + L" " + Quoted(b / L"src\\b.txt"),
                     b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_EQ(b.answers.size(), run.answersGiven);
        EXPECT_TRUE(before == testsupport::ReadFileBytes(archive));
        if (c.boxText) {
            EXPECT_NE(std::wstring::npos, b.keptText.find(archive)) << Utf8(b.keptText);
        }
    }
}

// The add modes of the command line over three sources against an archive that holds two of
// them: a.txt older on disk than its copy in the archive, b.txt newer, c.txt not in the
// archive. Spelled out per row: what the archive holds of each name afterwards ("" when it is
// not there) and which sources are still on disk. A move deletes exactly what it stored.
TEST_F(CommandLineRuns, EachAddModeReplacesAddsAndMovesExactlyWhatItsRuleSays)
{
    struct Case {
        const wchar_t* switches;
        Strings archived;   // a.txt, b.txt, c.txt
        std::vector<bool> onDisk;
    };
    const Strings older = {"NEWINARCH", "B2", "C"}, missing = {"NEWINARCH", "B2", ""};
    const Case cases[] = {
        {L"-m", {"OLDSRC", "B2", "C"}, {false, false, false}},
        {L"-mu", older, {true, false, false}},
        {L"-m -u", older, {true, false, false}},
        {L"-mf", missing, {true, false, true}},
        {L"-u", older, {true, true, true}},
        {L"-f", missing, {true, true, true}},
    };
    const Strings names = {"a.txt", "b.txt", "c.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.switches));
        Bench b;
        ASSERT_TRUE(testsupport::MakeDirs(b / L"dir"));
        const testsupport::RunResult made = testsupport::RunUnix(
            "printf NEWINARCH > a.txt && printf B1 > b.txt && touch -d '2025-01-01 12:00' a.txt b.txt && "
            "7zz a ../x.7z a.txt b.txt && printf OLDSRC > a.txt && touch -d '2020-01-01 12:00' a.txt && "
            "printf B2 > b.txt && touch -d '2026-06-01 12:00' b.txt && printf C > c.txt",
            UnixPath(b / L"dir"));
        ASSERT_EQ(0, made.exitCode) << made.output;

        const RunRecord run = RunToEnd(std::wstring(c.switches) + L" " + Quoted(b / L"x.7z") + L" " +
                                           Quoted(b / L"dir\\*.txt"),
                                       b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, Bench::Test(b / L"x.7z"));
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const std::string archived = Bench::Item(b / L"x.7z", names[i]);
            EXPECT_EQ(c.archived[i], archived);
            const bool onDisk = b.Exists(L"dir\\" + testsupport::Wide(names[i]));
            EXPECT_EQ(c.onDisk[i], onDisk);
            if (!onDisk) {
                EXPECT_FALSE(archived.empty()) << "a deleted source's content is in the archive";
            }
        }
    }
}

// What lies below a folder on disk, as the Linux side finds it: relative paths with "/", a
// folder's with a "/" at its end, sorted.
Strings TreeBelow(const std::wstring& folder)
{
    const testsupport::RunResult found =
        testsupport::RunUnix("find . -mindepth 1 \\( -type d -printf '%P/\\n' \\) -o -printf '%P\\n'", UnixPath(folder));
    Strings paths;
    size_t begin = 0;
    for (size_t end; (end = found.output.find('\n', begin)) != std::string::npos; begin = end + 1)
        paths.push_back(found.output.substr(begin, end - begin));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The times the folders of the tree below are stored with (UTC).
const char* const kTopFolderTime = "2016-09-10 11:12:13";
const char* const kMidFolderTime = "2015-05-06 07:08:09";
const char* const kEmptyFolderTime = "2014-03-04 05:06:07";

// src holds names with and without a dot, in its root and below it, and an empty folder:
// LICENSE, notes.txt, top\Makefile, top\mid\n.txt, top\empty.
void WriteDottedAndPlainNames(Bench& b)
{
    ASSERT_TRUE(testsupport::MakeDirs(b / L"src"));
    const testsupport::RunResult made = testsupport::RunUnix(
        std::string("mkdir -p top/mid top/empty && printf license > LICENSE && printf notes > notes.txt && "
                    "printf make > top/Makefile && printf n > top/mid/n.txt && touch -d '") +
            kMidFolderTime + " UTC' top/mid && touch -d '" + kEmptyFolderTime + " UTC' top/empty && touch -d '" +
            kTopFolderTime + " UTC' top",
        UnixPath(b / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;
}

// Extraction, deletion and adding without a pattern, with "*.*" and with "*.txt": without one and
// with "*.*" every item is selected, names without a dot too (every file below the start folder
// for an add); "*.txt" keeps its meaning. An extraction with the items' paths gives the folders
// their stored times.
TEST_F(CommandLineRuns, WithoutAPatternAndWithStarDotStarEveryItemIsSelected)
{
    enum class Kind { Extract, Delete, Add };
    struct Case {
        Kind kind;
        const wchar_t* switches;
        const wchar_t* pattern;   // empty: none
        Strings selected;         // extracted below out, or the items the archive holds afterwards
        bool folderTimes;
    };
    const Strings everyFile = {"LICENSE", "Makefile", "n.txt", "notes.txt"};
    const Strings everyPath = {"LICENSE", "notes.txt", "top/", "top/Makefile", "top/empty/", "top/mid/", "top/mid/n.txt"};
    const Strings everyItem = {"LICENSE", "notes.txt", "top", "top/Makefile", "top/empty", "top/mid", "top/mid/n.txt"};
    const Strings direct = {"LICENSE", "notes.txt"};
    const Case cases[] = {
        {Kind::Extract, L"-e", L"", everyFile, false},
        {Kind::Extract, L"-e", L"*.*", everyFile, false},
        {Kind::Extract, L"-e", L"*.txt", {"n.txt", "notes.txt"}, false},
        {Kind::Extract, L"-ed", L"", everyPath, true},
        {Kind::Extract, L"-ed", L"*.*", everyPath, true},
        {Kind::Extract, L"-ed", L"*.txt", {"notes.txt", "top/", "top/mid/", "top/mid/n.txt"}, false},
        // A folder goes when its path is selected and nothing below it stays.
        {Kind::Delete, L"-d", L"", {}, false},
        {Kind::Delete, L"-d", L"*.*", {}, false},
        {Kind::Delete, L"-d", L"*.txt", {"LICENSE", "top", "top/Makefile", "top/empty", "top/mid"}, false},
        {Kind::Delete, L"-d", L"top\\*", {"LICENSE", "notes.txt", "top"}, false},
        {Kind::Delete, L"-d -x*.txt", L"", {"notes.txt", "top", "top/mid", "top/mid/n.txt"}, false},
        {Kind::Add, L"-a", L"", direct, false},
        {Kind::Add, L"-a", L"*.*", direct, false},
        {Kind::Add, L"-a", L"*.txt", {"notes.txt"}, false},
        {Kind::Add, L"-r -p -a", L"", everyItem, false},
        {Kind::Add, L"-r -p -a", L"*.*", everyItem, false},
        {Kind::Add, L"-r -p -a", L"*.txt", {"notes.txt", "top/mid/n.txt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.switches) + " '" + Utf8(c.pattern) + "'");
        Bench b;
        WriteDottedAndPlainNames(b);
        const std::wstring pattern = *c.pattern ? L" " + std::wstring(c.pattern) : std::wstring();
        std::wstring archive, startFolder;
        std::wstring commandLine = std::wstring(c.switches) + L" ";
        if (c.kind == Kind::Extract) {
            archive = b.Pack(L"a.7z", "", "LICENSE notes.txt top");
            ASSERT_TRUE(testsupport::MakeDirs(b / L"out"));
            commandLine += Quoted(archive) + L" " + Quoted(b / L"out") + pattern;
        } else if (c.kind == Kind::Delete) {
            archive = b.Pack(L"a.zip", "", "LICENSE notes.txt top");
            commandLine += Quoted(archive) + pattern;
        } else {
            // The patterns are taken from the folder the program starts in.
            archive = b / L"x.zip";
            startFolder = b / L"src";
            commandLine += Quoted(archive) + pattern;
        }
        const RunRecord run = RunToEnd(commandLine, b.answers, {}, nullptr, startFolder);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_FALSE(run.windowShown);
        EXPECT_EQ(0u, run.answersGiven);
        if (c.kind == Kind::Extract) {
            EXPECT_EQ(c.selected, TreeBelow(b / L"out"));
        } else {
            EXPECT_EQ(c.selected, Bench::Items(archive));
            EXPECT_EQ(0, Bench::Test(archive));
        }
        if (c.folderTimes) {
            EXPECT_EQ(kTopFolderTime, b.Modified(L"out\\top"));
            EXPECT_EQ(kMidFolderTime, b.Modified(L"out\\top\\mid"));
            EXPECT_EQ(kEmptyFolderTime, b.Modified(L"out\\top\\empty"));
            EXPECT_EQ("license", b.Read(L"out\\LICENSE"));
            EXPECT_EQ("make", b.Read(L"out\\top\\Makefile"));
        }
    }
}

// Files and folders named on the command line from several folders: each that exists is added,
// once, under its name below its own folder; one that the archive cannot take beside another
// of the same name is named in a box, and the run ends with 1.
TEST_F(CommandLineRuns, FilesAndFoldersNamedFromSeveralFoldersAreEachAddedOnceOrTheRunSaysWhichWasLeftOut)
{
    struct Case {
        const char* name;
        const wchar_t* switches;
        std::vector<std::wstring> named;   // below the bench's folder
        Strings items;
        Strings contents;                  // of the items that are files, in their order
        const wchar_t* leftOut;            // named in the box, below the bench's folder; none: null
    };
    const Case cases[] = {
        {"two files from two folders", L"-a", {L"a\\1.txt", L"b\\2.txt"}, {"1.txt", "2.txt"}, {"a1", "b2"}, nullptr},
        {"-p: each below its own folder", L"-p -a", {L"a\\1.txt", L"b\\sub\\6.txt"}, {"1.txt", "6.txt"},
         {"a1", "b6"}, nullptr},
        {"-P: each with its own folder's name", L"-P -a", {L"a\\1.txt", L"b\\sub\\6.txt"}, {"a/1.txt", "sub/6.txt"},
         {"a1", "b6"}, nullptr},
        {"a folder elsewhere with -r", L"-r -p -a", {L"a\\1.txt", L"c"}, {"1.txt", "3.txt", "deep", "deep/4.txt"},
         {"a1", "c3", "", "c4"}, nullptr},
        {"a folder elsewhere without -r", L"-a", {L"a\\1.txt", L"c"}, {"1.txt", "3.txt"}, {"a1", "c3"}, nullptr},
        {"a file in a subfolder of the first one's folder without -r", L"-a", {L"a\\1.txt", L"a\\sub\\5.txt"},
         {"1.txt", "5.txt"}, {"a1", "a5"}, nullptr},
        {"the same file named twice", L"-a", {L"a\\1.txt", L"b\\2.txt", L"B\\2.TXT"}, {"1.txt", "2.txt"},
         {"a1", "b2"}, nullptr},
        {"a file the walk found named again", L"-r -p -a", {L"a", L"a\\sub\\5.txt"}, {"1.txt", "sub", "sub/5.txt"},
         {"a1", "", "a5"}, nullptr},
        {"two names that differ only in case", L"-a", {L"a\\1.txt", L"b\\1.TXT"}, {"1.txt"}, {"a1"}, L"b\\1.TXT"},
        {"the user's exclusion still applies", L"-x*.log -a", {L"a\\1.txt", L"b\\7.log"}, {"1.txt"}, {"a1"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.Write(L"a\\1.txt", "a1");
        b.Write(L"a\\sub\\5.txt", "a5");
        b.Write(L"b\\1.TXT", "b1");
        b.Write(L"b\\2.txt", "b2");
        b.Write(L"b\\7.log", "b7");
        b.Write(L"b\\sub\\6.txt", "b6");
        b.Write(L"c\\3.txt", "c3");
        b.Write(L"c\\deep\\4.txt", "c4");
        if (c.leftOut) b.answers.push_back(PressOkOnBoxKeepingItsText(IDS_SAME_NAME_LEFT_OUT, b.keptText));
        std::wstring commandLine = std::wstring(c.switches) + L" " + Quoted(b / L"x.zip");
        for (const std::wstring& named : c.named) commandLine += L" " + Quoted(b / named);

        const RunRecord run = RunToEnd(commandLine, b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(c.leftOut ? 1u : 0u, run.exitCode);
        EXPECT_FALSE(run.windowShown);
        EXPECT_EQ(b.answers.size(), run.answersGiven);
        EXPECT_EQ(c.items, Bench::Items(b / L"x.zip"));
        for (size_t i = 0; i < c.items.size() && i < c.contents.size(); ++i) {
            if (!c.contents[i].empty()) {
                EXPECT_EQ(c.contents[i], Bench::Item(b / L"x.zip", c.items[i])) << c.items[i];
            }
        }
        if (c.leftOut) {
            EXPECT_NE(std::wstring::npos, b.keptText.find(b / c.leftOut)) << Utf8(b.keptText);
            EXPECT_EQ(std::wstring::npos, b.keptText.find(b / L"a\\1.txt")) << Utf8(b.keptText);
        }
    }
}

// The text of a resource string after its argument.
std::wstring TextAfterArgument(unsigned id)
{
    const std::wstring text = ResourceText(id);
    const size_t argument = text.find(L"%1%");
    return argument == std::wstring::npos ? std::wstring() : text.substr(argument + 3);
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An archive whose names are encrypted asks for a password before it opens. The switch's
// password is tried first: the box comes only when that password does not open the archive,
// and the added item is written with the switch's password either way.
TEST_F(CommandLineRuns, AnAddWithAPasswordOpensAnArchiveWithEncryptedNamesByItAndEncryptsWithIt)
{
    struct Case {
        const char* name;
        const wchar_t* password;   // of the switch
        size_t boxes;              // password questions of the open
    };
    const Case cases[] = {
        {"the password that opens the archive", L"PW1", 0},
        {"another password", L"PWOTHER", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.Write(L"src\\old.txt", "old");
        b.Write(L"src\\new.txt", "new");
        const std::wstring archive = b.Pack(L"h.7z", "-pPW1 -mhe=on", "old.txt");
        // Answers for two questions, so that a run that asks more than it should still ends.
        for (int asked = 0; asked < 2; ++asked) b.answers.push_back(TypeAndPressOk(IDC_ENTER_PASSWORD_EDIT, L"PW1"));
        const RunRecord run = RunToEnd(L"-s" + std::wstring(c.password) + L" -a " + Quoted(archive) + L" " +
                                           Quoted(b / L"src\\new.txt"),
                                       b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_FALSE(run.windowShown);
        EXPECT_EQ(c.boxes, run.answersGiven);
        const std::string password = Utf8(c.password);
        EXPECT_EQ("+", ListedValue(archive, "new.txt", "Encrypted", password));
        EXPECT_EQ("new", Bench::Item(archive, "new.txt", password));
        EXPECT_NE("new", Bench::Item(archive, "new.txt", "WRONG"));
        if (c.boxes == 0) {
            EXPECT_EQ(0, Bench::Test(archive, "PW1"));
            EXPECT_EQ("old", Bench::Item(archive, "old.txt", "PW1"));
        }
    }
}

// Freshening replaces what the archive holds: onto an archive that is not there it writes and
// moves nothing, says that the archive does not exist, and the run ends with 1.
TEST_F(CommandLineRuns, FreshenOntoAnArchiveThatIsNotThereWritesAndMovesNothingAndEndsWithOne)
{
    for (const wchar_t* switches : {L"-f", L"-mf"}) {
        SCOPED_TRACE(Utf8(switches));
        Bench b;
        b.WriteSources();
        b.answers.push_back(PressOkOnBoxKeepingItsText(IDS_FILE_DOES_NOT_EXIST, b.keptText));
        const RunRecord run =
            RunToEnd(std::wstring(switches) + L" " + Quoted(b / L"n.zip") + L" " + Quoted(b / L"src\\*.txt"), b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_FALSE(run.windowShown);
        EXPECT_EQ(b.answers.size(), run.answersGiven);
        EXPECT_NE(std::wstring::npos, b.keptText.find(b / L"n.zip")) << Utf8(b.keptText);
        EXPECT_TRUE(EndsWith(b.keptText, TextAfterArgument(IDS_FILE_DOES_NOT_EXIST))) << Utf8(b.keptText);
        EXPECT_FALSE(b.Exists(L"n.zip"));
        EXPECT_EQ((Names{L"a.txt", L"b.txt", L"c.log", L"sub"}), b.Names(L"src"));
        EXPECT_EQ("alpha", b.Read(L"src\\a.txt"));
    }
}

// A move whose source another program holds open without letting it be deleted: the archive
// holds the source, the source stays, the box says it was not deleted, and the run ends with 1
// as it did not do all it was asked.
TEST_F(CommandLineRuns, AMoveThatCouldNotDeleteASourceHeldOpenKeepsItAndEndsWithOne)
{
    Bench b;
    b.WriteSources();
    // Held as a program holds a file it reads: others may read it too, not delete it.
    const handles::FileHandle held(::CreateFileW((b / L"src\\a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    b.answers.push_back(PressOkOnBoxKeepingItsText(IDS_FILE_IN_USE_NOT_DELETED, b.keptText));
    const RunRecord run = RunToEnd(L"-m " + Quoted(b / L"n.zip") + L" " + Quoted(b / L"src\\*.txt"), b.answers);
    ASSERT_TRUE(run.ended) << run.fault;
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_FALSE(run.windowShown);
    EXPECT_EQ(b.answers.size(), run.answersGiven);
    EXPECT_NE(std::wstring::npos, b.keptText.find(L"a.txt")) << Utf8(b.keptText);
    EXPECT_TRUE(EndsWith(b.keptText, TextAfterArgument(IDS_FILE_IN_USE_NOT_DELETED))) << Utf8(b.keptText);
    EXPECT_EQ((Strings{"a.txt", "b.txt"}), Bench::Items(b / L"n.zip"));
    EXPECT_EQ("alpha", Bench::Item(b / L"n.zip", "a.txt"));
    EXPECT_EQ("beta", Bench::Item(b / L"n.zip", "b.txt"));
    EXPECT_EQ((Names{L"a.txt", L"c.log", L"sub"}), b.Names(L"src"));
}

// Names that differ only in case are one file on Windows. The archive (made by 7zz) holds
// Readme.TXT older than the disk's readme.txt, NOTES.txt newer than the disk's notes.txt, and
// Keep.txt; the disk's names are added by every add mode. Each mode's rule decides whether the
// source replaces the item, which keeps the archive's spelling; the archive never gains a second
// item of the same name, and a move deletes exactly what it stored.
TEST_F(CommandLineRuns, EachAddModeReplacesTheItemWhoseNameDiffersOnlyInCaseByItsRule)
{
    struct Case {
        const wchar_t* switches;
        const char* readme;   // what Readme.TXT holds afterwards
        const char* notes;    // what NOTES.txt holds afterwards
        bool readmeOnDisk, notesOnDisk;
    };
    const Case cases[] = {
        {L"-a", "NEWER", "OLDER", true, true},
        {L"-m", "NEWER", "OLDER", false, false},
        {L"-u", "NEWER", "ARCHIVED NOTES", true, true},
        {L"-f", "NEWER", "ARCHIVED NOTES", true, true},
        {L"-mu", "NEWER", "ARCHIVED NOTES", false, true},
        {L"-mf", "NEWER", "ARCHIVED NOTES", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.switches));
        Bench b;
        ASSERT_TRUE(testsupport::MakeDirs(b / L"stage"));
        ASSERT_TRUE(testsupport::MakeDirs(b / L"c"));
        const testsupport::RunResult made = testsupport::RunUnix(
            "printf 'ARCHIVED README' > Readme.TXT && printf 'ARCHIVED NOTES' > NOTES.txt && printf K > Keep.txt && "
            "touch -d '2022-01-01 12:00' Readme.TXT NOTES.txt Keep.txt && "
            "7zz a ../x.7z Readme.TXT NOTES.txt Keep.txt && "
            "printf NEWER > ../c/readme.txt && touch -d '2025-01-01 12:00' ../c/readme.txt && "
            "printf OLDER > ../c/notes.txt && touch -d '2019-01-01 12:00' ../c/notes.txt",
            UnixPath(b / L"stage"));
        ASSERT_EQ(0, made.exitCode) << made.output;

        const RunRecord run =
            RunToEnd(std::wstring(c.switches) + L" " + Quoted(b / L"x.7z") + L" " + Quoted(b / L"c\\*.txt"), b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ((Strings{"Keep.txt", "NOTES.txt", "Readme.TXT"}), Bench::Items(b / L"x.7z"));
        EXPECT_EQ(0, Bench::Test(b / L"x.7z"));
        EXPECT_EQ(c.readme, Bench::Item(b / L"x.7z", "Readme.TXT"));
        EXPECT_EQ(c.notes, Bench::Item(b / L"x.7z", "NOTES.txt"));
        EXPECT_EQ("K", Bench::Item(b / L"x.7z", "Keep.txt"));
        EXPECT_EQ(c.readmeOnDisk, b.Exists(L"c\\readme.txt"));
        EXPECT_EQ(c.notesOnDisk, b.Exists(L"c\\notes.txt"));
    }
}

// Folders too: what goes into a folder the archive holds under another case goes into that
// folder, by the command line's folder walk and by files dropped on an archive; and two
// dropped sources whose names differ only in case are stored under one name, the later one
// replacing the earlier as a copy into one folder does.
TEST_F(CommandLineRuns, AnAddPutsWhatDiffersOnlyInCaseIntoTheNamesTheArchiveHoldsAndStoresEachNameOnce)
{
    // The archive x.zip made by 7zz holds Docs/old.txt and Readme.TXT, both older than the sources.
    auto packed = [](Bench& b) {
        EXPECT_TRUE(testsupport::MakeDirs(b / L"stage\\Docs"));
        const testsupport::RunResult made = testsupport::RunUnix(
            "printf ARCHIVED > Docs/old.txt && printf R > Readme.TXT && "
            "touch -d '2020-01-01 12:00' Docs/old.txt Docs Readme.TXT && 7zz a ../x.zip Docs Readme.TXT",
            UnixPath(b / L"stage"));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return b / L"x.zip";
    };
    const Row rows[] = {
        {"-r -p -a of a folder docs goes into Docs",
         [&](Bench& b) {
             const std::wstring archive = packed(b);
             b.Write(L"t\\docs\\new.txt", "NEW");
             b.Write(L"t\\docs\\OLD.TXT", "REPLACED");
             return L"-r -p -a " + Quoted(archive) + L" " + Quoted(b / L"t\\*");
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"Docs", "Docs/new.txt", "Docs/old.txt", "Readme.TXT"}), Bench::Items(b / L"x.zip"));
             EXPECT_EQ("NEW", Bench::Item(b / L"x.zip", "Docs/new.txt"));
             EXPECT_EQ("REPLACED", Bench::Item(b / L"x.zip", "Docs/old.txt"));
         }},
        {"dropped folder DOCS goes into Docs",
         [&](Bench& b) {
             const std::wstring archive = packed(b);
             b.Write(L"t\\DOCS\\new.txt", "NEW");
             b.Write(L"t\\DOCS\\Old.Txt", "REPLACED");
             return L"--add-drop-files " + Quoted(b.List({b / L"t\\DOCS", archive}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"Docs", "Docs/new.txt", "Docs/old.txt", "Readme.TXT"}), Bench::Items(b / L"x.zip"));
             EXPECT_EQ("NEW", Bench::Item(b / L"x.zip", "Docs/new.txt"));
             EXPECT_EQ("REPLACED", Bench::Item(b / L"x.zip", "Docs/old.txt"));
         }},
        {"two dropped files of one name in two cases are stored once, the later replacing",
         [&](Bench& b) {
             const std::wstring archive = packed(b);
             b.Write(L"one\\notes.txt", "FIRST");
             b.Write(L"two\\NOTES.TXT", "SECOND");
             b.Write(L"two\\README.txt", "DROPPED");
             return L"--add-drop-files " +
                    Quoted(b.List({b / L"one\\notes.txt", b / L"two\\NOTES.TXT", b / L"two\\README.txt", archive}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"Docs", "Docs/old.txt", "Readme.TXT", "notes.txt"}), Bench::Items(b / L"x.zip"));
             EXPECT_EQ("SECOND", Bench::Item(b / L"x.zip", "notes.txt"));
             EXPECT_EQ("DROPPED", Bench::Item(b / L"x.zip", "Readme.TXT"));
         }},
        {"two dropped folders of one name in two cases make one folder",
         [&](Bench& b) {
             const std::wstring archive = packed(b);
             b.Write(L"one\\new\\a.txt", "A");
             b.Write(L"two\\NEW\\b.txt", "B");
             return L"--add-drop-files " + Quoted(b.List({b / L"one\\new", b / L"two\\NEW", archive}));
         },
         0, false,
         [](Bench& b) {
             EXPECT_EQ((Strings{"Docs", "Docs/old.txt", "Readme.TXT", "new", "new/a.txt", "new/b.txt"}),
                       Bench::Items(b / L"x.zip"));
             EXPECT_EQ("B", Bench::Item(b / L"x.zip", "new/b.txt"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        const std::wstring commandLine = row.prepare(bench);
        const RunRecord run = RunToEnd(commandLine, bench.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(row.exitCode, run.exitCode);
        EXPECT_EQ(row.windowShown, run.windowShown);
        EXPECT_EQ(0, Bench::Test(bench / L"x.zip"));
        row.check(bench);
    }
}

// The password asked for by -s without one: the dialog offers the encryption methods only for a
// format that has a choice of them (not for 7z, which always encrypts with AES-256), and the add
// encrypts with the method chosen there.
TEST_F(CommandLineRuns, ThePasswordDialogOfTheSwitchOffersTheMethodsTheFormatUsesAndTheChosenOneEncrypts)
{
    struct Case {
        const char* name;
        const wchar_t* archive;
        bool methodsOffered;
        int chosen;           // the method's radio button to check; 0 for none
        const char* method;   // what 7zz lists as the item's method
    };
    const Case cases[] = {
        {"7z", L"e.7z", false, 0, "7zAES"},
        {"zip, AES-256 chosen", L"e.zip", true, IDC_SET_PASSWORD_METHOD_AES256, "AES-256"},
        {"zip, its standard method chosen", L"e.zip", true, IDC_SET_PASSWORD_METHOD_STANDARD, "ZipCrypto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.WriteSources();
        bool methodsShown = !c.methodsOffered;
        Answer typed = TypeNewPassword(L"PW123");
        const std::function<void(HWND)> type = typed.give;
        const int chosen = c.chosen;
        typed.give = [type, chosen, &methodsShown](HWND dialog) {
            methodsShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_SET_PASSWORD_METHOD_STANDARD)) &&
                           ::IsWindowVisible(::GetDlgItem(dialog, IDC_SET_PASSWORD_METHOD_AES256));
            for (int radio : {IDC_SET_PASSWORD_METHOD_STANDARD, IDC_SET_PASSWORD_METHOD_AES256})
                if (chosen)
                    ::SendDlgItemMessageW(dialog, radio, BM_SETCHECK, radio == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
            type(dialog);
        };
        b.answers.push_back(typed);
        const std::wstring archive = b / c.archive;
        const RunRecord run = RunToEnd(L"-s -a " + Quoted(archive) + L" " + Quoted(b / L"src\\b.txt"), b.answers);
        ASSERT_TRUE(run.ended) << run.fault;
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(b.answers.size(), run.answersGiven);
        EXPECT_EQ(c.methodsOffered, methodsShown);
        const std::string method = ListedValue(archive, "b.txt", "Method", "PW123");
        EXPECT_NE(std::string::npos, method.find(c.method)) << method;
        EXPECT_EQ(0, Bench::Test(archive, "PW123"));
        EXPECT_EQ("beta", Bench::Item(archive, "b.txt", "PW123"));
    }
}

} // namespace
