// The add-files logic against a stand-in dialog: presets from the settings, the stored
// options, volume sizes, the items collected from real folders, encryption.
#include "addfiles/AddDlgLogic.h"
#include "addfiles/AddItemNames.h"
#include "AddFilesTestSupport.h"
#include "foundation/ResourceStrings.h"
#include "operations/IOperationDialogs.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using addtest::FakeAddFilesDialog;
using testsupport::TempDir;

namespace {

// Short accessors into the global setting manager. These settings persist from test to test, which
// is why SetUp resets the ones the tests touch.
Settings::Archiver& Archiver()
{
    return GetSettingManager()->GetArchiver();
}

Settings::Folders& Folders()
{
    return GetSettingManager()->GetFolders();
}

// Describes 7z with four methods and six levels. Its default level is index 3, which is "Normal",
// and it can encrypt. Its first method and default level give the line "LZMA, Normal" after Init.
CompressorInfo SevenZip()
{
    CompressorInfo info;
    info.name = L"7z";
    info.methods = {L"LZMA", L"LZMA2", L"PPMd", L"BZip2"};
    info.levels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};
    info.defaultLevel = 3;
    info.extensions = {L"7z"};
    info.canEncrypt = true;
    return info;
}

// Describes a single-file format that cannot encrypt, with one method and a default level at index
// 1 ("Normal").
CompressorInfo GZip()
{
    CompressorInfo info;
    info.name = L"GZip";
    info.methods = {L"Deflate"};
    info.levels = {L"Fastest", L"Normal", L"Maximum"};
    info.defaultLevel = 1;
    info.singleFile = true;
    return info;
}

// Replaces the password prompts. AskNewPassword counts its calls and records whether the method
// choice was offered. When accept is set, it supplies a fixed password and stores encryption
// method 1, and Apply later reports that value as encryptionMethod.
class FakeOperationDialogs : public IOperationDialogs {
public:
    PasswordAnswer AskPassword(const std::wstring&, bool, bool, HWND) override { return {}; }
    bool AskNewPassword(bool showMethod, std::wstring& password) override
    {
        ++asked;
        lastShowMethod = showMethod;
        if (!accept) return false;
        password = L"typed password";
        Archiver().encryption.Set(1);   // as the real dialog stores the chosen method
        return true;
    }
    void ShowTestResults(const TestResults&, const std::wstring&, bool, unsigned) override {}

    // When cleared, AskNewPassword refuses and leaves the password untouched.
    bool accept = true;
    int asked = 0;
    bool lastShowMethod = false;
};

class AddDlgLogicTest : public ::testing::Test {
protected:
    // The settings are global, so every value a test reads back is reset here. This gives each
    // test the same starting point whatever the previous test stored.
    void SetUp() override
    {
        addtest::UseLexornResources();
        Archiver().advSettings.Set(0);
        Archiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(0));
        Archiver().compressionMethod.Set({});
        Archiver().encryption.Set(0);
        Archiver().password.Set(L"");
        Folders().lastAddFolder.Set(L"");
    }

    boost::shared_ptr<FakeAddFilesDialog> dialog = boost::make_shared<FakeAddFilesDialog>();
    // dialog is declared before logic, so it is already built when logic receives it.
    AddDlgLogic logic{dialog};
};

