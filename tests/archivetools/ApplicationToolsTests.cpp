// The commands on the whole archive and the dropped-files road through the application object
// of this process: its registered commands, its real dialogs pressed from a second thread, the
// real engine, and 7zz as the checker. One application per process.
#include "application/CommandManager.h"
#include "commands/CommandParams.h"
#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "program/Application.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using dialogtest::Watcher;
using progresstest::PumpUntil;
using progresstest::ScriptedBoxes;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;

// Shares one Application across the suite: it is built in SetUpTestSuite and deleted in
// TearDownTestSuite. Each test gets its own temporary folder and scripted message boxes.
class ApplicationToolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fw::GetModule().Init(::GetModuleHandleW(nullptr));
        // No start-up question: neither the file-type dialog nor an update check.
        AssignWithoutSaving(GetSettingManager()->GetShellIntegration().neverShowFileAssocDlg, true);
        AssignWithoutSaving(GetSettingManager()->GetGeneral().autocheckForUpdates, false);
        // Built only after the settings above are in place.
        application_ = new Application(std::wstring(), &fw::GetModule(), SW_SHOWNOACTIVATE);
    }
    static void TearDownTestSuite()
    {
        delete application_;
        application_ = nullptr;
    }
    // Each test ends by running the close command, so the next one starts with no archive open.
    ~ApplicationToolsTest() override { application_->Commands().GetCommand(ECommand::CloseArchive)(); }

    // Runs the registered command for id on the calling thread.
    static void Run(unsigned id) { application_->Commands().GetCommand(id)(); }
    // The items 7zz lists in the archive.
    static std::string Listing(const std::wstring& archive, const std::string& password = "none")
    {
        // -ba gives bare lines without headers. The password defaults to none, so an encrypted
        // archive fails instead of waiting at a prompt.
        return testsupport::Run7zz("l -ba -p" + ShellQuote(password) + " " + ShellQuote(UnixPath(archive))).output;
    }
    static bool OpenNow(const std::wstring& archive)
    {
        bool opened = false;
        // The completion records whether the open succeeded. The value is read as soon as
        // RunParamCommand returns, so this expects the open to complete within that call.
        RunParamCommand(application_->Commands(), ECommand::OpenArchive, OpenArchiveParam(archive, [&opened](bool ok) { opened = ok; }, false));
        return opened;
    }
    static bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // The main window is disabled while an operation holds it, so an enabled window means no
    // operation is running.
    static bool Idle() { return ::IsWindowEnabled(application_->GetMainWindow()) != FALSE; }

    TempDir dir_;
    ScriptedBoxes boxes_;
    static Application* application_;
};

Application* ApplicationToolsTest::application_ = nullptr;

TEST_F(ApplicationToolsTest, DroppedFilesGoIntoANewArchiveNamedAfterTheirFolderThenIntoTheOpenOne)
{
    std::vector<std::wstring> paths;
    for (const wchar_t* name : {L"report.doc", L"sheet.xls", L"notes.txt"}) {
        paths.push_back(dir_ / (std::wstring(L"data\\") + name));
        ASSERT_TRUE(testsupport::WriteFileBytes(paths.back(), "content of " + testsupport::Utf8(name)));
    }
    const std::wstring proposed = dir_ / L"data\\data.zip";

    std::wstring shownTarget;
    {
        // This function runs on a second thread. It waits for the drop dialog, reads the proposed
        // target, presses Add and waits for the dialog to close. Finish is expected to return an
        // empty string.
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_DROP_TARGET);
            // A null dialog means the wait gave up. The function returns, and the empty target
            // then fails the check below.
            if (!dialog) return;
            shownTarget = dialogtest::WindowText(dialogtest::VisibleChild(dialog, IDC_DROP_TARGET));
            w.Click(dialog, IDC_DROP_ADD);
            w.WaitUntilGone(dialog);
        });
        // No archive is open yet, so the proposal is built from the files' folder: files in data
        // give data\data.zip.
        RunParamCommand(application_->Commands(), ECommand::DropFiles, DropArchiveParam(std::wstring(), paths, true, false, CommandCompletion()));
        EXPECT_EQ("", watcher.Finish());
    }
    EXPECT_EQ(proposed, shownTarget);
    // The archive's file appears once its writing has begun under the window's lock.
    ASSERT_TRUE(PumpUntil([&] { return Exists(proposed) && application_->IsArchiveOpen() && Idle(); }, 60000));
    std::string listing = Listing(proposed);
    for (const char* name : {"report.doc", "sheet.xls", "notes.txt"})
        EXPECT_NE(std::string::npos, listing.find(name)) << listing;

    // With the archive open, the next drop proposes it and adds to it.
    const std::wstring more = dir_ / L"more.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(more, "one more"));
    {
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_DROP_TARGET);
            if (!dialog) return;
            shownTarget = dialogtest::WindowText(dialogtest::VisibleChild(dialog, IDC_DROP_TARGET));
            w.Click(dialog, IDC_DROP_ADD);
            w.WaitUntilGone(dialog);
        });
        // The second drop names only more.txt, and the proposal must be the archive that is now
        // open.
        RunParamCommand(application_->Commands(), ECommand::DropFiles, DropArchiveParam(std::wstring(), {more}, true, false, CommandCompletion()));
        EXPECT_EQ("", watcher.Finish());
    }
    EXPECT_EQ(proposed, shownTarget);
    // Each poll runs 7zz to list the archive, until more.txt appears and the window is free again.
    ASSERT_TRUE(PumpUntil([&] { return Listing(proposed).find("more.txt") != std::string::npos && Idle(); }, 60000));
}

