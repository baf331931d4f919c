// The context menu of a selection: which items, with which texts, inserted how; and the names it
// announces, which are the ones Ravo.exe then uses.
#include "ArchiveNameProposals.h"
#include "ContextMenu.h"
#include "ResourceProvider.h"
#include "ShellTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>

namespace {

using testsupport::Utf8;

// Built once, on first call, from the binaries folder, and then shared by every test here; tests
// that need other texts or no engine build their own provider.
ravoshell::ResourceProvider& RealProvider()
{
    static ravoshell::ResourceProvider provider(testsupport::BinDir());
    return provider;
}

// One expected item: a text id and the name it is formatted with (none for fixed texts).
struct Item {
    // A string-table id, looked up through ResourceText and not through the menu's provider, so
    // the expected text does not depend on the code under test.
    int32_t id;
    // Null for a fixed text used as it is; otherwise the one argument fed to the text as a boost
    // format string.
    const wchar_t* name;
};

// Turns an expected item into its final text: the raw resource string when the item has no name,
// otherwise that string formatted with the name.
std::wstring TextOf(const Item& item)
{
    const std::wstring text = shelltest::ResourceText(static_cast<unsigned>(item.id));
    return item.name ? (boost::wformat(text) % item.name).str() : text;
}

// Gathers the item texts in menu order, so a whole menu is compared in one EXPECT_EQ and a
// mismatch prints both lists.
std::vector<std::wstring> Texts(const ravoshell::ContextMenu& menu)
{
    std::vector<std::wstring> texts;
    for (const auto& item : menu.Items()) texts.push_back(item->text);
    return texts;
}

// One non-archive gets the add items named after the file, and one archive gets open and extract.
// Several paths get the add items named after their folder, plus extract items only when every
// path is an archive: x.ZIP with notes.txt gets no extract items.
TEST(MenuOfASelection, ItemsFollowHowManyOfThePathsAreArchives)
{
    // 65 characters, so the proposed name is too long to show in full.
    const std::wstring longName(65, L'n');
    // The expected shortening: the first 30 characters, "...", then everything from index 35, so
    // 30 + 3 + 30 = 63 characters with five n's replaced by the dots.
    const std::wstring shortened = longName.substr(0, 30) + L"..." + longName.substr(35);
    const struct {
        std::vector<std::wstring> paths;
        std::vector<Item> items;
    } cases[] = {
        {{L"D:\\work\\report.doc"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, L"report"},
          {IDS_SHELL_ADD_TO_ZIP_EMAIL, L"report"}, {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"D:\\in\\photos.zip"},
         {{IDS_SHELL_OPEN, nullptr}, {IDS_SHELL_EXTRACT, nullptr}, {IDS_SHELL_EXTRACT_HERE, nullptr},
          {IDS_SHELL_EXTRACT_TO_FOLDER, L"photos"}, {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"D:\\a\\x.zip", L"D:\\a\\y.7z"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, L"a"}, {IDS_SHELL_ADD_TO_ZIP_EMAIL, L"a"},
          {IDS_SHELL_EXTRACT, nullptr}, {IDS_SHELL_EXTRACT_HERE, nullptr}, {IDS_SHELL_EXTRACT_TO_FOLDER, L"x"},
          {IDS_SHELL_EXTRACT_EACH, nullptr}, {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"E:\\one.txt", L"E:\\two.txt"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, L"one"}, {IDS_SHELL_ADD_TO_ZIP_EMAIL, L"one"},
          {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"D:\\a\\x.ZIP", L"D:\\a\\notes.txt"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, L"a"}, {IDS_SHELL_ADD_TO_ZIP_EMAIL, L"a"},
          {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"D:\\in\\backup.tar.gz"},
         {{IDS_SHELL_OPEN, nullptr}, {IDS_SHELL_EXTRACT, nullptr}, {IDS_SHELL_EXTRACT_HERE, nullptr},
          {IDS_SHELL_EXTRACT_TO_FOLDER, L"backup"}, {IDS_SHELL_SETTINGS, nullptr}}},
        {{L"D:\\in\\" + longName + L".txt"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, shortened.c_str()},
          {IDS_SHELL_ADD_TO_ZIP_EMAIL, shortened.c_str()}, {IDS_SHELL_SETTINGS, nullptr}}},
        // A file without an extension is no archive, nor is one the engine excludes.
        {{L"D:\\in\\README"},
         {{IDS_SHELL_ADD_TO_ARCHIVE, nullptr}, {IDS_SHELL_ADD_TO_ZIP, L"README"},
          {IDS_SHELL_ADD_TO_ZIP_EMAIL, L"README"}, {IDS_SHELL_SETTINGS, nullptr}}},
    };
    // A fresh menu per case, so no items carry over from the previous selection.
    for (const auto& c : cases) {
        ravoshell::ContextMenu menu(RealProvider());
        menu.SetFiles(c.paths);
        std::vector<std::wstring> expected;
        for (const Item& item : c.items) expected.push_back(TextOf(item));
        // The first path labels a failing case.
        EXPECT_EQ(expected, Texts(menu)) << Utf8(c.paths.front());
    }
}

// SetFiles on a menu that already has items replaces them: the archive's five give way to the
// document's four, starting with add-to-archive.
TEST(MenuOfASelection, ASecondSelectionReplacesTheItems)
{
    ravoshell::ContextMenu menu(RealProvider());
    menu.SetFiles({L"D:\\in\\photos.zip"});
    menu.SetFiles({L"D:\\work\\report.doc"});
    EXPECT_EQ(4u, menu.Items().size());
    EXPECT_EQ(TextOf({IDS_SHELL_ADD_TO_ARCHIVE, nullptr}), menu.Items().front()->text);
}

TEST(MenuOfASelection, ATextWithoutItsPlaceholderStopsTheItemsBuiltAfterIt)
{
    // A provider whose texts are all empty: the first formatted text fails.
    struct EmptyTexts : ravoshell::IResourceProvider {
        // An empty text has no placeholder, so formatting the first named text fails.
        std::wstring GetString(int32_t) override { return L""; }
        HICON GetIcon(int32_t) override { return nullptr; }
        boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() override { return {}; }
        bool IsExcludedExtension(const std::wstring&) override { return false; }
        bool IsValid() override { return false; }
    } provider;
    ravoshell::ContextMenu menu(provider);
    // The add-to-zip text is the first one formatted with a name, and here it has no placeholder,
    // so SetFiles throws.
    EXPECT_ANY_THROW(menu.SetFiles({L"D:\\work\\report.doc"}));
    // The fixed add-to-archive text, built before the failing one, is the only item left.
    EXPECT_EQ(1u, menu.Items().size());
    handles::Menu popup(::CreatePopupMenu());
    // BuildMenu returns the next free id. With IsValid false it inserts nothing and returns the
    // first id, 100, unchanged.
    EXPECT_EQ(100u, menu.BuildMenu(popup.Get(), 0, 100));   // nothing is offered without the resource library
    EXPECT_EQ(0, ::GetMenuItemCount(popup.Get()));
}

TEST(MenuOfASelection, IsInsertedAsOneOwnerDrawnItemWithItsSubmenu)
{
    handles::Menu popup(::CreatePopupMenu());
    ::AppendMenuW(popup.Get(), MF_STRING, 1, L"Before");
    ravoshell::ContextMenu menu(RealProvider());
    menu.SetFiles({L"D:\\in\\photos.zip"});
    // Inserted at position 1, after "Before". The top item takes id 100 and the archive's five
    // submenu items take 101 to 105, so the next free id returned is 106.
    ASSERT_EQ(106u, menu.BuildMenu(popup.Get(), 1, 100));
    ASSERT_EQ(2, ::GetMenuItemCount(popup.Get()));

    MENUITEMINFOW top = {};
    top.cbSize = sizeof(top);
    top.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    // TRUE makes 1 a position, not an id.
    ASSERT_TRUE(::GetMenuItemInfoW(popup.Get(), 1, TRUE, &top));
    EXPECT_EQ(100u, top.wID);
    EXPECT_TRUE(top.fType & MFT_OWNERDRAW);
    ASSERT_NE(nullptr, top.hSubMenu);
    ASSERT_EQ(5, ::GetMenuItemCount(top.hSubMenu));
    // Submenu items are numbered in menu order, one id after the top item's.
    for (UINT i = 0; i < 5; ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE;
        ASSERT_TRUE(::GetMenuItemInfoW(top.hSubMenu, i, TRUE, &item));
        EXPECT_EQ(101u + i, item.wID);
        EXPECT_TRUE(item.fType & MFT_OWNERDRAW);
        // The item's data is the text it is drawn with, as a whole pointer.
        EXPECT_EQ(menu.Items()[i]->text, reinterpret_cast<const wchar_t*>(item.dwItemData));
    }
}

// A selection of drive roots alone still gets items but inserts nothing, and BuildMenu returns the
// first id.
TEST(MenuOfASelection, NothingIsInsertedForADriveRootAlone)
{
    for (const std::vector<std::wstring>& paths :
         {std::vector<std::wstring>{L"E:\\"}, std::vector<std::wstring>{L"E:\\", L"F:\\"}}) {
        handles::Menu popup(::CreatePopupMenu());
        ravoshell::ContextMenu menu(RealProvider());
        menu.SetFiles(paths);
        EXPECT_FALSE(menu.Items().empty());
        EXPECT_EQ(100u, menu.BuildMenu(popup.Get(), 0, 100));
        EXPECT_EQ(0, ::GetMenuItemCount(popup.Get()));
    }
    handles::Menu popup(::CreatePopupMenu());
    ravoshell::ContextMenu menu(RealProvider());
    menu.SetFiles({L"E:\\", L"E:\\a"});
    // One path below a root is enough. Four non-archive items take ids 101 to 104 and the top item
    // 100, so 105 comes back.
    EXPECT_EQ(105u, menu.BuildMenu(popup.Get(), 0, 100));
}

// The provider's folder holds only a copy of Lexorn.dll.
TEST(MenuOfASelection, WithoutTheEngineNoPathIsAnArchive)
{
    testsupport::TempDir folder;
    ASSERT_TRUE(::CopyFileW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), (folder / L"Lexorn.dll").c_str(), FALSE));
    ravoshell::ResourceProvider withoutEngine(folder.Path());
    ravoshell::ContextMenu menu(withoutEngine);
    menu.SetFiles({L"D:\\in\\photos.zip"});
    // photos.zip then gets the four items of a plain file, the second one named after it.
    ASSERT_EQ(4u, menu.Items().size());
    EXPECT_EQ(TextOf({IDS_SHELL_ADD_TO_ZIP, L"photos"}), menu.Items()[1]->text);
}

