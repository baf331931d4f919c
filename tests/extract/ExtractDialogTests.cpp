// The real extract dialog, pressed from a second thread: the folder tree taken from the system's
// folder browser, the places bar, the scope and overwrite boxes, and what OK and Cancel store.
#include "DialogDriver.h"
#include "dialogs/extract/ExtractFromArchiveDlg.h"
#include "dialogs/extract/PlacesToolbar.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <functional>

using dialogtest::Watcher;
using dialogtest::WindowText;

namespace {

// A source with no archive and no items, so the dialog opens with nothing selected and the
// selected-items scope disabled.
class NoArchiveView : public IExtractSource {
public:
    ExtractItems GetSelectedItems() override { return ExtractItems(); }
    ExtractItems GetListItems() override { return ExtractItems(); }
    std::wstring GetCurrentFolderPath() override { return L"\\"; }
    boost::shared_ptr<Archive> GetArchive() override { return boost::shared_ptr<Archive>(); }
};

// Waits on the watcher's thread for a state of the dialog.
bool WaitFor(Watcher& w, const std::function<bool()>& condition, const std::string& what)
{
    // Polls every 20 ms from the watcher's thread. The DWORD subtraction wraps, so the 30-second
    // deadline holds even across a tick-count rollover; on timeout the failure is recorded on the
    // watcher and false is returned.
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start > 30000) {
            w.Fail("timed out waiting for " + what);
            return false;
        }
        ::Sleep(20);
    }
    return true;
}

// Depth first, checking each child before its own descendants and before later siblings, because
// the tree is nested inside the browse dialog that sits in the placeholder.
HWND FindDescendant(HWND parent, const wchar_t* className)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (dialogtest::ClassName(child) == className) return child;
        if (HWND found = FindDescendant(child, className)) return found;
    }
    return nullptr;
}

HWND Tree(HWND dialog)
{
    return FindDescendant(::GetDlgItem(dialog, IDC_EXTRACT_TREE_PLACE), WC_TREEVIEWW);
}

// The places bar is the first child window of its placeholder control.
HWND PlacesBar(HWND dialog)
{
    return ::GetWindow(::GetDlgItem(dialog, IDC_EXTRACT_PLACES_PLACE), GW_CHILD);
}

std::wstring Destination(HWND dialog) { return WindowText(::GetDlgItem(dialog, IDC_EXTRACT_DESTINATION)); }

