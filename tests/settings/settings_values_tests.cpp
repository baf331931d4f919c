/*
 * Checks setting values in the process-wide manager and in sections made on their own: which
 * changes write the file, what counts as default and what a reset restores, computed defaults,
 * rectangle conversions, concurrent saves and failed saves. A save is detected by deleting the
 * file, changing a value and checking whether the file is back. Tests on the shared manager first
 * go through GlobalSettings, which points it at a fresh folder and resets it, because values from
 * earlier tests stay in the process.
 */
#include "settings/SettingManager.h"
#include "SettingsTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace settingstest;
using testsupport::TempDir;
using V = Settings::View;

namespace {

// True for anything at the path, file or folder; a failed attribute query counts as absent.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The process-wide manager, loaded from a fresh folder.
struct GlobalSettings {
    // Declared before path and manager because members are made in declaration order and path is
    // built from dir.
    TempDir dir;
    std::wstring path = dir / L"Settings.xml";
    ISettingManager& manager = *GetSettingManager();
    // The manager is one per process: earlier tests leave their values behind.
    GlobalSettings() {
        // Load leaves a file at path, which the tests rely on when they delete it; the reset after
        // it drops earlier tests' values.
        manager.Load(path);
        manager.ResetToDefaults();
    }
};

} // namespace

TEST(SettingsValues, OnlyAutoSavingValuesWriteTheFile) {
    GlobalSettings settings;
    V& view = settings.manager.GetView();

    ASSERT_TRUE(DeleteFileW(settings.path.c_str()));
    // Both are plain values: setting them leaves the file absent.
    view.leftPos.Set(77);
    settings.manager.GetArchiver().password.Set(L"secret");
    EXPECT_FALSE(Exists(settings.path)) << "a plain value wrote the file";

    // An auto-saving change writes the whole state, so the file now holds 77 from the plain
    // leftPos, though not the password.
    view.listViewMode.Set(V::Icons);
    ASSERT_TRUE(Exists(settings.path));
    const std::string file = Read(settings.path);
    EXPECT_NE(std::string::npos, file.find("<value>77</value>")) << "the next save carries plain values too";
    EXPECT_EQ(std::string::npos, file.find("secret"));

    ASSERT_TRUE(DeleteFileW(settings.path.c_str()));
    // Setting a value equal to the current one still saves; an unchanged value is not skipped.
    view.listViewMode.Set(V::Icons);
    EXPECT_TRUE(Exists(settings.path)) << "setting the same value writes again";

    // Run-time flags are auto-saving, yet never part of the file.
    ASSERT_TRUE(DeleteFileW(settings.path.c_str()));
    // Saves on change, yet the test expects no trace of it in the file, while the value itself is
    // kept.
    view.overwriteWithoutAsking.Set(true);
    EXPECT_TRUE(Exists(settings.path));
    EXPECT_EQ(std::string::npos, Read(settings.path).find("overwrite"));
    EXPECT_TRUE(view.overwriteWithoutAsking.Get());
}

TEST(SettingsValues, TogglerFlipsAndWritesEachTime) {
    GlobalSettings settings;
    V& view = settings.manager.GetView();
    // Wraps a pointer to an auto-saving bool that starts at 1 after the reset; each call flips it
    // and saves, so the first call gives false and the second true.
    Detail::PropertyToggler<AutoSaveProperty<bool, 1>> toggle(&view.isStatusBarShown);

    ASSERT_TRUE(DeleteFileW(settings.path.c_str()));
    toggle();
    EXPECT_FALSE(view.isStatusBarShown.Get());
    EXPECT_TRUE(Exists(settings.path));
    ASSERT_TRUE(DeleteFileW(settings.path.c_str()));
    toggle();
    EXPECT_TRUE(view.isStatusBarShown.Get());
    EXPECT_TRUE(Exists(settings.path));
}

TEST(SettingsValues, ValueDefaultsFollowTheirTemplateArgument) {
    // The default is the second template argument, compared with the held value, so on and left
    // start default. Without that argument the default is 0, so toolbar built with ButtonSet2 is
    // not default.
    Property<bool, 1> on(true);
    Property<long, 45> left(45);
    AutoSaveProperty<V::ToolbarView> toolbar(V::ButtonSet2);
    EXPECT_TRUE(on.IsDefault());
    EXPECT_TRUE(left.IsDefault());
    EXPECT_FALSE(toolbar.IsDefault()) << "the value's own default is 0, whatever the section starts it with";
    on.Set(false);
    left.Set(46);
    EXPECT_FALSE(on.IsDefault());
    EXPECT_FALSE(left.IsDefault());
}

