// The General page: the shortcuts for all users in the prefix's common desktop and programs
// menu, read back through the shell; the reset of the don't-show-again answers; restoring the
// defaults; and what a user who is not an administrator sees.
#include "ConfigTestSupport.h"
#include "dialogs/settings/GeneralPage.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "Handles.h"
#include "PathUtils.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <memory>

namespace {

using namespace configtest;

// read stays false unless the link loaded; the texts are then empty.
struct LinkFacts {
    bool read = false;
    std::wstring target;
    std::wstring arguments;
    std::wstring icon;
};

// Opens the link through IShellLinkW and loads it via IPersistFile; if creating the object,
// getting the interface or loading fails, the facts come back with read false.
LinkFacts ReadLink(const std::wstring& path)
{
    LinkFacts facts;
    handles::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))))
        return facts;
    handles::ComPtr<IPersistFile> file;
    if (FAILED(link.QueryInterface(IID_IPersistFile, file)) || FAILED(file->Load(path.c_str(), STGM_READ)))
        return facts;
    // One buffer serves three reads; clearing it before each read keeps a read that writes nothing
    // from showing the previous text.
    wchar_t text[MAX_PATH * 2] = {};
    link->GetPath(text, MAX_PATH * 2, nullptr, 0);
    facts.target = text;
    text[0] = 0;
    link->GetArguments(text, MAX_PATH * 2);
    facts.arguments = text;
    text[0] = 0;
    // The icon index is read but not kept; only the icon's file is compared.
    int index = 0;
    link->GetIconLocation(text, MAX_PATH * 2, &index);
    facts.icon = text;
    facts.read = true;
    return facts;
}

// The files of a whole installation that the shortcuts lead to.
const wchar_t* const kInstalledFiles[] = {L"Ravo.exe", L"license.rtf", L"unins000.exe", L"7z.dll"};

// Shortcuts are removed before each test and again after it. platform_ gives the page its program
// folder and administrator state, and boxes_ records every message box the page shows and gives
// the answers a test queues.
class GeneralPageTest : public ::testing::Test {
protected:
    GeneralPageTest()
    {
        PrepareProcess();
        // The shortcuts live in the all-users desktop and programs menu.
        desktopLink_ = GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Ravo.lnk";
        menuFolder_ = GetSpecialFolderPath(CSIDL_COMMON_PROGRAMS) + L"\\Ravo";
        // Leftovers from an earlier run are removed first, or the boxes would load checked.
        RemoveShortcuts();
        Install(kInstalledFiles);
    }
    ~GeneralPageTest() override { RemoveShortcuts(); }

    void RemoveShortcuts()
    {
        ::DeleteFileW(desktopLink_.c_str());
        // A link left by a test goes from the host's side, where it is only a link.
        if (!DeleteDirectoryTree(menuFolder_))
            testsupport::RunUnix("rm -rf " + testsupport::ShellQuote(testsupport::UnixPath(menuFolder_)));
    }
    // The program folder holds these files and nothing else.
    template <class Files>
    void Install(const Files& files)
    {
        // Each call makes a new folder and releases the old one, so the program folder holds only
        // the files passed.
        installation_.reset(new testsupport::TempDir);
        platform_.programFolder = installation_->Path();
        for (const wchar_t* file : files)
            ASSERT_TRUE(testsupport::WriteFileBytes(*installation_ / file, "installed")) << testsupport::Utf8(file);
    }
    std::vector<std::wstring> MenuLinks() const
    {
        // In the order program, licence, uninstaller, the order the cases' menu flags follow; the
        // last two names come from the resources.
        return {menuFolder_ + L"\\Ravo.lnk", menuFolder_ + L"\\" + LoadResourceString(IDS_LICENSE_SHORTCUT_NAME),
                menuFolder_ + L"\\" + LoadResourceString(IDS_UNINSTALL_SHORTCUT_NAME)};
    }
    std::unique_ptr<GeneralPage> MakePage()
    {
        std::unique_ptr<GeneralPage> page(new GeneralPage(parent_.Get()));
        PumpPending();
        return page;
    }
    HWND Item(GeneralPage& page, int id) { return page.GetItem(id); }