TEST_F(AddDlgLogicTest, InitPresetsTheDialogFromTheSettings)
{
    // 0x1|0x4|0x10 sets bits 0, 2 and 4. With the bit order below, that ticks Encrypt,
    // ArchiveAttributeOnly and IncludeSubfolders and leaves the other three clear.
    Archiver().advSettings.Set(0x1 | 0x4 | 0x10);
    Archiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(3));
    logic.Init(SevenZip(), true);

    // Bits 0, 1, 3, 4, 2, 5 for the boxes in their order.
    EXPECT_TRUE(dialog->boxes[addtest::Encrypt]);
    EXPECT_FALSE(dialog->boxes[addtest::IncludeHidden]);
    EXPECT_FALSE(dialog->boxes[addtest::StoreFullPaths]);
    EXPECT_TRUE(dialog->boxes[addtest::IncludeSubfolders]);
    EXPECT_TRUE(dialog->boxes[addtest::ArchiveAttributeOnly]);
    EXPECT_FALSE(dialog->boxes[addtest::OptionBit5]);
    // With 7z, which can encrypt, and true as the second argument, the mask options, split and
    // Encrypt box are all enabled (1). The next test gives 0 for all three with GZip and false.
    EXPECT_EQ(3, dialog->addMode);
    EXPECT_EQ(1, dialog->maskOptions);
    EXPECT_EQ(L"Add Files", dialog->title);
    EXPECT_EQ(1, dialog->split);
    EXPECT_EQ(1, dialog->encryption);
    // The compression line is built from the first method, LZMA, and the default level index 3,
    // "Normal".
    EXPECT_EQ(LoadResourceString(IDS_ADD_COMPRESSION) + L": LZMA, Normal " + LoadResourceString(IDS_ADD_PRESS_COMPRESSION),
              dialog->infoText);

    // Ten volume presets are expected in this fixed order, each paired with the string its id
    // loads.
    const int ids[] = {IDS_VOLUME_1_2_MB, IDS_VOLUME_1_44_MB, IDS_VOLUME_2_8_MB, IDS_VOLUME_16_MB, IDS_VOLUME_32_MB,
                       IDS_VOLUME_64_MB,  IDS_VOLUME_650_MB,  IDS_VOLUME_700_MB, IDS_VOLUME_4_GB,  IDS_VOLUME_4_7_GB};
    ASSERT_EQ(10u, dialog->presets.size());
    for (size_t index = 0; index < 10; ++index) {
        EXPECT_EQ(ids[index], dialog->presets[index].first);
        EXPECT_EQ(LoadResourceString(ids[index]), dialog->presets[index].second);
        EXPECT_FALSE(dialog->presets[index].second.empty());
    }

    // Before any choice is confirmed, the properties carry only the format name: an empty method,
    // level -1, no encryption and no volume size.
    CompressorProperties properties = logic.GetCompressorProperties();
    EXPECT_EQ(L"7z", properties.formatName);
    EXPECT_EQ(L"", properties.methodName);
    EXPECT_EQ(-1, properties.levelIndex);
    EXPECT_FALSE(properties.encrypt);
    EXPECT_EQ(0u, properties.volumeSize);
}

TEST_F(AddDlgLogicTest, InitAgainFollowsTheNewFormatAndItsRememberedChoice)
{
    logic.Init(SevenZip(), true);
    // The remembered GZip choice is Deflate at level 2, and GZip's third level is "Maximum", which
    // gives ": Deflate, Maximum " below.
    Archiver().compressionMethod.Set({{L"GZip", {L"Deflate", 2u}}});
    dialog->presets.clear();
    logic.Init(GZip(), false);
    EXPECT_EQ(0, dialog->maskOptions);
    EXPECT_EQ(0, dialog->split);
    EXPECT_EQ(0, dialog->encryption);
    // The list was cleared, so ten presets again shows that Init fills them on every call.
    EXPECT_EQ(10u, dialog->presets.size());
    EXPECT_NE(std::wstring::npos, dialog->infoText.find(L": Deflate, Maximum "));
    // The remembered choice is shown, but the record takes it only through the compression dialog.
    CompressorProperties properties = logic.GetCompressorProperties();
    EXPECT_EQ(L"GZip", properties.formatName);
    EXPECT_EQ(L"", properties.methodName);
    EXPECT_EQ(-1, properties.levelIndex);
}

// Zip can encrypt and has three methods and six levels.
CompressorInfo Zip()
{
    CompressorInfo info;
    info.name = L"Zip";
    info.methods = {L"Deflate", L"Deflate64", L"BZip2"};
    info.levels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};
    info.defaultLevel = 3;
    info.extensions = {L"zip"};
    info.canEncrypt = true;
    return info;
}

