// The whole archive view in a stand-in frame over archives made by 7zz at test time: the tree,
// the list, navigation, sorting, the style views and the model's updates.
#include <gtest/gtest.h>

#include "application/CommandManager.h"
#include "commands/CommandParams.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/ListViewCtrl.h"
#include "framework/Module.h"
#include "framework/TreeViewCtrl.h"
#include "mainwindow/view/ArchiveView.h"
#include "mainwindow/view/PaneContainer.h"
#include "mainwindow/view/Splitter.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "progress/CallbackFactory.h"
#include "RecordingCallback.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"
#include "ViewTestWindows.h"

#include <boost/make_shared.hpp>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <set>

#include <string>
#include <vector>

using namespace testsupport;
using viewtest::RecordingBoxes;
using viewtest::ReflectingHost;

namespace {

// Counts the messages of some kinds that reach a window, for as long as it lives.
class MessageCounter {
public:
    // Subclasses the window with this object's address as both the subclass id and the reference
    // data, so several counters can sit on one window and Count finds its own object.
    MessageCounter(HWND window, std::set<UINT> kinds) : window_(window), kinds_(std::move(kinds))
    {
        ::SetWindowSubclass(window_, &Count, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    }
    // Removes the subclass by the same id; the counters are locals of a test body, so they go
    // before TearDown destroys the host and its windows.
    ~MessageCounter() { ::RemoveWindowSubclass(window_, &Count, reinterpret_cast<UINT_PTR>(this)); }
    // Not copyable: a copy would carry the same id and remove the subclass a second time.
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int count = 0;

private:
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<MessageCounter*>(data);
        // Counts only the chosen kinds and passes every message on, so the window behaves as it
        // would without the counter.
        if (self->kinds_.count(message)) ++self->count;
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    HWND window_;
    std::set<UINT> kinds_;
};

// What the view asked the command table to run.
struct RanCommands {
    // One line per command run, in order, e.g. "view file" or "extract to ''".
    std::vector<std::wstring> log;
    // The items of each extract and of each delete, one list per run.
    std::vector<ItemList> extracted;
    std::vector<ItemList> deleted;
};

RanCommands& Ran()
{
    // One record for the whole process, because the registered commands are plain lambdas with no
    // fixture to capture; SetUp clears the log and the extracted lists before each test.
    static RanCommands ran;
    return ran;
}

// The commands the view runs, recorded instead of carried out (registered once per process:
// the first registration of a parameterised command stays).
void RecordViewCommands()
{
    // The flag makes every later call return at once, so the commands are registered only in the
    // first test's SetUp.
    static bool done = false;
    if (done) return;
    done = true;
    CommandManager* table = &viewtest::Commands();
    // The flag passed to the view command picks the line logged: true as viewing the file, false
    // as opening it with another program.
    table->SetParamCommand<void, const bool&>(ECommand::ViewFile, [](const bool& view) {
        Ran().log.push_back(view ? L"view file" : L"open with");
    });
    // Records the destination and the items instead of extracting anything.
    table->SetParamCommand<void, const StdExtarctArchiveParam&>(
        ECommand::ExtractFromArchive, [](const StdExtarctArchiveParam& record) {
            Ran().log.push_back(L"extract to '" + record.GetDestination() + L"'");
            Ran().extracted.push_back(record.GetItems());
        });
    // Logs whether the parameter asks for the dialog and keeps the items instead of deleting them.
    table->SetParamCommand<void, const DeleteFromArchiveParam&>(
        ECommand::DeleteFromArchive, [](const DeleteFromArchiveParam& record) {
            Ran().log.push_back(record.GetShowDialog() ? L"delete, asked" : L"delete");
            Ran().deleted.push_back(record.GetItems());
        });
    // Commands without a parameter log a fixed line only.
    table->SetCommand(ECommand::ViewStyle0Alt, [] { Ran().log.push_back(L"style 0 from the pane"); });
    table->SetCommand(ECommand::SelectAll, [] { Ran().log.push_back(L"select all"); });
}

class ArchiveViewTest : public ::testing::Test {
protected:
    // Runs once for the suite: it uses the engine beside the tests, creates the process window,
    // loads Lexorn.dll as a data file for resources and writes the source files every archive is
    // made from. If the library cannot be loaded, the resource module is left as it was and the
    // suite still runs.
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
        // The sizes order the files by size: a.txt 10 bytes, readme.txt 1000, top.bin 3000; Docs2
        // beside docs shows how names that differ in case are ordered in the tree and in the list.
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

    // Makes the archive only when no file of that name exists yet, so later tests reuse an earlier
    // archive and each name must always be made with the same contents.
    static std::wstring Make(const std::wstring& name, const std::string& what = "data")
    {
        std::wstring path = *dir_ / name;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // The tool runs in the temporary folder, with paths converted by UnixPath and
            // ShellQuote, and adds the relative entries named in what, "data" unless given.
            RunResult result = Run7zz("a " + ShellQuote(UnixPath(path)) + " " + what, UnixPath(dir_->Path()));
            // A failing exit code is reported with the tool's output, but the path is still
            // returned.
            EXPECT_EQ(0, result.exitCode) << result.output;
        }
        return path;
    }

    void SetUp() override
    {
        // Registering again does nothing, and the shared record is emptied so each test sees only
        // its own commands.
        RecordViewCommands();
        Ran().log.clear();
        Ran().extracted.clear();
        // Message boxes go to the recording presenter; the previous presenter is put back in
        // TearDown.
        previousBoxes = SetMessageBoxPresenter(&boxes);
        Settings::View& settings = GetSettingManager()->GetView();
        // The settings belong to the whole process, so each test starts from the defaults in the
        // tree-and-list style, whatever an earlier test changed.
        settings.ResetToDefaults();
        settings.styleView.Set(Settings::View::TreeAndList);
        RECT frame{0, 0, 800, 600};
        ASSERT_TRUE(host.Create(nullptr, &frame, L"view test"));
        // The view gets the host window, the model and the shared command table; its splitter
        // window becomes the host's client and is sized to the whole client area before InitView.
        view = boost::make_shared<ArchiveView>(host.m_hWnd, &model, viewtest::Commands(), nullptr);
        host.client = view->GetSplitterWindow();
        RECT client{};
        host.GetClientRect(&client);
        ::MoveWindow(host.client, 0, 0, client.right, client.bottom, TRUE);
        view->InitView();
        view->ApplyViewSettings();
        // The view starts observing only after it is initialised and its settings applied, so an
        // archive a test opens reaches a view that is ready.
        model.AddObserver(view);
        host.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        SetMessageBoxPresenter(previousBoxes);
        // The archive is closed and the messages this queues are pumped before the host is
        // destroyed, so the close reaches a view whose windows still exist; the view object goes
        // last.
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
        // The view shows the archive through queued messages, so messages are pumped until the
        // tree has an item; a timeout fails the test.
        ASSERT_TRUE(viewtest::PumpUntil([&] { return TreeCount() > 0; }));
    }