    TestPlatform platform_;
    progresstest::ScriptedBoxes boxes_;
    PageParent parent_;
    std::wstring desktopLink_;
    std::wstring menuFolder_;
    std::unique_ptr<testsupport::TempDir> installation_;
};

TEST_F(GeneralPageTest, TheBoxesMakeTheShortcutsForAllUsersWithoutArgumentsForTheUninstaller)
{
    std::unique_ptr<GeneralPage> page = MakePage();
    EXPECT_FALSE(IsChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT)));
    EXPECT_FALSE(IsChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS)));
    SetChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT), true);
    SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), true);
    page->SaveAll();
    // Making the shortcuts shows no message box.
    EXPECT_TRUE(boxes_.shown.empty());

    const std::wstring exe = platform_.programFolder + L"\\Ravo.exe";
    struct Case {
        std::wstring link;
        std::wstring target;
        std::wstring icon;
    };
    const std::vector<std::wstring> menu = MenuLinks();
    // The program's links and the licence's have no icon of their own; the uninstaller's takes its
    // icon from 7z.dll. No link has arguments.
    const Case cases[] = {{desktopLink_, exe, {}},
                          {menu[0], exe, {}},
                          {menu[1], platform_.programFolder + L"\\license.rtf", {}},
                          {menu[2], platform_.programFolder + L"\\unins000.exe", platform_.programFolder + L"\\7z.dll"}};
    for (const Case& c : cases) {
        const LinkFacts facts = ReadLink(c.link);
        ASSERT_TRUE(facts.read) << testsupport::Utf8(c.link);
        EXPECT_EQ(0, CompareNoCase(c.target, facts.target)) << testsupport::Utf8(facts.target);
        EXPECT_TRUE(facts.arguments.empty()) << testsupport::Utf8(c.link);
        EXPECT_EQ(0, CompareNoCase(c.icon, facts.icon)) << testsupport::Utf8(facts.icon);
    }

    // With one of the menu's links missing the box loads cleared; checked again, OK writes all three.
    ::DeleteFileW(menu[1].c_str());
    // The old page goes, and the new one loads the boxes from what is on disk.
    page = MakePage();
    EXPECT_TRUE(IsChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT)));
    EXPECT_FALSE(IsChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS)));
    SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), true);
    page->SaveAll();
    for (const std::wstring& link : menu) EXPECT_TRUE(FileExists(link)) << testsupport::Utf8(link);

    // Clearing the desktop's box removes its link only; clearing the menu's removes the folder.
    ASSERT_TRUE(testsupport::WriteFileBytes(menuFolder_ + L"\\notes.txt", "kept until the folder goes"));
    SetChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT), false);
    page->SaveAll();
    EXPECT_FALSE(FileExists(desktopLink_));
    EXPECT_TRUE(FileExists(menu[0]));
    SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), false);
    page->SaveAll();
    EXPECT_FALSE(FileExists(menuFolder_));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(GeneralPageTest, AShortcutIsMadeOnlyForAFileTheProgramFolderHas)
{
    struct Case {
        const char* what;
        std::vector<const wchar_t*> installed;
        std::vector<bool> menu;   // the program, the licence, the uninstaller
    };
    const Case cases[] = {
        {"the program alone", {L"Ravo.exe", L"7z.dll"}, {true, false, false}},
        {"the program and its licence", {L"Ravo.exe", L"license.rtf"}, {true, true, false}},
        {"the program and its uninstaller", {L"Ravo.exe", L"unins000.exe", L"7z.dll"}, {true, false, true}},
        {"a whole installation", {L"Ravo.exe", L"license.rtf", L"unins000.exe", L"7z.dll"}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no shortcuts and a fresh program folder holding only its files.
        RemoveShortcuts();
        Install(c.installed);
        std::unique_ptr<GeneralPage> page = MakePage();
        SetChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT), true);
        SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), true);
        page->SaveAll();
        EXPECT_TRUE(boxes_.shown.empty());
        // Every case installs Ravo.exe, so the desktop link is always made.
        EXPECT_TRUE(FileExists(desktopLink_));
        const std::vector<std::wstring> menu = MenuLinks();
        for (size_t i = 0; i < menu.size(); ++i)
            EXPECT_EQ(c.menu[i], FileExists(menu[i])) << testsupport::Utf8(menu[i]);
        // What the folder has is the whole set: the boxes load checked.
        page = MakePage();
        EXPECT_TRUE(IsChecked(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT)));
        EXPECT_TRUE(IsChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS)));
    }
}

