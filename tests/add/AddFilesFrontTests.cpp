// The add-files dialog's front over a stand-in window: how it presets the window, the mask add
// and its commit, the volume size, and what a cancelled run leaves.
#include "AddTestSupport.h"
#include "dialogs/add/CompressAddFilesDlg.h"
#include "foundation/ResourceStrings.h"
#include "ProgressTestSupport.h"

#include <boost/make_shared.hpp>
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using addtest::FakeCompressAddFilesDlg;
using testsupport::TempDir;

// Finds the engine's compressor by name through GetAvailableCompressors; an unknown name yields a
// default-constructed CompressorInfo instead of failing, so a mistyped format shows up only as a
// later mismatched expectation.
CompressorInfo Format(const std::wstring& name)
{
    const boost::shared_ptr<std::vector<CompressorInfo>> compressors = GetAvailableCompressors();
    for (const CompressorInfo& compressor : *compressors)
        if (compressor.name == name) return compressor;
    return CompressorInfo();
}

class AddFilesFrontTest : public ::testing::Test {
protected:
    // Every test starts from the same state: resources loaded, operation settings reset, advanced
    // settings at 0 so nothing asks to encrypt, and three files in a fresh folder, two ending in
    // .txt with one of them in a subfolder, which the mask tests count on.
    AddFilesFrontTest()
    {
        addtest::PrepareProgram();
        progresstest::ResetOperationSettings();
        GetSettingManager()->GetArchiver().advSettings.Set(0);
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"a.txt", "a"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"b.log", "b"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"sub\\c.txt", "c"));
    }

    // A front whose window plays the script.
    std::unique_ptr<CompressAddFilesDlg> Make(const std::wstring& format, bool split,
                                              FakeCompressAddFilesDlg::Script script)
    {
        // The lambda runs when the front builds its window; it copies the script in and keeps a
        // raw pointer in window_ so tests can read what the front preset, while the object itself
        // lives as long as the returned shared_ptr. Each Make overwrites window_, so it points at
        // the window of the latest front.
        return std::unique_ptr<CompressAddFilesDlg>(new CompressAddFilesDlg(
            Format(format), split, [this, script](ICompressAddFilesDlgHandler& handler, bool multiSelect) {
                auto window = boost::make_shared<FakeCompressAddFilesDlg>(handler, multiSelect);
                window->script = script;
                window_ = window.get();
                return boost::shared_ptr<ICompressAddFilesDlg>(window);
            }));
    }

    // Keeps only the second member of each AddItem, sorted, so the expected list does not depend
    // on the order in which files were found.
    static std::vector<std::wstring> Names(const AddItemList& files)
    {
        std::vector<std::wstring> names;
        for (const AddItem& file : files) names.push_back(file.second);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    // Set by the factory in Make; null until the first Make.
    FakeCompressAddFilesDlg* window_ = nullptr;
    // boxes_ records each message box the code raises in shown; passwords_ answers the password
    // dialog by script, which the encrypt test expects to be a cancel.
    progresstest::ScriptedBoxes boxes_;
    progresstest::ScriptedDialogs passwords_;
};

TEST_F(AddFilesFrontTest, TheWindowIsPresetForTheFormat)
{
    // With no script the window is built but never shown, so the front's constructor alone must
    // set multi-select, mask options, split, encryption, the caption and the ten volume-size
    // presets.
    auto zip = Make(L"Zip", true, nullptr);
    EXPECT_TRUE(window_->multiSelect);
    EXPECT_TRUE(window_->maskOptions);
    EXPECT_TRUE(window_->splitAllowed);
    EXPECT_TRUE(window_->encryptionAllowed);
    EXPECT_EQ(LoadResourceString(IDS_ADD_FILES_CAPTION), window_->title);
    EXPECT_EQ(10u, window_->presets.size());

    // A format of one file: one file is chosen, no mask, no volumes for an existing archive.
    auto bzip2 = Make(L"BZip2", false, nullptr);
    EXPECT_FALSE(window_->multiSelect);
    EXPECT_FALSE(window_->maskOptions);
    EXPECT_FALSE(window_->splitAllowed);
    EXPECT_FALSE(window_->encryptionAllowed);
}