TEST(SettingsValues, IsDefaultLooksOnlyAtTestedMembersAndResetRestoresThem) {
    GlobalSettings settings;
    ISettingManager& m = settings.manager;
    ASSERT_TRUE(m.IsDefault());

    // Members outside the default test.
    AssignWithoutSaving(m.GetView().leftPos, 5L);
    AssignWithoutSaving(m.GetView().orderArray, std::vector<V::ColumnIndex>{V::Path});
    AssignWithoutSaving(m.GetShellIntegration().fileAssociations, std::vector<int>{3, 4});
    AssignWithoutSaving(m.GetAppState().posAddDlg, std::vector<int>{1, 2, 3, 4});
    AssignWithoutSaving(m.GetUpdate().guidClient, std::wstring(L"{x}"));
    AssignWithoutSaving(m.GetView().overwriteWithoutAsking, true);
    // Each of these differs from its default, yet IsDefault stays true, so it does not look at
    // them, the run-time flag included.
    EXPECT_TRUE(m.IsDefault());

    // One member per section that IsDefault does check; each is changed alone and then reset, so a
    // section whose check or reset is missing fails under its own label.
    const std::vector<std::pair<const char*, std::function<void()>>> tested = {
        {"general", [&] { AssignWithoutSaving(m.GetGeneral().longOperationsAudioAlert, true); }},
        {"view toolbar", [&] { AssignWithoutSaving(m.GetView().toolbarView, V::Hidden); }},
        {"view split unit", [&] { AssignWithoutSaving(m.GetView().splitSizeIn, V::SplitSizeIn(0)); }},
        {"view columns", [&] { AssignWithoutSaving(m.GetView().columnSizes, {}); }},
        {"folders", [&] { AssignWithoutSaving(m.GetFolders().temporaryFolder, std::wstring(L"C:\\t")); }},
        {"archiver", [&] { AssignWithoutSaving(m.GetArchiver().advSettings, 0ul); }},
        {"viewer", [&] { AssignWithoutSaving(m.GetViewer().specProgs, {L"p.exe"}); }},
        {"shell", [&] { AssignWithoutSaving(m.GetShellIntegration().neverShowFileAssocDlg, true); }},
        {"app state", [&] { AssignWithoutSaving(m.GetAppState().lastDirs, {L"C:\\"}); }},
        {"update", [&] { AssignWithoutSaving(m.GetUpdate().dontShowUpdate, true); }},
        {"dont show", [&] { AssignWithoutSaving(m.GetDontShowAgain().dontShowSortAsking, true); }},
    };
    for (const auto& change : tested) {
        change.second();
        EXPECT_FALSE(m.IsDefault()) << change.first;
        m.ResetToDefaults();
        EXPECT_TRUE(m.IsDefault()) << change.first;
    }
    // The reset leaves what it does not test.
    EXPECT_EQ((std::vector<int>{3, 4}), m.GetShellIntegration().fileAssociations.Get());
    // The reset keeps fileAssociations and guidClient, yet restores leftPos to 45 and orderArray
    // to DefaultOrder although IsDefault ignored them: what is reset and what is tested differ.
    EXPECT_EQ(L"{x}", m.GetUpdate().guidClient.Get());
    EXPECT_EQ(45, m.GetView().leftPos.Get()) << "the window rectangle is reset";
    EXPECT_EQ(V::DefaultOrder(), m.GetView().orderArray.Get());
}