// The engine's text as the provider splits it decides which selected paths are archives; an
// empty entry takes the names without an extension.
TEST(MenuOfASelection, ArchivesAreCountedByTheEnginesExtensionsAnEmptyOneIncluded)
{
    // Real texts, an extension list set per case, and "exe" always excluded.
    struct EngineText : ravoshell::IResourceProvider {
        boost::shared_ptr<std::vector<std::wstring>> list;
        std::wstring GetString(int32_t id) override { return RealProvider().GetString(id); }
        HICON GetIcon(int32_t) override { return nullptr; }
        boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() override { return list; }
        // As the engine's list of excluded ones would hold it.
        bool IsExcludedExtension(const std::wstring& extension) override { return extension == L"exe"; }
        bool IsValid() override { return true; }
    };
    // Six paths: no extension, an upper-case one, 7z, txt, an excluded exe, and a trailing dot.
    const std::vector<std::wstring> selection = {L"D:\\in\\README", L"D:\\in\\a.ZIP", L"D:\\in\\b.7z",
                                                 L"D:\\in\\c.txt", L"D:\\in\\d.exe", L"D:\\in\\name."};
    const struct {
        const wchar_t* text;
        size_t archives;
    } cases[] = {
        {L"zip;7z;", 2},
        {L"zip;;7z;", 4},   // README and "name." too
        {L";", 2},          // those two alone
        {L"ZIP;exe;", 1},
        {L"", 0},
    };
    for (const auto& c : cases) {
        EngineText provider;
        provider.list.reset(new std::vector<std::wstring>(ravoshell::SplitExtensionText(c.text)));
        // The list text labels a failing case.
        EXPECT_EQ(c.archives, ravoshell::CountArchives(selection, provider)) << Utf8(c.text);
    }

    // A file without an extension then gets the menu of one archive.
    EngineText provider;
    provider.list.reset(new std::vector<std::wstring>(ravoshell::SplitExtensionText(L"zip;;7z;")));
    ravoshell::ContextMenu menu(provider);
    menu.SetFiles({L"D:\\in\\README"});
    // README counts as an archive here, so it gets the five archive items with open first.
    ASSERT_EQ(5u, menu.Items().size());
    EXPECT_EQ(TextOf({IDS_SHELL_OPEN, nullptr}), menu.Items().front()->text);
    EXPECT_EQ(TextOf({IDS_SHELL_EXTRACT_TO_FOLDER, L"README"}), menu.Items()[3]->text);
}

