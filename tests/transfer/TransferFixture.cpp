/*
 * Sets up each test's world before the program runs. 7zz builds archives from a small source tree,
 * TMP, TEMP and the settings' temporary folder are pointed into the test's folder, and Lexorn.dll
 * is loaded as data so expected titles and counts are formatted from the same strings. Start
 * launches the program and waits for its window. DragFromPeer drives a helper program's drag with
 * synthetic mouse input and reads the helper's log for feedback and result. The dialog helpers
 * find, read and close the program's dialogs by window messages. The constructor has to finish
 * before a program starts, because started programs inherit the environment and read the settings
 * file.
 */
#include "TransferFixture.h"

#include "application/SettingsFolder.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <cstdio>

namespace transfertest {

using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = L"";
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    // A missing variable gives 0, and a value too long for the buffer gives the size it needs (at
    // least MAX_PATH). Both come back as an empty string.
    return length && length < MAX_PATH ? std::wstring(value) : std::wstring();
}

// Walks depth first and adds every folder below the given one, at any depth, but no files. A
// folder that cannot be searched adds nothing.
void CollectFolders(const std::wstring& folder, std::set<std::wstring>& found)
{
    WIN32_FIND_DATAW data;
    handles::FindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        // Skipping "." and ".." keeps the recursion from looping on the folder itself and its
        // parent.
        if (name == L"." || name == L".." || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        found.insert(folder + L"\\" + name);
        CollectFolders(folder + L"\\" + name, found);
    } while (::FindNextFileW(find.Get(), &data));
}

// The effect of the second of two feedback lines in a row at the point: the first may have been
// asked while the cursor was still on its way.
bool FeedbackAt(const PeerLogFile& log, POINT point, size_t from, DWORD& effect)
{
    const std::vector<std::string> lines = log.Lines();
    bool previousHere = false;
    for (size_t i = from; i < lines.size(); ++i) {
        unsigned long value = 0;
        long x = 0, y = 0;
        const bool feedback = std::sscanf(lines[i].c_str(), "feedback %lu %ld %ld", &value, &x, &y) == 3;
        const bool here = feedback && x == point.x && y == point.y;
        // Example: "feedback 1 500 300" twice in a row at point (500,300) gives effect 1. A
        // feedback line at another point, or any other line between the two, resets previousHere.
        if (here && previousHere) {
            effect = value;
            return true;
        }
        previousHere = here;
    }
    return false;
}

} // namespace

void TransferTest::SetUpTestSuite()
{
    // Static, so the library is loaded once per process and kept for every suite. As a data file
    // its resources can be read without running its code.
    static HMODULE lexorn = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr,
                                             LOAD_LIBRARY_AS_DATAFILE);
    // TitleWith and DroppedCountText depend on this having run.
    SetResourceModule(lexorn);
}

TransferTest::TransferTest()
{
    testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "hello\n");
    testsupport::WriteFileBytes(dir_ / L"src\\docs\\b.txt", "world\n");
    testsupport::WriteFileBytes(dir_ / L"src\\docs\\sub\\c.txt", "deep!\n");
    testsupport::WriteFileBytes(dir_ / L"loose.txt", "loose\n");
    testsupport::WriteFileBytes(dir_ / L"setup.exe", "MZ not really\n");
    const std::string src = UnixPath(dir_ / L"src");
    // 7zz runs in src: demo.7z holds the whole tree ("."), while other.zip and one.gz hold only
    // a.txt. A failure is only expected, not asserted, so the test still goes on.
    for (const std::string& command :
         {"a -bso0 " + ShellQuote(UnixPath(dir_ / L"demo.7z")) + " .",
          "a -bso0 " + ShellQuote(UnixPath(dir_ / L"other.zip")) + " a.txt",
          "a -bso0 -tgzip " + ShellQuote(UnixPath(dir_ / L"one.gz")) + " a.txt"}) {
        auto made = testsupport::Run7zz(command, src);
        EXPECT_EQ(0, made.exitCode) << made.output;
    }
    // The programs started from here keep their temporary folders in the test's folder.
    temporary_ = dir_ / L"tmp";
    testsupport::MakeDirs(temporary_);
    // Saved before being overwritten, so the destructor can put them back.
    savedTmp_ = Environment(L"TMP");
    savedTemp_ = Environment(L"TEMP");
    ::SetEnvironmentVariableW(L"TMP", temporary_.c_str());
    ::SetEnvironmentVariableW(L"TEMP", temporary_.c_str());
    // The settings name the folder as well, and a folder written there wins.
    SettingManager settings;
    settings.Load(GetSettingsFolder() + L"\\Settings.xml");
    AssignWithoutSaving(settings.GetFolders().temporaryFolder, temporary_);
    // Saved to the settings folder so the started program reads this temporary folder from its
    // settings.
    settings.Save();
}