    // The count of the tree's items at every level, not only the top one.
    UINT TreeCount() { return fw::CTreeViewCtrl(view->GetTreeWindow()).GetCount(); }

    // The tree's labels, depth first, children indented by two blanks.
    std::vector<std::wstring> TreeLabels()
    {
        std::vector<std::wstring> labels;
        fw::CTreeViewCtrl tree(view->GetTreeWindow());
        // Walks the siblings in order, each followed by its whole subtree one level deeper, e.g.
        // "tree.7z", then "  data", then "    docs".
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
        // Rows are read in their displayed order, so the result shows the current sort.
        for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, subItem));
        return texts;
    }

    int RowOf(const std::wstring& name)
    {
        std::vector<std::wstring> names = ListColumn();
        auto found = std::find(names.begin(), names.end(), name);
        // -1 when no row has that name, otherwise the first row that has it.
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }

    // Double click or Enter on a row.
    void Activate(const std::wstring& name)
    {
        // Fails the test and returns when the name is not listed; Utf8 makes the wide name
        // printable in the message.
        int row = RowOf(name);
        ASSERT_GE(row, 0) << Utf8(name);
        fw::CListViewCtrl list(view->GetListWindow());
        ::SetFocus(list);
        // All rows (-1) lose focus and selection first, so only the named row is acted on; the
        // list has the keyboard focus, as it would when a user presses Enter.
        list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
        list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        ::SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    }


    // What a popup menu showed: its items' ids with (d) for disabled and (c) for checked.
    static std::vector<std::wstring>& ShownMenu()
    {
        // Static because the hook procedures are plain functions with no fixture object to reach.
        static std::vector<std::wstring> shown;
        return shown;
    }

    // Runs show() while a hook reads the popup menu that opens and closes it again.
    std::vector<std::wstring> ReadMenu(const std::function<void()>& show)
    {
        ShownMenu().clear();
        menuRead_ = false;
        // The hook is installed for this thread only, and the menu's modal loop calls it with
        // MSGF_MENU as it reads its messages.
        HHOOK hook = ::SetWindowsHookExW(WH_MSGFILTER, &MenuHook, nullptr, ::GetCurrentThreadId());
        ::PostMessageW(view->GetListWindow(), WM_NULL, 0, 0);   // the menu's loop sees it at once
        // show() returns only once the menu's loop ends, which MenuHook brings about with EndMenu
        // after reading the menu.
        show();
        ::UnhookWindowsHookEx(hook);
        // Handles what is left queued after the menu has closed, before the test goes on.
        viewtest::PumpPending();
        return ShownMenu();
    }

    static LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam)
    {
        // Used only by MenuPlace with a key: the menu stays open after it has been read and ends
        // only when that key's release reaches its loop, so the keys sent go to the menu and not
        // to the window behind it.
        if (code == MSGF_MENU && menuRead_ && closeAtRelease_) {
            // The menu's loop takes the keys released while it is open, as it does a user's.
            const MSG* message = reinterpret_cast<const MSG*>(lParam);
            if ((message->message == WM_KEYUP || message->message == WM_SYSKEYUP) && message->wParam == closeAtRelease_)
                ::EndMenu();
        }
        // Reads at most one menu per run: finds a visible menu window of this process by the
        // system's popup menu class, asks it for its menu handle and records its place on the
        // screen.
        if (code == MSGF_MENU && !menuRead_) {
            HWND window = nullptr;
            // With no parent, FindWindowExW walks the top-level windows after window, so the loop
            // ends with window null when no visible menu of this process is found.
            while ((window = ::FindWindowExW(nullptr, window, L"#32768", nullptr)) != nullptr) {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) break;
            }
            HMENU menu = window ? reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)) : nullptr;
            if (menu) {
                menuRead_ = true;
                ::GetWindowRect(window, &menuPlace_);
                // Each item becomes its id in decimal, then "(d)" if grayed and "(c)" if checked;
                // an item with id 5 that is both becomes "5(d)(c)".
                for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                    UINT id = ::GetMenuItemID(menu, i);
                    // An item that opens a submenu also yields -1, so such items are left out as
                    // well.
                    if (id == 0 || id == static_cast<UINT>(-1)) continue;   // separators
                    UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                    std::wstring entry = std::to_wstring(id);
                    if (state & MF_GRAYED) entry += L"(d)";
                    if (state & MF_CHECKED) entry += L"(c)";
                    ShownMenu().push_back(entry);
                }
                // Without a closing key the menu ends at once, and show() returns.
                if (!closeAtRelease_) ::EndMenu();
            }
        }
        // The hook is always passed on, whether or not it read the menu.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Runs open(), which opens a popup menu by itself (a key or a message), while the hooks read
    // the menu and close it again, at once or when the key closeAtRelease is released; where the
    // menu stood on the screen.
    RECT MenuPlace(const std::function<void()>& open, UINT closeAtRelease = 0)
    {
        // Resets what the hooks share: nothing read yet, no place, and the key to wait for.
        ShownMenu().clear();
        menuRead_ = false;
        menuPlace_ = RECT{};
        closeAtRelease_ = closeAtRelease;
        // Two hooks: PokeMenuLoop posts a message as the popup is initialised, so the loop wakes
        // and calls MenuHook even without input, and MenuHook reads the menu and closes it.
        HHOOK poke = ::SetWindowsHookExW(WH_CALLWNDPROC, &PokeMenuLoop, nullptr, ::GetCurrentThreadId());
        HHOOK read = ::SetWindowsHookExW(WH_MSGFILTER, &MenuHook, nullptr, ::GetCurrentThreadId());
        open();
        // open() may only start the menu, as the keys sent by SendInput do, so messages are pumped
        // until a menu has been read; if none opens the test fails, but both hooks are still
        // removed.
        EXPECT_TRUE(viewtest::PumpUntil([] { return menuRead_; })) << "no menu opened";
        ::UnhookWindowsHookEx(read);
        ::UnhookWindowsHookEx(poke);
        // Cleared so that a later ReadMenu closes its menu at once.
        closeAtRelease_ = 0;
        viewtest::PumpPending();
        // Stays empty when no menu was read, since it was cleared at the start.
        return menuPlace_;
    }

    // A message for the menu's loop as the menu is about to show: the loop then reads it at once.
    static LRESULT CALLBACK PokeMenuLoop(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Reacts only to WM_INITMENUPOPUP and posts WM_NULL to the window that got it, in the
        // thread whose queue the menu's loop reads.
        if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP) ::PostMessageW(sent->hwnd, WM_NULL, 0, 0);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // What the rows show of their files, in row order: the path column, a backslash, the name.
    std::vector<std::wstring> RowPaths()
    {
        std::vector<bool> visible;
        // One flag per column id.
        view->GetListControl().GetColumnsVisibility(visible);
        // The list view holds the visible columns in the order of their ids.
        const auto pathColumn = std::count(visible.begin(), visible.begin() + Settings::View::Path, true);
        // The path column has to be shown for its texts to be read.
        EXPECT_TRUE(visible[Settings::View::Path]);
        std::vector<std::wstring> paths = ListColumn(static_cast<int>(pathColumn));
        std::vector<std::wstring> names = ListColumn();
        // Joins the two columns, so a path alike\d5 and the name e.txt give alike\d5\e.txt, the
        // form of the expected lists in the flat-list test.
        for (size_t row = 0; row < paths.size(); ++row) paths[row] += L"\\" + names[row];
        return paths;
    }

    // Shared by the static hooks and the fixture; menuRead_ is cleared at the start of each
    // ReadMenu and MenuPlace.
    static bool menuRead_;
    static RECT menuPlace_;
    static UINT closeAtRelease_;

    // Belongs to the suite: made in SetUpTestSuite and deleted in TearDownTestSuite, so every test
    // sees the same files and archives.
    static TempDir* dir_;
    RecordingBoxes boxes;
    IMessageBoxPresenter* previousBoxes = nullptr;
    // Members are destroyed in reverse order, so a view still held is released before the model
    // and the host.
    ReflectingHost host;
    ArchiveModel model;
    boost::shared_ptr<ArchiveView> view;
};