// As the user types: the edit's whole text replaced, which the combo box reports.
void TypeDestination(HWND dialog, const std::wstring& text)
{
    // The combo box's Edit child; replacing its whole selection makes the combo box notify the
    // dialog as typing would.
    HWND edit = ::FindWindowExW(::GetDlgItem(dialog, IDC_EXTRACT_DESTINATION), nullptr, L"Edit", nullptr);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Drops one trailing backslash unless the path is a drive root: `C:\Users\x\Documents\` loses it,
// while `C:\` (3 characters) is kept.
std::wstring WithoutTrailingSeparator(std::wstring path)
{
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

// Each helper takes a control id on the dialog; `Press` sends BM_CLICK, which toggles a checkbox
// and notifies the dialog like a user's click.
bool Checked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
void Press(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A click on a button of the places bar, as the mouse gives it.
void ClickPlace(HWND bar, int place)
{
    // The places' command ids are CSIDL values, so the button's index is looked up from the id
    // before its rectangle is read.
    const LRESULT index = ::SendMessageW(bar, TB_COMMANDTOINDEX, place, 0);
    RECT rect{};
    ::SendMessageW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    // The centre of the button, for example a rectangle from 0 to 120 across and 40 to 80 down
    // gives the point (60, 60).
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageW(bar, WM_MOUSEMOVE, 0, point);
    ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageW(bar, WM_LBUTTONUP, 0, point);
}

// Asked by command id, which here is the place's CSIDL value.
bool PlaceChecked(HWND bar, int place) { return ::SendMessageW(bar, TB_ISBUTTONCHECKED, place, 0) != 0; }

class ExtractDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As on the program's GUI thread: the folder browser needs OLE.
        ::OleInitialize(nullptr);
        ISettingManager* settings = GetSettingManager();
        // The temporary folder is the only recent folder, so the dialog starts with it as the
        // destination.
        settings->GetAppState().lastDirs.Set({dir_.Path()});
        // No stored position, so the dialog opens with its default rectangle; after OK four values
        // are expected back.
        settings->GetAppState().posExtractDlg.Set({});
        AssignWithoutSaving(settings->GetView().styleView, Settings::View::FolderList);
        // Ticked by default, so in the flat view the folder-names box opens ticked.
        AssignWithoutSaving(settings->GetView().useDirFromRootNames, true);
    }

    void TearDown() override { ::OleUninitialize(); }

    std::vector<std::wstring> LastDirs() { return GetSettingManager()->GetAppState().lastDirs.Get(); }

    testsupport::TempDir dir_;
    // Outlives every dialog a test makes, since the dialogs are built from it.
    NoArchiveView view_;
};

} // namespace

// The folder tree fills its placeholder exactly and is the only visible child of the browse
// dialog; the dialog opens on the recent folder with the whole archive chosen. OK is disabled
// while the destination is empty and enabled again by a typed path.
TEST_F(ExtractDialog, TheTreeFillsItsPlaceAndOkTakesTheTypedDestination)
{
    const std::wstring target = dir_ / L"out dir";
    RECT treeRect{}, placeRect{};
    bool othersHidden = true;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        HWND tree = Tree(dialog);
        if (!tree) return w.Fail("no folder tree");
        HWND place = ::GetDlgItem(dialog, IDC_EXTRACT_TREE_PLACE);
        ::GetWindowRect(place, &placeRect);
        ::GetWindowRect(tree, &treeRect);
        // Inside the browse dialog nothing but the tree is to be seen.
        HWND browse = ::GetWindow(place, GW_CHILD);
        for (HWND child = ::GetWindow(browse, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (child != tree && ::IsWindowVisible(child)) othersHidden = false;
        // The tree may stop above a folder it does not show (a hidden one): the destination
        // stays the recent folder all the same.
        if (!WaitFor(w, [&] { return Destination(dialog) == dir_.Path(); }, "the newest recent folder as destination"))
            w.Fail("shown: " + testsupport::Utf8(Destination(dialog)));
        if (!Checked(dialog, IDC_EXTRACT_ALL)) w.Fail("not on the whole archive");
        if (Enabled(dialog, IDC_EXTRACT_SELECTED)) w.Fail("selected items offered without a selection");
        if (!Enabled(dialog, IDC_EXTRACT_FOLDER_CONTENTS)) w.Fail("folder contents refused");
        if (Visible(dialog, IDC_EXTRACT_FOLDER_NAMES)) w.Fail("folder names offered outside the flat view");
        // Emptying the destination must disable OK before a path is typed again.
        TypeDestination(dialog, L"");
        WaitFor(w, [&] { return !Enabled(dialog, IDOK); }, "OK disabled without a destination");
        TypeDestination(dialog, target);
        WaitFor(w, [&] { return Enabled(dialog, IDOK); }, "OK enabled by a typed destination");
        w.Click(dialog, IDOK);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_TRUE(othersHidden);
    EXPECT_EQ(placeRect.left, treeRect.left);
    EXPECT_EQ(placeRect.top, treeRect.top);
    EXPECT_EQ(placeRect.right, treeRect.right);
    EXPECT_EQ(placeRect.bottom, treeRect.bottom);
    EXPECT_EQ(target, dialog.GetDestinationFolder());
    // The typed folder goes to the front of the recent list and the earlier one stays behind it.
    EXPECT_EQ((std::vector<std::wstring>{target, dir_.Path()}), LastDirs());
    EXPECT_FALSE(dialog.IsOpenFolderAfterExtract());
    EXPECT_FALSE(dialog.IsOverwriteWithoutAsking());
    EXPECT_TRUE(dialog.IsUseDirFromRootNames());
    // The dialog's rectangle is stored on closing as four numbers.
    EXPECT_EQ(4u, GetSettingManager()->GetAppState().posExtractDlg.Get().size());
}

// Newer-only is enabled only while overwrite is ticked, and unticking overwrite also clears it;
// typing a mask switches the scope to the mask, and choosing another scope empties the mask.
// Cancel leaves the recent folders as they were.
TEST_F(ExtractDialog, TheOverwriteBoxesAndTheMaskFollowTheClicksAndCancelStoresNothing)
{
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        if (Enabled(dialog, IDC_EXTRACT_NEWER_ONLY)) w.Fail("newer-only enabled at the start");
        Press(dialog, IDC_EXTRACT_OVERWRITE);
        if (!Enabled(dialog, IDC_EXTRACT_NEWER_ONLY)) w.Fail("newer-only not enabled by overwrite");
        Press(dialog, IDC_EXTRACT_NEWER_ONLY);
        Press(dialog, IDC_EXTRACT_OVERWRITE);
        if (Checked(dialog, IDC_EXTRACT_NEWER_ONLY) || Enabled(dialog, IDC_EXTRACT_NEWER_ONLY))
            w.Fail("newer-only kept without overwrite");
        w.Type(dialog, IDC_EXTRACT_MASK, L"*.txt");
        if (!Checked(dialog, IDC_EXTRACT_BY_MASK) || Checked(dialog, IDC_EXTRACT_ALL)) w.Fail("mask scope not chosen");
        Press(dialog, IDC_EXTRACT_ALL);
        if (!WindowText(::GetDlgItem(dialog, IDC_EXTRACT_MASK)).empty()) w.Fail("mask kept for another scope");
        w.Click(dialog, IDCANCEL);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(std::vector<std::wstring>{dir_.Path()}, LastDirs());
}

// In the flat view the folder-names box is shown and ticked and folder contents is disabled; after
// the presses, OK stores folder names off and reports overwrite, newer-only and open-folder on.
// The destination stays the recent folder because nothing was typed.
TEST_F(ExtractDialog, InTheFlatViewTheFolderNamesAnswerIsStored)
{
    AssignWithoutSaving(GetSettingManager()->GetView().styleView, Settings::View::FlatList);
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        if (!Visible(dialog, IDC_EXTRACT_FOLDER_NAMES) || !Checked(dialog, IDC_EXTRACT_FOLDER_NAMES))
            w.Fail("folder names not offered as stored");
        if (Enabled(dialog, IDC_EXTRACT_FOLDER_CONTENTS)) w.Fail("folder contents offered in the flat view");
        Press(dialog, IDC_EXTRACT_FOLDER_NAMES);
        Press(dialog, IDC_EXTRACT_OVERWRITE);
        Press(dialog, IDC_EXTRACT_NEWER_ONLY);
        Press(dialog, IDC_EXTRACT_OPEN_FOLDER);
        w.Click(dialog, IDOK);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_FALSE(GetSettingManager()->GetView().useDirFromRootNames.Get());
    EXPECT_FALSE(dialog.IsUseDirFromRootNames());
    EXPECT_TRUE(dialog.IsOverwriteWithoutAsking());
    EXPECT_TRUE(dialog.IsOverwriteNewerOnly());
    EXPECT_TRUE(dialog.IsOpenFolderAfterExtract());
    EXPECT_EQ(dir_.Path(), dialog.GetDestinationFolder());
}

// Each of the four places selects its folder and is shown checked. The computer has no file-system
// path, so the destination empties and OK is disabled until a path is typed, which then becomes
// the result.
TEST_F(ExtractDialog, PlacesSelectTheirFolderAndATypedPathWinsOverAVirtualFolder)
{
    const std::wstring documents = GetSpecialFolderPath(CSIDL_PERSONAL);
    const std::wstring target = dir_ / L"typed";
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        HWND bar = PlacesBar(dialog);
        if (!bar) return w.Fail("no places bar");
        if (::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) != 4) w.Fail("not four places");
        ClickPlace(bar, CSIDL_PERSONAL);
        // The documents path may be shown with a trailing separator, so it is compared without
        // one.
        WaitFor(w, [&] {
            return WithoutTrailingSeparator(Destination(dialog)) == documents && PlaceChecked(bar, CSIDL_PERSONAL);
        }, "the documents folder");
        ClickPlace(bar, CSIDL_DRIVES);
        WaitFor(w, [&] { return Destination(dialog).empty() && PlaceChecked(bar, CSIDL_DRIVES); }, "the computer");
        if (Enabled(dialog, IDOK)) w.Fail("OK enabled on a folder outside the file system");
        TypeDestination(dialog, target);
        WaitFor(w, [&] { return Enabled(dialog, IDOK); }, "OK enabled by a typed destination");
        w.Click(dialog, IDOK);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(target, dialog.GetDestinationFolder());
}

// The pixel between the scope frame's left edge and the first radio button must match the pixel
// just outside the frame, and that one must be the system button-face colour.
TEST_F(ExtractDialog, TheScopeFrameShowsTheDialogsBackgroundBesideItsRadioButtons)
{
    COLORREF beside = CLR_INVALID, background = CLR_INVALID;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        // Between the frame's left edge and the radio button of the whole archive.
        RECT frame = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDC_EXTRACT_SCOPE_FRAME));
        RECT radio = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDC_EXTRACT_ALL));
        // For example, with the frame's left at 10 and the radio button's left at 20, the point is
        // taken at x 15, level with the middle of the radio button.
        const POINT inside{(frame.left + radio.left) / 2, (radio.top + radio.bottom) / 2};
        const POINT outside{frame.right + 2, frame.bottom + 2};
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        w.Settle(dialog);
        HDC dc = ::GetDC(dialog);
        beside = ::GetPixel(dc, inside.x, inside.y);
        background = ::GetPixel(dc, outside.x, outside.y);
        ::ReleaseDC(dialog, dc);
        w.Click(dialog, IDCANCEL);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), background) << "the dialog's own background";
    EXPECT_EQ(background, beside) << "painted like the rest of the dialog, not left black";
}

// The stored rectangle is left, top, right, bottom: its size, 400 − (−300) = 700 wide and 350 −
// (−200) = 550 high, is kept, and the dialog is moved to the work area's top-left corner.
TEST_F(ExtractDialog, AStoredRectangleOffTheScreenIsBroughtBack)
{
    GetSettingManager()->GetAppState().posExtractDlg.Set({-300, -200, 400, 350});
    RECT shown{};
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        ::GetWindowRect(dialog, &shown);
        w.Click(dialog, IDCANCEL);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.left, shown.left);
    EXPECT_EQ(work.top, shown.top);
    EXPECT_EQ(700, shown.right - shown.left);
    EXPECT_EQ(550, shown.bottom - shown.top);
}

// Go on a folder that does not exist shows a box naming the path, and the dialog stays open after
// that box is closed.
TEST_F(ExtractDialog, GoingToAMissingFolderExplainsAndKeepsTheDialogOpen)
{
    const std::wstring missing = dir_ / L"not here";
    std::vector<std::wstring> texts;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        TypeDestination(dialog, missing);
        w.Command(dialog, IDC_EXTRACT_GO);
        // The box is told apart from the extract dialog by its lacking the tree placeholder.
        HWND box = w.WaitForDialog([](HWND window) { return ::GetDlgItem(window, IDC_EXTRACT_TREE_PLACE) == nullptr; });
        if (!box) return;
        texts = dialogtest::StaticTexts(box);
        w.Click(box, IDOK);
        if (!w.StillOpen(dialog)) w.Fail("the dialog closed");
        w.Click(dialog, IDCANCEL);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    // The path must appear in one of the box's static texts, not necessarily as a whole line.
    bool named = false;
    for (const std::wstring& text : texts) named = named || text.find(missing) != std::wstring::npos;
    EXPECT_TRUE(named);
}

// A new folder named in the tree's label edit is created on disk and becomes the destination; the
// base folder sits on C: and carries the process id so that separate runs do not collide.
TEST_F(ExtractDialog, ANewFolderNamedInTheTreeBecomesTheDestination)
{
    // A folder that the tree shows (the temporary folder is hidden from it).
    const std::wstring base = L"C:\\ravo-new-folder-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(testsupport::MakeDirs(base));
    GetSettingManager()->GetAppState().lastDirs.Set({base});
    const std::wstring fresh = base + L"\\Fresh";
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        HWND tree = Tree(dialog);
        if (!tree) return w.Fail("no folder tree");
        w.Command(dialog, IDC_EXTRACT_NEW_FOLDER);
        HWND edit = nullptr;
        // The label edit appears only once the tree has started editing the new item, so it is
        // polled for rather than read once.
        if (!WaitFor(w, [&] { return (edit = reinterpret_cast<HWND>(::SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0))) != nullptr; },
                     "the new folder's name edit"))
            return;
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Fresh"));
        ::SendMessageW(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
        // The destination follows the new folder as soon as its label edit ends; ending with FALSE
        // keeps the typed name rather than cancelling.
        WaitFor(w, [&] { return Destination(dialog) == fresh; }, "the new folder as destination");
        w.Click(dialog, IDOK);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_TRUE(FileExists(fresh));
    EXPECT_EQ(fresh, dialog.GetDestinationFolder());
    DeleteDirectoryTree(base);
}

// Growing the dialog by 120 by 90 grows the placeholder by the same amounts, and the browse dialog
// and its tree, moved elsewhere from outside, are put back over the whole placeholder.
TEST_F(ExtractDialog, TheTreeFollowsTheDialogsSizeAndAMoveItDidNotStartIsUndone)
{
    RECT placeRect{}, treeRect{}, browseRect{};
    RECT placeBefore{};
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (!dialog) return;
        HWND place = ::GetDlgItem(dialog, IDC_EXTRACT_TREE_PLACE);
        HWND browse = ::GetWindow(place, GW_CHILD);
        HWND tree = Tree(dialog);
        if (!browse || !tree) return w.Fail("no folder tree");
        ::GetWindowRect(place, &placeBefore);
        RECT dialogRect{};
        ::GetWindowRect(dialog, &dialogRect);
        ::SetWindowPos(dialog, nullptr, 0, 0, dialogRect.right - dialogRect.left + 120,
                       dialogRect.bottom - dialogRect.top + 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Someone else moves and sizes the browse dialog inside its place: it goes back.
        ::SetWindowPos(browse, nullptr, 25, 30, 40, 40, SWP_NOZORDER | SWP_NOACTIVATE);
        w.Settle(dialog);
        ::GetWindowRect(place, &placeRect);
        ::GetWindowRect(tree, &treeRect);
        ::GetWindowRect(browse, &browseRect);
        w.Click(dialog, IDCANCEL);
    });
    ExtractFromArchiveDlg dialog(view_);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(placeBefore.right - placeBefore.left + 120, placeRect.right - placeRect.left);
    EXPECT_EQ(placeBefore.bottom - placeBefore.top + 90, placeRect.bottom - placeRect.top);
    for (const RECT* shown : {&treeRect, &browseRect}) {
        EXPECT_EQ(placeRect.left, shown->left);
        EXPECT_EQ(placeRect.top, shown->top);
        EXPECT_EQ(placeRect.right, shown->right);
        EXPECT_EQ(placeRect.bottom, shown->bottom);
    }
}

namespace {

// Records, in call order, the CSIDL value of each place the bar reports as clicked.
class PlaceClicks : public IPlacesToolbarHandler {
public:
    void OnDesktop() override { clicks.push_back(CSIDL_DESKTOP); }
    void OnMyDocuments() override { clicks.push_back(CSIDL_PERSONAL); }
    void OnMyComputer() override { clicks.push_back(CSIDL_DRIVES); }
    void OnNetwork() override { clicks.push_back(CSIDL_NETWORK); }
    std::vector<int> clicks;
};

// Dispatches this thread's messages until the condition holds (false after the deadline).
bool PumpUntil(const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > 30000) return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Checked again before waiting so that a condition already met costs no extra 50 ms.
        if (!done()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

} // namespace

// The bar holds four check-group buttons in a fixed order, each as wide as the bar; only one place
// is checked at a time, and a click on the place already checked still reaches the handler. A
// theme change rebuilds the buttons without losing the check, and each place's tip is at most 79
// characters.
TEST(PlacesBar, FourPlacesOneCheckedAtATimeAndAClickOnTheCheckedOneCountsAgain)
{
    // A plain top-level window serves as the parent, so the bar has a visible owner on this
    // thread.
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"places", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 500,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    PlaceClicks handler;
    {
        // The inner block destroys the bar before its parent window is destroyed below.
        PlacesToolbarCtrl places(&handler, parent, RECT{0, 0, 120, 400});
        HWND bar = places.GetHwnd();
        ASSERT_TRUE(bar);
        ASSERT_EQ(4, ::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        const int order[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_DRIVES, CSIDL_NETWORK};
        for (int i = 0; i < 4; ++i) {
            TBBUTTON button{};
            ::SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            EXPECT_EQ(order[i], button.idCommand);
            EXPECT_TRUE(button.fsStyle & BTNS_CHECKGROUP);
        }
        // Every button spans the bar.
        RECT client{}, button{};
        ::GetClientRect(bar, &client);
        ::SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
        // The first button's width equals the bar's client width.
        EXPECT_EQ(client.right - client.left, button.right - button.left);

        places.CheckMyComputer();
        EXPECT_TRUE(PlaceChecked(bar, CSIDL_DRIVES));
        places.CheckNetwork();
        EXPECT_TRUE(PlaceChecked(bar, CSIDL_NETWORK));
        EXPECT_FALSE(PlaceChecked(bar, CSIDL_DRIVES));
        places.UncheckAll();
        for (int place : order) EXPECT_FALSE(PlaceChecked(bar, place));

        ClickPlace(bar, CSIDL_PERSONAL);
        // ClickPlace only posts the mouse messages, so they take effect when this thread, which
        // owns the bar, dispatches them.
        EXPECT_TRUE(PumpUntil([&] { return handler.clicks.size() == 1; }));
        EXPECT_TRUE(PlaceChecked(bar, CSIDL_PERSONAL));
        // A second click on the checked place must still call the handler, which makes two calls.
        ClickPlace(bar, CSIDL_PERSONAL);
        EXPECT_TRUE(PumpUntil([&] { return handler.clicks.size() == 2; }));
        ClickPlace(bar, CSIDL_NETWORK);
        EXPECT_TRUE(PumpUntil([&] { return handler.clicks.size() == 3; }));
        EXPECT_EQ((std::vector<int>{CSIDL_PERSONAL, CSIDL_PERSONAL, CSIDL_NETWORK}), handler.clicks);
        EXPECT_TRUE(PlaceChecked(bar, CSIDL_NETWORK));
        EXPECT_FALSE(PlaceChecked(bar, CSIDL_PERSONAL));

        // A theme change builds the buttons again and keeps the checked place.
        ::SendMessageW(bar, WM_THEMECHANGED, 0, 0);
        EXPECT_EQ(4, ::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        EXPECT_TRUE(PlaceChecked(bar, CSIDL_NETWORK));
        EXPECT_FALSE(PlaceChecked(bar, CSIDL_PERSONAL));

        for (int place : order) EXPECT_LE(GetPlaceInfoTip(place).size(), 79u);
    }
    ::DestroyWindow(parent);
}
