// Every command of the menu through the real Ravo.exe, started by the extension's COM object as
// the file manager would have it: the program takes each command line as its long command,
// reads and deletes the list file, and the result is there. Then the hand-over of a drop to the
// running program's window that shows the archive. Archives are made and checked with 7zz.
#include "application/SettingsFolder.h"
#include "DropDataObject.h"
#include "ProgramWindows.h"
#include "resource.h"
#include "RunningProgram.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <set>

namespace {

using handles::ComPtr;
using shelltest::ProgramHome;
using shelltest::WaitUntil;
using testsupport::BinDir;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;
using testsupport::Utf8;

// Any attributes at all mean something is there, a file or a folder.
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// GetTempPathW ends the path with a backslash, so callers append a name directly. If the call
// fails, the buffer stays empty and the result is an empty string.
std::wstring TempFolder()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, path);
    return path;
}

// The GUID-named files of the temporary folder: the list files.
std::set<std::wstring> ListFiles()
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    // "{*}" matches every name in the temporary folder that starts with a brace.
    handles::FindHandle search(::FindFirstFileW((TempFolder() + L"{*}").c_str(), &found));
    // With no match, the find fails and the set stays empty.
    if (!search) return names;
    do names.insert(found.cFileName);
    while (::FindNextFileW(search.Get(), &found));
    return names;
}

// The processes of Ravo.exe now running.
std::vector<DWORD> ProgramProcesses()
{
    // Every process named Ravo.exe counts, whether or not a test started it; the name is compared
    // without regard to case.
    std::vector<DWORD> ids;
    handles::KernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        if (::lstrcmpiW(entry.szExeFile, L"Ravo.exe") == 0) ids.push_back(entry.th32ProcessID);
    return ids;
}

// Takes a fresh process snapshot on each call, so the answer follows processes that start or end
// during a search.
bool IsProgramWindow(HWND window)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    const std::vector<DWORD> programs = ProgramProcesses();
    return std::find(programs.begin(), programs.end(), process) != programs.end();
}