TempDir* ArchiveViewTest::dir_ = nullptr;
bool ArchiveViewTest::menuRead_ = false;
RECT ArchiveViewTest::menuPlace_{};
UINT ArchiveViewTest::closeAtRelease_ = 0;

// True when entries holds entry as a whole string.
bool Contains(const std::vector<std::wstring>& entries, const std::wstring& entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Menu entries are compared as the decimal text of their ids, the form MenuHook writes.
std::wstring Id(UINT id) { return std::to_wstring(id); }

// A rectangle of a window's client area in screen coordinates.
RECT OnScreen(HWND window, RECT rect)
{
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    // MapWindowPoints converts both corners, top-left and bottom-right, from the window's client
    // coordinates to screen coordinates.
    return rect;
}

// The menu's top-left corner lies on the rectangle (edges included).
bool OpensAt(const RECT& menu, const RECT& at)
{
    // A menu whose corner is at (100,200) opens at a row spanning (50,190)-(400,210), since 100
    // lies in 50 to 400 and 200 in 190 to 210.
    return menu.left >= at.left && menu.left <= at.right && menu.top >= at.top && menu.top <= at.bottom;
}

std::string Describe(const RECT& rect)
{
    // Gives e.g. "(0,0)-(800,600)" for failure messages.
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom) + ")";
}

// A context-menu request from the keyboard: no point of its own.
void AskForMenuFromKeyboard(HWND window)
{
    ::SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(-1));
}

// Shift+F10, pressed and released (the keys come after the menu has opened).
void PressShiftF10()
{
    // Four keyboard inputs: Shift down, F10 down, F10 up, Shift up; the zeroed flags make the
    // first two presses.
    INPUT keys[4] = {};
    for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_SHIFT;
    keys[1].ki.wVk = VK_F10;
    keys[2].ki.wVk = VK_F10;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_SHIFT;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, keys, sizeof(INPUT));
}

TEST_F(ArchiveViewTest, TheTreeMirrorsTheFoldersUnderTheArchivesName)
{
    // Before Open, a freshly set-up view shows no tree, no archive and no items.
    EXPECT_EQ(0u, TreeCount()) << "nothing before an archive is open";
    EXPECT_FALSE(view->IsArchiveOpen());
    EXPECT_FALSE(view->HasItems());

    // Open waits until the tree has an item, so the labels can be read at once.
    Open(Make(L"tree.7z"));
    // The archive holds one top folder, data, so the root has one child, and data's folders follow
    // level by level, docs before Docs2.
    EXPECT_EQ((std::vector<std::wstring>{L"tree.7z", L"  data", L"    docs", L"      old", L"    Docs2"}), TreeLabels());
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel()) << "the root is current";
    EXPECT_EQ(std::vector<std::wstring>{L"data"}, ListColumn()) << "no \"..\" at the root";
    // The root's folder path is a single backslash, while the paths below it have no leading one,
    // as the next test shows.
    EXPECT_EQ(L"\\", view->GetCurrentFolderPath());
    EXPECT_TRUE(view->HasItems());
    EXPECT_EQ(*dir_ / L"tree.7z", view->GetArchivePath());
}

TEST_F(ArchiveViewTest, EnterGoesIntoFoldersAndBackspaceGoesUp)
{
    Open(Make(L"tree.7z"));
    // Each Activate sends Enter to the list, which handles it at once, so the results can be read
    // without pumping.
    Activate(L"data");
    EXPECT_EQ(L"data", SelectedTreeLabel());
    // Inside a folder ".." comes first, then the folders, then the files, each in name order
    // without regard to case.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"docs", L"Docs2", L"a.txt", L"top.bin"}), ListColumn());
    EXPECT_EQ(L"data", view->GetCurrentFolderPath());

    Activate(L"docs");
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"old", L"readme.txt"}), ListColumn());
    EXPECT_EQ(L"data\\docs", view->GetCurrentFolderPath());
    EXPECT_EQ(L"data\\docs", model.GetArchive()->GetCurrentFolder()->GetFolderPath())
        << "the archive keeps the current folder";

    // ".." goes to the parent, as Backspace does below.
    Activate(L"..");
    EXPECT_EQ(L"data", SelectedTreeLabel());

    // The keys go to the list window directly as WM_KEYDOWN, without the keyboard queue.
    fw::CListViewCtrl list(view->GetListWindow());
    ::SendMessageW(list, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel());
    ::SendMessageW(list, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(L"tree.7z", SelectedTreeLabel()) << "Backspace at the root does nothing";
}

