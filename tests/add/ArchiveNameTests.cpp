// The archive-name dialog's front over a stand-in window: the filters built from the engine's
// formats, the typed name turned into a path with an extension, the format of the chosen
// archive, the single-file road, and the names it refuses.
#include "AddTestSupport.h"
#include "dialogs/add/CreateArchiveDlg.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "operations/DialogOpenGuard.h"
#include "PathUtils.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using addtest::FakeArchiveNameWindows;
using addtest::FakeCreateArchiveDlg;
using testsupport::TempDir;

// Filter numbers are 1-based positions in the engine's compressor list, so a format at index 1 is
// filter 2; an unknown format gives 0.
int Number(const std::wstring& format)
{
    boost::shared_ptr<std::vector<CompressorInfo>> compressors = GetAvailableCompressors();
    for (size_t index = 0; index < compressors->size(); ++index)
        if ((*compressors)[index].name == format) return static_cast<int>(index) + 1;
    return 0;
}

class ArchiveNameTest : public ::testing::Test {
protected:
    // Clears both remembered folders so no test inherits a start folder from an earlier one.
    ArchiveNameTest()
    {
        addtest::PrepareProgram();
        GetSettingManager()->GetFolders().lastNewFolder.Set(std::wstring());
        GetSettingManager()->GetFolders().lastOpenFolder.Set(std::wstring());
    }
    // Declared first, so the window maker is replaced before any dialog in a test body is built
    // and every window made is recorded.
    FakeArchiveNameWindows windows_;
    progresstest::ScriptedBoxes boxes_;
    TempDir dir_;
};

TEST_F(ArchiveNameTest, NewModeOffersEveryWritableFormatWithZipChosen)
{
    // Constructing the dialog alone builds its window; in new mode it lists the five formats as
    // name-and-pattern pairs and preselects Zip by its filter number, which GetCompressorInfo then
    // reports.
    CreateArchiveDlg dialog(nullptr, false);
    FakeCreateArchiveDlg& window = windows_.Last();
    EXPECT_FALSE(window.open);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"7z (*.7z)", L"*.7z"},       {L"Zip (*.zip)", L"*.zip"}, {L"GZip (*.gz)", L"*.gz"},
        {L"BZip2 (*.bz2)", L"*.bz2"}, {L"Tar (*.tar)", L"*.tar"}};
    EXPECT_EQ(expected, window.filters);
    EXPECT_EQ(Number(L"Zip"), window.filterIndex);
    CompressorInfo format;
    dialog.GetCompressorInfo(format);
    EXPECT_EQ(L"Zip", format.name);
}

