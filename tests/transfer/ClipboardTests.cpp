// Copy and paste through the clipboard with other programs: a copy is an offer without data
// whose items are extracted once, when another program asks for them (Wine's clipboard manager
// does not); paste takes another program's file list or the program's own offer; the program's
// own offer is withdrawn when its archive or the program closes, another program's never.
#include "TransferFixture.h"

#include "resource.h"

#include <cstdio>

namespace transfertest {
namespace {

// Asks the X server's clipboard for its list of formats, as a Linux program does before it
// pastes; Wine's clipboard manager answers it. Prints the formats.
const char kAskForTargets[] = R"(import ctypes, ctypes.util, sys, time
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11') or 'libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XGetAtomName.restype = ctypes.c_char_p
x.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
    ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit('no display')
clipboard = x.XInternAtom(d, b'CLIPBOARD', 0)
targets = x.XInternAtom(d, b'TARGETS', 0)
reply = x.XInternAtom(d, b'RAVO_TEST_TARGETS', 0)
deadline = time.time() + 20
while x.XGetSelectionOwner(d, clipboard) == 0:
    if time.time() > deadline:
        sys.exit('nobody owns the clipboard')
    time.sleep(0.05)
window = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
x.XConvertSelection(d, clipboard, targets, reply, window, 0)
x.XFlush(d)
event = ctypes.create_string_buffer(256)
while True:
    if time.time() > deadline:
        sys.exit('no answer')
    if not x.XPending(d):
        time.sleep(0.02)
        continue
    x.XNextEvent(d, event)
    if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == 31:   # SelectionNotify
        break
kind, size, count, left, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
x.XGetWindowProperty(d, window, reply, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                     ctypes.byref(left), ctypes.byref(data))
atoms = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
print(' '.join(x.XGetAtomName(d, atoms[i]).decode() for i in range(count.value)))
)";

class ClipboardTest : public TransferTest {
protected:
    static bool OwnsFileList(HWND frame)
    {
        return ::IsClipboardFormatAvailable(CF_HDROP) && ::GetClipboardOwner() == frame;
    }

    // Command 17, waited for until its offer is on the clipboard.
    static bool Copy(RunningProgram& program, HWND frame)
    {
        const DWORD sequence = ::GetClipboardSequenceNumber();
        RunCommand(frame, ID_EDIT_COPY);
        return program.WaitUntil([&] { return ::GetClipboardSequenceNumber() != sequence && OwnsFileList(frame); });
    }

    // Another program asks for the clipboard's file list; the paths it got, or none when it got
    // no data.
    std::vector<std::wstring> ReadAsAnotherProgram()
    {
        PeerLogFile log(dir_ / (L"reader" + std::to_wstring(++readers_) + L".log"));
        EXPECT_EQ(0u, RunPeer(L"ClipboardPeer", {L"read", log.Path(), L"1"}));
        std::vector<std::wstring> paths;
        for (const std::string& line : log.Lines())
            if (line.compare(0, 5, "path ") == 0) paths.push_back(testsupport::Wide(line.substr(5)));
        return paths;
    }

    void WriteAsAnotherProgram(const wchar_t* kind, const wchar_t* listOffset, const std::vector<std::wstring>& paths)
    {
        PeerLogFile log(dir_ / L"writer.log");
        std::vector<std::wstring> arguments{L"write", log.Path(), kind, listOffset};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        EXPECT_EQ(0u, RunPeer(L"ClipboardPeer", arguments));
    }

    static std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

    int readers_ = 0;
};

TEST_F(ClipboardTest, ACopyIsExtractedOnceWhenAnotherProgramAsksForIt)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    HWND list = program->ListView();
    ASSERT_TRUE(frame && list);
    ASSERT_EQ(0, ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    const std::set<std::wstring> before = TemporaryFolders();

    // Nothing selected: every entry of the list is offered, without data.
    ASSERT_TRUE(Copy(*program, frame));

    // Wine's clipboard manager tells a Linux program what the clipboard holds without asking
    // for the data.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"targets.py", kAskForTargets));
    const testsupport::RunResult asked =
        testsupport::RunUnix("python3 " + testsupport::ShellQuote(testsupport::UnixPath(dir_ / L"targets.py")));
    EXPECT_EQ(0, asked.exitCode) << asked.output;
    EXPECT_EQ(before, TemporaryFolders()) << "nothing is extracted for the manager";
    EXPECT_TRUE(::IsWindowEnabled(frame));
    EXPECT_TRUE(OwnsFileList(frame));

    // Another program asks: the items are extracted, and it gets their paths.
    std::vector<std::wstring> paths = ReadAsAnotherProgram();
    ASSERT_EQ(2u, paths.size());
    const std::wstring folder = FolderOf(paths[0]);
    EXPECT_EQ(0u, folder.find(temporary_ + L"\\Ravo\\")) << testsupport::Utf8(folder);
    EXPECT_EQ(folder + L"\\docs", paths[0]);
    EXPECT_EQ(folder + L"\\a.txt", paths[1]);
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(paths[1]));
    EXPECT_EQ("deep!\n", testsupport::ReadFileBytes(paths[0] + L"\\sub\\c.txt"));

