// The compression dialog driven through its window, alone and through the add-files logic:
// what it shows, what OK and Cancel leave, and the choice remembered per format.
#include "addfiles/AddDlgLogic.h"
#include "AddFilesTestSupport.h"
#include "dialogs/add/ChangeCompressionDlg.h"
#include "dialogs/add/ChangeCompressionDlgImpl.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

using addtest::DialogScript;

namespace {

using Remembered = std::map<std::wstring, std::pair<std::wstring, unsigned int>>;

// The settings section whose compressionMethod maps a format name to its remembered method name
// and level index.
Settings::Archiver& Archiver()
{
    return GetSettingManager()->GetArchiver();
}

// Four methods and six levels, with index 3 ("Normal") as the default; kMethods and kLevels must
// equal these lists for the combo comparisons to pass.
CompressorInfo Compressor(const std::wstring& name)
{
    CompressorInfo info;
    info.name = name;
    info.methods = {L"LZMA", L"LZMA2", L"PPMd", L"BZip2"};
    info.levels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};
    info.defaultLevel = 3;
    return info;
}

const std::vector<std::wstring> kMethods = {L"LZMA", L"LZMA2", L"PPMd", L"BZip2"};
const std::vector<std::wstring> kLevels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};

class ChangeCompressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addtest::UseLexornResources();
        // The setting manager is shared by all tests, so the remembered choices are emptied before
        // each one.
        Archiver().compressionMethod.Set({});
    }
};

TEST_F(ChangeCompressionTest, OkTakesTheChosenMethodAndLevelAndRemembersThemForTheFormat)
{
    // The 7z entry remembers PPMd at level 4, so the dialog should open with method index 2 and
    // level index 4 ("Maximum").
    Archiver().compressionMethod.Set({{L"7z", {L"PPMd", 4u}}, {L"Zip", {L"Deflate", 1u}}});
    auto dialog = boost::make_shared<addtest::FakeAddFilesDialog>();
    AddDlgLogic logic(dialog);
    logic.Init(Compressor(L"7z"), true);

    DialogScript script([](DialogScript& self, HWND window) {
        if (DialogScript::ComboItems(window, IDC_COMPRESSION_METHOD) != kMethods) self.Fail("methods");
        if (DialogScript::ComboItems(window, IDC_COMPRESSION_LEVEL) != kLevels) self.Fail("levels");
        if (DialogScript::ComboSelection(window, IDC_COMPRESSION_METHOD) != 2) self.Fail("remembered method");
        if (DialogScript::ComboSelection(window, IDC_COMPRESSION_LEVEL) != 4) self.Fail("remembered level");
        // Chooses LZMA2 (index 1) and Ultra (index 5); OK must store them under 7z and leave the
        // Zip entry untouched.
        DialogScript::SelectComboItem(window, IDC_COMPRESSION_METHOD, 1);
        DialogScript::SelectComboItem(window, IDC_COMPRESSION_LEVEL, 5);
        DialogScript::Press(window, IDOK);
    });
    // Runs the modal dialog on this thread; the call returns once the script's posted OK has been
    // handled.
    logic.ChangeCompression();
    EXPECT_EQ("", script.Finish());

    CompressorProperties properties = logic.GetCompressorProperties();
    EXPECT_EQ(L"LZMA2", properties.methodName);
    EXPECT_EQ(5, properties.levelIndex);
    EXPECT_EQ((Remembered{{L"7z", {L"LZMA2", 5u}}, {L"Zip", {L"Deflate", 1u}}}), Archiver().compressionMethod.Get());
    // The fake dialog's info text must now name the new method and the level name.
    EXPECT_NE(std::wstring::npos, dialog->infoText.find(L": LZMA2, Ultra "));
}

TEST_F(ChangeCompressionTest, CancelKeepsThePresetAndTheSettings)
{
    // A remembered level beyond the compressor's levels is ignored: the default stays.
    Archiver().compressionMethod.Set({{L"7z", {L"PPMd", 9u}}});
    auto dialog = boost::make_shared<addtest::FakeAddFilesDialog>();
    AddDlgLogic logic(dialog);
    logic.Init(Compressor(L"7z"), true);

    DialogScript script([](DialogScript& self, HWND window) {
        if (DialogScript::ComboSelection(window, IDC_COMPRESSION_LEVEL) != 3) self.Fail("default level");
        // Changes the method to LZMA before Cancel, to show that the change is dropped: PPMd
        // stays.
        DialogScript::SelectComboItem(window, IDC_COMPRESSION_METHOD, 0);
        DialogScript::Press(window, IDCANCEL);
    });
    logic.ChangeCompression();
    EXPECT_EQ("", script.Finish());

    CompressorProperties properties = logic.GetCompressorProperties();
    EXPECT_EQ(L"PPMd", properties.methodName);
    EXPECT_EQ(3, properties.levelIndex);
    // Cancel writes nothing, so even the out-of-range level 9 stays stored.
    EXPECT_EQ((Remembered{{L"7z", {L"PPMd", 9u}}}), Archiver().compressionMethod.Get());
    EXPECT_NE(std::wstring::npos, dialog->infoText.find(L": PPMd, Normal "));
}