TEST_F(ArchiveViewTest, AReloadedArchiveKeepsTheCurrentFolder)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    Activate(L"docs");
    auto before = view->GetListItems();
    // The archive is read again and every observer told; the view updates through messages, so the
    // test pumps until the count is unchanged but the last row's item is a new one.
    ASSERT_TRUE(model.GetArchive()->Refresh());
    model.NotifyAll();
    ASSERT_TRUE(viewtest::PumpUntil([&] { return view->GetListItems().size() == before.size() &&
                                                 view->GetListItems().back() != before.back(); }));
    EXPECT_EQ(L"docs", SelectedTreeLabel()) << "the same folder, in the new tree";
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"old", L"readme.txt"}), ListColumn());
    EXPECT_EQ(L"data\\docs", view->GetCurrentFolderPath());
}

TEST_F(ArchiveViewTest, SortingByAColumnReordersTheRowsAndMarksTheHeader)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    // The first sort by a new column is ascending, so top.bin with its 3000 bytes ends last.
    view->SortByColumn(Settings::View::Size);
    EXPECT_EQ(L"..", ListColumn().front());
    EXPECT_EQ(L"top.bin", ListColumn().back()) << "the largest last";
    // Sorting by the same column again turns the direction: descending now, with top.bin just
    // after "..".
    view->SortByColumn(Settings::View::Size);
    EXPECT_EQ(L"..", ListColumn().front()) << "\"..\" stays first in both directions";
    EXPECT_EQ(L"top.bin", ListColumn()[1]);
    EXPECT_EQ(Settings::View::Size, GetSettingManager()->GetView().sortedBy.Get());
    EXPECT_FALSE(GetSettingManager()->GetView().sortAscending.Get());

    // The sort mark is in the list's header control.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(view->GetListWindow(), LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));   // name, type, size
    // Only the direction flags are compared: a descending sort shows the down mark.
    EXPECT_EQ(HDF_SORTDOWN, item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
}

TEST_F(ArchiveViewTest, TheFlatStyleListsEveryFileWithItsPath)
{
    Open(Make(L"tree.7z"));
    // The flat style shows every file, from every depth, and no folders.
    view->OnSimpleView();
    std::vector<std::wstring> names = ListColumn();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"notes.txt", L"readme.txt", L"top.bin", L"x.txt"}), names);
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Path));
    // No folder can be created in the flat list.
    EXPECT_FALSE(view->CanCreateFolder());
    EXPECT_TRUE(view->GetSplitter().IsSinglePane());

    view->OnFolderTreeView();
    EXPECT_FALSE(view->IsColumnVisible(Settings::View::Path)) << "each style has its own path visibility";
    EXPECT_FALSE(view->GetSplitter().IsSinglePane());
    // The change of style is stored in the settings.
    EXPECT_EQ(Settings::View::TreeAndList, GetSettingManager()->GetView().styleView.Get());
}

TEST_F(ArchiveViewTest, SelectionCommandsAndTheMask)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    // Select all takes the four entries of data but not "..".
    view->OnSelectAll();
    EXPECT_EQ(4u, view->GetSelectedItems().size()) << "\"..\" is never a selected item";
    // Inverting a full selection leaves none.
    view->OnInvertSelection();
    EXPECT_EQ(0u, view->GetSelectedItems().size());
    // The mask is matched against names, so in data only a.txt ends in .txt; the folders docs and
    // Docs2 do not match.
    view->SelectByMask(L"*.txt");
    auto selected = view->GetSelectedItems();
    ASSERT_EQ(1u, selected.size());
    EXPECT_EQ(L"a.txt", selected[0]->GetName());
    view->OnDeselectAll();
    EXPECT_TRUE(view->GetSelectedItems().empty());

    ::SetFocus(view->GetTreeWindow());
    // With the focus on the tree, the selected items are the current folder, not the list's rows.
    selected = view->GetSelectedItems();
    ASSERT_EQ(1u, selected.size()) << "with the tree in front: the current folder";
    EXPECT_EQ(L"data", selected[0]->GetName());
}

TEST_F(ArchiveViewTest, ClosingEmptiesTheView)
{
    Open(Make(L"tree.7z"));
    // The close reaches the view through messages, so the test waits until the tree is empty.
    model.CloseArchive();
    ASSERT_TRUE(viewtest::PumpUntil([&] { return TreeCount() == 0; }));
    EXPECT_TRUE(ListColumn().empty());
    EXPECT_FALSE(view->IsArchiveOpen());
    EXPECT_EQ(L"", view->GetArchivePath());
    EXPECT_EQ(L"", view->GetCurrentFolderPath());
}

TEST_F(ArchiveViewTest, TheAddressBarListsThePathAndGoesWhereItIsTold)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    Activate(L"docs");
    HWND address = view->GetAddressBarWindow();
    std::vector<std::wstring> entries;
    // Reads each address bar entry's text with CBEM_GETITEMW into a buffer of 260 characters.
    for (int i = 0; i < static_cast<int>(::SendMessageW(address, CB_GETCOUNT, 0, 0)); ++i) {
        wchar_t text[260] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = 260;
        ::SendMessageW(address, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        entries.push_back(text);
    }
    // One entry per level from the root to the current folder, each ending in a backslash.
    EXPECT_EQ((std::vector<std::wstring>{L"\\", L"data\\", L"data\\docs\\"}), entries);
    EXPECT_EQ(2, ::SendMessageW(address, CB_GETCURSEL, 0, 0)) << "the current folder is selected";
    // Either the address bar itself or the combo box inside it must be enabled.
    EXPECT_TRUE(::IsWindowEnabled(address) || ::IsWindowEnabled(reinterpret_cast<HWND>(
                                                  ::SendMessageW(address, CBEM_GETCOMBOCONTROL, 0, 0))));

    // Typing goes into the address bar's edit control, which NavigateToAddress reads.
    HWND edit = reinterpret_cast<HWND>(::SendMessageW(address, CBEM_GETEDITCONTROL, 0, 0));
    const struct {
        const wchar_t* typed;
        const wchar_t* current;
    } cases[] = {
        {L"DATA/Docs2", L"Docs2"},           // either separator, any case
        {L"data\\docs\\", L"docs"},          // a trailing separator changes nothing
        {L"nothing\\docs", L"docs"},         // the first name matches no folder: stays
        {L"data\\docs\\missing", L"docs"},   // the deepest folder along the path
        {L"\\", L"tree.7z"},                 // the root
    };
    // Each case starts where the one before left the view, so the third stays in docs because the
    // second went there.
    for (const auto& c : cases) {
        ::SetWindowTextW(edit, c.typed);
        view->NavigateToAddress();
        EXPECT_EQ(c.current, SelectedTreeLabel()) << Utf8(c.typed);
    }
}

