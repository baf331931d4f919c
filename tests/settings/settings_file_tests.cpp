/*
 * These tests drive SettingManager against real files, each in its own TempDir. A file is seeded
 * with WriteFileBytes, Load is called, the values are checked, and Read compares the bytes
 * afterwards. Identical bytes mean Load left a readable file alone, while changed bytes that pass
 * LooksWhole mean it rewrote the file. ExpectOldFileValues holds every value of the old-version
 * file, and MemberTexts splits a saved file into per-member texts so two files can be compared
 * member by member. The remaining tests cover failures: damaged or forged input, and a file that
 * cannot be written or replaced.
 */
#include "Handles.h"
#include "settings/SettingManager.h"
#include "SettingsFixtures.h"
#include "SettingsTestHelpers.h"

#include <boost/archive/archive_exception.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

using namespace settingstest;
using testsupport::TempDir;
using testsupport::WriteFileBytes;
using V = Settings::View;

namespace {

// Every value of the hand-written old file, as a loaded manager must hold it.
void ExpectOldFileValues(SettingManager& m) {
    EXPECT_FALSE(m.GetGeneral().autocheckForUpdates.Get());
    EXPECT_TRUE(m.GetGeneral().longOperationsAudioAlert.Get());
    V& v = m.GetView();
    EXPECT_EQ(10, v.leftPos.Get());
    EXPECT_EQ(20, v.topPos.Get());
    EXPECT_EQ(300, v.rightPos.Get());
    EXPECT_EQ(400, v.bottomPos.Get());
    EXPECT_EQ(3, v.uShowCmd.Get());
    EXPECT_EQ(2, v.uFlags.Get());
    EXPECT_EQ(V::ButtonSet1, v.toolbarView.Get());
    EXPECT_FALSE(v.isToolbarTextShown.Get());
    EXPECT_FALSE(v.isMainMenuShown.Get());
    EXPECT_FALSE(v.isStatusBarShown.Get());
    EXPECT_EQ(V::FlatList, v.styleView.Get());
    EXPECT_EQ(V::Tiles, v.listViewMode.Get());
    // The stored orderArray has three entries, not the default nine, so its stored length is kept
    // rather than padded to the default.
    EXPECT_EQ((std::vector<V::ColumnIndex>{V::Path, V::Name, V::Size}), v.orderArray.Get());
    EXPECT_EQ((std::vector<bool>{false, true}), v.columnsVisibility.Get());
    EXPECT_EQ((std::vector<bool>{false}), v.columnsSortOrders.Get());
    EXPECT_EQ((std::map<V::ColumnIndex, unsigned int>{{V::Name, 321}, {V::Path, 12}}), v.columnSizes.Get());
    EXPECT_FALSE(v.simpleViewPathVisibility.Get());
    EXPECT_TRUE(v.folderViewPathVisibility.Get());
    EXPECT_FALSE(v.useDirFromRootNames.Get());
    EXPECT_EQ(V::Size, v.sortedBy.Get());
    EXPECT_EQ(V::Packed, v.savedSort.Get());
    EXPECT_FALSE(v.isSaveSort.Get());
    EXPECT_FALSE(v.sortAscending.Get());
    EXPECT_TRUE(v.showAlternateRows.Get());
    EXPECT_EQ(7, v.splitSizeIndex.Get());
    // The stored text holds characters that XML must escape, and it must come back with those
    // escapes decoded.
    EXPECT_EQ(L"1<2 & \"3'", v.splitOtherSize.Get());
    EXPECT_EQ(3, v.splitSizeIn.Get());
    EXPECT_EQ(150, v.splitterPos.Get());
    EXPECT_FALSE(v.showWatermark.Get());
    EXPECT_TRUE(v.fullRowSelect.Get());
    EXPECT_EQ(L"D:\\scratch", m.GetFolders().temporaryFolder.Get());
    EXPECT_EQ(L"C:\\new", m.GetFolders().lastNewFolder.Get());
    EXPECT_EQ(L"C:\\open", m.GetFolders().lastOpenFolder.Get());
    EXPECT_EQ(L"C:\\add", m.GetFolders().lastAddFolder.Get());
    Settings::Archiver& a = m.GetArchiver();
    EXPECT_EQ(1, a.encryption.Get());
    EXPECT_EQ(L"C:\\Ravo/Formats/", a.dllsFolder.Get());
    EXPECT_EQ(1u, a.compressionMethod.Get().size());
    EXPECT_EQ(std::make_pair(std::wstring(L"LZMA2"), 5u), a.compressionMethod.Get().at(L"7z"));
    EXPECT_EQ(63u, a.advSettings.Get());
    EXPECT_EQ(3, a.addMode.Get());
    EXPECT_EQ((std::vector<std::wstring>{L"notepad.exe", L"C:\\Tools\\view.exe"}), m.GetViewer().specProgs.Get());
    EXPECT_EQ((std::map<std::wstring, int>{{L"txt", 1}}), m.GetViewer().extStatic.Get());
    EXPECT_EQ(std::make_pair(0, std::wstring(L"internal")), m.GetViewer().checkDefault.Get().at(L"log"));
    EXPECT_EQ((std::vector<int>{1, 4}), m.GetShellIntegration().fileAssociations.Get());
    EXPECT_EQ(L"CompressedFolder", m.GetShellIntegration().prevAssociations.Get().at(L".zip"));
    EXPECT_TRUE(m.GetShellIntegration().neverShowFileAssocDlg.Get());
    Settings::AppState& s = m.GetAppState();
    EXPECT_FALSE(s.assocChangedHandled.Get());
    EXPECT_FALSE(s.showSecurityWarning.Get());
    EXPECT_TRUE(s.allowDangerousFiles.Get());
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\out"}), s.lastDirs.Get());
    EXPECT_FALSE(s.narrowAddDialog.Get());
    EXPECT_TRUE(s.narrowAddDroppedDialog.Get());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), s.posNewDlg.Get());
    EXPECT_TRUE(s.posOpenDlg.Get().empty());
    // Negative numbers in a stored vector must survive loading.
    EXPECT_EQ((std::vector<int>{-5, 6, 70, 80}), s.posExtractDlg.Get());
    EXPECT_TRUE(m.GetUpdate().dontShowUpdate.Get());
    EXPECT_EQ(L"2.1", m.GetUpdate().lastUpdateVersion.Get());
    EXPECT_EQ(L"1700000000", m.GetUpdate().nextUpdateTime.Get());
    // The identity stored in the file replaces the one made at construction.
    EXPECT_EQ(L"{00112233-4455-6677-8899-AABBCCDDEEFF}", m.GetUpdate().guidClient.Get());
    EXPECT_TRUE(m.GetDontShowAgain().dontShowSortAsking.Get());
}

