// Ravo.exe as its user extracts: the archive of its command line open, the main window's extract
// command, the extract dialog answered from this process, the files on disk and the destination
// offered again the next time.
#include "RunningProgram.h"
#include "SettingsFolder.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::ReadFileBytes;
using testsupport::ShellQuote;
using testsupport::UnixPath;

HWND ExtractDialog(const RunningProgram& program)
{
    HWND dialog = program.Dialog();
    return dialog && ::GetDlgItem(dialog, IDC_EXTRACT_TREE_PLACE) ? dialog : nullptr;
}

HWND DestinationEdit(HWND dialog)
{
    return ::FindWindowExW(::GetDlgItem(dialog, IDC_EXTRACT_DESTINATION), nullptr, L"Edit", nullptr);
}

// The text of another process's edit: asked of the edit itself (the system copies it across),
// not the window name that GetWindowText reads for other processes.
std::wstring EditText(HWND edit)
{
    wchar_t text[MAX_PATH * 2] = {};
    ::SendMessageW(edit, WM_GETTEXT, MAX_PATH * 2, reinterpret_cast<LPARAM>(text));
    return text;
}

bool Checked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

} // namespace

TEST(ExtractProgram, TheMainWindowsExtractCommandWritesTheWholeArchiveAndOffersTheFolderAgain)
{
    SavedSettingsFiles saved;
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\a.txt", "hello\n"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\docs\\b.txt", "world\n"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\docs\\sub\\c.txt", "deep!\n"));
    auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir / L"demo.7z")) + " .", UnixPath(dir / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring out = dir / L"out folder";

    RunningProgram program(L"\"" + (dir / L"demo.7z") + L"\"");
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    HWND list = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] {
        list = program.ListView();
        return list && RunningProgram::ListCount(list) == 2;
    }));
    HWND frame = program.MainWindow();

    // Nothing selected at the archive's root: the whole archive.
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ACTION_EXTRACT, 1), 0);   // its accelerator
    HWND dialog = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = ExtractDialog(program)) != nullptr; }));
    EXPECT_TRUE(Checked(dialog, IDC_EXTRACT_ALL));
    EXPECT_FALSE(Enabled(dialog, IDC_EXTRACT_SELECTED));
    HWND edit = DestinationEdit(dialog);
    ASSERT_TRUE(edit);
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    ASSERT_TRUE(program.WaitUntil([&] { return Enabled(dialog, IDOK); }));
    PressButton(dialog, IDOK);

    ASSERT_TRUE(program.WaitUntil([&] {
        return !ExtractDialog(program) && ReadFileBytes(out + L"\\docs\\sub\\c.txt") == "deep!\n" &&
               ::IsWindowEnabled(frame);
    }, 60000));
    EXPECT_EQ("hello\n", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("world\n", ReadFileBytes(out + L"\\docs\\b.txt"));

    // The next request starts on the folder just used.
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ACTION_EXTRACT, 1), 0);   // its accelerator
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = ExtractDialog(program)) != nullptr; }));
    EXPECT_TRUE(program.WaitUntil([&] { return EditText(DestinationEdit(dialog)) == out; }))
        << testsupport::Utf8(EditText(DestinationEdit(dialog)));
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(program.WaitUntil([&] { return !ExtractDialog(program) && ::IsWindowEnabled(frame); }));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());   // closed by the user after the archive opened
    const std::string settings = ReadFileBytes(GetSettingsFolder() + L"\\Settings.xml");
    EXPECT_NE(std::string::npos, settings.find(testsupport::Utf8(out))) << settings;
}