TEST_F(GeneralPageTest, AMenuFolderThatIsALinkGoesAsALinkAndWhatItPointsToStays)
{
    testsupport::TempDir elsewhere;
    for (const std::wstring& link : MenuLinks())
        ASSERT_TRUE(testsupport::WriteFileBytes(elsewhere / GetFileNamePart(link), "not a real link"));
    // The menu folder is made, on the host's side, a link to a folder holding files with the three
    // links' names.
    const auto made = testsupport::RunUnix("ln -s " + testsupport::ShellQuote(testsupport::UnixPath(elsewhere.Path())) +
                                           " " + testsupport::ShellQuote(testsupport::UnixPath(menuFolder_)));
    ASSERT_EQ(0, made.exitCode) << made.output;
    std::unique_ptr<GeneralPage> page = MakePage();
    // The box loads checked because all three names are found through the link.
    ASSERT_TRUE(IsChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS)));
    SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), false);
    page->SaveAll();
    for (const std::wstring& link : MenuLinks())
        EXPECT_TRUE(FileExists(elsewhere / GetFileNamePart(link))) << testsupport::Utf8(link);
    // Where the system can only reach through the link, it stays, and the user is told.
    if (FileExists(menuFolder_)) {
        // One message box tells that the link stayed; the test then removes the link from the
        // host's side.
        EXPECT_EQ(1u, boxes_.shown.size());
        testsupport::RunUnix("rm -f " + testsupport::ShellQuote(testsupport::UnixPath(menuFolder_)));
        EXPECT_TRUE(FileExists(elsewhere / GetFileNamePart(MenuLinks()[0])));
    } else {
        // Otherwise the link went silently, and the files it led to stayed.
        EXPECT_TRUE(boxes_.shown.empty());
    }
}

TEST_F(GeneralPageTest, AShortcutThatCannotBeWrittenIsReportedOnce)
{
    // A file where the menu's folder belongs: the folder cannot be made.
    ASSERT_TRUE(testsupport::WriteFileBytes(menuFolder_, "in the way"));
    std::unique_ptr<GeneralPage> page = MakePage();
    SetChecked(Item(*page, IDC_GENERAL_MENU_SHORTCUTS), true);
    page->SaveAll();
    ::DeleteFileW(menuFolder_.c_str());
    ASSERT_EQ(1u, boxes_.shown.size());
    // The box names the folder that could not be made and carries the error icon.
    EXPECT_NE(std::wstring::npos, boxes_.shown[0].text.find(menuFolder_));
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes_.shown[0].style & MB_ICONMASK);
}

TEST_F(GeneralPageTest, ShowAgainResetsTheFourAnswersWithoutWritingTheFile)
{
    ISettingManager* settings = GetSettingManager();
    // The four answers are moved from their defaults and written with one Save, so the file text
    // captured next holds them.
    AssignWithoutSaving(settings->GetShellIntegration().neverShowFileAssocDlg, true);
    settings->GetUpdate().dontShowUpdate.Set(true);
    settings->GetAppState().showSecurityWarning.Set(false);
    settings->GetDontShowAgain().dontShowSortAsking.Set(true);
    settings->Save();
    const std::string file = SettingsFileText();
    std::unique_ptr<GeneralPage> page = MakePage();
    HWND button = Item(*page, IDC_GENERAL_RESET_ANSWERS);
    // The button is enabled because the answers differ from their defaults.
    ASSERT_TRUE(IsEnabled(button));
    Click(button);
    EXPECT_TRUE(AreDontShowFlagsDefault());
    EXPECT_FALSE(settings->GetShellIntegration().neverShowFileAssocDlg.Get());
    EXPECT_FALSE(settings->GetUpdate().dontShowUpdate.Get());
    EXPECT_TRUE(settings->GetAppState().showSecurityWarning.Get());
    EXPECT_FALSE(settings->GetDontShowAgain().dontShowSortAsking.Get());
    // Once the answers are back at their defaults, the button is disabled.
    EXPECT_FALSE(IsEnabled(button));
    EXPECT_EQ(file, SettingsFileText()) << "the answers reach the file with the next save";
}