// A visible top-level window of a running Ravo.exe that matches; null when none.
HWND FindProgramWindow(const std::function<bool(HWND)>& matches)
{
    // EnumWindows takes a plain callback, so the predicate and the result travel through the
    // LPARAM.
    struct Search {
        const std::function<bool(HWND)>* matches;
        HWND found;
    } search{&matches, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            // TRUE moves on to the next window.
            if (!::IsWindowVisible(window) || !IsProgramWindow(window) || !(*s.matches)(window)) return TRUE;
            s.found = window;
            // FALSE stops the enumeration at the first match, so a second matching window is never
            // reported.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "#32770" is the system's dialog class, and the control tells one dialog of the program from
// another.
bool IsDialogWith(HWND window, int control)
{
    return RunningProgram::ClassName(window) == L"#32770" && ::GetDlgItem(window, control) != nullptr;
}

// The frame is the program's window that is not a dialog and holds a rebar somewhere among its
// descendants.
bool IsMainWindow(HWND window)
{
    return RunningProgram::ClassName(window) != L"#32770" &&
           programwindows::FindDescendant(window, [](HWND child) {
               return RunningProgram::ClassName(child) == L"ReBarWindow32";
           }) != nullptr;
}

// Polls until no Ravo.exe is left. The constructor passes 1 ms to check, nearly at once, that none
// runs already.
bool ProgramEnded(DWORD limitMs = 60000)
{
    return WaitUntil([] { return ProgramProcesses().empty(); }, limitMs);
}

// The text of a control of another process (a combo box's is its edit's): asked of the control.
std::wstring ControlText(HWND control)
{
    // WM_GETTEXT fills at most 1024 characters including the terminator. If the call times out or
    // the program hangs, the zeroed buffer yields an empty string.
    wchar_t text[1024] = L"";
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, &copied);
    return text;
}

// Posted, so the test never blocks on the other process handling it.
void Close(HWND window) { ::PostMessageW(window, WM_CLOSE, 0, 0); }
// The same command a click on the dialog's Cancel button sends.
void Cancel(HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

class ProgramCommands : public ::testing::Test {
protected:
    // OLE is needed for the drop data objects and the drag-and-drop calls. EXPECT rather than
    // ASSERT, since a constructor cannot return early.
    ProgramCommands()
    {
        ::OleInitialize(nullptr);
        EXPECT_TRUE(ProgramEnded(1)) << "a Ravo.exe runs before the test";
    }
    // Ends every Ravo.exe still running, with exit code 1, so the next test's constructor check
    // does not fail.
    ~ProgramCommands() override
    {
        // Whatever a failed case left open goes.
        for (DWORD id : ProgramProcesses()) {
            handles::KernelHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, id));
            if (process) ::TerminateProcess(process.Get(), 1);
        }
        ::OleUninitialize();
    }

    // An archive of dir/content/inside.txt at dir/name.
    void MakeZip(const std::wstring& name)
    {
        // Every call writes the same content file, so every archive made here holds one inside.txt
        // with the text "inside".
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"content\\inside.txt", "inside"));
        // 7zz is given quoted paths with forward slashes.
        const auto made = testsupport::Run7zz("a -tzip " + ShellQuote(UnixPath(dir_ / name)) + " " +
                                              ShellQuote(UnixPath(dir_ / L"content\\inside.txt")));
        ASSERT_EQ(0, made.exitCode) << made.output;
    }

    // Runs the command of the offset on the menu of the selection; the program is started.
    void Invoke(const std::vector<std::wstring>& selection, UINT offset)
    {
        // Taken before the command runs, so ExpectListRead blames only list files that appear
        // after this point.
        before_ = ListFiles();
        // Kept in a member rather than a local, so the object outlives this method.
        object_ = library_.NewObject();
        ASSERT_TRUE(object_);
        ComPtr<IShellExtInit> init;
        object_->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(init.Put()));
        // The selection reaches the extension the way the file manager hands it over, as a drop
        // data object.
        ASSERT_EQ(S_OK, init->Initialize(nullptr, MakeDropDataObject(selection).Get(), nullptr));
        handles::Menu popup(::CreatePopupMenu());
        // First command id 1, last 100. A positive code in the result means items were added.
        ASSERT_LT(0, HRESULT_CODE(object_->QueryContextMenu(popup.Get(), 0, 1, 100, CMF_NORMAL)));
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        // The verb is an offset from the first id, not a string. The top item takes offset 0, so
        // each command's offset is its item index plus one: for one archive, extract here (index
        // 2) is 3.
        info.lpVerb = MAKEINTRESOURCEA(offset);
        ASSERT_EQ(S_OK, object_->InvokeCommand(&info));
    }

    // The program read and deleted the list file it was given.
    void ExpectListRead()
    {
        // Only names absent from before_ count, so list files left behind by other programs do not
        // fail the test.
        std::set<std::wstring> left;
        for (const std::wstring& name : ListFiles())
            if (!before_.count(name)) left.insert(name);
        // The message is only built when the check fails, so the set is never empty when its first
        // name is read.
        EXPECT_TRUE(left.empty()) << Utf8(*left.begin());
    }

    // Files dropped onto the archive, as the file manager hands them to the archive's drop handler.
    void DropOnto(const std::wstring& archive, const std::vector<std::wstring>& files)
    {
        // One object serves as both drop target and persistent file; Load tells it which archive
        // the files are dropped onto.
        ComPtr<IContextMenu3> object = library_.NewObject();
        ComPtr<IDropTarget> target;
        ComPtr<IPersistFile> file;
        object->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(target.Put()));
        object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()));
        ASSERT_EQ(S_OK, file->Load(archive.c_str(), STGM_READ));
        auto data = MakeDropDataObject(files);
        DWORD effect = DROPEFFECT_COPY;
        // DragEnter must come before Drop, as the file manager calls them.
        ASSERT_EQ(S_OK, target->DragEnter(data.Get(), 0, {0, 0}, &effect));
        ASSERT_EQ(S_OK, target->Drop(data.Get(), 0, {0, 0}, &effect));
    }

    // The extension starts the program itself: its start-up questions are off from the start.
    SavedSettingsFiles settings_;
    // Archives, their contents and the extraction results all go into this temporary folder.
    TempDir dir_;
    shelltest::ShellLibrary library_;
    // Set by Invoke and held until the test ends.
    ComPtr<IContextMenu3> object_;
    // The list files present before the last command, set by Invoke or directly by a test.
    std::set<std::wstring> before_;
};

// Offsets for two zips: extract here is index 2 so offset 3; to a folder is 4; extract each is
// index 6 so offset 7.
TEST_F(ProgramCommands, TheExtractCommandsExtractAndTheProgramEnds)
{
    ProgramHome home(BinDir());
    MakeZip(L"photos.zip");
    MakeZip(L"x.zip");
    MakeZip(L"y.zip");
    const struct {
        std::vector<std::wstring> selection;
        UINT offset;
        std::vector<std::wstring> results;
    } cases[] = {
        {{dir_ / L"photos.zip"}, 3, {dir_ / L"inside.txt"}},                          // extract here
        {{dir_ / L"photos.zip"}, 4, {dir_ / L"photos\\inside.txt"}},                  // to a folder named after it
        {{dir_ / L"x.zip", dir_ / L"y.zip"}, 7, {dir_ / L"x\\inside.txt", dir_ / L"y\\inside.txt"}},   // each its own
    };
    for (const auto& c : cases) {
        Invoke(c.selection, c.offset);
        // These commands show no window, so the program ending on its own means the work is done.
        ASSERT_TRUE(ProgramEnded()) << c.offset;
        for (const std::wstring& result : c.results) {
            EXPECT_TRUE(Exists(result)) << Utf8(result);
            EXPECT_EQ("inside", testsupport::ReadFileBytes(result)) << Utf8(result);
        }
        ExpectListRead();
    }
}