// Tar has no methods, no levels and no encryption, so its compression line reads ": , ".
CompressorInfo Tar()
{
    CompressorInfo info;
    info.name = L"Tar";
    info.extensions = {L"tar"};
    return info;
}

// The archive named changes its format while the dialog is up: what belongs to the format
// follows it (the compression line, the method and level of the run, whether it encrypts and
// with which methods), the options the user set stay, and a method chosen for one format never
// goes to another. Browsing, which starts the options again, does not carry it either.
TEST_F(AddDlgLogicTest, TheFormatOfTheArchiveNamedBringsItsOwnCompressionAndEncryption)
{
    FakeOperationDialogs passwords;
    OperationDialogsReplacement replacement(passwords);
    // Remembered choices: Zip takes Deflate at index 5 ("Ultra") and 7z takes PPMd at index 4
    // ("Maximum"). The step table's lines are built from these.
    Archiver().compressionMethod.Set({{L"Zip", {L"Deflate", 5u}}, {L"7z", {L"PPMd", 4u}}});
    logic.Init(Zip(), true);
    logic.UpdateCompression();   // Deflate at Ultra chosen, as the compression dialog's OK takes it
    ASSERT_EQ(L"Deflate", logic.GetCompressorProperties().methodName);
    dialog->boxes[addtest::Encrypt] = true;
    dialog->boxes[addtest::IncludeHidden] = true;
    dialog->split = 0;
    // The selection names a missing file. The item added by hand takes precedence over it, so the
    // Apply calls in the loop succeed.
    dialog->selected = {L"C:\\nothing\\there.txt"};
    logic.AddFile({L"C:\\x.txt", L"x.txt"});

    const struct {
        CompressorInfo format;
        const wchar_t* line;   // the choice the compression line names
        int encryption;        // the Encrypt box enabled
        bool methodsOffered;
    } steps[] = {
        {SevenZip(), L": PPMd, Maximum ", 1, false},
        {Tar(), L": , ", 0, false},
        {Zip(), L": Deflate, Ultra ", 1, true},
    };
    // Encrypt is ticked before each step, so the check that follows shows whether FollowFormat
    // kept the tick or cleared it.
    for (const auto& step : steps) {
        SCOPED_TRACE(testsupport::Utf8(step.format.name));
        dialog->boxes[addtest::Encrypt] = true;   // ticked while the box took it
        logic.FollowFormat(step.format);
        EXPECT_NE(std::wstring::npos, dialog->infoText.find(step.line)) << testsupport::Utf8(dialog->infoText);
        EXPECT_EQ(step.encryption, dialog->encryption);
        CompressorProperties properties = logic.GetCompressorProperties();
        EXPECT_EQ(step.format.name, properties.formatName);
        EXPECT_EQ(L"", properties.methodName) << "no method of another format";
        EXPECT_EQ(-1, properties.levelIndex);
        EXPECT_TRUE(dialog->boxes[addtest::IncludeHidden]) << "the options stay";
        // A format that cannot encrypt clears the tick with the box: a tick the user could not
        // take back would ask for a password for a write the format refuses.
        EXPECT_EQ(step.encryption == 1, dialog->boxes[addtest::Encrypt]);
        EXPECT_EQ(0, dialog->split);
        // Formats without encryption skip Apply, because no password would be asked for.
        if (!step.encryption) continue;
        ASSERT_TRUE(logic.Apply());
        // In this sequence, only Zip offers the method choice with the password; 7z leaves it
        // false.
        EXPECT_EQ(step.methodsOffered, passwords.lastShowMethod);
    }

    // The format it has already: nothing changes, the choice made for it stays.
    logic.UpdateCompression();
    // infoText is cleared so that an unchanged empty line proves FollowFormat wrote nothing for
    // the format the logic already has.
    dialog->infoText.clear();
    logic.FollowFormat(Zip());
    EXPECT_EQ(L"", dialog->infoText);
    EXPECT_EQ(L"Deflate", logic.GetCompressorProperties().methodName);

    // Browsing to an archive of another format starts the options again, without that choice.
    logic.Init(SevenZip(), false);
    EXPECT_EQ(L"", logic.GetCompressorProperties().methodName);
    EXPECT_EQ(-1, logic.GetCompressorProperties().levelIndex);
}

