/*
 * Tests the recent-archives list made by CreateRecentArchives, which takes a popup menu (or none),
 * a size limit and a folder, and returns an object whose Add, Remove and GetPath calls keep the
 * list. The list is drawn into the given menu in place, where numbered entries take the spot of an
 * item with id kFirst, and it is stored as Recents.xml in the folder. The tests read the menu back
 * item by item with Items and read the file as raw bytes, so they check both the shown order and
 * the stored form.
 */
#include "Handles.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "SettingsTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// Every entry's menu id is counted up from this id, so kFirst + i is the i-th newest entry, and
// kFirst also marks the placeholder item.
const unsigned int kFirst = kFirstRecentCommand;

struct MenuItem {
    unsigned int id;
    std::wstring text;
    bool grayed;
};

// Walks every item by position. The buffer is zeroed, so an item without text, such as the
// separator, reads as an empty string. Each item's id and grayed state are read alongside its
// text.
std::vector<MenuItem> Items(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[300] = {};
        GetMenuStringW(menu, i, text, 300, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text, (GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED) != 0});
    }
    return items;
}

// A File menu like the program's: the recent archives sit between other commands.
struct FileMenu {
    // The handle wrapper owns the popup menu. The four items are Open (100), the placeholder with
    // id kFirst, a separator (id 0) and Exit (101), so an empty list gives four items.
    handles::Menu menu{CreatePopupMenu()};
    FileMenu() {
        AppendMenuW(menu.Get(), MF_STRING, 100, L"Open");
        AppendMenuW(menu.Get(), MF_STRING, kFirst, L"No recent archives");
        AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu.Get(), MF_STRING, 101, L"Exit");
    }
};

// Builds a Recents.xml by hand in the format the program writes, with CR LF line ends and the
// items in the given order. Paths go in unescaped, so callers pass only plain paths.
std::string ListFile(const std::vector<std::string>& paths) {
    std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<!DOCTYPE boost_serialization>\r\n"
        "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
        "<ArchivesList class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n\t<count>" +
        std::to_string(paths.size()) + "</count>\r\n\t<item_version>0</item_version>\r\n";
    for (const auto& p : paths) file += "\t<item>" + p + "</item>\r\n";
    return file + "</ArchivesList>\r\n</boost_serialization>\r\n";
}

} // namespace

TEST(RecentArchives, MenuShowsNewestFirstBetweenTheOtherCommands) {
    TempDir dir;
    FileMenu file;
    auto recents = CreateRecentArchives(file.menu.Get(), 10, dir.Path());
    auto items = Items(file.menu.Get());
    ASSERT_EQ(4u, items.size()) << "an empty list leaves the menu as it was";

    // Removing from an empty list leaves the placeholder as it was, still enabled.
    recents->Remove(kFirst);   // nothing to remove: the menu stays as it was
    items = Items(file.menu.Get());
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(kFirst, items[1].id);
    EXPECT_FALSE(items[1].grayed);

    // The three entries replace the single placeholder, so the menu grows from 4 items to 6. The
    // forward slashes of the first path come back as backslashes.
    recents->Add(L"C:/a/one.7z");
    recents->Add(L"C:\\b\\two.zip");
    recents->Add(L"C:\\c\\three.tar");
    items = Items(file.menu.Get());
    ASSERT_EQ(6u, items.size());
    EXPECT_EQ(L"Open", items[0].text);
    EXPECT_EQ(kFirst, items[1].id);
    EXPECT_EQ(L"&1 C:\\c\\three.tar", items[1].text);
    EXPECT_FALSE(items[1].grayed);
    EXPECT_EQ(kFirst + 1, items[2].id);
    EXPECT_EQ(L"&2 C:\\b\\two.zip", items[2].text);
    EXPECT_EQ(kFirst + 2, items[3].id);
    EXPECT_EQ(L"&3 C:\\a\\one.7z", items[3].text) << "stored in native form";
    EXPECT_EQ(0u, items[4].id);   // separator
    EXPECT_EQ(L"Exit", items[5].text);
    EXPECT_EQ(L"C:\\b\\two.zip", recents->GetPath(kFirst + 1));

    // Removing the newest entry renumbers the rest, so two.zip becomes &1 and takes id kFirst.
    recents->Remove(kFirst);
    items = Items(file.menu.Get());
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(L"&1 C:\\b\\two.zip", items[1].text);
    EXPECT_EQ(L"&2 C:\\a\\one.7z", items[2].text);
    EXPECT_EQ(0u, items[3].id);

    recents->Remove(kFirst + 5);   // names no entry
    EXPECT_EQ(5u, Items(file.menu.Get()).size());
    // Removing the last two entries brings the placeholder back, now grayed.
    recents->Remove(kFirst);
    recents->Remove(kFirst);
    items = Items(file.menu.Get());
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(L"No recent archives", items[1].text);
    EXPECT_TRUE(items[1].grayed);
}

