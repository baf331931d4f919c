// Ravo.exe driven by its command line, as the shell extension and users start it: which
// message it shows, whether its window opens, what becomes of the list file, and that it never
// stays hidden and alive. Archives are made and checked by the Linux 7zz.
#include "application/SettingsFolder.h"
#include "PathUtils.h"
#include "resource.h"
#include "RunningProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::Utf8;

// Posts rather than sends, so the test thread never waits on the program's message loop; the box
// receives the same command its OK button would send.
void PressOk(HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// Wraps a path in double quotes, so spaces in the temporary folder do not split it into two
// arguments.
std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// The program's settings files, put back as they were after each test.
class CommandLineProgram : public ::testing::Test {
protected:
    // Both settings files are recorded before WriteQuietSettings changes them: their path, whether
    // each existed, and their bytes.
    CommandLineProgram()
    {
        for (const wchar_t* name : {L"Settings.xml", L"Recents.xml"}) {
            const std::wstring path = GetSettingsFolder() + L"\\" + name;
            // The bytes are read even for a missing file, but they are only written back when
            // existed is true.
            saved_.push_back({path, FileExists(path), testsupport::ReadFileBytes(path)});
        }
        WriteQuietSettings();
    }
    ~CommandLineProgram() override
    {
        // A file that existed gets its saved bytes back, and one that did not is deleted, so one
        // test's settings do not reach the next.
        for (const Saved& file : saved_) {
            if (file.existed) testsupport::WriteFileBytes(file.path, file.content);
            else ::DeleteFileW(file.path.c_str());
        }
    }

    void MakeZip(const std::wstring& name)
    {
        // Writes the only file the archive will hold, under dir_\content.
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"content\\inside.txt", "inside"));
        // The paths are turned into Unix form and shell-quoted because 7zz takes them on a shell
        // command line.
        const testsupport::RunResult made =
            testsupport::Run7zz("a -tzip " + testsupport::ShellQuote(testsupport::UnixPath(dir_ / name)) + " " +
                                testsupport::ShellQuote(testsupport::UnixPath(dir_ / L"content\\inside.txt")));
        // An ASSERT in a void helper only returns from MakeZip, so the calling test goes on
        // without the archive and fails later.
        ASSERT_EQ(0, made.exitCode) << made.output;
    }

    // Waits for the box, checks its text, then for the main window; both are closed and the
    // program ends.
    void ExpectMessageThenWindow(RunningProgram& program, unsigned message, const std::wstring& what)
    {
        HWND box = nullptr;
        // The lambda stores the handle while it polls, so the box that was found is the one whose
        // title and message are checked; the streamed text names the failing case.
        ASSERT_TRUE(program.WaitUntil([&] { return (box = program.Dialog()) != nullptr; })) << Utf8(what);
        EXPECT_EQ(ResourceText(IDS_PROGRAM_NAME), RunningProgram::Text(box)) << Utf8(what);
        EXPECT_EQ(ResourceText(message), RunningProgram::MessageOf(box)) << Utf8(what);
        HWND frame = nullptr;
        // EXPECT rather than ASSERT, so the box is still dismissed and the exit still awaited when
        // no window appears; in that case frame stays null and nothing is closed.
        EXPECT_TRUE(program.WaitUntil([&] { return (frame = program.MainWindow()) != nullptr; })) << Utf8(what);
        // OK is pressed only after the window has been found, so the test demands that the box and
        // the window exist at the same time.
        PressOk(box);
        if (frame) ::PostMessageW(frame, WM_CLOSE, 0, 0);
        // A refused command line is a failure also when the window is closed later.
        EXPECT_EQ(1u, program.WaitForExit()) << Utf8(what);
    }

    // A fresh temporary folder per test, for the archives and list files it makes.
    TempDir dir_;

private:
    // One settings file as it was before the test ran.
    struct Saved {
        std::wstring path;
        bool existed;
        std::string content;
    };
    std::vector<Saved> saved_;
};

TEST_F(CommandLineProgram, HelpShowsItsBoxOverTheHiddenWindowAndTheProgramCloses)
{
    // All three spellings must behave alike, and each one starts its own process.
    for (const wchar_t* help : {L"--help", L"-h", L"/?"}) {
        RunningProgram program(help);
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        HWND box = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] { return (box = program.Dialog()) != nullptr; })) << Utf8(help);
        EXPECT_EQ(ResourceText(IDS_PROGRAM_NAME), RunningProgram::Text(box));
        EXPECT_EQ(ResourceText(IDS_CMDLINE_HELP), RunningProgram::MessageOf(box));
        // No main window may exist while help is shown, and after OK the exit code is 0: asking
        // for help is not a refused command line.
        EXPECT_EQ(nullptr, program.MainWindow());
        PressOk(box);
        EXPECT_EQ(0u, program.WaitForExit()) << Utf8(help);
    }
}