TransferTest::~TransferTest()
{
    ::SetEnvironmentVariableW(L"TMP", savedTmp_.empty() ? nullptr : savedTmp_.c_str());
    ::SetEnvironmentVariableW(L"TEMP", savedTemp_.empty() ? nullptr : savedTemp_.c_str());
}

std::wstring TransferTest::TitleWith(const std::wstring& fileName)
{
    return (MessageFormat(IDS_WINDOW_TITLE_WITH_ARCHIVE) % LoadResourceString(IDS_PROGRAM_NAME) % fileName).str();
}

std::wstring TransferTest::DroppedCountText(size_t count)
{
    return (MessageFormat(IDS_ITEMS_DROPPED) % std::to_wstring(count)).str();
}

std::wstring TransferTest::LockedArchive()
{
    const std::wstring path = dir_ / L"locked.7z";
    // Made only once per test: later calls reuse the existing file.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
    auto made = testsupport::Run7zz("a -bso0 -psecret " + ShellQuote(UnixPath(path)) + " a.txt", UnixPath(dir_ / L"src"));
    EXPECT_EQ(0, made.exitCode) << made.output;
    return path;
}

std::unique_ptr<RunningProgram> TransferTest::Start(const std::wstring& archive)
{
    // An empty archive means no argument at all. A path is quoted so spaces in it survive the
    // command line.
    std::unique_ptr<RunningProgram> program(new RunningProgram(archive.empty() ? std::wstring() : Quoted(archive)));
    EXPECT_TRUE(program->WaitUntil([&] {
        HWND frame = program->MainWindow();
        if (!frame) return false;
        if (archive.empty()) return true;
        HWND list = program->ListView();
        // Compares the title with the part after the last backslash ("...\\demo.7z" gives
        // "demo.7z"). With no backslash, npos + 1 wraps to 0 and the whole string is used. At
        // least one row is required so the archive has actually been read.
        return RunningProgram::Text(frame) == TitleWith(archive.substr(archive.rfind(L'\\') + 1)) && list &&
               RunningProgram::ListCount(list) > 0;
    })) << "the program's window did not come up";
    return program;
}

// The high word 1 marks the command as coming from an accelerator. The message is posted, so this
// returns before the command runs.
void TransferTest::RunCommand(HWND frame, int id)
{
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(id, 1), 0);
}

POINT TransferTest::OnTheList(RunningProgram& program)
{
    RECT list{};
    ::GetWindowRect(program.ListView(), &list);
    // Screen coordinates: centered across the list and 20 pixels above its bottom edge, so below
    // the rows of a short list.
    return POINT{(list.left + list.right) / 2, list.bottom - 20};
}