TEST_F(ApplicationToolsTest, EncryptingAsksThePasswordTwiceAndEveryItemNeedsItAfterwards)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"a.txt", "first"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"sub\\b.txt", "second"));
    const std::wstring archive = dir_ / L"plain.zip";
    // 7zz runs from within dir_, so the items are a.txt and the sub folder with b.txt, relative to
    // that folder.
    auto made = testsupport::Run7zz("a " + ShellQuote(UnixPath(archive)) + " a.txt sub", UnixPath(dir_.Path()));
    ASSERT_EQ(0, made.exitCode) << made.output;
    ASSERT_TRUE(OpenNow(archive));

    {
        Watcher watcher([&](Watcher& w) {
            // The password dialog is recognised by its confirm field. The same text goes into both
            // fields before OK is pressed.
            HWND dialog = w.WaitForDialogWithControl(IDC_SET_PASSWORD_CONFIRM);
            if (!dialog) return;
            w.Type(dialog, IDC_SET_PASSWORD_EDIT, L"s3cret");
            w.Type(dialog, IDC_SET_PASSWORD_CONFIRM, L"s3cret");
            w.Click(dialog, IDOK);
            w.WaitUntilGone(dialog);
        });
        Run(ECommand::EncryptArchive);
        EXPECT_EQ("", watcher.Finish());
    }
    const std::wstring done = LoadResourceString(IDS_ARCHIVE_ENCRYPTED);
    // Success is a shown box whose text is the encrypted message, and only once the window is
    // enabled again.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& box : boxes_.shown)
            if (box.text == done) return Idle();
        return false;
    }, 60000));
    // A wrong password must fail 7zz's test and the typed one must pass it.
    EXPECT_NE(0, testsupport::Run7zz("t -pnone " + ShellQuote(UnixPath(archive))).exitCode);
    EXPECT_EQ(0, testsupport::Run7zz("t -ps3cret " + ShellQuote(UnixPath(archive))).exitCode);
}

TEST_F(ApplicationToolsTest, TheMailCommandHandsTheOpenArchiveToTheLibraryBesideTheProgram)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"a.txt", "first"));
    const std::wstring archive = dir_ / L"mail.zip";
    ASSERT_EQ(0, testsupport::Run7zz("a " + ShellQuote(UnixPath(archive)) + " a.txt", UnixPath(dir_.Path())).exitCode);
    ASSERT_TRUE(OpenNow(archive));

    // The text checked below is read from this file, whose path reaches the command only through
    // RAVO_MAPI_LOG. The variable is cleared right after the command so no later test sees it.
    const std::wstring log = dir_ / L"mapi.log";
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", log.c_str());
    Run(ECommand::SendByMail);
    ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", nullptr);
    const std::string text = testsupport::ReadFileBytes(log);
    // The expected lines are matched as literal substrings of the log.
    EXPECT_NE(std::string::npos, text.find("logon window=0 profile= password= flags=3")) << text;
    EXPECT_NE(std::string::npos, text.find("| path=" + testsupport::Utf8(archive) + " name=(none)")) << text;
    EXPECT_NE(std::string::npos, text.find("logoff session=5150")) << text;
}

} // namespace