TEST_F(CommandLineProgram, EachErrorShowsItsMessageAndThenTheWindow)
{
    // Each argument string is paired with the resource string its box must show. For example,
    // "-t1234567" has seven digits and "-a -a" repeats a letter.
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
    // Every case runs its own process and ends through ExpectMessageThenWindow, which demands exit
    // code 1.
    for (const Case& c : cases) {
        RunningProgram program(c.arguments);
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        ExpectMessageThenWindow(program, c.message, c.arguments);
    }
}

TEST_F(CommandLineProgram, AnArchiveIsOpenedAndAnUnknownOptionIsToldAfterwards)
{
    MakeZip(L"a.zip");
    {
        // A bare archive path is work enough: no box appears, the window title must come to name
        // a.zip, and closing it gives exit code 0.
        RunningProgram program(Quoted(dir_ / L"a.zip"));
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] {
            frame = program.MainWindow();
            // The condition is polled until the title holds the archive name, because the window
            // may exist before the archive is opened.
            return frame && RunningProgram::Text(frame).find(L"a.zip") != std::wstring::npos;
        }));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program.WaitForExit());
    }
    {
        // With "-q" the box reports nothing to do, yet after OK the archive named beside it is
        // still opened.
        RunningProgram program(L"-q " + Quoted(dir_ / L"a.zip"));
        HWND box = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] { return (box = program.Dialog()) != nullptr; }));
        EXPECT_EQ(ResourceText(IDS_CMDLINE_NOTHING_TO_DO), RunningProgram::MessageOf(box));
        PressOk(box);
        HWND frame = nullptr;
        ASSERT_TRUE(program.WaitUntil([&] {
            frame = program.MainWindow();
            return frame && RunningProgram::Text(frame).find(L"a.zip") != std::wstring::npos;
        }));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(1u, program.WaitForExit());   // the unknown option was refused
    }
}

TEST_F(CommandLineProgram, ACommandLineWithoutWorkShowsTheWindow)
{
    // An empty quoted argument carries no work: the window appears with no box, and it exits with
    // 0.
    RunningProgram program(L"\"\"");
    HWND frame = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (frame = program.MainWindow()) != nullptr; }));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());
}

TEST_F(CommandLineProgram, AListCommandNeverDeletesWhatIsNoList)
{
    MakeZip(L"data.zip");
    // data.zip is a real archive handed over as a list, so it must be reported as a damaged list
    // and must not be deleted.
    RunningProgram program(L"--extract-archive " + Quoted(dir_ / L"data.zip"));
    ExpectMessageThenWindow(program, IDS_CMDLINE_DAMAGED_LIST, L"--extract-archive");
    EXPECT_TRUE(FileExists(dir_ / L"data.zip"));
    // An exit code of 0 from 7zz's test command shows that the archive is still intact, not merely
    // present.
    EXPECT_EQ(0, testsupport::Run7zz("t " + testsupport::ShellQuote(testsupport::UnixPath(dir_ / L"data.zip"))).exitCode);
}

TEST_F(CommandLineProgram, ABrokenListIsRefusedAndDeleted)
{
    // Three paths announced, two written: the last one written is a file to add, not the target.
    const std::wstring list = dir_ / L"{list}";
    // The count says three items, but only two follow and none of the elements are closed.
    ASSERT_TRUE(testsupport::WriteFileBytes(
        list, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<!DOCTYPE boost_serialization>\r\n"
              "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
              "<root class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
              "\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n\t\t<count>3</count>\r\n"
              "\t\t<item_version>0</item_version>\r\n\t\t<item>C:\\a.txt</item>\r\n\t\t<item>C:\\b.txt</item>\r\n"));
    RunningProgram program(L"--add-drop-files " + Quoted(list));
    ExpectMessageThenWindow(program, IDS_CMDLINE_DAMAGED_LIST, L"--add-drop-files");
    // Unlike the archive above, a file handed over as a list is gone afterwards, even though it
    // could not be read.
    EXPECT_FALSE(FileExists(list));
}

} // namespace
