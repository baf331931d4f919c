// The running program's Print and Properties of its File menu, as the menu runs them: the
// properties window of the open archive, and its list printed through the print dialog onto
// the test session's PDF printer.
#include <gtest/gtest.h>

#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "PrintedPdf.h"
#include "resource.h"
#include "RunningProgram.h"
#include "TestSupport.h"
#include "ViewOverArchive.h"

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Runs the program itself and drives it through WM_COMMAND messages, as its File menu would send
// them.
TEST(ProgramCommands, FileMenuShowsTheArchivesPropertiesAndPrintsItsList)
{
    printtest::UseProgramResources();
    SavedSettingsFiles saved;
    TempDir dir;
    WriteFileBytes(dir / L"src\\alpha.txt", std::string(500, 'a'));
    WriteFileBytes(dir / L"src\\beta.txt", std::string(700, 'b'));
    // A GUID in the name lets this run's printed document be told apart from those of earlier runs
    // in the shared PDF folder.
    const std::wstring archive = dir / (L"menu-" + NewGuidString().substr(1, 8) + L".7z");
    RunResult made = Run7zz("a " + ShellQuote(UnixPath(archive)) + " .", UnixPath(dir / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;

    RunningProgram program(L"\"" + archive + L"\"");
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    // The list counts two entries once the archive's two files are shown.
    ASSERT_TRUE(program.WaitUntil([&] { return program.ListView() && RunningProgram::ListCount(program.ListView()) == 2; }));
    // The WM_COMMAND messages below carry 1 in the high word of wParam, which Windows uses for a
    // command from an accelerator.
    HWND frame = program.MainWindow();

    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ARCHIVE_PROPERTIES, 1), 0);
    ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() != nullptr; }));
    HWND properties = program.Dialog();
    EXPECT_EQ(LoadResourceString(IDS_ARCHIVE_PROPERTIES_TITLE), RunningProgram::Text(properties));
    EXPECT_TRUE(::GetDlgItem(properties, IDC_PROPERTIES_TABS));
    ::PostMessageW(properties, WM_COMMAND, IDOK, 0);
    // Waits for the properties window to close before the print command, so that Dialog then finds
    // the print dialog.
    ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() == nullptr; }));

    // Made before the print command, so only documents written after this moment count.
    const printtest::PrintedPdf printed;
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ARCHIVE_PRINT, 1), 0);
    ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() != nullptr; }));
    ::PostMessageW(program.Dialog(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitUntil([&] { return program.Dialog() == nullptr; }));
    // "2 file(s)" is the summary, so the document is waited for until its last page is written.
    const std::vector<std::string> documents = printed.WaitFor(archive, "2 file(s)");
    ASSERT_EQ(1u, documents.size()) << "the PDF printer wrote no document of " << Utf8(archive);
    EXPECT_NE(std::string::npos, documents[0].find("alpha.txt"));
    EXPECT_NE(std::string::npos, documents[0].find("beta.txt"));
    EXPECT_NE(std::string::npos, documents[0].find("Page1"));
}

} // namespace