TEST_F(ArchiveViewTest, AnAddressLongerThanTheClassicPathLimitIsReadWhole)
{
    // deep\a...\b...\c...: 307 characters, the last folder beyond the first 259 of them.
    const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    // The folders are made with a shell command; with its separators the path is 5 + 100 + 1 + 100
    // + 1 + 100 = 307 characters.
    const std::string inner = "deep/" + a + "/" + b + "/" + c;
    ASSERT_EQ(0, RunUnix("mkdir -p " + ShellQuote(inner) + " && echo x > " + ShellQuote(inner + "/f.txt"),
                         UnixPath(dir_->Path())).exitCode);
    // Only the deep folder goes into this archive.
    Open(Make(L"deep.7z", "deep"));
    const std::wstring address = L"deep\\" + std::wstring(a.begin(), a.end()) + L"\\" +
                                 std::wstring(b.begin(), b.end()) + L"\\" + std::wstring(c.begin(), c.end());
    // Makes sure the address really passes the limit the test is named after.
    ASSERT_GT(address.size(), 300u);
    HWND addressBar = view->GetAddressBarWindow();
    HWND edit = reinterpret_cast<HWND>(::SendMessageW(addressBar, CBEM_GETEDITCONTROL, 0, 0));
    ::SetWindowTextW(edit, address.c_str());
    view->NavigateToAddress();
    // The deepest folder is selected, which needs every character of the address.
    EXPECT_EQ(std::wstring(c.begin(), c.end()), SelectedTreeLabel());
    EXPECT_EQ(address, view->GetCurrentFolderPath());
}

TEST_F(ArchiveViewTest, AnOpenFillsTheListOnceAndTheAddressBarChangesOnlyWithTheFolder)
{
    // The list is virtual: each fill ends by giving it the number of rows.
    MessageCounter fills(view->GetListWindow(), {LVM_SETITEMCOUNT});
    // Counts CB_RESETCONTENT and CBEM_INSERTITEMW on the address bar, that is any emptying or
    // filling of it.
    MessageCounter addressChanges(view->GetAddressBarWindow(), {CB_RESETCONTENT, CBEM_INSERTITEMW});

    // Opened as the program opens, with the open's own callback.
    bool ended = false, opened = false;
    // What the callback factory is given: no main window, the model, and a completion handler that
    // sets the two flags.
    ArchiveOperationInitializer initializer;
    initializer.mainWindow = nullptr;
    initializer.model = &model;
    initializer.completion = [&](bool result) {
        ended = true;
        opened = result;
    };
    // The factory's callback for an open takes the place of the recording one used by Open.
    boost::shared_ptr<IClientCallback> callback = GetCallbackFactory()->Create(OpOpen, initializer);
    ASSERT_TRUE(model.OpenArchive(Make(L"tree.7z"), callback, true));
    callback.reset();
    ASSERT_TRUE(viewtest::PumpUntil([&] { return ended; }));
    viewtest::PumpPending();   // whatever the open's end queued for the view
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::vector<std::wstring>{L"data"}, ListColumn());
    // Counted by LVM_SETITEMCOUNT, so a second count here would mean the list was filled twice for
    // one open.
    EXPECT_EQ(1, fills.count) << "one open, one fill of the list";
    EXPECT_GT(addressChanges.count, 0);

    // Another update that shows the same folder fills the list again, the address bar stays.
    const int addressBefore = addressChanges.count;
    // A notification with no change of folder.
    model.NotifyAll();
    viewtest::PumpPending();
    EXPECT_EQ(2, fills.count);
    EXPECT_EQ(addressBefore, addressChanges.count) << "the same path is not put in again";

    // Entering a folder: one fill, and the address bar shows the new path.
    Activate(L"data");
    // The third fill in all, one for the open, one for the notification and one for entering data.
    EXPECT_EQ(3, fills.count);
    EXPECT_GT(addressChanges.count, addressBefore);
    EXPECT_EQ(L"data", view->GetCurrentFolderPath());
}