TEST_F(ArchiveNameTest, ATypedNameGetsTheExtensionOfItsFormat)
{
    // Each case gives the filter chosen, the name typed, the path GetArchivePath must build and
    // the format after OK. Traced with Zip shown: "backup.txt" ends in no listed format's
    // extension, so ".zip" is appended to give "backup.txt.zip"; "backup.7z" is kept and the
    // format becomes 7z.
    struct Case {
        const wchar_t* format;   // the filter chosen
        const wchar_t* typed;
        const wchar_t* path;
        const wchar_t* chosenFormat;   // after OK
    } cases[] = {
        {L"Zip", L"backup", L"backup.zip", L"Zip"},
        {L"Zip", L"backup.txt", L"backup.txt.zip", L"Zip"},
        {L"Zip", L"backup.7z", L"backup.7z", L"7z"},
        // The typed extension of a writable format decides the format, whatever filter is shown.
        {L"Zip", L"b.gz", L"b.gz", L"GZip"},
        {L"Zip", L"b.bz2", L"b.bz2", L"BZip2"},
        {L"Zip", L"B.TAR", L"B.TAR", L"Tar"},
        {L"7z", L"backup", L"backup.7z", L"7z"},
        {L"Tar", L"backup.zip", L"backup.zip", L"Zip"},
    };
    for (const Case& c : cases) {
        CreateArchiveDlg dialog(nullptr, false);
        // A chooser that always declines keeps any single-file path from asking for a real file;
        // the cases expect the typed extension alone to decide the format.
        dialog.SetSingleFileChooser([](const CompressorInfo&, HWND, std::wstring&, CompressorProperties&) {
            return false;
        });
        FakeCreateArchiveDlg& window = windows_.Last();
        window.ChooseFilter(Number(c.format));
        window.fileName = dir_ / c.typed;
        // GetArchivePath reads the window's file name and adds the extension without confirming;
        // Confirm then runs the handler's OnOk, which must accept each name.
        EXPECT_EQ(dir_ / c.path, dialog.GetArchivePath()) << testsupport::Utf8(c.typed);
        EXPECT_TRUE(window.Confirm(dir_ / c.typed));
        CompressorInfo format;
        dialog.GetCompressorInfo(format);
        EXPECT_EQ(c.chosenFormat, format.name) << testsupport::Utf8(c.typed);
    }
    // Confirming stores the folder of the accepted name as the last new folder, and no case raised
    // a message box.
    EXPECT_EQ(dir_.Path(), GetSettingManager()->GetFolders().lastNewFolder.Get());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ArchiveNameTest, ASingleFileFormatAsksForItsFileAndNamesTheArchiveAfterIt)
{
    CreateArchiveDlg dialog(nullptr, false);
    std::vector<std::wstring> asked;
    bool answer = true;
    // The chooser records each format it is asked about; while answer is true it fills in the file
    // and properties, and with answer false it behaves as a cancelled chooser.
    dialog.SetSingleFileChooser([&](const CompressorInfo& format, HWND, std::wstring& file,
                                    CompressorProperties& properties) {
        asked.push_back(format.name);
        if (!answer) return false;
        file = L"D:\\docs\\report.txt";
        properties.formatName = format.name;
        properties.levelIndex = 4;
        return true;
    });
    FakeCreateArchiveDlg& window = windows_.Last();

    window.ChooseFilter(Number(L"BZip2"));
    // Choosing BZip2 proposes the chosen file's name with the format's extension appended,
    // report.txt becoming report.txt.bz2, and the chooser's properties, level 4 included, become
    // the dialog's.
    EXPECT_EQ((std::vector<std::wstring>{L"report.txt.bz2"}), window.proposedNames);
    EXPECT_EQ(L"D:\\docs\\report.txt", dialog.GetFileName());
    EXPECT_EQ(L"BZip2", dialog.GetCompressorProperties().formatName);
    EXPECT_EQ(4, dialog.GetCompressorProperties().levelIndex);

    // GZip holds one file too; cancelling its file brings the previous filter back.
    answer = false;
    window.ChooseFilter(Number(L"GZip"));
    // After the declined GZip choice the front calls SetFilterIndex with BZip2's number, and the
    // format stays BZip2.
    EXPECT_EQ(Number(L"BZip2"), window.filterIndexCalls.back());
    CompressorInfo format;
    dialog.GetCompressorInfo(format);
    EXPECT_EQ(L"BZip2", format.name);
    EXPECT_EQ((std::vector<std::wstring>{L"BZip2", L"GZip"}), asked);

    // Formats of many files ask nothing; choosing the shown filter again does nothing.
    window.ChooseFilter(Number(L"7z"));
    window.ChooseFilter(Number(L"7z"));
    // asked still holds two entries: 7z, a format of many files, never reaches the chooser, and
    // choosing the shown filter again is ignored.
    EXPECT_EQ(2u, asked.size());
}