// The text of each member element (two levels below the root), by section and member name.
std::map<std::string, std::string> MemberTexts(const std::string& file) {
    std::map<std::string, std::string> members;
    std::istringstream lines(file);
    std::string line, section, member, text;
    while (std::getline(lines, line)) {
        // A section line is one tab and an opening tag. Its name runs from index 2 to the first
        // space or '>', so "\t<general class_id=..." gives "general".
        if (line.rfind("\t<", 0) == 0 && line.rfind("\t</", 0) != 0)
            section = line.substr(2, line.find_first_of(" >", 2) - 2);
        // A member line is two tabs and an opening tag. Its name starts at index 3, and the text
        // gathered for the previous member is cleared.
        if (line.rfind("\t\t<", 0) == 0 && line.rfind("\t\t</", 0) != 0) {
            member = line.substr(3, line.find_first_of(" >", 3) - 3);
            text.clear();
        } else if (line.rfind("\t\t</", 0) == 0) {
            // A member's closing tag stores what was gathered under "section.member", such as
            // "general.autocheckForUpdates".
            members[section + "." + member] = text;
        } else if (!member.empty()) {
            // Lines inside a member are joined without separators. Each keeps its trailing '\r'
            // from the CRLF endings, the same way in both files being compared.
            text += line;
        }
    }
    return members;
}

} // namespace

