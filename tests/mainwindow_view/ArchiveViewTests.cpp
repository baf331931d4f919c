// The whole archive view in a stand-in frame over archives made by 7zz at test time: the tree,
// the list, navigation, sorting, the style views and the model's updates.
#include <gtest/gtest.h>

#include "ArchiveModel.h"
#include "ArchiveView.h"
#include "ListViewCtrl.h"
#include "Module.h"
#include "ModelTestSupport.h"
#include "ProcessWindow.h"
#include "RecordingCallback.h"
#include "ResourceStrings.h"
#include "SettingManager.h"
#include "Splitter.h"
#include "TestSupport.h"
#include "TreeViewCtrl.h"
#include "ViewTestWindows.h"
#include "resource.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

using namespace testsupport;
using viewtest::ReflectingHost;

namespace {

class ArchiveViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        modeltest::UseEngineBesideTests();
        ProcessWindow::Instance();
        HMODULE resources = ::LoadLibraryExW((BinDir() + L"\\Lexorn.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (resources) {
            SetResourceModule(resources);
            fw::GetModule().SetResourceInstance(resources);
        }
        dir_ = new TempDir();
        WriteFileBytes(*dir_ / L"data\\docs\\readme.txt", std::string(1000, 'a'));
        WriteFileBytes(*dir_ / L"data\\docs\\old\\notes.txt", "some notes");
        WriteFileBytes(*dir_ / L"data\\top.bin", std::string(3000, 'b'));
        WriteFileBytes(*dir_ / L"data\\Docs2\\x.txt", "x");
        WriteFileBytes(*dir_ / L"data\\a.txt", std::string(10, 'c'));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static std::wstring Make(const std::wstring& name, const std::string& what = "data")
    {
        std::wstring path = *dir_ / name;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            RunResult result = Run7zz("a " + ShellQuote(UnixPath(path)) + " " + what, UnixPath(dir_->Path()));
            EXPECT_EQ(0, result.exitCode) << result.output;
        }
        return path;
    }

    void SetUp() override
    {
        Settings::View& settings = GetSettingManager()->GetView();
        settings.ResetToDefaults();
        settings.styleView.Set(Settings::View::TreeAndList);
        RECT frame{0, 0, 800, 600};
        ASSERT_TRUE(host.Create(nullptr, &frame, L"view test"));
        view = boost::make_shared<ArchiveView>(host.m_hWnd, &model);
        host.client = view->GetSplitterWindow();
        RECT client{};
        host.GetClientRect(&client);
        ::MoveWindow(host.client, 0, 0, client.right, client.bottom, TRUE);
        view->InitView();
        view->ApplyViewSettings();
        model.AddObserver(view);
        host.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        model.CloseArchive();
        viewtest::PumpPending();
        host.DestroyWindow();
        view.reset();
    }

    // Opens the archive and waits until the view shows it.
    void Open(const std::wstring& path)
    {
        auto callback = boost::make_shared<RecordingCallback>();
        ASSERT_TRUE(model.OpenArchive(path, callback, false));
        ASSERT_TRUE(viewtest::PumpUntil([&] { return TreeCount() > 0; }));
    }

    UINT TreeCount() { return fw::CTreeViewCtrl(view->GetTreeWindow()).GetCount(); }

    // The tree's labels, depth first, children indented by two blanks.
    std::vector<std::wstring> TreeLabels()
    {
        std::vector<std::wstring> labels;
        fw::CTreeViewCtrl tree(view->GetTreeWindow());
        std::function<void(HTREEITEM, std::wstring)> walk = [&](HTREEITEM item, std::wstring indent) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                labels.push_back(indent + tree.GetItemText(item));
                walk(tree.GetChildItem(item), indent + L"  ");
            }
        };
        walk(tree.GetRootItem(), L"");
        return labels;
    }

    std::wstring SelectedTreeLabel()
    {
        fw::CTreeViewCtrl tree(view->GetTreeWindow());
        return tree.GetItemText(tree.GetSelectedItem());
    }

    // The texts of one column of the list (a list-view column index).
    std::vector<std::wstring> ListColumn(int subItem = 0)
    {
        fw::CListViewCtrl list(view->GetListWindow());
        std::vector<std::wstring> texts;
        for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, subItem));
        return texts;
    }

    int RowOf(const std::wstring& name)
    {
        std::vector<std::wstring> names = ListColumn();
        auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }

    // Double click or Enter on a row.
    void Activate(const std::wstring& name)
    {
        int row = RowOf(name);
        ASSERT_GE(row, 0) << Utf8(name);
        fw::CListViewCtrl list(view->GetListWindow());
        ::SetFocus(list);
        list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
        list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        ::SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    }

    static TempDir* dir_;
    ReflectingHost host;
    ArchiveModel model;
    boost::shared_ptr<ArchiveView> view;
};

TempDir* ArchiveViewTest::dir_ = nullptr;