TEST_F(ArchiveNameTest, TheDialogStartsFromThePathOrTheFolderLastUsedAndRaisesTheOpenFlag)
{
    bool flagRaised = false;
    // The script notes whether the dialog-open flag is raised while the window is shown and
    // returns 3, which DoModal passes back unchanged.
    windows_.script = [&flagRaised](FakeCreateArchiveDlg&) {
        flagRaised = IsDialogOpen();
        return 3;
    };
    {
        CreateArchiveDlg dialog(nullptr, false);
        // A path is split into its parent folder and last part, given as start folder and start
        // name; the flag is down again once DoModal returns.
        EXPECT_EQ(3, dialog.DoModal(L"D:\\data\\photos"));
        EXPECT_EQ(L"D:\\data", windows_.Last().startFolder);
        EXPECT_EQ(L"photos", windows_.Last().startName);
        EXPECT_TRUE(flagRaised);
        EXPECT_FALSE(IsDialogOpen());
    }
    {
        CreateArchiveDlg dialog(nullptr, false);
        dialog.DoModal(std::wstring());
        EXPECT_EQ(0, windows_.Last().startCalls);   // nothing remembered: the window's own choice
    }
    GetSettingManager()->GetFolders().lastNewFolder.Set(L"D:\\made");
    GetSettingManager()->GetFolders().lastOpenFolder.Set(L"D:\\opened");
    // With both folders remembered and an empty path, new mode starts from the last new folder and
    // open mode from the last open folder, each with an empty name.
    for (bool open : {false, true}) {
        CreateArchiveDlg dialog(nullptr, open);
        dialog.DoModal(std::wstring());
        EXPECT_EQ(open ? L"D:\\opened" : L"D:\\made", windows_.Last().startFolder);
        EXPECT_EQ(L"", windows_.Last().startName);
    }
}

TEST_F(ArchiveNameTest, ANameOnADriveThatIsNotThereIsRefused)
{
    CreateArchiveDlg dialog(nullptr, false);
    FakeCreateArchiveDlg& window = windows_.Last();
    // Wine maps no drive to Q: in the test prefix.
    EXPECT_FALSE(window.Confirm(L"Q:\\new.zip"));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_DRIVE_NOT_USABLE), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
    EXPECT_TRUE(window.Confirm(dir_ / L"new.zip"));
    EXPECT_EQ(1u, boxes_.shown.size());
}

TEST_F(ArchiveNameTest, OpenModeOffersTheProgramsFiltersAndAllSupportedArchivesChosen)
{
    // Open mode lists the three resource filters first and then the combined supported-archives
    // entry, which is preselected as filter 4; its pattern joins entries each followed by a
    // semicolon and ends with "*.exe;".
    CreateArchiveDlg dialog(nullptr, true);
    FakeCreateArchiveDlg& window = windows_.Last();
    EXPECT_TRUE(window.open);
    ASSERT_EQ(4u, window.filters.size());   // three of the resource library, then all archives
    EXPECT_EQ(L"*.zip", window.filters[0].second);
    EXPECT_EQ(LoadResourceString(IDS_ALL_SUPPORTED_ARCHIVES), window.filters[3].first);
    const std::wstring& all = window.filters[3].second;
    EXPECT_NE(std::wstring::npos, all.find(L"*.7z;"));
    EXPECT_NE(std::wstring::npos, all.find(L"*.zip;"));
    EXPECT_EQ(L"*.exe;", all.substr(all.size() - 6));
    EXPECT_EQ(4, window.filterIndex);
}