TEST(SettingsFile, MissingFileIsCreatedWithDefaultsInTheArchiveLayout) {
    TempDir dir;
    SettingManager manager;
    manager.Load(dir / L"Settings.xml");

    const std::string file = Read(dir / L"Settings.xml");
    ASSERT_TRUE(LooksWhole(file)) << file.substr(0, 200);
    // Position 0 means the XML header and signature start the file with nothing before them. The
    // version attribute's value is left open.
    EXPECT_EQ(0u, file.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                            "<!DOCTYPE boost_serialization>\r\n"
                            "<boost_serialization signature=\"serialization::archive\" version=\""));
    // Boost writes class information with the first object of a class, so the first member carries
    // class_id attributes. The search pins the exact nesting and CRLF layout of the root, the
    // first section and that member.
    EXPECT_NE(std::string::npos,
              file.find("<root class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
                        "\t<general class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
                        "\t\t<autocheckForUpdates class_id=\"2\" tracking_level=\"0\" version=\"0\">\r\n"
                        "\t\t\t<value>1</value>\r\n"
                        "\t\t</autocheckForUpdates>\r\n"));
    // topPos carries no attributes while rightPos has its own class_id, so both tag forms are
    // checked.
    EXPECT_NE(std::string::npos, file.find("\t\t<topPos>\r\n\t\t\t<value>45</value>\r\n"));
    EXPECT_NE(std::string::npos, file.find("\t\t<rightPos class_id=\"6\" tracking_level=\"0\" version=\"0\">\r\n"
                                           "\t\t\t<value>600</value>\r\n"));
    // Run-time members never reach the file.
    for (const char* runTime : {"overwriteWithoutAsking", "skipExisting", "askBeforeOverwrite", "selectFilesMask",
                                "password", "extractingForView", "dialogOpen", "extractWithRelativePaths"}) {
        // Searching for "<" plus the name catches an opening tag with or without attributes.
        EXPECT_EQ(std::string::npos, file.find(std::string("<") + runTime)) << runTime;
    }
    const std::vector<std::string> sections = {"general", "view",     "folders", "archiver",       "viewer",
                                               "shellInt", "appState", "update",  "dontShowDialogs"};
    // Each search starts where the previous section was found, so a section written out of order
    // is not found. The trailing space requires every section tag to carry attributes.
    size_t at = 0;
    for (const auto& section : sections) {
        const size_t found = file.find("\t<" + section + " ", at);
        ASSERT_NE(std::string::npos, found) << section << " missing or out of order";
        at = found;
    }
    EXPECT_TRUE(manager.IsDefault());
}

TEST(SettingsFile, OldArchiveVersionLoadsAndIsLeftUntouched) {
    TempDir dir;
    const std::wstring path = dir / L"Settings.xml";
    ASSERT_TRUE(WriteFileBytes(path, fixtures::OldVersionSettings()));
    SettingManager manager;
    manager.Load(path);
    ExpectOldFileValues(manager);
    // The file's bytes are unchanged, so loading an older archive version does not rewrite it.
    EXPECT_EQ(fixtures::OldVersionSettings(), Read(path));
    EXPECT_FALSE(manager.IsDefault());
}

TEST(SettingsFile, RootElementUnderAnotherNameLoads) {
    TempDir dir;
    const std::wstring path = dir / L"Settings.xml";
    // Only the root's name changes, and the values must still load, so the reader does not depend
    // on that element's name.
    std::string file = Replace(fixtures::OldVersionSettings(), "<root ", "<settings ");
    file = Replace(file, "</root>", "</settings>");
    ASSERT_TRUE(WriteFileBytes(path, file));
    SettingManager manager;
    manager.Load(path);
    ExpectOldFileValues(manager);
    EXPECT_EQ(file, Read(path));
}

TEST(SettingsFile, EveryStoredMemberRoundTrips) {
    TempDir dir;
    SettingManager defaults;
    // Loading a missing file writes a defaults-only reference file that the written file is
    // compared against below.
    defaults.Load(dir / L"defaults.xml");

    ASSERT_TRUE(WriteFileBytes(dir / L"Settings.xml", fixtures::OldVersionSettings()));
    SettingManager written;
    written.Load(dir / L"Settings.xml");
    // Values the old file does not cover, and text that needs care in XML and UTF-8.
    AssignWithoutSaving(written.GetView().splitOtherSize, std::wstring(L"<&>\"' \x00e9\x4e2d"));
    AssignWithoutSaving(written.GetAppState().posOpenDlg, std::vector<int>{7, 8, 9, 10});
    AssignWithoutSaving(written.GetAppState().posAddDlg, std::vector<int>{0, 0, 1, 1});
    AssignWithoutSaving(written.GetAppState().posSplitDlg, std::vector<int>{-1, -2, 3, 4});
    written.Save();
    const std::string first = Read(dir / L"Settings.xml");
    ASSERT_TRUE(LooksWhole(first));

    // Every member of the file differs from its default, so a member that fails to load shows.
    const auto defaultTexts = MemberTexts(Read(dir / L"defaults.xml"));
    const auto writtenTexts = MemberTexts(first);
    ASSERT_EQ(defaultTexts.size(), writtenTexts.size());
    // The count of 63 is the number of members stored in the file, which excludes the run-time
    // members.
    EXPECT_EQ(63u, writtenTexts.size());
    for (const auto& member : defaultTexts) {
        ASSERT_TRUE(writtenTexts.count(member.first)) << member.first;
        EXPECT_NE(member.second, writtenTexts.at(member.first)) << member.first << " is still its default";
    }

    SettingManager read;
    read.Load(dir / L"Settings.xml");
    EXPECT_EQ(L"<&>\"' \x00e9\x4e2d", read.GetView().splitOtherSize.Get());
    EXPECT_EQ((std::vector<int>{-1, -2, 3, 4}), read.GetAppState().posSplitDlg.Get());
    read.Save();
    // Loading the written file and saving it again must reproduce it byte for byte, so nothing is
    // lost or altered on the way in.
    EXPECT_EQ(first, Read(dir / L"Settings.xml")) << "what was read differs from what was written";
}