TEST_F(ChangeCompressionTest, ARememberedMethodTheFormatLacksShowsTheFirstAndOkStoresIt)
{
    Archiver().compressionMethod.Set({{L"7z", {L"Deflate64", 1u}}});
    ChangeCompressionDlg holder(Compressor(L"7z"));
    // Before the dialog runs, the remembered method is reported even though the compressor does
    // not list it; level 1 is in range, hence "Fastest".
    EXPECT_EQ(L"Deflate64", holder.GetMethodName());
    EXPECT_EQ(L"Deflate64, Fastest", holder.GetDescription());

    DialogScript script([](DialogScript& self, HWND window) {
        // Deflate64 is not in the combo, so index 0 is selected; OK then stores LZMA together with
        // the remembered level 1.
        if (DialogScript::ComboSelection(window, IDC_COMPRESSION_METHOD) != 0) self.Fail("first method");
        DialogScript::Press(window, IDOK);
    });
    holder.Run();
    EXPECT_EQ("", script.Finish());
    EXPECT_EQ(L"LZMA", holder.GetMethodName());
    EXPECT_EQ(1u, holder.GetLevelIndex());
    EXPECT_EQ((Remembered{{L"7z", {L"LZMA", 1u}}}), Archiver().compressionMethod.Get());
}

TEST_F(ChangeCompressionTest, RememberedChoicesAreKeptPerFormatWithExactNames)
{
    // Stored under lowercase "zip", so neither the "7z" compressor nor the "Zip" compressor picks
    // it up.
    Archiver().compressionMethod.Set({{L"zip", {L"BZip2", 0u}}});
    ChangeCompressionDlg sevenZip(Compressor(L"7z"));
    ChangeCompressionDlg zip(Compressor(L"Zip"));
    EXPECT_EQ(L"LZMA", zip.GetMethodName()) << "format names are compared exactly";

    DialogScript first([](DialogScript&, HWND window) {
        // BZip2 (index 3) at Store (index 0) for 7z.
        DialogScript::SelectComboItem(window, IDC_COMPRESSION_METHOD, 3);
        DialogScript::SelectComboItem(window, IDC_COMPRESSION_LEVEL, 0);
        DialogScript::Press(window, IDOK);
    });
    sevenZip.Run();
    EXPECT_EQ("", first.Finish());
    // With nothing remembered, the Zip dialog shows the defaults, LZMA at level 3, and OK stores
    // them under "Zip".
    DialogScript second([](DialogScript&, HWND window) { DialogScript::Press(window, IDOK); });
    zip.Run();
    EXPECT_EQ("", second.Finish());

    // std::map equality ignores the order of the literal, so the entries can be listed in any
    // order; the lowercase "zip" entry survives untouched.
    EXPECT_EQ((Remembered{{L"zip", {L"BZip2", 0u}}, {L"7z", {L"BZip2", 0u}}, {L"Zip", {L"LZMA", 3u}}}),
              Archiver().compressionMethod.Get());
    // A new dialog reads back the choice just stored for 7z.
    ChangeCompressionDlg again(Compressor(L"7z"));
    EXPECT_EQ(L"BZip2, Store", again.GetDescription());
}

TEST_F(ChangeCompressionTest, ACompressorWithoutMethodsOrLevelsStoresEmptyChoices)
{
    // No methods and no levels: the names start empty, and OK stores an empty method with level
    // index -1.
    CompressorInfo bare;
    bare.name = L"Tar";
    bare.defaultLevel = 0;
    ChangeCompressionDlgImpl dialog(bare);
    EXPECT_EQ(L"", dialog.GetMethodName());
    EXPECT_EQ(L"", dialog.GetLevelName());

    DialogScript script([](DialogScript&, HWND window) { DialogScript::Press(window, IDOK); });
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr, 0));
    EXPECT_EQ("", script.Finish());
    EXPECT_EQ(L"", dialog.GetMethodName());
    EXPECT_EQ(-1, dialog.GetLevelIndex());
    EXPECT_EQ(L"", dialog.GetLevelName());
}

TEST_F(ChangeCompressionTest, LevelIndexesBeyondTheListAreIgnored)
{
    ChangeCompressionDlgImpl dialog(Compressor(L"7z"));
    // 6 is one past the last level index (5), so it is rejected and the default 3 stays; 5 is
    // accepted.
    dialog.SetLevelIndex(6);
    EXPECT_EQ(3, dialog.GetLevelIndex());
    EXPECT_EQ(L"Normal", dialog.GetLevelName());
    dialog.SetLevelIndex(5);
    EXPECT_EQ(5, dialog.GetLevelIndex());
    EXPECT_EQ(L"Ultra", dialog.GetLevelName());
    // Method names are not checked against the compressor's list.
    dialog.SetMethodName(L"anything");
    EXPECT_EQ(L"anything", dialog.GetMethodName());
}

} // namespace
