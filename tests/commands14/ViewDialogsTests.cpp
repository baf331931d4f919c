// The archive view's calls to the small dialogs, in a stand-in frame over archives made by 7zz:
// a new folder named in the dialog appears in the view and in the archive, a mask selects, the
// sort question at shutdown keeps or puts back the order, and the tree's delete asks first.
#include <gtest/gtest.h>

#include "application/CommandManager.h"
#include "commands/CommandParams.h"
#include "DialogDriver.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "framework/ListViewCtrl.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "ProgressTestSupport.h"
#include "RecordingCallback.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"
#include "ViewTestWindows.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>
#include <vector>

using dialogtest::Watcher;
using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

// GetDlgItem finds only a direct child with the id.
bool HasControl(HWND dialog, int id) { return ::GetDlgItem(dialog, id) != nullptr; }

// The records the view hands to command 9, kept instead of carried out.
std::vector<DeleteFromArchiveParam>& DeleteRecords()
{
    // One static vector shared by every test in the file; SetUp clears it.
    static std::vector<DeleteFromArchiveParam> records;
    return records;
}

class ViewDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetWorkingDir(testsupport::BinDir().c_str());
        // Once per suite, the delete command is replaced by a recorder, so the view's delete
        // requests are collected instead of carried out.
        viewtest::Commands().SetParamCommand<void, const DeleteFromArchiveParam&>(
            ECommand::DeleteFromArchive, [](const DeleteFromArchiveParam& record) { DeleteRecords().push_back(record); });
    }

    void SetUp() override
    {
        progresstest::ResetOperationSettings();
        DeleteRecords().clear();
        testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "hello\n");
        testsupport::WriteFileBytes(dir_ / L"src\\big.bin", std::string(3000, 'b'));
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\b.txt", "world\n");
        // The archive holds a.txt, big.bin and docs\b.txt.
        auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir_ / L"data.zip")) + " .",
                                        UnixPath(dir_ / L"src"));
        ASSERT_EQ(0, made.exitCode) << made.output;

        Settings::View& settings = GetSettingManager()->GetView();
        settings.ResetToDefaults();
        // Tree and list, so the tree window exists for the tree's delete test.
        settings.styleView.Set(Settings::View::TreeAndList);
        RECT frame{0, 0, 800, 600};
        ASSERT_TRUE(host_.Create(nullptr, &frame, L"view dialogs test"));
        view_ = boost::make_shared<ArchiveView>(host_.m_hWnd, &model_, viewtest::Commands(), &main_);
        // The splitter is then moved to fill the host's whole client area.
        host_.client = view_->GetSplitterWindow();
        RECT client{};
        host_.GetClientRect(&client);
        ::MoveWindow(host_.client, 0, 0, client.right, client.bottom, TRUE);
        view_->InitView();
        view_->ApplyViewSettings();
        // The view is registered as an observer only after its setup, so the archive's open
        // notifications reach a view that is ready.
        model_.AddObserver(view_);
        host_.ShowWindow(SW_SHOW);

        auto callback = boost::make_shared<RecordingCallback>();
        ASSERT_TRUE(model_.OpenArchive(dir_ / L"data.zip", callback, false));
        // The archive counts as shown once the list has at least one name.
        ASSERT_TRUE(viewtest::PumpUntil([&] { return !ListNames().empty(); }));
    }

    void TearDown() override
    {
        // The archive is closed and pending messages are pumped before the host window and the
        // view are destroyed.
        model_.CloseArchive();
        viewtest::PumpPending();
        host_.DestroyWindow();
        view_.reset();
    }

    std::vector<std::wstring> ListNames()
    {
        fw::CListViewCtrl list(view_->GetListWindow());
        std::vector<std::wstring> names;
        // Only column 0, which holds the entry names.
        for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(list.GetItemText(row, 0));
        return names;
    }
    bool Shows(const std::wstring& name)
    {
        std::vector<std::wstring> names = ListNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::vector<std::wstring> SelectedNames()
    {
        std::vector<std::wstring> names;
        for (const auto& item : view_->GetSelectedItems()) names.push_back(item->GetName());
        // Sorted, so comparisons do not depend on the order of the selection.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool ArchiveHolds(const std::string& path)
    {
        auto listed = testsupport::Run7zz("l -slt -ba " + ShellQuote(UnixPath(dir_ / L"data.zip")));
        // -slt prints one "Path = ..." line per entry; matching the whole line with either line
        // ending rules out partial matches, so "a.txt" does not match the line for docs\b.txt.
        return listed.output.find("Path = " + path + "\n") != std::string::npos ||
               listed.output.find("Path = " + path + "\r") != std::string::npos;
    }

    testsupport::TempDir dir_;
    progresstest::FakeMainWindow main_;
    // boxes_.shown collects the message boxes the view shows; the tests read their count and
    // texts.
    progresstest::ScriptedBoxes boxes_;
    progresstest::RecordedDialogs progress_;
    ArchiveModel model_;
    viewtest::ReflectingHost host_;
    boost::shared_ptr<ArchiveView> view_;
};

// Types each name and presses OK until the dialog ends; the names it refused.
std::vector<std::wstring> NameNewFolder(Watcher& w, const std::vector<std::wstring>& names, std::wstring& location)
{
    // The names after which the dialog stayed open; no message box is answered here, and the
    // refusals turn up in boxes_ instead.
    std::vector<std::wstring> refused;
    HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_NEW_FOLDER_NAME); });
    if (!dialog) return refused;
    location = dialogtest::WindowText(::GetDlgItem(dialog, IDC_NEW_FOLDER_LOCATION));
    for (const std::wstring& name : names) {
        w.Type(dialog, IDC_NEW_FOLDER_NAME, name);
        w.Click(dialog, IDOK);
        if (!w.StillOpen(dialog)) return refused;
        refused.push_back(name);
    }
    // Reached only when every name was refused; Cancel then closes the dialog so the test can go
    // on.
    w.Fail("no name was accepted");
    w.Click(dialog, IDCANCEL);
    return refused;
}