TEST_F(AddDlgLogicTest, DecimalPointFollowsNumberFormatting)
{
    // The expected outputs equal the inputs, both for a string with decimal points and for one
    // without any.
    std::wstring out;
    AddDlgLogic::LocalizeDecimalPoint(L"1.44 MB - 3.5\"", out);
    EXPECT_EQ(L"1.44 MB - 3.5\"", out);
    AddDlgLogic::LocalizeDecimalPoint(L"16 MB", out);
    EXPECT_EQ(L"16 MB", out);
}

TEST_F(AddDlgLogicTest, AConfirmedDialogStoresItsOptionsAndFolder)
{
    // Each case ticks one box and expects its bit alone. The last case ticks all six:
    // 1+2+4+8+16+32 = 63.
    struct Case {
        std::vector<addtest::EBox> checked;
        unsigned long stored;
    } cases[] = {
        {{addtest::ArchiveAttributeOnly}, 4},
        {{addtest::StoreFullPaths}, 8},
        {{addtest::Encrypt}, 1},
        {{addtest::IncludeHidden}, 2},
        {{addtest::IncludeSubfolders}, 16},
        {{addtest::OptionBit5}, 32},
        {{addtest::Encrypt, addtest::IncludeHidden, addtest::StoreFullPaths, addtest::IncludeSubfolders,
          addtest::ArchiveAttributeOnly, addtest::OptionBit5},
         63},
    };
    for (const Case& c : cases) {
        // All boxes are cleared first so that ticks from the previous case do not add to this
        // case's bits.
        std::fill(std::begin(dialog->boxes), std::end(dialog->boxes), false);
        for (auto box : c.checked) dialog->boxes[box] = true;
        dialog->addMode = 2;
        dialog->selected = {L"D:\\x.txt", L"E:\\other\\y.txt"};
        Folders().lastAddFolder.Set(L"C:\\before");
        EXPECT_TRUE(logic.DoModal());
        // The dialog opens at the folder stored before. On OK, the folder of the first selected
        // entry is stored: "D:\x.txt" gives "D:\" with its backslash, and the second entry plays
        // no part.
        EXPECT_EQ(L"C:\\before", dialog->modalFolder);
        EXPECT_EQ(c.stored, Archiver().advSettings.Get());
        EXPECT_EQ(2, static_cast<int>(Archiver().addMode.Get()));
        EXPECT_EQ(L"D:\\", Folders().lastAddFolder.Get());
    }

    // "C:\a\b\c.txt" gives "C:\a\b" without a trailing backslash. An empty selection leaves the
    // stored folder as it was.
    dialog->selected = {L"C:\\a\\b\\c.txt"};
    EXPECT_TRUE(logic.DoModal());
    EXPECT_EQ(L"C:\\a\\b", Folders().lastAddFolder.Get());
    dialog->selected.clear();
    EXPECT_TRUE(logic.DoModal());
    EXPECT_EQ(L"C:\\a\\b", Folders().lastAddFolder.Get());
}

TEST_F(AddDlgLogicTest, ACancelledDialogStoresNothing)
{
    Archiver().advSettings.Set(0x20);
    Archiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(1));
    Folders().lastAddFolder.Set(L"C:\\kept");
    // A result of 2, the value of IDCANCEL, makes DoModal return false. None of the ticked boxes,
    // the mode or the selection reach the settings.
    dialog->modalResult = 2;
    dialog->boxes[addtest::Encrypt] = true;
    dialog->addMode = 3;
    dialog->selected = {L"D:\\x.txt"};
    EXPECT_FALSE(logic.DoModal());
    EXPECT_EQ(0x20u, Archiver().advSettings.Get());
    EXPECT_EQ(1, static_cast<int>(Archiver().addMode.Get()));
    EXPECT_EQ(L"C:\\kept", Folders().lastAddFolder.Get());
}