TEST(SettingsFile, DamagedFilesKeepWhatWasReadAndAreRewrittenWhole) {
    const std::string old = fixtures::OldVersionSettings();
    // Files that are unreadable from the start leave every value default. When reading fails
    // partway, members read before the failure keep their file values and later ones stay default.
    const struct Case {
        const char* name;
        std::string content;
        std::function<void(SettingManager&)> check;
    } cases[] = {
        {"empty", "", [](SettingManager& m) { EXPECT_TRUE(m.IsDefault()); }},
        {"other xml", "<?xml version=\"1.0\"?><html><body>x</body></html>",
         [](SettingManager& m) { EXPECT_TRUE(m.IsDefault()); }},
        {"binary", std::string("\x00\xff\xfe<\x01\x02", 6), [](SettingManager& m) { EXPECT_TRUE(m.IsDefault()); }},
        {"foreign signature", Replace(old, "serialization::archive", "something::else"),
         [](SettingManager& m) { EXPECT_TRUE(m.IsDefault()); }},
        {"newer archive version", Replace(old, "version=\"4\"", "version=\"99\""),
         [](SettingManager& m) { EXPECT_TRUE(m.IsDefault()); }},
        {"cut in the middle", old.substr(0, old.find("<first>7z</first>") + 17),
         [](SettingManager& m) {
             EXPECT_EQ(10, m.GetView().leftPos.Get());
             EXPECT_TRUE(m.GetView().fullRowSelect.Get());
             EXPECT_EQ(L"C:\\add", m.GetFolders().lastAddFolder.Get());
             EXPECT_EQ(1, m.GetArchiver().encryption.Get());
             EXPECT_TRUE(m.GetArchiver().compressionMethod.Get().empty());
             EXPECT_EQ(2u, m.GetArchiver().advSettings.Get());
             EXPECT_TRUE(m.GetViewer().specProgs.Get().empty());
             EXPECT_FALSE(m.GetDontShowAgain().dontShowSortAsking.Get());
         }},
        {"misnamed end tag", Replace(old, "</uFlags>", "</uFlagz>"),
         [](SettingManager& m) {
             EXPECT_EQ(3, m.GetView().uShowCmd.Get());
             EXPECT_EQ(V::ButtonSet2, m.GetView().toolbarView.Get());
             EXPECT_TRUE(m.GetFolders().lastAddFolder.Get().empty());
         }},
        {"missing element", Replace(old, "<topPos><value>20</value></topPos>", ""),
         [](SettingManager& m) {
             EXPECT_EQ(10, m.GetView().leftPos.Get());
             EXPECT_EQ(600, m.GetView().rightPos.Get());
         }},
        {"number that is no number", Replace(old, "<value>300</value>", "<value>3x0</value>"),
         [](SettingManager& m) { EXPECT_EQ(V::ButtonSet2, m.GetView().toolbarView.Get()); }},
    };
    // Load must not throw on any case, and the rewritten file must pass LooksWhole. Loading that
    // file again must leave its bytes unchanged, which proves it now loads without being
    // rewritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::wstring path = dir / L"Settings.xml";
        ASSERT_TRUE(WriteFileBytes(path, c.content));
        SettingManager manager;
        EXPECT_NO_THROW(manager.Load(path));
        c.check(manager);
        const std::string rewritten = Read(path);
        EXPECT_TRUE(LooksWhole(rewritten));
        SettingManager again;
        again.Load(path);
        EXPECT_EQ(rewritten, Read(path)) << "the rewritten file does not load";
    }
}