TEST(SettingsValues, ViewResetWritesTheFileAtItsAutoSavingMembers) {
    GlobalSettings settings;
    V& view = settings.manager.GetView();
    AssignWithoutSaving(view.toolbarView, V::ButtonSet3);
    AssignWithoutSaving(view.splitterPos, 99L);
    AssignWithoutSaving(view.fullRowSelect, true);
    // The explicit save puts these values in the file before the reset.
    settings.manager.Save();

    view.ResetToDefaults();
    const std::string file = Read(settings.path);
    // The reset saved on the way, so toolbarView is back at 2 in the file. Its class_id is 10
    // because nine types come before it in file order: root, General, two A<bool>, View, three
    // P<long> and two A<long>.
    EXPECT_NE(std::string::npos, file.find("<toolbarView class_id=\"10\" tracking_level=\"0\" version=\"0\">\r\n"
                                           "\t\t\t<value>2</value>"));
    // Assigned after the last writing member: reaches the file with the next save only.
    EXPECT_NE(std::string::npos, file.find("<value>99</value>"));
    // In memory the reset reaches every member, including those the file does not show yet.
    EXPECT_EQ(0, view.splitterPos.Get());
    EXPECT_FALSE(view.fullRowSelect.Get());
}

TEST(SettingsValues, ComputedDefaults) {
    Settings::Folders folders;
    Settings::Archiver archiver;
    Settings::Update update;
    const std::wstring temporary = folders.temporaryFolder.Get();
    ASSERT_FALSE(temporary.empty());
    EXPECT_NE(L'\\', temporary.back());
    const std::wstring dlls = archiver.dllsFolder.Get();
    ASSERT_GT(dlls.size(), 9u);
    EXPECT_EQ(L"/Formats/", dlls.substr(dlls.size() - 9));
    const std::wstring guid = update.guidClient.Get();
    // 38 characters starting with a brace; a second Update section gets a different value, so it
    // is made per section.
    EXPECT_EQ(38u, guid.size());
    EXPECT_EQ(L'{', guid.front());
    EXPECT_NE(guid, Settings::Update().guidClient.Get());
    EXPECT_EQ(L"0", update.nextUpdateTime.Get());

    Settings::View view;
    EXPECT_EQ((std::vector<bool>{true, true, false, true, true, true, false, false, true}),
              view.columnsVisibility.Get());
    EXPECT_EQ(9u, view.columnSizes.Get().size());
    EXPECT_EQ(200u, view.columnSizes.Get().at(V::Name));
    EXPECT_EQ(V::ButtonSet2, view.toolbarView.Get());
    EXPECT_EQ(1, view.splitSizeIn.Get());
    EXPECT_EQ(2u, archiver.advSettings.Get());
    EXPECT_EQ(std::vector<int>{0}, Settings::ShellIntegration().fileAssociations.Get());
}

TEST(SettingsValues, RectangleConversions) {
    const RECT rect = {1, 2, 3, 4};
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), RectToVector(rect));
    const struct {
        std::vector<int> values;
        RECT expected;
    } cases[] = {
        {{}, {0, 0, 0, 0}},
        {{-5, 6, 70, 80}, {-5, 6, 70, 80}},
        {{9}, {9, 0, 0, 0}},
        {{1, 2, 3}, {1, 2, 3, 0}},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4}},
    };
    // VectorToRect fills from the front, zeroes what is missing and ignores extras: {9} gives
    // {9,0,0,0}, {1,2,3,4,5} drops the 5, and an empty vector gives all zeros.
    for (const auto& c : cases) {
        const RECT r = VectorToRect(c.values);
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
    }
}