TEST_F(ProgramCommands, TheListFileGoesWhereverTheSettingsPutTheProgramsTemporaryFolder)
{
    SavedSettingsFiles saved;
    {
        // A settings file of the program's own, written as it closes.
        RunningProgram program(L"\"\"");
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] { return (frame = program.MainWindow()) != nullptr; }));
        Close(frame);
        ASSERT_NE(DWORD(STILL_ACTIVE), program.WaitForExit());
    }
    const std::wstring settings = GetSettingsFolder() + L"\\Settings.xml";
    std::string xml = testsupport::ReadFileBytes(settings);
    const size_t element = xml.find("<temporaryFolder>");
    ASSERT_NE(std::string::npos, element) << xml;
    // 7 is the length of "<value>", so value is where the folder text begins.
    const size_t value = xml.find("<value>", element) + 7;
    const size_t end = xml.find("</value>", value);
    ASSERT_TRUE(testsupport::MakeDirs(dir_ / L"elsewhere"));
    // The program's temporary folder becomes dir_\elsewhere. Extraction must still work and still
    // leave no new list file in the system temporary folder.
    xml.replace(value, end - value, Utf8(dir_ / L"elsewhere"));
    ASSERT_TRUE(testsupport::WriteFileBytes(settings, xml));

    ProgramHome home(BinDir());
    MakeZip(L"photos.zip");
    Invoke({dir_ / L"photos.zip"}, 3);
    ASSERT_TRUE(ProgramEnded());
    EXPECT_EQ("inside", testsupport::ReadFileBytes(dir_ / L"inside.txt"));
    ExpectListRead();
}

TEST_F(ProgramCommands, TheCommandsWithAWindowShowIt)
{
    ProgramHome home(BinDir());
    MakeZip(L"photos.zip");
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"sel\\a.txt", "a"));
    const std::vector<std::wstring> archive = {dir_ / L"photos.zip"};
    const std::vector<std::wstring> files = {dir_ / L"sel\\a.txt"};
    const struct {
        const char* what;
        const std::vector<std::wstring>* selection;
        UINT offset;
        // 0 waits for the main window, -1 for any dialog, and any other value for the dialog
        // holding that control.
        int dialogControl;   // a control of the dialog that comes up; 0: the main window alone
    } cases[] = {
        {"open", &archive, 1, 0},
        {"extract with the dialog", &archive, 2, IDC_EXTRACT_DESTINATION},
        {"add with the dialog", &files, 1, IDC_DROP_TARGET},
        {"settings", &archive, 5, -1},   // whichever dialog the program shows for its settings
    };
    for (const auto& c : cases) {
        Invoke(*c.selection, c.offset);
        HWND shown = nullptr;
        if (c.dialogControl == 0) {
            ASSERT_TRUE(WaitUntil([&] {
                shown = FindProgramWindow(IsMainWindow);
                // Found once the window's text names the archive, so an earlier frame without it
                // does not match.
                return shown && RunningProgram::Text(shown).find(L"photos.zip") != std::wstring::npos;
            })) << c.what;
        } else {
            ASSERT_TRUE(WaitUntil([&] {
                shown = FindProgramWindow([&](HWND window) {
                    return c.dialogControl < 0 ? RunningProgram::ClassName(window) == L"#32770"
                                               : IsDialogWith(window, c.dialogControl);
                });
                return shown != nullptr;
            })) << c.what;
            if (c.dialogControl == IDC_DROP_TARGET) {
                // The one file, for an archive the program proposes beside it.
                EXPECT_EQ(dir_ / L"sel\\a.zip", ControlText(::GetDlgItem(shown, IDC_DROP_TARGET))) << c.what;
            }
            Cancel(shown);
            // Either a destroyed or a hidden dialog counts as gone.
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(shown) || !::IsWindowVisible(shown); })) << c.what;
        }
        // Closes the frame, if one is shown, so that the program can end.
        if (HWND frame = FindProgramWindow(IsMainWindow)) Close(frame);
        ASSERT_TRUE(ProgramEnded()) << c.what;
        // Every case but opening the archive is checked for its list file.
        if (c.offset != 1 || c.selection != &archive) ExpectListRead();
    }
}