TEST_F(AddDlgLogicTest, VolumeSizesFromPresetsAndSizesOfTheUsersOwn)
{
    // Each case needs an existing file, so that Apply succeeds and gets as far as the volume size.
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"a.txt", "x"));
    struct Case {
        const char* what;
        int index;
        double written;
        uint64_t bytes;
    } cases[] = {
        {"split off", -1, 0, 0},
        {"first preset", 0, 0, 1213952ull},
        {"floppy", 1, 0, 1457664ull},
        {"below 4 GB", 8, 0, 4294960000ull},
        {"DVD", 9, 0, 4698000000ull},
        {"1.5 written", 11, 1.5, 1536ull},
        {"1024 written", 11, 1024, 1048576ull},
        {"0 written", 11, 0, 0},
        {"a fraction of a byte is cut", 11, 0.0004, 0},
        {"negative", 11, -5, 0},
        {"too large", 11, 1e300, 0},
    };
    // Index 11 takes the written number in units of 1024 bytes: 1.5 gives 1536, and 1024 gives
    // 1048576. Any fraction of a byte is cut off, so 0.0004 times 1024 is about 0.41 and gives 0.
    // Negative and overflowing values also give 0.
    for (const Case& c : cases) {
        // ClearFiles is needed each time, or Apply would reuse the items from the previous case
        // instead of reading the selection.
        logic.ClearFiles();
        dialog->selected = {dir / L"a.txt"};
        dialog->volumeIndex = c.index;
        dialog->volumeSize = c.written;
        ASSERT_TRUE(logic.Apply()) << c.what;
        EXPECT_EQ(c.bytes, logic.GetCompressorProperties().volumeSize) << c.what;
    }
}