TEST(SettingsSaving, ConcurrentAutoSavesNeverLeaveADamagedFile) {
    GlobalSettings settings;
    ISettingManager& m = settings.manager;
    std::atomic<bool> writing{true};
    std::atomic<int> damaged{0}, checked{0};

    // Reads the file while the writers run: every version seen must be complete and load.
    std::thread reader([&] {
        TempDir scratch;
        while (writing) {
            const std::string seen = Read(settings.path);
            if (seen.empty()) continue;   // caught between replace steps: no content, no damage
            const std::wstring copy = scratch / L"copy.xml";
            testsupport::WriteFileBytes(copy, seen);
            // A manager of its own loads the copy in the reader's folder, leaving the live file to
            // the writers.
            SettingManager probe;
            probe.Load(copy);
            // Damaged when loading left different bytes in the copy or LooksWhole rejects the
            // text.
            if (Read(copy) != seen || !LooksWhole(seen)) ++damaged;
            ++checked;
        }
    });

    // The loops run to rounds inclusive, so the last values are 40, "40000", 40 % 7 = 5 programs
    // and the key ext40, as checked at the end.
    const int rounds = 40;
    std::vector<std::thread> writers;
    // Four writers, each changing a different auto-saving member of the same manager, so saves
    // overlap across threads.
    writers.emplace_back([&] { for (int i = 0; i <= rounds; ++i) m.GetView().uFlags.Set(i); });
    writers.emplace_back([&] { for (int i = 0; i <= rounds; ++i) m.GetView().splitOtherSize.Set(std::to_wstring(i * 1000)); });
    writers.emplace_back([&] {
        for (int i = 0; i <= rounds; ++i) m.GetViewer().specProgs.Set(std::vector<std::wstring>(i % 7, L"prog.exe"));
    });
    writers.emplace_back([&] {
        for (int i = 0; i <= rounds; ++i) m.GetViewer().extStatic.Set({{L"ext" + std::to_wstring(i), i}});
    });
    for (auto& w : writers) w.join();
    // Cleared only after every writer has joined, so the reader checks until the last save.
    writing = false;
    reader.join();

    EXPECT_EQ(0, damaged.load()) << "of " << checked.load() << " reads";
    EXPECT_GT(checked.load(), 0);
    SettingManager last;
    last.Load(settings.path);
    // The test expects the final file to hold every writer's last value, whichever save finished
    // last.
    EXPECT_EQ(rounds, last.GetView().uFlags.Get());
    EXPECT_EQ(std::to_wstring(rounds * 1000), last.GetView().splitOtherSize.Get());
    EXPECT_EQ(size_t(rounds % 7), last.GetViewer().specProgs.Get().size());
    EXPECT_EQ(1u, last.GetViewer().extStatic.Get().count(L"ext" + std::to_wstring(rounds)));
}

TEST(SettingsSaving, AFailedAutoSaveIsReportedOnceAndNeverThrown) {
    TempDir dir;
    ISettingManager& m = *GetSettingManager();
    // Load throws for a path whose folder is missing, yet later saves go to that path, as the
    // report and file checks below show.
    EXPECT_THROW(m.Load(dir / L"missing folder\\Settings.xml"), std::exception);

    std::vector<std::string> reports;
    GetAutoSaveHelperObject().SetErrorHandler([&](const std::exception& e) { reports.push_back(e.what()); });
    // Two failing auto-saves in a row: neither throws, and only the first reaches the handler.
    EXPECT_NO_THROW(m.GetView().listViewMode.Set(V::List));
    EXPECT_NO_THROW(m.GetView().styleView.Set(V::TreeAndList));
    EXPECT_EQ(V::List, m.GetView().listViewMode.Get()) << "the value keeps its new content";
    ASSERT_EQ(1u, reports.size()) << "one report for a run of failures";
    EXPECT_NE(std::string::npos, reports[0].find("Settings.xml"));

    // Once the file can be written again, a later failure is reported anew.
    ASSERT_TRUE(CreateDirectoryW((dir / L"missing folder").c_str(), nullptr));
    // Succeeds now that the folder exists, which ends the run of failures, so the failure at the
    // next change is reported again.
    m.GetView().styleView.Set(V::FlatList);
    EXPECT_TRUE(Exists(dir / L"missing folder\\Settings.xml"));
    ASSERT_TRUE(DeleteFileW((dir / L"missing folder\\Settings.xml").c_str()));
    ASSERT_TRUE(RemoveDirectoryW((dir / L"missing folder").c_str()));
    m.GetView().styleView.Set(V::FolderList);
    EXPECT_EQ(2u, reports.size());

    GetAutoSaveHelperObject().SetErrorHandler([](const std::exception&) { throw std::runtime_error("reporter"); });
    ASSERT_TRUE(CreateDirectoryW((dir / L"missing folder").c_str(), nullptr));
    // The successful save ends the earlier run, so the next failure reaches the throwing handler.
    m.GetView().styleView.Set(V::FolderList);
    ASSERT_TRUE(DeleteFileW((dir / L"missing folder\\Settings.xml").c_str()));
    ASSERT_TRUE(RemoveDirectoryW((dir / L"missing folder").c_str()));
    EXPECT_NO_THROW(m.GetView().styleView.Set(V::FlatList)) << "a failing reporter stays inside the helper";
    // Restores the default handler so later failures in the process do not reach the throwing one.
    GetAutoSaveHelperObject().SetErrorHandler(AutoSaveErrorHandler());
}