PeerDrag TransferTest::DragFromPeer(const std::vector<std::wstring>& paths, POINT target)
{
    PeerDrag drag;
    // Each drag gets its own log, numbered by peerRuns_, so lines from an earlier drag are never
    // read.
    PeerLogFile log(dir_ / (L"source" + std::to_wstring(++peerRuns_) + L".log"));
    std::vector<std::wstring> arguments{log.Path(), L"1000", L"40"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    Peer source(L"DragSourcePeer", arguments);
    source.WaitUntilReady(log);
    HWND window = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (window = source.Window()) != nullptr; }));
    // Without a helper window the drag is never made, and both effects keep their 0xFFFFFFFF
    // defaults.
    if (!window) return drag;
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const POINT start = Center(rect);
    ::SetForegroundWindow(window);
    MoveMouse(start);
    PressLeftButton();
    // The index of "down" is where later searches begin, so feedback and result lines are only
    // taken from this drag.
    const int down = log.WaitFor("down");
    EXPECT_GE(down, 0) << "the drag did not start";
    GlideMouse(start, target);
    EXPECT_TRUE(WaitUntil([&] { return FeedbackAt(log, target, static_cast<size_t>(down), drag.effectAtTarget); }))
        << "the drag never reached the target";
    ReleaseLeftButton();
    const int result = log.WaitFor("result", static_cast<size_t>(down));
    EXPECT_GE(result, 0) << "the drag did not end";
    if (result >= 0) {
        unsigned long effect = 0;
        // The result is read as hex and the effect as decimal.
        std::sscanf(log.Lines()[static_cast<size_t>(result)].c_str(), "result %lx %lu", &drag.result, &effect);
        drag.effect = effect;
    }
    EXPECT_EQ(0u, source.WaitForExit());
    return drag;
}

HWND TransferTest::WaitForDialog(RunningProgram& program)
{
    HWND dialog = nullptr;
    // A timeout leaves dialog null, which is the return value for "none came".
    program.WaitUntil([&] { return (dialog = program.Dialog()) != nullptr; });
    return dialog;
}

HWND TransferTest::WaitForAddDroppedDialog(RunningProgram& program)
{
    HWND found = nullptr;
    program.WaitUntil([&] {
        // Only dialogs with the drop-count control count. If several have it, the last one listed
        // is chosen.
        for (HWND dialog : program.Dialogs())
            if (::GetDlgItem(dialog, IDC_DROP_COUNT)) found = dialog;
        return found != nullptr;
    });
    return found;
}

bool TransferTest::StopThroughDialogs(const RunningProgram& program)
{
    const std::vector<HWND> dialogs = program.Dialogs();
    for (HWND dialog : dialogs)
        ::PostMessageW(dialog, WM_COMMAND, ::GetDlgItem(dialog, IDYES) ? IDYES : IDCANCEL, 0);
    return dialogs.empty();
}

std::wstring TransferTest::DialogItemText(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    return item ? RunningProgram::Text(item) : std::wstring();
}

void TransferTest::Dismiss(RunningProgram& program, HWND dialog, int button)
{
    ::PostMessageW(dialog, WM_COMMAND, button, 0);
    // Done once the dialog is destroyed or only hidden.
    EXPECT_TRUE(program.WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }));
}

bool TransferTest::BeginProgramDrag(RunningProgram& program, POINT from, POINT firstStop)
{
    HWND frame = program.MainWindow();
    HWND list = program.ListView();
    HWND tree = program.TreeView();
    ::SetForegroundWindow(frame);
    MoveMouse(from);
    PressLeftButton();
    // The list or the tree tells a drag from a click once the mouse has moved a few pixels with
    // the button down; then the program's drag holds the mouse.
    GlideMouse(from, firstStop);
    return WaitUntil([&] {
        // Capture held by anything other than the list or the tree means the program's own drag
        // has taken the mouse. The wait is given up to ten seconds.
        HWND capture = CaptureOfThreadOf(frame);
        return capture && capture != list && capture != tree;
    }, 10000);
}

std::set<std::wstring> TransferTest::TemporaryFolders() const
{
    std::set<std::wstring> found;
    // Only folders under temporary_\Ravo are collected.
    CollectFolders(temporary_ + L"\\Ravo", found);
    return found;
}

ReceivedDrop ReadDrop(const PeerLogFile& log, int dropLine)
{
    ReceivedDrop drop;
    // A negative index, such as WaitFor's "not found", gives an empty result with dropped false.
    if (dropLine < 0) return drop;
    const std::vector<std::string> lines = log.Lines();
    for (size_t i = static_cast<size_t>(dropLine) + 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "dropped") {
            drop.dropped = true;
            break;
        }
        const size_t blank = line.find(' ');
        // Lines without a blank are skipped. If "dropped" never comes, every path up to the end is
        // kept and dropped stays false.
        if (blank == std::string::npos) continue;
        drop.paths.emplace_back(line.substr(0, blank), testsupport::Wide(line.substr(blank + 1)));
    }
    return drop;
}

} // namespace transfertest