TEST_F(ArchiveViewTest, AnEmptyArchiveShowsOnlyItsName)
{
    std::wstring path = *dir_ / L"empty.zip";
    ASSERT_TRUE(WriteFileBytes(path, std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    Open(path);
    // The tree then has only the root, and the list has no rows, not even "..".
    EXPECT_EQ(std::vector<std::wstring>{L"empty.zip"}, TreeLabels());
    EXPECT_TRUE(ListColumn().empty());
    EXPECT_TRUE(view->IsArchiveOpen());
    EXPECT_FALSE(view->HasItems()) << "nothing to extract";
    EXPECT_FALSE(view->HasListEntries());
}

TEST_F(ArchiveViewTest, ListModesAndViewOptionsAreKept)
{
    Settings::View& settings = GetSettingManager()->GetView();
    // Modes and the list-view style each should give; 9, outside 0 to 3, gives the details view as
    // 0 does, yet is stored as given.
    const struct {
        int mode;
        DWORD view;
    } modes[] = {{1, LV_VIEW_ICON}, {2, LV_VIEW_LIST}, {3, LV_VIEW_SMALLICON}, {0, LV_VIEW_DETAILS}, {9, LV_VIEW_DETAILS}};
    for (const auto& m : modes) {
        view->SetListMode(m.mode);
        EXPECT_EQ(m.mode, settings.listViewMode.Get());
        EXPECT_EQ(m.view, static_cast<DWORD>(::SendMessageW(view->GetListWindow(), LVM_GETVIEW, 0, 0))) << m.mode;
    }
    const bool rows = settings.showAlternateRows.Get();
    // Each toggle flips the stored flag; the test compares with the value before, whatever the
    // default is.
    view->ToggleShowAlternateRows();
    EXPECT_NE(rows, settings.showAlternateRows.Get());
    const bool fullRow = settings.fullRowSelect.Get();
    view->ToggleFullRowSelect();
    EXPECT_NE(fullRow, settings.fullRowSelect.Get());
    // The full-row flag also reaches the list control's extended style.
    EXPECT_EQ(!fullRow, (::SendMessageW(view->GetListWindow(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                         LVS_EX_FULLROWSELECT) != 0);
}

TEST_F(ArchiveViewTest, ColumnsShownHiddenResizedAndReorderedAreKept)
{
    Settings::View& settings = GetSettingManager()->GetView();
    Open(Make(L"tree.7z"));
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Type));
    // Hiding a column is also stored in the column visibility setting.
    view->ToggleColumnVisibility(Settings::View::Type);
    EXPECT_FALSE(view->IsColumnVisible(Settings::View::Type));
    EXPECT_FALSE(settings.columnsVisibility.Get()[Settings::View::Type]);
    // A toggle of the name column is ignored.
    view->ToggleColumnVisibility(Settings::View::Name);
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Name)) << "the name column stays";

    // The path column: one visibility for the folder styles, one for the flat list.
    view->ToggleColumnVisibility(Settings::View::Path);
    EXPECT_TRUE(settings.folderViewPathVisibility.Get());
    view->OnSimpleView();
    // The flat list starts with the path shown, so a toggle here hides it in that style only.
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Path));
    view->ToggleColumnVisibility(Settings::View::Path);
    EXPECT_FALSE(settings.simpleViewPathVisibility.Get());
    EXPECT_TRUE(settings.folderViewPathVisibility.Get());
    view->OnFolderListView();
    // Back in a folder style, that style's own setting applies: shown.
    EXPECT_TRUE(view->IsColumnVisible(Settings::View::Path));

    // The user widens the name column and drags it behind the size column.
    ::SendMessageW(view->GetListWindow(), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(321, 0));
    // The nine column ids in display order; OnColumnsChanged then copies the widths and the order
    // into the settings.
    std::vector<int> order{3, 0, 1, 2, 4, 5, 6, 7, 8};
    view->GetListControl().SetColumnOrder(order);
    view->OnColumnsChanged(0);
    EXPECT_EQ(321u, settings.columnSizes.Get()[Settings::View::Name]);
    std::vector<Settings::View::ColumnIndex> stored = settings.orderArray.Get();
    // Compared as ints, since the stored order holds column indexes.
    EXPECT_EQ(std::vector<int>(order), std::vector<int>(stored.begin(), stored.end()));

    view->OnSimpleView();   // the path column comes and goes; the others keep their order
    std::vector<int> kept;
    view->GetListControl().GetColumnOrder(kept);
    // The order read back after the path column is shown again matches the stored one.
    EXPECT_EQ(order, kept);
}

TEST_F(ArchiveViewTest, AtShutdownTheSortIsKeptOrPutBack)
{
    Settings::View& settings = GetSettingManager()->GetView();
    // The remembered answer decides: the question is not asked.
    AssignWithoutSaving(GetSettingManager()->GetDontShowAgain().dontShowSortAsking, true);
    EXPECT_FALSE(view->IsSortChanged()) << "nothing changed since the start";

    view->SortByColumn(Settings::View::Size);
    EXPECT_TRUE(view->IsSortChanged());
    // With saving chosen, SaveSortState stores the current column as the sort for the next start.
    settings.isSaveSort.Set(true);
    view->SaveSortState();
    EXPECT_EQ(Settings::View::Size, settings.savedSort.Get()) << "kept for the next start";

    // Now the opposite: another saved column, a changed sort and column order, and saving turned
    // off.
    settings.savedSort.Set(Settings::View::Name);
    view->SortByColumn(Settings::View::Size);   // descending now
    // Swaps the first two column ids in display order, then reports the change.
    view->GetListControl().SetColumnOrder({1, 0, 2, 3, 4, 5, 6, 7, 8});
    view->OnColumnsChanged(1);
    settings.isSaveSort.Set(false);
    view->SaveSortState();
    // Without saving, what the settings held at the start comes back: the column, the direction
    // and the default order.
    EXPECT_EQ(Settings::View::Name, settings.savedSort.Get());
    EXPECT_TRUE(settings.sortAscending.Get()) << "the direction of the start";
    EXPECT_EQ(Settings::View::DefaultOrder(), settings.orderArray.Get()) << "the order of the start";
    // The remembered answer is set back without saving, for the tests that follow.
    AssignWithoutSaving(GetSettingManager()->GetDontShowAgain().dontShowSortAsking, false);
}

TEST_F(ArchiveViewTest, ContextMenusOfTheListHeaderAndTree)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");

    // The header's menu lists every column, checked where the column is shown.
    std::vector<std::wstring> header = ReadMenu([&] { view->OnHeaderContextMenu(10, 10); });
    EXPECT_TRUE(Contains(header, Id(ID_COLUMN_SHOW_NAME) + L"(d)(c)")) << "the name column cannot be hidden";
    EXPECT_TRUE(Contains(header, Id(ID_COLUMN_SHOW_TYPE) + L"(c)"));
    EXPECT_TRUE(Contains(header, Id(ID_COLUMN_SHOW_CRC)));

    Activate(L"a.txt");   // one file selected and focused
    // A menu for one file begins with opening it.
    std::vector<std::wstring> file = ReadMenu([&] { view->OnContextMenu(10, 10); });
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Id(ID_ITEM_OPEN), file.front()) << "open with, first, for one file";
    EXPECT_TRUE(Contains(file, Id(ID_ACTION_EXTRACT)));

    // The mask * selects every row except "..".
    view->SelectByMask(L"*");
    std::vector<std::wstring> several = ReadMenu([&] { view->OnContextMenu(10, 10); });
    EXPECT_FALSE(Contains(several, Id(ID_ITEM_OPEN))) << "not for several entries";

    fw::CListViewCtrl list(view->GetListWindow());
    int docs = RowOf(L"docs");
    // Clears all rows, then selects and focuses docs alone.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(docs, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    std::vector<std::wstring> folder = ReadMenu([&] { view->OnContextMenu(10, 10); });
    EXPECT_TRUE(Contains(folder, Id(ID_ITEM_OPEN_FOLDER))) << "a folder has the folder menu";

    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);   // ".."
    EXPECT_TRUE(ReadMenu([&] { view->OnContextMenu(10, 10); }).empty()) << "nothing for \"..\"";

    // No row selected: the list's background menu, which offers select all.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    std::vector<std::wstring> background = ReadMenu([&] { view->OnContextMenu(10, 10); });
    EXPECT_FALSE(Contains(background, Id(ID_ITEM_OPEN)));
    EXPECT_TRUE(Contains(background, Id(ID_EDIT_SELECT_ALL)));

    std::vector<std::wstring> tree = ReadMenu([&] { view->OnTreeContextMenu(0, 10, 10); });
    EXPECT_TRUE(Contains(tree, Id(ID_ACTION_DELETE)));
    EXPECT_TRUE(Contains(tree, Id(ID_ITEM_OPEN) + L"(d)")) << "no folder under the menu";
}