// Each case replaces a stored count with one far beyond the elements that follow. Loading must
// neither throw nor grow a vector past the elements actually present.
TEST(SettingsFile, ForgedVectorCountsAllocateNothingAndTheFileIsRewritten) {
    const std::string old = fixtures::OldVersionSettings();
    const struct Case {
        const char* name;
        std::string from, to;
    } cases[] = {
        {"columns", "<count>3</count><item_version>0</item_version><item>8</item>",
         "<count>4000000000</count><item_version>0</item_version><item>8</item>"},
        {"flags", "<value><count>2</count><item>0</item>", "<value><count>18446744073709551615</count><item>0</item>"},
        {"strings", "<count>2</count><item_version>0</item_version><item>notepad.exe</item>",
         "<count>2000000000</count><item_version>0</item_version><item>notepad.exe</item>"},
        {"integers", "<count>4</count><item_version>0</item_version><item>1</item>",
         "<count>4294967295</count><item_version>0</item_version><item>1</item>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::wstring path = dir / L"Settings.xml";
        const std::string forged = Replace(old, c.from, c.to);
        ASSERT_NE(old, forged);
        ASSERT_TRUE(WriteFileBytes(path, forged));
        SettingManager manager;
        EXPECT_NO_THROW(manager.Load(path));
        // leftPos comes before the forged counts, so its stored value is still read.
        EXPECT_EQ(10, manager.GetView().leftPos.Get());
        EXPECT_LE(manager.GetView().orderArray.Get().size(), 9u);
        EXPECT_LE(manager.GetViewer().specProgs.Get().size(), 2u);
        EXPECT_TRUE(LooksWhole(Read(path)));
        // A forged count such as 4000000000, if written back, would show six zeros in a row in the
        // rewritten file.
        EXPECT_EQ(std::string::npos, Read(path).find("000000"));
    }
}

// A listViewMode of 9 loads as stored, without clamping. A columnSizes count of 0 gives an empty
// map, and an empty guidClient is not replaced by a new identity.
TEST(SettingsFile, StoredValuesOutsideTheirRangesAndEmptyMapsLoadUnchanged) {
    TempDir dir;
    const std::wstring path = dir / L"Settings.xml";
    std::string file = Replace(fixtures::OldVersionSettings(), "<listViewMode class_id=\"12\" tracking_level=\"0\" "
                                                               "version=\"0\"><value>4</value>",
                               "<listViewMode class_id=\"12\" tracking_level=\"0\" version=\"0\"><value>9</value>");
    file = Replace(file, "<count>2</count><item_version>0</item_version>\n\t\t\t\t<item class_id=\"19\" "
                         "tracking_level=\"0\" version=\"0\"><first>0</first><second>321</second></item>\n\t\t\t\t"
                         "<item><first>8</first><second>12</second></item>",
                   "<count>0</count><item_version>0</item_version>");
    file = Replace(file, "<guidClient><value>{00112233-4455-6677-8899-AABBCCDDEEFF}</value>",
                   "<guidClient><value></value>");
    ASSERT_TRUE(WriteFileBytes(path, file));
    SettingManager manager;
    manager.Load(path);
    EXPECT_EQ(9, manager.GetView().listViewMode.Get());
    EXPECT_TRUE(manager.GetView().columnSizes.Get().empty());
    EXPECT_TRUE(manager.GetUpdate().guidClient.Get().empty()) << "a stored empty identifier stays empty";
    // The file stays byte-identical, so none of these values made Load rewrite it.
    EXPECT_EQ(file, Read(path));
}

TEST(SettingsFile, UnwritableFileFailsLoadAndSaveWithTheArchiveError) {
    TempDir dir;
    // The file would go into a folder that does not exist, so it can be neither created nor saved.
    const std::wstring path = dir / L"no such folder\\Settings.xml";
    SettingManager manager;
    EXPECT_THROW(manager.Load(path), boost::archive::archive_exception);
    EXPECT_THROW(manager.Save(), boost::archive::archive_exception);
    // No temporary file is left behind either.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((dir / L"no such folder").c_str()));
}

TEST(SettingsFile, AFailedSaveKeepsThePreviousFile) {
    TempDir dir;
    const std::wstring path = dir / L"Settings.xml";
    SettingManager manager;
    manager.Load(path);
    const std::string before = Read(path);
    // Another program holds the file open without letting it be replaced.
    handles::FileHandle holder(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.Valid());
    AssignWithoutSaving(manager.GetView().leftPos, 1234L);
    // The save fails with the archive error while the file is held. Once the holder is released,
    // the old bytes must still be there.
    EXPECT_THROW(manager.Save(), boost::archive::archive_exception);
    holder.Reset();
    EXPECT_EQ(before, Read(path));
    WIN32_FIND_DATAW found;
    handles::FindHandle leftovers(FindFirstFileW((dir / L"*.tmp").c_str(), &found));
    EXPECT_FALSE(leftovers.Valid()) << "a temporary file was left behind";
    // With the file released, the same manager saves normally and writes the value assigned
    // earlier.
    manager.Save();
    EXPECT_NE(std::string::npos, Read(path).find("<value>1234</value>"));
}