TEST(RecentArchives, OrderLimitAndDuplicates) {
    TempDir dir;
    FileMenu file;
    auto recents = CreateRecentArchives(file.menu.Get(), 1, dir.Path());   // raised to 2
    recents->Add(L"C:\\x.7z");
    recents->Add(L"C:\\y.7z");
    recents->Add(L"C:\\z.7z");
    // Three adds at a limit of 2 drop x.7z, the oldest. GetPath gives an empty string for any id
    // outside the list, both past its end and below kFirst.
    EXPECT_EQ(L"C:\\z.7z", recents->GetPath(kFirst));
    EXPECT_EQ(L"C:\\y.7z", recents->GetPath(kFirst + 1));
    EXPECT_EQ(L"", recents->GetPath(kFirst + 2));
    EXPECT_EQ(L"", recents->GetPath(kFirst - 1));

    // With no menu the list still works. Of 20 adds at a limit of 16, the kept entries run from 19
    // down to 19 - 15 = 4.
    auto big = CreateRecentArchives(nullptr, 20, (dir / L"other"));   // lowered to 16
    for (int i = 0; i < 20; ++i) big->Add(L"C:\\" + std::to_wstring(i) + L".zip");
    EXPECT_EQ(L"C:\\19.zip", big->GetPath(kFirst));
    EXPECT_EQ(L"C:\\4.zip", big->GetPath(kFirst + 15));
    EXPECT_EQ(L"", big->GetPath(kFirst + 16));

    // A path listed already, in any letter case, moves to the top in the new spelling.
    recents->Add(L"c:\\Y.7Z");
    EXPECT_EQ(L"c:\\Y.7Z", recents->GetPath(kFirst));
    EXPECT_EQ(L"C:\\z.7z", recents->GetPath(kFirst + 1));
    // Five items means Open, two entries, the separator and Exit, so the moved path was not added
    // a second time.
    EXPECT_EQ(3u, Items(file.menu.Get()).size() - 2);

    const std::wstring longPath = L"C:\\" + std::wstring(300, L'a');
    recents->Add(longPath);
    // A path of 3 + 300 = 303 characters is kept as its first 259.
    EXPECT_EQ(longPath.substr(0, 259), recents->GetPath(kFirst));
}

TEST(RecentArchives, ListSurvivesARestartOldestFirstInTheFile) {
    TempDir dir;
    {
        auto recents = CreateRecentArchives(nullptr, 10, dir.Path());
        recents->Add(L"C:\\old.7z");
        recents->Add(L"C:\\new & <odd>.7z");
    }
    const std::string file = testsupport::ReadFileBytes(dir / L"Recents.xml");
    // The file keeps the oldest entry first and escapes &, < and > as XML entities.
    EXPECT_NE(std::string::npos, file.find("<ArchivesList class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
                                           "\t<count>2</count>\r\n\t<item_version>0</item_version>\r\n"
                                           "\t<item>C:\\old.7z</item>\r\n"
                                           "\t<item>C:\\new &amp; &lt;odd&gt;.7z</item>\r\n"));
    FileMenu menu;
    auto again = CreateRecentArchives(menu.menu.Get(), 10, dir.Path());
    EXPECT_EQ(L"C:\\new & <odd>.7z", again->GetPath(kFirst));
    // After reloading, the menu again shows the newest entry first, with old.7z at &2.
    EXPECT_EQ(L"&2 C:\\old.7z", Items(menu.menu.Get())[2].text);
}