TEST_F(GeneralPageTest, RestoreDefaultsAsksAndNoChangesNothingWhileYesResetsEverything)
{
    ISettingManager* settings = GetSettingManager();
    settings->GetGeneral().longOperationsAudioAlert.Set(true);
    std::unique_ptr<GeneralPage> page = MakePage();
    // The page starts with an empty list of pages; the wait runs the queue until the restore
    // button becomes enabled.
    std::vector<boost::shared_ptr<IPageLogic>> pages;
    page->SetPages(pages);
    ASSERT_TRUE(progresstest::PumpUntil([&] { return IsEnabled(Item(*page, IDC_GENERAL_RESTORE_DEFAULTS)); }));

    // The next box is answered No: one question is shown and the setting and shortcuts stay as
    // they were.
    boxes_.Answer(IDNO);
    Click(Item(*page, IDC_GENERAL_RESTORE_DEFAULTS));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_ASK_RESTORE_DEFAULTS), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_RESTORE_DEFAULTS_CAPTION), boxes_.shown[0].caption);
    EXPECT_TRUE(settings->GetGeneral().longOperationsAudioAlert.Get());
    EXPECT_FALSE(FileExists(desktopLink_));

    // Yes: the settings go back to their defaults and the shortcuts are made.
    boost::shared_ptr<GeneralPage> shared(page.release());
    pages.push_back(shared);
    shared->SetPages(pages);
    boxes_.Answer(IDYES);
    ASSERT_TRUE(IsEnabled(shared->GetItem(IDC_GENERAL_RESTORE_DEFAULTS)));
    Click(shared->GetItem(IDC_GENERAL_RESTORE_DEFAULTS));
    // Two questions in all: the one answered No and this one.
    ASSERT_EQ(2u, boxes_.shown.size());
    EXPECT_FALSE(settings->GetGeneral().longOperationsAudioAlert.Get());
    EXPECT_FALSE(IsChecked(shared->GetItem(IDC_GENERAL_AUDIO_ALERT)));
    // After Yes the desktop link and all three menu links exist, and the desktop box loads
    // checked.
    EXPECT_TRUE(FileExists(desktopLink_));
    for (const std::wstring& link : MenuLinks()) EXPECT_TRUE(FileExists(link));
    EXPECT_TRUE(IsChecked(shared->GetItem(IDC_GENERAL_DESKTOP_SHORTCUT)));
    // At its defaults, the restore button turns disabled.
    EXPECT_FALSE(IsEnabled(shared->GetItem(IDC_GENERAL_RESTORE_DEFAULTS)));
}

TEST_F(GeneralPageTest, AUserWhoIsNoAdministratorSeesTheShortcutsButCannotChangeThem)
{
    // Set before the page is made, so the page loads with the shortcut boxes disabled.
    platform_.administrator = false;
    std::unique_ptr<GeneralPage> page = MakePage();
    EXPECT_FALSE(IsEnabled(Item(*page, IDC_GENERAL_DESKTOP_SHORTCUT)));
    EXPECT_FALSE(IsEnabled(Item(*page, IDC_GENERAL_MENU_SHORTCUTS)));
    // Restoring the defaults without administrator rights shows one box, the message that
    // shortcuts need an administrator, and makes no desktop link.
    page->RestoreDefaults();
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_SHORTCUTS_NEED_ADMIN), boxes_.shown[0].text);
    EXPECT_FALSE(FileExists(desktopLink_));
}

} // namespace
