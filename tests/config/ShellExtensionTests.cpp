// The Shell integration page: the switch of the shell extension through the real regsvr32 on a
// copy of the built RavoShell.dll with the libraries it reads (registered, unregistered, and a
// library that is missing), the box for all file types, and what a user who is not an
// administrator may do.
#include "ConfigTestSupport.h"
#include "dialogs/settings/ShellIntegrationPage.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "integration/ShellExtensionSwitch.h"
#include "PathUtils.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>

namespace {

using namespace configtest;

// Each test starts with the shell extension's class key deleted and a program folder of its own
// that holds copies of RavoShell.dll and the libraries beside it, so regsvr32 runs on those
// copies.
class ShellPageTest : public ::testing::Test {
protected:
    // kept_ is built from the initialiser list before the constructor body deletes the key.
    ShellPageTest() : kept_({kShellExtensionClassKey})
    {
        PrepareProcess();
        DeleteClassKey(kShellExtensionClassKey);
        // The platform's program folder is pointed at the test's own folder, which is where the
        // copies below are placed.
        platform_.programFolder = folder_.Path();
        for (const wchar_t* library : {L"RavoShell.dll", L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"})
            ::CopyFileW((testsupport::BinDir() + L"\\" + library).c_str(), (folder_ / library).c_str(), FALSE);
    }
    std::unique_ptr<ShellIntegrationPage> MakePage()
    {
        // Pending messages are pumped before the page is returned, so whatever the page posts
        // while it starts has run before a test reads its controls.
        std::unique_ptr<ShellIntegrationPage> page(new ShellIntegrationPage(parent_.Get()));
        PumpPending();
        return page;
    }
    std::wstring Library() const { return folder_ / L"RavoShell.dll"; }

    KeptClassKeys kept_;
    testsupport::TempDir folder_;
    TestPlatform platform_;
    progresstest::ScriptedBoxes boxes_;
    PageParent parent_;
};

TEST_F(ShellPageTest, TheBoxRegistersAndUnregistersTheExtensionAndSaysSoOnlyWhenItWorked)
{
    ASSERT_TRUE(FileExists(Library()));
    std::unique_ptr<ShellIntegrationPage> page = MakePage();
    HWND box = page->GetItem(IDC_SHELL_EXTENSION);
    EXPECT_FALSE(IsChecked(box));

    struct Case {
        bool check;
        bool registeredAfter;
        unsigned message;
    };
    // The cases run in order: ticking registers the extension and reports it as on; clearing it
    // afterwards unregisters the extension that the first case registered and reports it as off.
    for (const Case& c : {Case{true, true, IDS_SHELL_EXTENSION_ON}, Case{false, false, IDS_SHELL_EXTENSION_OFF}}) {
        boxes_.shown.clear();
        SetChecked(box, c.check);
        page->SaveAll();
        EXPECT_EQ(c.registeredAfter, ClassKeyExists(kShellExtensionClassKey));
        ASSERT_EQ(1u, boxes_.shown.size());
        EXPECT_EQ(LoadResourceString(c.message), boxes_.shown[0].text);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), boxes_.shown[0].style & MB_ICONMASK);
        // Saved again unchanged: regsvr32 is not run again.
        boxes_.shown.clear();
        page->SaveAll();
        EXPECT_TRUE(boxes_.shown.empty());
    }
    // A new page reads the state again, and after the last case unregistered the extension its box
    // starts cleared.
    page = MakePage();
    EXPECT_FALSE(IsChecked(page->GetItem(IDC_SHELL_EXTENSION)));
}

TEST_F(ShellPageTest, ARegistrationThatFailsIsReportedAsAFailure)
{
    ::DeleteFileW(Library().c_str());
    std::unique_ptr<ShellIntegrationPage> page = MakePage();
    SetChecked(page->GetItem(IDC_SHELL_EXTENSION), true);
    page->SaveAll();
    EXPECT_FALSE(ClassKeyExists(kShellExtensionClassKey));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes_.shown[0].style & MB_ICONMASK);
    EXPECT_NE(std::wstring::npos, boxes_.shown[0].text.find(Library()));
    EXPECT_NE(LoadResourceString(IDS_SHELL_EXTENSION_ON), boxes_.shown[0].text);
}

TEST_F(ShellPageTest, TheAllTypesBoxChecksEveryRowOrClearsThemAll)
{
    std::unique_ptr<ShellIntegrationPage> page = MakePage();
    HWND list = page->GetItem(IDC_SHELL_FILE_TYPES);
    HWND all = page->GetItem(IDC_SHELL_ALL_FILE_TYPES);
    const int rows = ListView_GetItemCount(list);
    ASSERT_GT(rows, 1);
    auto checkedRows = [&] {
        int checked = 0;
        for (int row = 0; row < rows; ++row) checked += ListView_GetCheckState(list, row) ? 1 : 0;
        return checked;
    };
    // Starting from one ticked row shows that the first click ticks every row rather than toggling
    // each one; the second click clears them all.
    ListView_SetCheckState(list, 1, TRUE);   // some, not all
    Click(all);
    EXPECT_EQ(rows, checkedRows());
    EXPECT_TRUE(IsChecked(all));
    Click(all);
    EXPECT_EQ(0, checkedRows());
    EXPECT_FALSE(IsChecked(all));
}

TEST_F(ShellPageTest, OnlyAnAdministratorSwitchesTheExtensionAndOnOlderSystemsChangesTypes)
{
    // For a user who is not an administrator, a click on the extension box is undone and explained
    // in one box, and SaveAll then registers nothing.
    platform_.administrator = false;
    std::unique_ptr<ShellIntegrationPage> page = MakePage();
    HWND box = page->GetItem(IDC_SHELL_EXTENSION);
    Click(box);
    EXPECT_FALSE(IsChecked(box)) << "the click is undone";
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_SHELL_EXTENSION_NEEDS_ADMIN), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_ADMIN_NEEDED_CAPTION), boxes_.shown[0].caption);
    page->SaveAll();
    EXPECT_FALSE(ClassKeyExists(kShellExtensionClassKey));
    EXPECT_TRUE(IsEnabled(page->GetItem(IDC_SHELL_FILE_TYPES))) << "from Vista on types are set per user";
    EXPECT_TRUE(IsEnabled(page->GetItem(IDC_SHELL_ALL_FILE_TYPES)));

    // A new page is made after the platform is changed, so its controls are set up under the older
    // system.
    platform_.vista = false;
    page = MakePage();
    EXPECT_FALSE(IsEnabled(page->GetItem(IDC_SHELL_FILE_TYPES)));
    EXPECT_FALSE(IsEnabled(page->GetItem(IDC_SHELL_ALL_FILE_TYPES)));
}

} // namespace