// Every damaged case must load as an empty list rather than fail.
TEST(RecentArchives, LoadingKeepsTheNewestOfALongListAndForgetsADamagedOne) {
    const struct {
        const char* name;
        std::string file;
        std::vector<std::wstring> expected;   // newest first
    } cases[] = {
        {"twelve paths, two of them twice",
         ListFile({"C:\\1", "C:\\2", "C:\\3", "C:\\4", "c:\\5", "C:\\6", "C:\\7", "C:\\8", "C:\\9", "C:\\10", "C:\\11",
                   "C:\\12", "C:\\5", "C:\\12"}),
         {L"C:\\12", L"C:\\5", L"C:\\11", L"C:\\10", L"C:\\9", L"C:\\8", L"C:\\7", L"C:\\6", L"C:\\4", L"C:\\3"}},
        {"cut short", ListFile({"C:\\1", "C:\\2"}).substr(0, 260), {}},
        {"forged count", ListFile({"C:\\1"}).replace(ListFile({"C:\\1"}).find("<count>1"), 8, "<count>3000000000"), {}},
        {"not xml", "Recents", {}},
        {"another signature", ListFile({"C:\\1"}).replace(ListFile({"C:\\1"}).find("serialization::archive"), 22,
                                                          "something::other"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"Recents.xml", c.file));
        FileMenu menu;
        auto recents = CreateRecentArchives(menu.menu.Get(), 10, dir.Path());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(c.expected[i], recents->GetPath(kFirst + i)) << i;
        EXPECT_EQ(L"", recents->GetPath(kFirst + c.expected.size()));
        // An empty list shows the four items of FileMenu. Otherwise the entries replace the
        // placeholder: 3 other items + n entries = 4 + n - 1.
        EXPECT_EQ(4 + (c.expected.empty() ? 0 : c.expected.size() - 1), Items(menu.menu.Get()).size());
    }
}

TEST(RecentArchives, AFailedSaveNeverReachesTheCaller) {
    TempDir dir;
    FileMenu menu;
    // The folder does not exist, so saving cannot succeed, yet Add and Remove must not throw.
    auto recents = CreateRecentArchives(menu.menu.Get(), 10, dir / L"no such folder");
    EXPECT_NO_THROW(recents->Add(L"C:\\a.7z"));
    EXPECT_NO_THROW(recents->Remove(kFirst));
    EXPECT_NO_THROW(recents->Add(L"C:\\b.7z"));
    EXPECT_EQ(L"C:\\b.7z", recents->GetPath(kFirst)) << "the list keeps the change";
    EXPECT_EQ(L"&1 C:\\b.7z", Items(menu.menu.Get())[1].text);
}

TEST(RecentArchives, TheMenuListIsKeptBesideTheLoadedSettingsFile) {
    TempDir dir;
    // Loading a settings file sets the folder that CreateRecentArchives uses when it is given
    // none.
    GetSettingManager()->Load(dir / L"Settings.xml");
    EXPECT_EQ(dir.Path(), GetSettingsFileFolder());
    {
        auto recents = CreateRecentArchives(nullptr, 10);
        recents->Add(L"C:/archives/kept.7z");
    }
    EXPECT_NE(std::string::npos, settingstest::Read(dir / L"Recents.xml").find("<item>C:\\archives\\kept.7z</item>"));
    auto again = CreateRecentArchives(nullptr, 10);
    EXPECT_EQ(L"C:\\archives\\kept.7z", again->GetPath(kFirst));
}

TEST(RecentArchives, AnEmptyListShowsTheMenusOwnPlaceholderOrEmpty) {
    TempDir dir;
    const struct {
        const char* menu;
        bool hasPlaceholder;
        const wchar_t* placeholderText;   // the text of item 0xE110 in the menu as loaded
        const wchar_t* shown;
        int position;   // where the disabled placeholder stands once the list is empty
    } cases[] = {
        {"own text", true, L"No recent archives", L"No recent archives", 1},
        {"item without text", true, L"", L"(empty)", 1},
        {"no placeholder item", false, nullptr, L"(empty)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        handles::Menu menu(CreatePopupMenu());
        AppendMenuW(menu.Get(), MF_STRING, 100, L"Open");
        if (c.hasPlaceholder) AppendMenuW(menu.Get(), MF_STRING, kFirst, c.placeholderText);
        AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu.Get(), MF_STRING, 101, L"Exit");

        // Each case gets its own folder, so no case loads the list another one saved.
        auto recents = CreateRecentArchives(menu.Get(), 10, dir / testsupport::Wide(c.menu));
        recents->Add(L"C:\\a.7z");
        recents->Remove(kFirst);
        const std::vector<MenuItem> items = Items(menu.Get());
        ASSERT_GT(items.size(), size_t(c.position));
        EXPECT_EQ(kFirst, items[c.position].id);
        EXPECT_EQ(c.shown, items[c.position].text);
        EXPECT_TRUE(items[c.position].grayed);
        // Exactly one item with id kFirst must be left, never a placeholder beside an entry.
        size_t placeholders = 0;
        for (const auto& item : items) placeholders += item.id == kFirst;
        EXPECT_EQ(1u, placeholders);
    }
    // Without a menu there is nothing to show, and nothing fails.
    auto unseen = CreateRecentArchives(nullptr, 10, dir.Path());
    unseen->Add(L"C:\\b.7z");
    unseen->Remove(kFirst);
    EXPECT_EQ(L"", unseen->GetPath(kFirst));
}