TEST_F(AddFilesFrontTest, TheModeButtonAddsWhatTheMaskMatchesInTheShownFolder)
{
    // The script returns 1 when the mode button would close the dialog and 2 otherwise; DoModal
    // turns these into true and false.
    auto dialog = Make(L"Zip", true, [this](FakeCompressAddFilesDlg& window) {
        window.typedName = L"*.txt";
        window.currentFolder = dir_.Path();
        return window.PressModeButton() ? 1 : 2;
    });
    ASSERT_TRUE(dialog->DoModal());
    // Only a.txt matches: b.log fails the mask and sub\c.txt lies below the shown folder, which is
    // not searched without subfolders.
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), Names(dialog->GetFiles()));

    // With subfolders the names keep the part below the shown folder.
    auto deep = Make(L"Zip", true, [this](FakeCompressAddFilesDlg& window) {
        window.typedName = L"*.txt";
        window.currentFolder = dir_.Path();
        window.subfolders = true;
        return window.PressModeButton() ? 1 : 2;
    });
    ASSERT_TRUE(deep->DoModal());
    // With subfolders the names start with "/" and use forward slashes, so sub\c.txt becomes
    // "/sub/c.txt".
    EXPECT_EQ((std::vector<std::wstring>{L"/a.txt", L"/sub/c.txt"}), Names(deep->GetFiles()));
}

TEST_F(AddFilesFrontTest, AMaskAddWhosePasswordWasCancelledLeavesNothingToAddAfterCancel)
{
    // Advanced setting 1 turns encryption on, so the mask add must ask for a password before it
    // can commit.
    GetSettingManager()->GetArchiver().advSettings.Set(1);   // encrypt
    bool closed = true;
    auto dialog = Make(L"Zip", true, [&](FakeCompressAddFilesDlg& window) {
        window.typedName = L"*.txt";
        window.currentFolder = dir_.Path();
        closed = window.PressModeButton();   // the password dialog is cancelled
        return 2;                            // and then the add-files dialog
    });
    // Both the password and the dialog were cancelled, so DoModal is false and closed stays false,
    // yet the encrypt flag read back from the properties is still on.
    EXPECT_FALSE(dialog->DoModal());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog->GetCompressorProperties().encrypt);
    // Nothing was stored either.
    EXPECT_EQ(1u, GetSettingManager()->GetArchiver().advSettings.Get());
}

TEST_F(AddFilesFrontTest, TheVolumeSizeComesFromTheChosenPresetOrTheTypedKilobytes)
{
    // index is the window's volume selection (a preset from 0 to 9, 11 for a typed size, -1 for
    // split off), typed the kilobytes in the box, bytes the expected volumeSize. Traced: 700 gives
    // 700 × 1024 = 716800, 1.5 gives 1.5 × 1024 = 1536, and preset 3, shown as "16 MB", gives 16 ×
    // 1048576 = 16777216.
    struct Case {
        const char* name;
        int index;
        double typed;
        uint64_t bytes;
    } cases[] = {
        {"preset 3", 3, 0, 16777216},  {"typed 700", 11, 700, 716800}, {"typed 1.5", 11, 1.5, 1536},
        {"split off", -1, 700, 0},     {"preset 8", 8, 0, 4294960000ull},
    };
    for (const Case& c : cases) {
        // Each case builds a new 7z dialog with split on; the script selects a.txt so the commit
        // has a file, then commits through the handler without a mask add.
        auto dialog = Make(L"7z", true, [this, &c](FakeCompressAddFilesDlg& window) {
            window.selected = {dir_ / L"a.txt"};
            window.volumeIndex = c.index;
            window.volumeSize = c.typed;
            return window.handler.OnCommit() ? 1 : 2;
        });
        ASSERT_TRUE(dialog->DoModal()) << c.name;
        EXPECT_EQ(c.bytes, dialog->GetCompressorProperties().volumeSize) << c.name;
        // The format name stays 7z whatever the volume choice.
        EXPECT_EQ(L"7z", dialog->GetCompressorProperties().formatName);
    }
}

TEST_F(AddFilesFrontTest, CancelLeavesTheStoredOptionsAndChoosesNothing)
{
    // The script changes a file and the include-hidden option, then returns the cancel code 2
    // without committing.
    auto dialog = Make(L"Zip", true, [this](FakeCompressAddFilesDlg& window) {
        window.selected = {dir_ / L"a.txt"};
        window.includeHidden = true;
        return 2;
    });
    EXPECT_FALSE(dialog->DoModal());
    EXPECT_TRUE(dialog->GetFiles().empty());
    // After cancel the advanced settings still hold the fixture's 0 and no message box was shown.
    EXPECT_EQ(0u, GetSettingManager()->GetArchiver().advSettings.Get());
    EXPECT_TRUE(boxes_.shown.empty());
}

} // namespace