TEST_F(ArchiveViewTest, AMenuFromTheKeyboardOpensAtTheFocusedRowOrTheSelectedFolder)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    HWND list = view->GetListWindow();
    fw::CListViewCtrl rows(list);
    // A row's bounds in screen coordinates, to compare with where the menu opened.
    auto rowOnScreen = [&](int row) {
        RECT rect{};
        rows.GetItemRect(row, &rect, LVIR_BOUNDS);
        return OnScreen(list, rect);
    };

    Activate(L"top.bin");
    const RECT topBin = rowOnScreen(RowOf(L"top.bin"));
    // A keyboard request carries -1 for its point, and the menu must then open at the focused row.
    RECT menu = MenuPlace([&] { AskForMenuFromKeyboard(list); });
    EXPECT_EQ(Id(ID_ITEM_OPEN), ShownMenu().front()) << "the file's menu";
    EXPECT_TRUE(OpensAt(menu, topBin)) << Describe(menu) << " at " << Describe(topBin);

    ::SetForegroundWindow(host);
    ::SetFocus(list);
    // Real keys reach only the focused window of the foreground window, which the two calls above
    // arrange; the menu is kept open until Shift is released, so that release does not reach the
    // list afterwards.
    menu = MenuPlace(&PressShiftF10, VK_SHIFT);
    EXPECT_TRUE(OpensAt(menu, topBin)) << "Shift+F10: " << Describe(menu) << " at " << Describe(topBin);

    rows.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    // With no focused row the menu opens at the list's top-left client corner on screen, a
    // rectangle of a single point.
    const RECT corner = OnScreen(list, RECT{0, 0, 0, 0});
    menu = MenuPlace([&] { AskForMenuFromKeyboard(list); });
    EXPECT_TRUE(Contains(ShownMenu(), Id(ID_EDIT_SELECT_ALL))) << "the list's own menu";
    EXPECT_TRUE(OpensAt(menu, corner)) << "no row has the focus: " << Describe(menu) << " at " << Describe(corner);

    // The tree: at its selected folder, and about it.
    HWND treeWindow = view->GetTreeWindow();
    fw::CTreeViewCtrl tree(treeWindow);
    // docs is the first child of the selected folder, data.
    HTREEITEM docs = tree.GetChildItem(tree.GetSelectedItem());
    ASSERT_EQ(L"docs", tree.GetItemText(docs));
    tree.SelectItem(docs);
    ASSERT_EQ(L"data\\docs", view->GetCurrentFolderPath());
    RECT label{};
    // true asks for the rectangle of the label's text only.
    tree.GetItemRect(docs, &label, true);
    label = OnScreen(treeWindow, label);
    ::SetFocus(treeWindow);
    menu = MenuPlace([&] { AskForMenuFromKeyboard(treeWindow); });
    EXPECT_TRUE(Contains(ShownMenu(), Id(ID_ACTION_EXTRACT))) << "the tree's menu";
    EXPECT_TRUE(OpensAt(menu, label)) << Describe(menu) << " at " << Describe(label);
    Ran().extracted.clear();
    // Extraction from the tree menu takes the folder the menu was opened for, here docs.
    view->ExtractTreeMenuItems();
    ASSERT_EQ(1u, Ran().extracted.size());
    ASSERT_EQ(1u, Ran().extracted.front().size());
    EXPECT_EQ(L"docs", Ran().extracted.front().front()->GetName()) << "the menu is about the selected folder";
}

// Files alike in every column but their path (the same name and text in many folders, stored
// alike) show in the order of their paths, for every column and both directions.
TEST_F(ArchiveViewTest, TheFlatListShowsFilesAlikeInTheSortColumnInTheOrderOfTheirPaths)
{
    // 24 folders, each with an f1.txt of the same text, plus a deeper f1.txt in d1 and another
    // name, e.txt, in d5.
    for (int n = 1; n <= 24; ++n)
        ASSERT_TRUE(WriteFileBytes(*dir_ / (L"alike\\d" + std::to_wstring(n) + L"\\f1.txt"), "the same text"));
    ASSERT_TRUE(WriteFileBytes(*dir_ / L"alike\\d1\\sub\\f1.txt", "the same text"));
    ASSERT_TRUE(WriteFileBytes(*dir_ / L"alike\\d5\\e.txt", "the same text"));
    // Every file gets one modification time, so the time columns cannot tell them apart either.
    RunResult touched = RunUnix("find alike -type f -exec touch -d '2021-03-04 05:06:07' {} +", UnixPath(dir_->Path()));
    ASSERT_EQ(0, touched.exitCode) << touched.output;
    // The switch turns solid mode off, so each file is packed on its own and its packed values do
    // not depend on its place among the others.
    Open(Make(L"alike.7z", "-ms=off alike"));
    view->OnSimpleView();

    // Paths are compared as text: d1\f1.txt comes before d10 because the folder path alike\d1 is
    // shorter, while alike\d1\sub comes after alike\d19 because a backslash ranks after the digit
    // 9.
    typedef std::vector<std::wstring> Paths;
    // By folder path (as the path column orders them), then by name.
    const Paths byPath{
        L"alike\\d1\\f1.txt",  L"alike\\d10\\f1.txt", L"alike\\d11\\f1.txt",     L"alike\\d12\\f1.txt",
        L"alike\\d13\\f1.txt", L"alike\\d14\\f1.txt", L"alike\\d15\\f1.txt",     L"alike\\d16\\f1.txt",
        L"alike\\d17\\f1.txt", L"alike\\d18\\f1.txt", L"alike\\d19\\f1.txt",     L"alike\\d1\\sub\\f1.txt",
        L"alike\\d2\\f1.txt",  L"alike\\d20\\f1.txt", L"alike\\d21\\f1.txt",     L"alike\\d22\\f1.txt",
        L"alike\\d23\\f1.txt", L"alike\\d24\\f1.txt", L"alike\\d3\\f1.txt",      L"alike\\d4\\f1.txt",
        L"alike\\d5\\e.txt",   L"alike\\d5\\f1.txt",  L"alike\\d6\\f1.txt",      L"alike\\d7\\f1.txt",
        L"alike\\d8\\f1.txt",  L"alike\\d9\\f1.txt"};
    // By name, e.txt comes first and the f1.txt files keep their path order.
    Paths byName{L"alike\\d5\\e.txt"};
    for (const auto& path : byPath)
        if (path != byName.front()) byName.push_back(path);
    ASSERT_EQ(byPath.size(), RowPaths().size());

    // Each column is sorted twice, once in each direction, and the expected list is reversed when
    // the stored direction is descending.
    for (int column = 0; column < Settings::View::ColumnCount; ++column)
        for (int turn = 0; turn < 2; ++turn) {
            view->SortByColumn(column);
            const bool ascending = GetSettingManager()->GetView().sortAscending.Get();
            Paths expected = column == Settings::View::Name ? byName : byPath;
            if (!ascending) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(expected, RowPaths()) << "column " << column << (ascending ? " up" : " down");
        }
}