TEST_F(ArchiveViewTest, TheTreeMirrorsTheFoldersUnderTheArchivesName)
{
    EXPECT_EQ(0u, TreeCount()) << "nothing before an archive is open";
    EXPECT_FALSE(view->IsArchiveOpen());
    EXPECT_FALSE(view->HasItems());

    Open(Make(L"tree.7z"));
    EXPECT_EQ((std::vector<std::wstring>{L"tree.7z", L"  data", L"    docs", L"      old", L"    Docs2"}), TreeLabels());
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel()) << "the root is current";
    EXPECT_EQ(std::vector<std::wstring>{L"data"}, ListColumn()) << "no \"..\" at the root";
    EXPECT_EQ(L"\\", view->GetCurrentFolderPath());
    EXPECT_TRUE(view->HasItems());
    EXPECT_EQ(*dir_ / L"tree.7z", view->GetArchivePath());
}

TEST_F(ArchiveViewTest, EnterGoesIntoFoldersAndBackspaceGoesUp)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    EXPECT_EQ(L"data", SelectedTreeLabel());
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"docs", L"Docs2", L"a.txt", L"top.bin"}), ListColumn());
    EXPECT_EQ(L"data", view->GetCurrentFolderPath());

    Activate(L"docs");
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"old", L"readme.txt"}), ListColumn());
    EXPECT_EQ(L"data\\docs", view->GetCurrentFolderPath());
    EXPECT_EQ(L"data\\docs", model.GetArchive()->GetCurrentFolder()->GetFolderPath())
        << "the archive keeps the current folder";

    Activate(L"..");
    EXPECT_EQ(L"data", SelectedTreeLabel());

    fw::CListViewCtrl list(view->GetListWindow());
    ::SendMessageW(list, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel());
    ::SendMessageW(list, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel()) << "Backspace at the root does nothing";
}

TEST_F(ArchiveViewTest, SortingByAColumnReordersTheRowsAndMarksTheHeader)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    view->SortByColumn(Settings::View::Size);
    EXPECT_EQ(L"..", ListColumn().front());
    EXPECT_EQ(L"top.bin", ListColumn().back()) << "the largest last";
    view->SortByColumn(Settings::View::Size);
    EXPECT_EQ(L"..", ListColumn().front()) << "\"..\" stays first in both directions";
    EXPECT_EQ(L"top.bin", ListColumn()[1]);
    EXPECT_EQ(Settings::View::Size, GetSettingManager()->GetView().sortedBy.Get());
    EXPECT_FALSE(GetSettingManager()->GetView().sortAscending.Get());

    HWND header = reinterpret_cast<HWND>(::SendMessageW(view->GetListWindow(), LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));   // name, type, size
    EXPECT_EQ(HDF_SORTDOWN, item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
}

TEST_F(ArchiveViewTest, TheFlatStyleListsEveryFileWithItsPath)
{
    Open(Make(L"tree.7z"));
    view->OnSimpleView();
    std::vector<std::wstring> names = ListColumn();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"notes.txt", L"readme.txt", L"top.bin", L"x.txt"}), names);
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Path));
    EXPECT_FALSE(view->CanCreateFolder());
    EXPECT_TRUE(view->GetSplitter().IsSinglePane());

    view->OnFolderTreeView();
    EXPECT_FALSE(view->IsColumnVisible(Settings::View::Path)) << "each style has its own path visibility";
    EXPECT_FALSE(view->GetSplitter().IsSinglePane());
    EXPECT_EQ(Settings::View::TreeAndList, GetSettingManager()->GetView().styleView.Get());
}

TEST_F(ArchiveViewTest, SelectionCommandsAndTheMask)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    view->OnSelectAll();
    EXPECT_EQ(4u, view->GetSelectedItems().size()) << "\"..\" is never a selected item";
    view->OnInvertSelection();
    EXPECT_EQ(0u, view->GetSelectedItems().size());
    view->SelectByMask(L"*.txt");
    auto selected = view->GetSelectedItems();
    ASSERT_EQ(1u, selected.size());
    EXPECT_EQ(L"a.txt", selected[0]->GetName());
    view->OnDeselectAll();
    EXPECT_TRUE(view->GetSelectedItems().empty());

    ::SetFocus(view->GetTreeWindow());
    selected = view->GetSelectedItems();
    ASSERT_EQ(1u, selected.size()) << "with the tree in front: the current folder";
    EXPECT_EQ(L"data", selected[0]->GetName());
}

TEST_F(ArchiveViewTest, ClosingEmptiesTheView)
{
    Open(Make(L"tree.7z"));
    model.CloseArchive();
    ASSERT_TRUE(viewtest::PumpUntil([&] { return TreeCount() == 0; }));
    EXPECT_TRUE(ListColumn().empty());
    EXPECT_FALSE(view->IsArchiveOpen());
    EXPECT_EQ(L"", view->GetArchivePath());
    EXPECT_EQ(L"", view->GetCurrentFolderPath());
}

TEST_F(ArchiveViewTest, TextsOfRowsWithoutItemsAndTheAttributesTip)
{
    EXPECT_EQ(L"<empty><3, 0>", view->GetItemText(3, 0, 0));
    std::wstring tip;
    EXPECT_TRUE(view->GetHeaderTip(0, Settings::View::Attributes, 0, tip));
    EXPECT_EQ(LoadResourceString(IDS_ATTRIBUTES_COLUMN_TIP), tip);
    EXPECT_FALSE(view->GetHeaderTip(0, Settings::View::Name, 0, tip));
}

} // namespace