// The names the menu announces, which Ravo.exe then gives the archive and the folder.
TEST(ProposedNames, TheArchiveAndTheFolderAreNamedAfterTheSelection)
{
    // One path names the archive by dropping its last extension, as in backup.tar.gz to
    // backup.tar. Several name it after their folder, as in D:\a to a, or after the first file
    // when the folder is a drive root. The folder column drops more: backup.tar.gz gives backup
    // and a.b.c.d gives a.b.
    const struct {
        std::vector<std::wstring> paths;
        const wchar_t* archive;
        const wchar_t* folder;   // of the first path
    } cases[] = {
        {{L"D:\\work\\report.doc"}, L"report", L"report"},
        {{L"D:\\in\\backup.tar.gz"}, L"backup.tar", L"backup"},
        {{L"D:\\in\\a.b.c.d"}, L"a.b.c", L"a.b"},
        {{L"D:\\a\\x.zip", L"D:\\a\\y.7z"}, L"a", L"x"},
        {{L"E:\\one.txt", L"E:\\two.txt"}, L"one", L"one"},
        {{L"D:\\in\\README"}, L"README", L"README"},
        {{L"D:\\in\\name."}, L"name.", L"name"},
        {{L"D:\\in\\.profile"}, L"", L""},
        {{L"\\\\server\\share\\photos.zip"}, L"photos", L"photos"},
        {{L"C:/data/sub/notes.txt", L"C:/data/sub/more.txt"}, L"sub", L"notes"},
        {{L"D:\\folder.with.dots\\a.txt", L"D:\\folder.with.dots\\b.txt"}, L"folder.with.dots", L"a"},
        {{L""}, L"", L"temp"},
        {{}, L"temp", nullptr},
    };
    for (const auto& c : cases) {
        // A case with no paths has no first one to print.
        const std::string label = c.paths.empty() ? "(none)" : Utf8(c.paths.front());
        EXPECT_EQ(c.archive, ProposeArchiveName(c.paths)) << label;
        // A null folder marks the case with no paths, where there is no first path to name a
        // folder after.
        if (!c.folder) continue;
        EXPECT_EQ(c.folder, GetArchiveFolderName(c.paths.front())) << label;
    }
}

} // namespace
