// The security warning before files that can run code: which names are dangerous, which
// selections, the list of the archive's dangerous files, and the real dialog's answers and
// what they leave in the settings.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/SecurityWarningDlg.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ViewerTestSupport.h"
#include "ViewTestSupport.h"

using dialogtest::Watcher;
using viewtest::FakeHost;
using viewtest::File;
using viewtest::Folder;

namespace {

// The tests set and read back the two flags of the application state through this, the same state
// the dialog changes on its answers.
Settings::AppState& AppState() { return GetSettingManager()->GetAppState(); }

class SecurityWarning : public ::testing::Test {
protected:
    void SetUp() override { viewertest::UseLexornAndTimers(); }
    viewertest::SettingsInFolder settings;
};

} // namespace

TEST(SecurityWarningTypes, TheDangerousExtensionsAreTheirOwnWhateverTheCase)
{
    const wchar_t* dangerous[] = {
        L".ad",  L".ade", L".adp", L".asp", L".bas", L".bat", L".chm", L".cmd", L".com", L".cpl", L".crt",
        L".exe", L".hlp", L".hta", L".inf", L".ins", L".isp", L".js",  L".jse", L".lnk", L".mdb", L".mde",
        L".msc", L".msi", L".msp", L".mst", L".pcd", L".pif", L".reg", L".scr", L".sct", L".shb", L".shs",
        L".url", L".vb",  L".vbe", L".vbs", L".vsd", L".vss", L".vst", L".vsw", L".wsc", L".wsf", L".wsh",
    };
    ASSERT_EQ(44u, sizeof(dangerous) / sizeof(dangerous[0]));
    for (const wchar_t* extension : dangerous) EXPECT_TRUE(IsDangerousExtension(extension)) << testsupport::Utf8(extension);
    // Case does not matter: ".EXE", ".Js" and ".LNK" count like their lower-case forms.
    for (const wchar_t* extension : {L".EXE", L".Js", L".LNK"}) EXPECT_TRUE(IsDangerousExtension(extension));
    // Only the whole extension matches: a near name (".jsx", ".ex"), no leading dot, a trailing
    // dot, a space inside, a lone dot or nothing at all is refused.
    for (const wchar_t* extension : {L"", L".", L".jsx", L".ex", L"exe", L".txt", L".exe.", L". exe"})
        EXPECT_FALSE(IsDangerousExtension(extension)) << testsupport::Utf8(extension);

    // DotExtension takes the text from the last dot and keeps its case, so "README.TXT.EXE" is
    // dangerous and "setup.exe.txt" is not; a name without a dot gives an empty extension.
    EXPECT_EQ(L".EXE", DotExtension(L"README.TXT.EXE"));
    EXPECT_EQ(L".txt", DotExtension(L"setup.exe.txt"));
    EXPECT_EQ(L"", DotExtension(L"Makefile"));
}

