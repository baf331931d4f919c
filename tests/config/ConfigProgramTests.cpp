// Ravo.exe as a user starts it: "--show-settings" shows the main window with the settings dialog
// over it, and a start with the file-type question on meets the start-up dialog, whose box is
// stored on Cancel.
#include "application/SettingsFolder.h"
#include "ConfigTestSupport.h"
#include "resource.h"
#include "RunningProgram.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace configtest;

// Posted rather than sent, so the test never blocks on a window of another process. WM_COMMAND
// with BN_CLICKED and the button's handle is what a real click delivers.
void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The value of the element in the program's settings file.
std::string ProgramSetting(const std::string& element)
{
    const std::string text = testsupport::ReadFileBytes(GetSettingsFolder() + L"\\Settings.xml");
    const size_t at = text.find("<" + element);
    const size_t start = text.find("<value>", at);
    // A missing element makes the next search start at npos, which also yields npos, so both cases
    // give "<missing>".
    if (at == std::string::npos || start == std::string::npos) return "<missing>";
    // 7 is the length of "<value>"; "<value>1</value>" yields "1".
    return text.substr(start + 7, text.find("</value>", start) - start - 7);
}

TEST(SettingsInTheProgram, ShowSettingsShowsTheDialogOverTheWindowWhichStaysShown)
{
    SavedSettingsFiles quiet;
    RunningProgram program(L"--show-settings");
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    HWND dialog = nullptr;
    // The settings dialog is recognised by its tab control.
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = program.WindowWithControl(IDC_SETTINGS_TABS)) != nullptr; }));
    ASSERT_TRUE(program.WaitUntil([&] { return program.MainWindow() != nullptr; }));
    Press(dialog, IDOK);
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(dialog); }));
    HWND frame = program.MainWindow();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(::IsWindowVisible(frame));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    // Any exit code other than STILL_ACTIVE means the process ended.
    EXPECT_NE(DWORD(STILL_ACTIVE), program.WaitForExit());
}

TEST(SettingsInTheProgram, AStartWithTheQuestionOnMeetsTheFileTypeDialogWhichStoresItsBoxOnCancel)
{
    SavedSettingsFiles quiet;
    {
        SettingManager settings;
        settings.Load(GetSettingsFolder() + L"\\Settings.xml");
        AssignWithoutSaving(settings.GetShellIntegration().neverShowFileAssocDlg, false);
        settings.Save();
    }
    // An empty command line is a plain start.
    RunningProgram program{std::wstring()};
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    HWND dialog = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = program.WindowWithControl(IDC_ASSOC_ALL_FILE_TYPES)) != nullptr; }));
    ::SendMessageW(::GetDlgItem(dialog, IDC_ASSOC_NEVER_SHOW), BM_SETCHECK, BST_CHECKED, 0);
    Press(dialog, IDCANCEL);
    HWND frame = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return !::IsWindow(dialog) && (frame = program.MainWindow()) != nullptr; }));
    // The box is stored on Cancel, and stays stored after the program exits; assocChangedHandled
    // stays "0".
    EXPECT_EQ("1", ProgramSetting("neverShowFileAssocDlg"));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_NE(DWORD(STILL_ACTIVE), program.WaitForExit());
    EXPECT_EQ("1", ProgramSetting("neverShowFileAssocDlg"));
    EXPECT_EQ("0", ProgramSetting("assocChangedHandled"));
}

} // namespace