    // A second request reads the same list and extracts nothing again: the file taken away
    // stays away.
    ASSERT_TRUE(::DeleteFileW(paths[1].c_str()));
    EXPECT_EQ(paths, ReadAsAnotherProgram());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(paths[1].c_str()));

    // With a selection only the selected item, into a folder of its own.
    const POINT row = Center(program->ListItemRect(list, 1));
    ::SetForegroundWindow(frame);
    MoveMouse(row);
    PressLeftButton();
    ReleaseLeftButton();
    ASSERT_TRUE(program->WaitUntil([&] { return ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }));
    ASSERT_TRUE(Copy(*program, frame));
    const std::vector<std::wstring> selected = ReadAsAnotherProgram();
    ASSERT_EQ(1u, selected.size());
    EXPECT_NE(folder, FolderOf(selected[0]));
    EXPECT_EQ(L"a.txt", selected[0].substr(selected[0].rfind(L'\\') + 1));
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(selected[0]));
}

TEST_F(ClipboardTest, PasteOffersAnotherProgramsListOrTheProgramsOwnCopyForAdding)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);

    // Another program's list, in the ANSI code page and after a gap behind the header.
    WriteAsAnotherProgram(L"ansi", L"28", {dir_ / L"loose.txt", dir_ / L"setup.exe", dir_ / L"other.zip"});
    RunCommand(frame, ID_EDIT_PASTE);
    HWND dialog = WaitForAddDroppedDialog(*program);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(DroppedCountText(3), DialogItemText(dialog, IDC_DROP_COUNT));
    Dismiss(*program, dialog);

    // The program's own copy, not asked for yet: pasting extracts it here.
    const std::set<std::wstring> before = TemporaryFolders();
    ASSERT_TRUE(Copy(*program, frame));
    RunCommand(frame, ID_EDIT_PASTE);
    dialog = WaitForAddDroppedDialog(*program);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(DroppedCountText(2), DialogItemText(dialog, IDC_DROP_COUNT));
    EXPECT_NE(before, TemporaryFolders()) << "the copy was extracted for the paste";
    Dismiss(*program, dialog);
    EXPECT_EQ(2u, ReadAsAnotherProgram().size()) << "the offer stays on the clipboard";
}

TEST_F(ClipboardTest, ClosingTheArchiveWithdrawsTheProgramsOwnOfferOnlyAndSoDoesTheEnd)
{
    {
        auto program = Start(dir_ / L"demo.7z");
        HWND frame = program->MainWindow();
        ASSERT_TRUE(frame);
        // Another program's list stays when the archive closes.
        WriteAsAnotherProgram(L"wide", L"20", {dir_ / L"loose.txt"});
        RunCommand(frame, ID_ARCHIVE_CLOSE);
        ASSERT_TRUE(program->WaitUntil([&] { return RunningProgram::Text(frame) != TitleWith(L"demo.7z"); }));
        EXPECT_EQ(std::vector<std::wstring>{dir_ / L"loose.txt"}, ReadAsAnotherProgram());
    }
    {
        auto program = Start(dir_ / L"demo.7z");
        HWND frame = program->MainWindow();
        ASSERT_TRUE(frame);
        // The program's own offer goes with its archive.
        ASSERT_TRUE(Copy(*program, frame));
        RunCommand(frame, ID_ARCHIVE_CLOSE);
        EXPECT_TRUE(program->WaitUntil([&] { return !::IsClipboardFormatAvailable(CF_HDROP); }));
    }
    {
        auto program = Start(dir_ / L"demo.7z");
        HWND frame = program->MainWindow();
        ASSERT_TRUE(frame);
        // And with the program's end: nobody is left to extract it.
        ASSERT_TRUE(Copy(*program, frame));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program->WaitForExit()) << "closed by its user: a normal end";
        EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP));
    }
}

TEST_F(ClipboardTest, ACopyWhoseExtractionDoesNotSucceedGivesNoData)
{
    auto program = Start(LockedArchive());
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Copy(*program, frame));

    // Another program asks; the password is not given, and it gets nothing.
    PeerLogFile log(dir_ / L"locked-reader.log");
    Peer reader(L"ClipboardPeer", {L"read", log.Path(), L"1"});
    EXPECT_TRUE(WaitUntil([&] {
        StopThroughDialogs(*program);
        return log.WaitFor("", 0, 0) >= 0;
    })) << "the request was not answered";
    EXPECT_EQ(0u, reader.WaitForExit());
    EXPECT_EQ(std::vector<std::string>{"none"}, log.Lines());
    EXPECT_TRUE(WaitUntil([&] { return StopThroughDialogs(*program) && ::IsWindowEnabled(frame); }));
    EXPECT_TRUE(program->IsRunning());
}

} // namespace
} // namespace transfertest