TEST_F(ArchiveNameTest, OpenModeTakesTheNameAsItIsWhenThatFileExists)
{
    // The files exist on disk so open mode finds names as given; x.zip exists, so it is taken
    // unchanged.
    for (const wchar_t* file : {L"x.zip", L"x.zip.001", L"x.zip.gz", L"DATA.ZIP", L"data.7z"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / file, "data"));
    CreateArchiveDlg dialog(nullptr, true);
    FakeCreateArchiveDlg& window = windows_.Last();

    window.fileName = dir_ / L"x.zip";
    EXPECT_EQ(dir_ / L"x.zip", dialog.GetArchivePath());

    // Typed without an extension: the first extension of the engine's list under which a file is.
    window.fileName = dir_ / L"data";
    // The expected extension is taken from GetSupportedExtensions at run time, whichever of zip or
    // 7z comes first there, since files under both names exist.
    std::wstring first;
    const boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions();
    for (const std::wstring& extension : *supported) {
        if (CompareNoCase(extension, L"zip") == 0 || extension == L"7z") {
            first = extension;
            break;
        }
    }
    EXPECT_EQ(dir_ / (L"data." + first), dialog.GetArchivePath());

    // The format by its extension, in any case.
    CompressorInfo format;
    window.fileName = dir_ / L"DATA.ZIP";
    dialog.GetCompressorInfo(format);
    EXPECT_EQ(L"Zip", format.name);
    window.fileName = dir_ / L"data.7z";
    dialog.GetCompressorInfo(format);
    EXPECT_EQ(L"7z", format.name);
    CompressorInfo untouched;
    untouched.name = L"kept";
    window.fileName = dir_ / L"none.rar";
    dialog.GetCompressorInfo(untouched);
    EXPECT_EQ(L"kept", untouched.name);
}

TEST_F(ArchiveNameTest, OpenModeRefusesAMissingFileAndRemembersTheFolder)
{
    // Open mode refuses a missing file with the does-not-exist message naming the full path, yet
    // still stores its folder as the last open folder; once the file exists the name is accepted.
    CreateArchiveDlg dialog(nullptr, true);
    FakeCreateArchiveDlg& window = windows_.Last();
    EXPECT_FALSE(window.Confirm(dir_ / L"gone.zip"));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ((MessageFormat(IDS_FILE_DOES_NOT_EXIST) % (dir_ / L"gone.zip")).str(), boxes_.shown[0].text);
    EXPECT_EQ(dir_.Path(), GetSettingManager()->GetFolders().lastOpenFolder.Get());
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"there.zip", "zip"));
    EXPECT_TRUE(window.Confirm(dir_ / L"there.zip"));
}

TEST(ArchiveNameRules, AFixedExtensionIsKeptReplacedOrAppended)
{
    // The cases show the rule: a name already ending with the extension, in any case and even
    // without a dot as in "partzip", is kept; "part.tar" becomes "part.tar.gz"; other names get
    // ".tar.gz" appended.
    struct Case {
        const wchar_t* name;
        const wchar_t* extension;
        const wchar_t* expected;
    } cases[] = {
        {L"D:\\out\\part", L"zip", L"D:\\out\\part.zip"},
        {L"D:\\out\\part.ZIP", L"zip", L"D:\\out\\part.ZIP"},
        {L"D:\\out\\partzip", L"zip", L"D:\\out\\partzip"},
        {L"D:\\out\\part.tar", L"tar.gz", L"D:\\out\\part.tar.gz"},
        {L"D:\\out\\part.txt", L"tar.gz", L"D:\\out\\part.txt.tar.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WithFixedExtension(c.name, c.extension)) << testsupport::Utf8(c.name);
}

TEST_F(ArchiveNameTest, AFixedExtensionIsTheOnlyFilter)
{
    // Constructing with a fixed extension offers that single filter, named after the extension,
    // and GetArchivePath appends it to a bare name, "part" becoming "part.7z".
    CreateArchiveDlg dialog(nullptr, std::wstring(L"7z"));
    FakeCreateArchiveDlg& window = windows_.Last();
    EXPECT_EQ((std::vector<std::pair<std::wstring, std::wstring>>{{L"7z", L"*.7z"}}), window.filters);
    window.filterIndex = 1;
    window.fileName = dir_ / L"part";
    EXPECT_EQ(dir_ / L"part.7z", dialog.GetArchivePath());
    EXPECT_TRUE(window.Confirm(dir_ / L"part"));
}

} // namespace