TEST_F(ArchiveViewTest, AFileOpensThroughTheViewCommandAndMenusRunTheirCommands)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    Activate(L"a.txt");
    // The recording command logs true as viewing, so nothing is extracted or opened.
    EXPECT_EQ(std::vector<std::wstring>{L"view file"}, Ran().log) << "a file runs command 16 with true";

    // The tree's menu over "docs": extract asks for the destination (an empty one) for it.
    fw::CTreeViewCtrl tree(view->GetTreeWindow());
    unsigned docs = 0;
    // Tries the ids 1 to the tree's item count and keeps the id whose item reads docs.
    for (unsigned id = 1; id <= TreeCount(); ++id)
        if (tree.GetItemText(view->GetTreeControl().GetItemHandle(id)) == L"docs") docs = id;
    ASSERT_NE(0u, docs);
    // Opening the tree menu over docs makes it the folder the menu commands act on; the menu
    // itself is read and closed.
    ReadMenu([&] { view->OnTreeContextMenu(docs, 10, 10); });
    Ran().log.clear();
    view->ExtractTreeMenuItems();
    ASSERT_EQ(std::vector<std::wstring>{L"extract to ''"}, Ran().log);
    ASSERT_EQ(1u, Ran().extracted.front().size());
    EXPECT_EQ(L"docs", Ran().extracted.front().front()->GetName());

    // Delete hands the same folder to command 9, which asks in its dialog first.
    view->DeleteTreeMenuItems();
    EXPECT_EQ((std::vector<std::wstring>{L"extract to ''", L"delete, asked"}), Ran().log);
    ASSERT_EQ(1u, Ran().deleted.size());
    ASSERT_EQ(1u, Ran().deleted.front().size());
    EXPECT_EQ(L"docs", Ran().deleted.front().front()->GetName());
    // The delete goes to the command, and the view shows no box of its own.
    EXPECT_TRUE(boxes.texts.empty());

    // A right click beside the tree's items remembers no folder: the selection counts.
    ReadMenu([&] { view->OnTreeContextMenu(0, 10, 10); });
    Ran().log.clear();
    Ran().extracted.clear();
    ::SetFocus(view->GetTreeWindow());
    view->ExtractTreeMenuItems();
    ASSERT_EQ(1u, Ran().extracted.size());
    EXPECT_EQ(L"data", Ran().extracted.front().front()->GetName()) << "the current folder";
}

TEST_F(ArchiveViewTest, AMaskThatMatchesNothingSaysSoAndKeepsTheSelection)
{
    Open(Make(L"tree.7z"));
    Activate(L"data");
    view->SelectByMask(L"*.bin");
    ASSERT_EQ(1u, view->GetSelectedItems().size());
    // A match changes the selection without a message.
    EXPECT_TRUE(boxes.texts.empty());
    view->SelectByMask(L"*.none");
    // No match: exactly one box, with the resource text.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(LoadResourceString(IDS_NO_ITEM_MATCHES_MASK), boxes.texts[0]);
    ASSERT_EQ(1u, view->GetSelectedItems().size()) << "the selection stays";
    EXPECT_EQ(L"top.bin", view->GetSelectedItems()[0]->GetName());
}

TEST_F(ArchiveViewTest, ThePanesCloseButtonShowsTheListAlone)
{
    // The pane container holds the caption band, whose toolbar is the close button.
    HWND pane = view->GetPaneContainerWindow();
    ASSERT_TRUE(::IsWindow(pane));
    HWND button = nullptr;
    // Looks one level down in each child of the pane for a toolbar, keeping the last one found.
    for (HWND child = ::FindWindowExW(pane, nullptr, nullptr, nullptr); child; child = ::FindWindowExW(pane, child, nullptr, nullptr)) {
        HWND inner = ::FindWindowExW(child, nullptr, TOOLBARCLASSNAMEW, nullptr);
        if (inner) button = inner;
    }
    ASSERT_TRUE(button) << "the close button sits in the caption band";
    EXPECT_EQ(::GetParent(view->GetTreeWindow()), ::GetParent(button)) << "the tree lies in the caption rebar";
    RECT rect{};
    ::SendMessageW(button, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // The click goes to the middle of the first button, down and then up, as a mouse sends it.
    LPARAM middle = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    ::SendMessageW(button, WM_LBUTTONUP, 0, middle);
    // Pending messages are pumped before the log is read.
    viewtest::PumpPending();
    EXPECT_EQ(std::vector<std::wstring>{L"style 0 from the pane"}, Ran().log);
}

TEST_F(ArchiveViewTest, IconsAreIndexesIntoTheSystemLists)
{
    std::set<int> indexes;
    // 300 different made-up extensions, and none may fail to get an index.
    for (int i = 0; i < 300; ++i) indexes.insert(view->GetIconIndex(L"file.x" + std::to_wstring(i), false, false));
    EXPECT_EQ(0u, indexes.count(-1));
    EXPECT_NE(view->GetIconIndex(L"\\", true, false), -1) << "the archive itself: the program's icon";
    EXPECT_EQ(view->GetIconIndex(L"..", true, false), view->GetIconIndex(L"..", true, true)) << "\"..\" is open";
}

TEST_F(ArchiveViewTest, TextsOfRowsWithoutItemsAndTheAttributesTip)
{
    // A row with no item gets a text naming its row and column, here row 3 and column 0.
    EXPECT_EQ(L"<empty><3, 0>", view->GetItemText(3, 0, 0));
    std::wstring tip;
    EXPECT_TRUE(view->GetHeaderTip(0, Settings::View::Attributes, 0, tip));
    EXPECT_EQ(LoadResourceString(IDS_ATTRIBUTES_COLUMN_TIP), tip);
    // Only the attributes column has a tip.
    EXPECT_FALSE(view->GetHeaderTip(0, Settings::View::Name, 0, tip));
}

} // namespace
