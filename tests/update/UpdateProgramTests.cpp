// Ravo.exe started as a new user starts it, with the automatic check on, against the recording
// server on port 80: the check at start-up offers the update in its dialog while the menu's
// check waits for it; the menu's check then says what it found or that it failed; and closing
// the program under the update dialog ends it. What the checks stored is read from the
// settings file once the program has ended.
#include "application/SettingsFolder.h"
#include "foundation/ResourceStrings.h"
#include "RecordingHttpServer.h"
#include "resource.h"
#include "RunningProgram.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

const DWORD kClosedExitCode = 0;   // the window closed by the user: a normal end

std::wstring SettingsFile()
{
    return GetSettingsFolder() + L"\\Settings.xml";
}

class UpdateProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
        // The settings of a new user, with this run's client id and the automatic check due.
        SettingManager settings;
        settings.Load(SettingsFile());
        AssignWithoutSaving(settings.GetShellIntegration().neverShowFileAssocDlg, true);
        AssignWithoutSaving(settings.GetGeneral().autocheckForUpdates, true);
        settings.GetUpdate().nextUpdateTime.Set(L"0");
        settings.GetUpdate().guidClient.Set(updatetest::WideClientMark());
        settings.Save();
    }

    // The update section of the settings file the program left.
    static void ReadStored(std::wstring& next, std::wstring& version, bool& dontShow)
    {
        SettingManager settings;
        settings.Load(SettingsFile());
        next = settings.GetUpdate().nextUpdateTime.Get();
        version = settings.GetUpdate().lastUpdateVersion.Get();
        dontShow = settings.GetUpdate().dontShowUpdate.Get();
    }

    // The program's visible dialog that holds the control, or its message box with the text.
    static HWND DialogWith(const RunningProgram& program, int id)
    {
        HWND dialog = program.Dialog();
        return dialog && ::GetDlgItem(dialog, id) ? dialog : nullptr;
    }
    static HWND MessageBoxSaying(const RunningProgram& program, int id)
    {
        HWND dialog = program.Dialog();
        const std::wstring text = LoadResourceString(id);
        return dialog && ::FindWindowExW(dialog, nullptr, L"Static", text.c_str()) ? dialog : nullptr;
    }

    // The menu's check, as its accelerator runs it (through the menu, which asks whether the item
    // is usable); returns once the program has handled it.
    static void CheckFromTheMenu(const RunningProgram& program)
    {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(program.MainWindow(), WM_COMMAND, MAKEWPARAM(ID_HELP_CHECK_UPDATE, 1), 0, SMTO_NORMAL,
                              20000, &result);
    }

    // The menu's check once the program takes it: the item is not usable until the check before
    // has ended, a little after its dialog or message has gone. True when the server was asked.
    bool CheckFromTheMenuOnceUsable(const RunningProgram& program)
    {
        const size_t asked = server_.Requests().size();
        return program.WaitUntil([&] {
            CheckFromTheMenu(program);
            return server_.WaitForRequests(asked + 1, 100);
        });
    }

    static bool ManualCheck(const RecordingHttpServer::Request& request)
    {
        return request.target.find("&manual=1&") != std::string::npos;
    }

    SavedSettingsFiles saved_;
    RecordingHttpServer server_{80, updatetest::ClientMark()};
};

TEST_F(UpdateProgramTest, TheCheckAtStartUpOffersTheUpdateAndTheMenusCheckTellsWhatItFound)
{
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("1", "2.1", "http://127.0.0.1/get", "http://127.0.0.1/new"),
                      true});
    const int64_t started = static_cast<int64_t>(std::time(nullptr));
    RunningProgram program(L"", std::wstring(), StartSettings::AsTheyAre);
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    ASSERT_TRUE(server_.WaitForRequests(1)) << "the automatic check at start-up";
    EXPECT_FALSE(ManualCheck(server_.Requests()[0]));
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));

    // Asked for while the automatic check runs: refused.
    CheckFromTheMenu(program);
    server_.Release();
    HWND offer = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (offer = DialogWith(program, IDC_UPDATE_DOWNLOAD)) != nullptr; }));
    EXPECT_EQ(1u, server_.Requests().size()) << "the menu's check asked nothing while the other ran";
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(offer, IDC_UPDATE_DONT_SHOW_AGAIN)));
    ::SendMessageW(::GetDlgItem(offer, IDC_UPDATE_DONT_SHOW_AGAIN), BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(offer, WM_COMMAND, IDC_UPDATE_LATER, 0);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(offer); }));

    // With the automatic check ended, the menu's check runs, and says that there is no newer version.
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("0", "1.2.0.43875", "http://i/", "http://w/")});
    ASSERT_TRUE(CheckFromTheMenuOnceUsable(program));
    HWND box = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (box = MessageBoxSaying(program, IDS_NO_NEWER_VERSION)) != nullptr; }));
    ASSERT_EQ(2u, server_.Requests().size());
    EXPECT_TRUE(ManualCheck(server_.Requests()[1]));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(box); }));

    // A failed check says so.
    server_.SetReply({404, "<html><body>Not Found</body></html>"});
    ASSERT_TRUE(CheckFromTheMenuOnceUsable(program));
    ASSERT_TRUE(program.WaitUntil([&] { return (box = MessageBoxSaying(program, IDS_UPDATE_CHECK_FAILED)) != nullptr; }));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(box); }));

    ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_EQ(kClosedExitCode, program.WaitForExit());
    const int64_t ended = static_cast<int64_t>(std::time(nullptr));
    std::wstring next, version;
    bool dontShow = false;
    ReadStored(next, version, dontShow);
    const int64_t nextTime = std::stoll(next);
    EXPECT_GE(nextTime, started + 7 * 86400) << "postponed: the next check in a week";
    EXPECT_LE(nextTime, ended + 7 * 86400);
    EXPECT_EQ(L"2.1.0.0", version);
    EXPECT_TRUE(dontShow);
}

TEST_F(UpdateProgramTest, ClosingTheProgramUnderTheUpdateDialogEndsIt)
{
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("1", "2.1", "http://127.0.0.1/get", "http://127.0.0.1/new")});
    RunningProgram program(L"", std::wstring(), StartSettings::AsTheyAre);
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    ASSERT_TRUE(program.WaitUntil([&] { return DialogWith(program, IDC_UPDATE_DOWNLOAD) != nullptr; }));
    ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_EQ(kClosedExitCode, program.WaitForExit(20000));
    std::wstring next, version;
    bool dontShow = true;
    ReadStored(next, version, dontShow);
    EXPECT_EQ(L"0", next) << "a check the user did not answer is asked again at the next start";
    EXPECT_EQ(L"", version);
    EXPECT_FALSE(dontShow);
}

} // namespace