// The two attribute filters read the entry's attributes only while their box asks for it. Wine
// keeps the system attribute, and folders carry no archive attribute there; a path whose
// attributes cannot be read is no visible entry, but passes the archive filter.
TEST_F(AddDlgLogicTest, TheAttributeFiltersFollowTheEntriesAttributes)
{
    TempDir dir;
    for (const wchar_t* file : {L"plain.txt", L"system.txt", L"hidden.txt"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / file, "x"));
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"folder"));
    ASSERT_TRUE(::SetFileAttributesW((dir / L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(::SetFileAttributesW((dir / L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(::GetFileAttributesW((dir / L"system.txt").c_str()) & FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(::GetFileAttributesW((dir / L"plain.txt").c_str()) & FILE_ATTRIBUTE_ARCHIVE);
    // The check confirms that folders here carry no archive attribute, which is what the case
    // table's false for "folder" relies on.
    ASSERT_FALSE(::GetFileAttributesW((dir / L"folder").c_str()) & FILE_ATTRIBUTE_ARCHIVE);

    struct Case {
        const wchar_t* name;
        bool visible;    // without the hidden box
        bool archived;   // with the archive box
    } cases[] = {
        {L"plain.txt", true, true},
        {L"system.txt", false, true},
        {L"hidden.txt", false, true},
        {L"folder", true, false},
        {L"missing.txt", false, true},
    };
    for (const Case& c : cases) {
        const std::wstring path = dir / c.name;
        SCOPED_TRACE(testsupport::Utf8(c.name));
        dialog->boxes[addtest::IncludeHidden] = false;
        dialog->boxes[addtest::ArchiveAttributeOnly] = true;
        EXPECT_EQ(c.visible, logic.CheckHiddenSystem(path));
        EXPECT_EQ(c.archived, logic.CheckArchiveAttribute(path));
        dialog->boxes[addtest::IncludeHidden] = true;
        dialog->boxes[addtest::ArchiveAttributeOnly] = false;
        EXPECT_TRUE(logic.CheckHiddenSystem(path)) << "the box lets everything through";
        EXPECT_TRUE(logic.CheckArchiveAttribute(path)) << "the box lets everything through";
    }

    // Chosen in the dialog: an existing entry that a filter refuses is no item.
    dialog->selected = {dir / L"plain.txt", dir / L"system.txt", dir / L"folder"};
    // With the hidden box off and the archive box on, system.txt fails the first filter and the
    // folder fails the second, so only plain.txt remains.
    dialog->boxes[addtest::IncludeHidden] = false;
    dialog->boxes[addtest::ArchiveAttributeOnly] = true;
    logic.ClearFiles();
    EXPECT_TRUE(logic.Apply());
    ASSERT_EQ(1u, logic.GetFiles().size());
    EXPECT_EQ(dir / L"plain.txt", logic.GetFiles()[0].first);
}

// A folder tree with nested folders, equal names, hidden entries and a file without the
// archive attribute, chosen beside a loose file and a missing one.
class CollectingTest : public AddDlgLogicTest {
protected:
    void SetUp() override
    {
        AddDlgLogicTest::SetUp();
        for (const wchar_t* file : {L"data\\photos\\a.jpg", L"data\\photos\\2007\\b.jpg", L"data\\photos\\2007\\a.jpg",
                                    L"data\\photos\\.secret.txt", L"data\\photos\\.private\\c.txt",
                                    L"data\\photos\\noarch.txt", L"loose.txt"})
            ASSERT_TRUE(testsupport::WriteFileBytes(dir / file, "x"));
        // Both hidden entries keep their other attributes and gain FILE_ATTRIBUTE_HIDDEN. .private
        // is a folder that holds c.txt.
        for (const wchar_t* hidden : {L"data\\photos\\.secret.txt", L"data\\photos\\.private"})
            ASSERT_TRUE(::SetFileAttributesW((dir / hidden).c_str(),
                                             ::GetFileAttributesW((dir / hidden).c_str()) | FILE_ATTRIBUTE_HIDDEN));
        // FILE_ATTRIBUTE_NORMAL clears the archive attribute of noarch.txt where the file system
        // can store that.
        ASSERT_TRUE(::SetFileAttributesW((dir / L"data\\photos\\noarch.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
        dialog->selected = {dir / L"data\\photos", dir / L"loose.txt", dir / L"missing.txt"};
    }

    // The collected items as (path below the test folder, name in the archive), sorted.
    std::vector<std::pair<std::wstring, std::wstring>> Collect()
    {
        // The items are cleared before each Apply so that every call collects from the selection
        // afresh.
        logic.ClearFiles();
        EXPECT_TRUE(logic.Apply());
        std::vector<std::pair<std::wstring, std::wstring>> items;
        for (const auto& item : logic.GetFiles()) {
            // Each collected path must begin with the test folder and a backslash, which the
            // substr below strips off.
            EXPECT_EQ(0u, item.first.find(dir.Path() + L"\\")) << testsupport::Utf8(item.first);
            items.emplace_back(item.first.substr(dir.Path().size() + 1), item.second);
        }
        // Sorting makes the comparison independent of the order in which the walk meets the
        // entries.
        std::sort(items.begin(), items.end());
        return items;
    }

    bool HasArchiveAttribute(const std::wstring& relative)
    {
        return (::GetFileAttributesW((dir / relative).c_str()) & FILE_ATTRIBUTE_ARCHIVE) != 0;
    }

    TempDir dir;
};

using Items = std::vector<std::pair<std::wstring, std::wstring>>;

TEST_F(CollectingTest, NamesAreLastElementsWithoutPathOptions)
{
    // The chosen folder and its subfolder 2007 are items themselves. The hidden .secret.txt and
    // .private are not items, yet c.txt inside .private is, and missing.txt is skipped. That makes
    // 8 items.
    EXPECT_EQ((Items{{L"data\\photos", L"photos"},
                     {L"data\\photos\\.private\\c.txt", L"c.txt"},
                     {L"data\\photos\\2007", L"2007"},
                     {L"data\\photos\\2007\\a.jpg", L"a.jpg"},
                     {L"data\\photos\\2007\\b.jpg", L"b.jpg"},
                     {L"data\\photos\\a.jpg", L"a.jpg"},
                     {L"data\\photos\\noarch.txt", L"noarch.txt"},
                     {L"loose.txt", L"loose.txt"}}),
              Collect());
}

TEST_F(CollectingTest, HiddenEntriesComeWithTheSecondBox)
{
    dialog->boxes[addtest::IncludeHidden] = true;
    Items items = Collect();
    // The 8 default items plus .secret.txt and .private make 10.
    EXPECT_EQ(10u, items.size());
    EXPECT_TRUE(std::count(items.begin(), items.end(), Items::value_type{L"data\\photos\\.secret.txt", L".secret.txt"}));
    EXPECT_TRUE(std::count(items.begin(), items.end(), Items::value_type{L"data\\photos\\.private", L".private"}));
}

TEST_F(CollectingTest, RelativeNamesKeepTheChosenFolder)
{
    dialog->boxes[addtest::IncludeSubfolders] = true;
    // Names start at the chosen folder, with a leading "/" and forward slashes. The loose file
    // keeps its bare name.
    EXPECT_EQ((Items{{L"data\\photos", L"/photos"},
                     {L"data\\photos\\.private\\c.txt", L"/photos/.private/c.txt"},
                     {L"data\\photos\\2007", L"/photos/2007"},
                     {L"data\\photos\\2007\\a.jpg", L"/photos/2007/a.jpg"},
                     {L"data\\photos\\2007\\b.jpg", L"/photos/2007/b.jpg"},
                     {L"data\\photos\\a.jpg", L"/photos/a.jpg"},
                     {L"data\\photos\\noarch.txt", L"/photos/noarch.txt"},
                     {L"loose.txt", L"loose.txt"}}),
              Collect());
}

TEST_F(CollectingTest, FullPathsWinOverRelativeNames)
{
    dialog->boxes[addtest::StoreFullPaths] = true;
    dialog->boxes[addtest::IncludeSubfolders] = true;
    // Each expected name is the test folder without its root, then "/", then the relative path
    // with its backslashes turned into forward slashes.
    const std::wstring root = addnames::WithoutRoot(dir.Path()) + L"/";
    for (const auto& item : Collect()) {
        std::wstring expected = item.first;
        std::replace(expected.begin(), expected.end(), L'\\', L'/');
        EXPECT_EQ(root + expected, item.second);
    }
}

TEST_F(CollectingTest, TheArchiveAttributeFilterStillEntersFolders)
{
    dialog->boxes[addtest::ArchiveAttributeOnly] = true;
    Items items = Collect();
    // Every item that is collected carries the archive attribute.
    for (const auto& item : items) EXPECT_TRUE(HasArchiveAttribute(item.first)) << testsupport::Utf8(item.first);
    // Some file systems under Wine cannot store a cleared archive attribute.
    // Folders without the attribute are no items, but the walk enters them.
    if (!HasArchiveAttribute(L"data\\photos\\noarch.txt")) {
        EXPECT_FALSE(std::count(items.begin(), items.end(), Items::value_type{L"data\\photos\\noarch.txt", L"noarch.txt"}));
    }
    // b.jpg in 2007 and c.txt in the hidden .private are still collected, which shows the walk
    // enters folders whatever their attributes.
    EXPECT_TRUE(std::count(items.begin(), items.end(), Items::value_type{L"data\\photos\\2007\\b.jpg", L"b.jpg"}));
    EXPECT_TRUE(std::count(items.begin(), items.end(), Items::value_type{L"data\\photos\\.private\\c.txt", L"c.txt"}));
}

TEST_F(CollectingTest, MissingEntriesAreSkippedSilentlyWhileOneExists)
{
    // The presenter records the message boxes shown while it lives. A missing entry beside an
    // existing one shows none.
    addtest::RecordingPresenter boxes;
    dialog->selected = {dir / L"missing.txt", dir / L"loose.txt"};
    EXPECT_EQ((Items{{L"loose.txt", L"loose.txt"}}), Collect());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CollectingTest, NothingThatExistsIsAWarningAndTheDialogStaysOpen)
{
    // A list of only missing paths and an empty list both make Apply fail with one warning. The
    // volume size stays 0 although index 0 is chosen.
    for (auto chosen : {std::vector<std::wstring>{dir / L"missing.txt", dir / L"gone\\x"}, std::vector<std::wstring>{}}) {
        addtest::RecordingPresenter boxes;
        dialog->selected = chosen;
        dialog->volumeIndex = 0;
        EXPECT_FALSE(logic.Apply());
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(LoadResourceString(IDS_ADD_NONE_EXISTS), boxes.boxes[0].text);
        EXPECT_EQ(LoadResourceString(IDS_ADD_FILES_CAPTION), boxes.boxes[0].caption);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONWARNING), boxes.boxes[0].style & MB_ICONMASK);
        EXPECT_TRUE(logic.GetFiles().empty());
        EXPECT_EQ(0u, logic.GetCompressorProperties().volumeSize);
    }
}

TEST_F(CollectingTest, ItemsCollectedBeforeTakePrecedenceOverTheSelection)
{
    // With a hand-added item, Apply never reads the selection, so selectionReads stays 0.
    logic.AddFile({L"C:\\typed.txt", L"typed.txt"});
    EXPECT_TRUE(logic.Apply());
    EXPECT_EQ(0, dialog->selectionReads);
    EXPECT_EQ((AddItemList{{L"C:\\typed.txt", L"typed.txt"}}), logic.GetFiles());
}

TEST_F(CollectingTest, EncryptionAsksForAPasswordAndKeepsItForTheRun)
{
    FakeOperationDialogs passwords;
    OperationDialogsReplacement replacement(passwords);
    // Only the name differs from 7z's description, so the method choice below depends on the name
    // alone.
    CompressorInfo zip = SevenZip();
    zip.name = L"ZIP";
    logic.Init(zip, true);
    dialog->boxes[addtest::Encrypt] = true;

    passwords.accept = false;
    // A refused password makes Apply fail but keeps the 8 collected items and the encrypt flag,
    // and stores no password.
    EXPECT_FALSE(logic.Apply());
    EXPECT_EQ(1, passwords.asked);
    EXPECT_TRUE(passwords.lastShowMethod) << "zip in any letter case shows the method choice";
    EXPECT_TRUE(logic.GetCompressorProperties().encrypt);
    EXPECT_EQ(8u, logic.GetFiles().size());
    EXPECT_EQ(L"", Archiver().password.Get());

    // Confirming again goes straight to the password with the items collected before.
    passwords.accept = true;
    EXPECT_TRUE(logic.Apply());
    // The second Apply reuses the items, so the selection has been read only once.
    EXPECT_EQ(1, dialog->selectionReads);
    EXPECT_EQ(8u, logic.GetFiles().size());
    EXPECT_EQ(L"typed password", Archiver().password.Get());
    CompressorProperties properties = logic.GetCompressorProperties();
    EXPECT_TRUE(properties.encrypt);
    EXPECT_EQ(1, properties.encryptionMethod);

    // With the 7z name, the method choice is not offered.
    logic.Init(SevenZip(), true);   // presets the boxes from the settings again
    dialog->boxes[addtest::Encrypt] = true;
    EXPECT_TRUE(logic.Apply());
    EXPECT_FALSE(passwords.lastShowMethod);

    dialog->boxes[addtest::Encrypt] = false;
    EXPECT_TRUE(logic.Apply());
    EXPECT_FALSE(logic.GetCompressorProperties().encrypt);
    // Unticking Encrypt asks for nothing, so the count stays at three: one refused prompt and two
    // accepted ones.
    EXPECT_EQ(3, passwords.asked);
}

} // namespace