TEST_F(ProgramCommands, AddingToTheProposedArchiveMakesItAndMailsIt)
{
    // The mail goes to the tests' stand-in of the mail library, beside a copy of the program.
    TempDir program;
    // A copy of the program in its own folder, so that it loads the tests' Mapi32.dll placed
    // beside it.
    for (const wchar_t* name : {L"Ravo.exe", L"Tarnel.dll", L"Lexorn.dll", L"7z.dll"})
        ASSERT_TRUE(::CopyFileW((BinDir() + L"\\" + name).c_str(), (program / name).c_str(), FALSE)) << Utf8(name);
    ASSERT_TRUE(::CopyFileW((BinDir() + L"\\..\\tests\\Mapi32.dll").c_str(), (program / L"Mapi32.dll").c_str(), FALSE));
    const std::wstring log = dir_ / L"mail.log";
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", log.c_str());
    ProgramHome home(program.Path());
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"sel\\a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"sel\\b.txt", "b"));
    const std::vector<std::wstring> files = {dir_ / L"sel\\a.txt", dir_ / L"sel\\b.txt"};

    // Offset 2 is add-to-zip. Its name comes from the files' folder, sel, so the archive is
    // sel\sel.zip.
    Invoke(files, 2);
    ASSERT_TRUE(ProgramEnded());
    ExpectListRead();
    const auto listed = testsupport::Run7zz("l -ba " + ShellQuote(UnixPath(dir_ / L"sel\\sel.zip")));
    EXPECT_EQ(0, listed.exitCode) << listed.output;
    EXPECT_NE(std::string::npos, listed.output.find("a.txt"));
    EXPECT_NE(std::string::npos, listed.output.find("b.txt"));

    // Offset 3 is add-to-zip for mail; the log must then mention the same archive.
    Invoke(files, 3);
    ASSERT_TRUE(ProgramEnded());
    ExpectListRead();
    const std::string mail = testsupport::ReadFileBytes(log);
    EXPECT_NE(std::string::npos, mail.find("sel.zip")) << mail;
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", nullptr);
}

TEST_F(ProgramCommands, FilesDroppedOntoTheArchiveAWindowShowsGoToThatWindow)
{
    // If the recorder has no record at the end, no new program was started for the drop.
    shelltest::ProgramRecorder recorder;   // started only if no window took the files
    ProgramHome home(recorder.Folder());
    MakeZip(L"pack.zip");
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"new\\a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"new\\b.txt", "b"));
    // The program is shown the archive first; the drop comes only once its frame's text names
    // pack.zip.
    RunningProgram program(L"\"" + (dir_ / L"pack.zip") + L"\"");
    HWND frame = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] {
        frame = program.MainWindow();
        return frame && RunningProgram::Text(frame).find(L"pack.zip") != std::wstring::npos;
    }));

    DropOnto(dir_ / L"pack.zip", {dir_ / L"new\\a.txt", dir_ / L"new\\b.txt"});

    HWND dialog = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] {
        dialog = program.Dialog();
        return dialog && ::GetDlgItem(dialog, IDC_DROP_TARGET);
    }));
    // The add dialog targets the archive the window shows.
    EXPECT_EQ(dir_ / L"pack.zip", ControlText(::GetDlgItem(dialog, IDC_DROP_TARGET)));
    EXPECT_FALSE(recorder.HasRecord());
    Cancel(dialog);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindowVisible(dialog); }));
    Close(frame);
    EXPECT_NE(DWORD(STILL_ACTIVE), program.WaitForExit());
}

TEST_F(ProgramCommands, FilesDroppedOntoAnArchiveNoWindowShowsAreAddedByTheProgramItStarts)
{
    ProgramHome home(BinDir());
    MakeZip(L"pack.zip");
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"new\\a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"new\\b.txt", "b"));
    // DropOnto does not go through Invoke, so the list files are noted here.
    before_ = ListFiles();
    DropOnto(dir_ / L"pack.zip", {dir_ / L"new\\a.txt", dir_ / L"new\\b.txt"});
    ASSERT_TRUE(ProgramEnded());
    ExpectListRead();
    const auto listed = testsupport::Run7zz("l -ba " + ShellQuote(UnixPath(dir_ / L"pack.zip")));
    EXPECT_EQ(0, listed.exitCode) << listed.output;
    // The new files are added beside the content the archive already had.
    for (const char* name : {"inside.txt", "a.txt", "b.txt"}) EXPECT_NE(std::string::npos, listed.output.find(name)) << name;
}

} // namespace