TEST_F(ViewDialogsTest, ANewFolderNamedInTheDialogAppearsInTheViewAndTheArchive)
{
    std::vector<std::wstring> refused;
    std::wstring location;
    Watcher watcher([&](Watcher& w) { refused = NameNewFolder(w, {L"con.txt", L"Lpt1", L"a\tb", L"com10"}, location); });
    view_->OnNewFolder();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(L"\\", location) << "the folder the new one goes into: the root";
    EXPECT_EQ((std::vector<std::wstring>{L"con.txt", L"Lpt1", L"a\tb"}), refused);
    // Three refusals and three recorded boxes, one for each.
    ASSERT_EQ(3u, boxes_.shown.size()) << "each refusal explained";
    EXPECT_EQ((MessageFormat(IDS_INVALID_FOLDER_NAME) % L"Lpt1").str(), boxes_.shown[1].text);
    // The wait allows up to 60 seconds, because the new folder must be written into the archive
    // before the list shows it.
    EXPECT_TRUE(viewtest::PumpUntil([&] { return Shows(L"com10"); }, 60000));
    EXPECT_TRUE(ArchiveHolds("com10"));

    Watcher dotted([&](Watcher& w) { refused = NameNewFolder(w, {L".a"}, location); });
    view_->OnNewFolder();
    EXPECT_EQ("", dotted.Finish());
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(viewtest::PumpUntil([&] { return Shows(L".a"); }, 60000));
    EXPECT_TRUE(ArchiveHolds(".a"));
    // The new ".a" entry is added without removing the entries that were already in the archive.
    EXPECT_TRUE(ArchiveHolds("a.txt")) << "the rest stays";
}

TEST_F(ViewDialogsTest, TheMaskOfTheSelectDialogSelectsTheMatchingEntries)
{
    auto select = [&](const std::wstring& mask) {
        std::wstring offered;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_SELECT_FILES_MASK); });
            if (!dialog) return;
            offered = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SELECT_FILES_MASK));
            w.Type(dialog, IDC_SELECT_FILES_MASK, mask);
            w.Click(dialog, IDOK);
        });
        view_->OnSelectByMask();
        EXPECT_EQ("", watcher.Finish());
        return offered;
    };
    select(L"*.txt");
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), SelectedNames());
    // The second run offers "*.txt", the mask of the first run, and its own "*b*" then selects
    // only big.bin.
    EXPECT_EQ(L"*.txt", select(L"*b*")) << "the last mask is offered again";
    EXPECT_EQ((std::vector<std::wstring>{L"big.bin"}), SelectedNames());
    // Selecting by mask shows no message box.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ViewDialogsTest, TheSortQuestionAtShutdownKeepsOrPutsBackTheOrder)
{
    Settings::View& settings = GetSettingManager()->GetView();
    auto shutDown = [&](int press) {
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_SAVE_SORT_DONT_ASK); });
            if (dialog) w.Click(dialog, press);
        });
        view_->SaveSortState();
        EXPECT_EQ("", watcher.Finish());
    };

    view_->SortByColumn(Settings::View::Size);
    shutDown(IDOK);
    // OK keeps the size sort as the saved order, and keeps isSaveSort on.
    EXPECT_EQ(Settings::View::Size, settings.savedSort.Get()) << "kept for the next start";
    EXPECT_TRUE(settings.isSaveSort.Get());

    // With Name stored, sorting by Size again after the first run turns the order descending;
    // Cancel then puts back Name, ascending, and stores No.
    settings.savedSort.Set(Settings::View::Name);
    view_->SortByColumn(Settings::View::Size);   // now descending
    shutDown(IDCANCEL);
    EXPECT_EQ(Settings::View::Name, settings.savedSort.Get());
    EXPECT_TRUE(settings.sortAscending.Get()) << "the direction of the start";
    EXPECT_FALSE(settings.isSaveSort.Get()) << "No is remembered";
}

TEST_F(ViewDialogsTest, TheTreesDeleteAsksInTheDeleteDialog)
{
    ::SetFocus(view_->GetTreeWindow());
    view_->DeleteTreeMenuItems();
    ASSERT_EQ(1u, DeleteRecords().size());
    // A single request is recorded: it asks for the dialog, names one item, and carries no
    // on-finish action.
    EXPECT_TRUE(DeleteRecords()[0].GetShowDialog());
    ASSERT_EQ(1u, DeleteRecords()[0].GetItems().size()) << "the current folder";
    EXPECT_FALSE(DeleteRecords()[0].GetOnFinish());
}

} // namespace