TEST(SecurityWarningTypes, ASelectionIsDangerousWhenAnyOfItsItemsIs)
{
    struct Case {
        const char* name;
        ViewItems selected;
        bool dangerous;
    };
    // The order of items does not matter, a folder counts by its name as a file does, and an empty
    // selection is harmless.
    const Case cases[] = {
        {"README.TXT.EXE", {File(L"README.TXT.EXE")}, true},
        {"setup.exe.txt", {File(L"setup.exe.txt")}, false},
        {"a.txt then b.exe", {File(L"a.txt"), File(L"b.exe")}, true},
        {"b.exe then a.txt", {File(L"b.exe"), File(L"a.txt")}, true},
        {"a script beside texts", {File(L"a.txt"), File(L"b.txt"), File(L"run.js")}, true},
        {"a folder named x.exe", {Folder(L"x.exe")}, true},
        {"texts only", {File(L"a.txt"), File(L"tool.jsx")}, false},
        {"no extension", {File(L"Makefile")}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        // A fresh host per case, so no selection carries over into the next.
        FakeHost host;
        host.selected = c.selected;
        SecurityWarningDlg warning(host);
        EXPECT_EQ(c.dangerous, warning.IsDangerousSelection()) << c.name;
    }
}

TEST(SecurityWarningTypes, TheMessageNamesTenDangerousFilesOfTheWholeArchiveThenSaysThereAreMore)
{
    ViewItems files;
    // Built up, the list is tool0 to tool2, readme.txt, tool3 to tool5, then s0.vbs to s4.vbs in
    // scripts\old, then notes.txt: 13 items, 11 of them dangerous.
    for (int i = 0; i < 6; ++i) files.push_back(File(L"tool" + std::to_wstring(i) + L".exe"));
    for (int i = 0; i < 5; ++i) files.push_back(File(L"s" + std::to_wstring(i) + L".vbs", L"scripts\\old"));
    // The harmless readme.txt among the programs is skipped and does not count toward the ten
    // named.
    files.insert(files.begin() + 3, File(L"readme.txt"));
    files.push_back(File(L"notes.txt"));

    const std::wstring eleven = SecurityWarningDlg::BuildMessage(files);
    std::wstring listed = L"tool0.exe\ntool1.exe\ntool2.exe\ntool3.exe\ntool4.exe\ntool5.exe\n";
    for (int i = 0; i < 4; ++i) listed += L"scripts\\old\\s" + std::to_wstring(i) + L".vbs\n";
    // Files in a folder are named with it, as "scripts\old\s0.vbs", one per line; the eleventh,
    // s4.vbs, is left out and the "and more" text follows the ten.
    EXPECT_EQ(dialogs::FormatText(IDS_ASK_OPEN_DANGEROUS, {listed + dialogs::LoadText(IDS_DANGEROUS_AND_MORE)}), eleven);

    // Ten dangerous files and harmless ones after them: all ten are named, and nothing more is said.
    files.erase(files.begin() + 11);   // s4.vbs
    // With s4.vbs gone from index 11 there are exactly ten dangerous files, so the list is
    // followed by no "and more" text.
    EXPECT_EQ(dialogs::FormatText(IDS_ASK_OPEN_DANGEROUS, {listed}), SecurityWarningDlg::BuildMessage(files));
}

TEST_F(SecurityWarning, TheAnswerIsRememberedUnlessTheWarningIsCancelled)
{
    struct Case {
        int press;
        bool checkBox;
        bool opens;
        bool showAfter;
        bool allowAfter;
    };
    // Both flags start true in every case, so a cancelled warning shows them unchanged; "No"
    // without the check box still turns allowing off but keeps the warning on.
    const Case cases[] = {
        {IDYES, false, true, true, true},    // asked again next time
        {IDYES, true, true, false, true},    // later dangerous files open without a question
        {IDNO, true, false, false, false},   // later dangerous files are refused without a question
        {IDNO, false, false, true, false},
        {IDCANCEL, true, false, true, true}, // nothing changes (the settings were set before)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.press << (c.checkBox ? " checked" : ""));
        // The answer of the case before stays in the settings, so both flags are reset here.
        AppState().showSecurityWarning.Set(true);
        AppState().allowDangerousFiles.Set(true);
        FakeHost host;
        host.selected = {File(L"setup.exe")};
        // The message is built from every item of the archive, not from the selection: install.bat
        // in bin is listed though only setup.exe is selected.
        host.all = {File(L"setup.exe"), File(L"readme.txt"), File(L"install.bat", L"bin")};
        std::wstring message;
        bool flagWhileOpen = false;
        bool checkBelowMessage = false;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_SECURITY_DONT_SHOW_AGAIN);
            if (!dialog) return;
            message = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SECURITY_MESSAGE));
            flagWhileOpen = IsDialogOpen();
            const RECT text = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDC_SECURITY_MESSAGE));
            const RECT check = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDC_SECURITY_DONT_SHOW_AGAIN));
            // The check box must begin at or below the bottom of the message, so a long list
            // cannot cover it.
            checkBelowMessage = check.top >= text.bottom;
            // The check box is ticked before the button is pressed, as a user would do.
            if (c.checkBox) ::SendMessageW(::GetDlgItem(dialog, IDC_SECURITY_DONT_SHOW_AGAIN), BM_CLICK, 0, 0);
            if (c.press == IDCANCEL) w.Command(dialog, IDCANCEL);   // the close box
            else w.Click(dialog, c.press);
        });
        SecurityWarningDlg warning(host);
        ASSERT_TRUE(warning.IsDangerousSelection());
        const bool opens = warning.Run();
        // Finish gives the watcher's failure text; an empty one means it found the dialog and did
        // its part.
        EXPECT_EQ("", watcher.Finish());
        EXPECT_EQ(c.opens, opens);
        EXPECT_EQ(c.showAfter, AppState().showSecurityWarning.Get());
        EXPECT_EQ(c.allowAfter, AppState().allowDangerousFiles.Get());
        EXPECT_EQ(SecurityWarningDlg::BuildMessage(host.all), message);
        EXPECT_NE(std::wstring::npos, message.find(L"bin\\install.bat\n"));
        EXPECT_TRUE(flagWhileOpen);
        EXPECT_TRUE(checkBelowMessage);
        EXPECT_FALSE(IsDialogOpen());
    }
}

TEST_F(SecurityWarning, TheRememberedAnswerDecidesWhenTheWarningIsOff)
{
    FakeHost dangerous;
    dangerous.selected = {File(L"a.txt"), File(L"b.exe")};
    FakeHost harmless;
    harmless.selected = {File(L"a.txt"), Folder(L"docs")};
    // With the warning off no dialog is shown: a dangerous selection follows allowDangerousFiles,
    // and a harmless one is allowed either way.
    AppState().showSecurityWarning.Set(false);
    for (bool allow : {false, true}) {
        AppState().allowDangerousFiles.Set(allow);
        EXPECT_EQ(allow, AllowsSelectedFiles(dangerous));
        EXPECT_TRUE(AllowsSelectedFiles(harmless));
    }
}
