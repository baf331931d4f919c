// Files dragged from another program onto the main window: one archive on a window without one
// is opened; anything else opens the add-dropped dialog, unless the open archive refuses adding
// (its message and nothing else); nothing is taken while a dialog is open, nor from the
// program's own drag.
#include "TransferFixture.h"

#include "foundation/ResourceStrings.h"
#include "resource.h"

#include <functional>

namespace transfertest {
namespace {

const unsigned long kDropped = 0x40100;     // DRAGDROP_S_DROP
const unsigned long kCancelled = 0x40101;   // DRAGDROP_S_CANCEL

// A text of the box's controls holds the words.
bool HasTextWith(HWND box, const std::wstring& words)
{
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (RunningProgram::Text(child).find(words) != std::wstring::npos) return true;
    return false;
}

TEST_F(TransferTest, FilesDroppedOnTheWindowAreOpenedOrOfferedForAdding)
{
    auto program = Start();
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    const POINT target = OnTheList(*program);

    // What is dropped, on which window, and what follows: the archive opened (the window's
    // title names it) or the add-dropped dialog with the count of the dropped paths.
    struct Case {
        const char* what;
        std::vector<std::wstring> paths;
        std::wstring openFirst;   // an archive the window shows before the drop; "-" none
        const wchar_t* opened;    // the archive the drop opens, or null for the dialog
    } cases[] = {
        {"one archive, no archive open", {dir_ / L"demo.7z"}, L"-", L"demo.7z"},
        {"the same archive while it is open", {dir_ / L"demo.7z"}, L"", nullptr},
        {"a program, no archive open", {dir_ / L"setup.exe"}, L"-", nullptr},
        {"two archives, no archive open", {dir_ / L"demo.7z", dir_ / L"other.zip"}, L"-", nullptr},
        {"a plain file, no archive open", {dir_ / L"loose.txt"}, L"-", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openFirst == L"-" && RunningProgram::Text(frame) != LoadResourceString(IDS_PROGRAM_NAME)) {
            RunCommand(frame, ID_ARCHIVE_CLOSE);
            ASSERT_TRUE(program->WaitUntil(
                [&] { return RunningProgram::Text(frame) == LoadResourceString(IDS_PROGRAM_NAME); }));
        }
        const PeerDrag drag = DragFromPeer(c.paths, target);
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), drag.effectAtTarget);
        EXPECT_EQ(kDropped, drag.result);
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), drag.effect);
        if (c.opened) {
            EXPECT_TRUE(program->WaitUntil([&] { return RunningProgram::Text(frame) == TitleWith(c.opened); }))
                << testsupport::Utf8(RunningProgram::Text(frame));
            continue;
        }
        HWND dialog = WaitForAddDroppedDialog(*program);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(DroppedCountText(c.paths.size()), DialogItemText(dialog, IDC_DROP_COUNT));
        Dismiss(*program, dialog);
    }
}

TEST_F(TransferTest, NothingIsTakenWhileADialogIsOpenNorFromTheWindowsOwnDrag)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    const POINT target = OnTheList(*program);

    // A dialog of the program is open: a drop on the window beside it is refused with the no-drop
    // cursor, and nothing else opens.
    struct Case {
        const char* what;
        std::function<HWND()> open;
    } cases[] = {
        {"the add-dropped dialog",
         [&] {
             DragFromPeer({dir_ / L"loose.txt"}, target);
             return WaitForAddDroppedDialog(*program);
         }},
        {"the archive's properties",
         [&] {
             RunCommand(frame, ID_ARCHIVE_PROPERTIES);
             return WaitForDialog(*program);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dialog = c.open();
        ASSERT_TRUE(dialog);
        RECT covered{};
        ::GetWindowRect(dialog, &covered);
        RECT list{};
        ::GetWindowRect(program->ListView(), &list);
        POINT beside{list.left + 10, list.bottom - 10};
        ASSERT_FALSE(::PtInRect(&covered, beside)) << "the dialog covers the list";
        const PeerDrag refused = DragFromPeer({dir_ / L"loose.txt"}, beside);
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), refused.effectAtTarget);
        EXPECT_EQ(kCancelled, refused.result);
        EXPECT_EQ(std::vector<HWND>{dialog}, program->Dialogs()) << "no second dialog";
        Dismiss(*program, dialog);
    }

    // An item dragged from the list onto the window itself: refused, and nothing is extracted.
    const std::set<std::wstring> before = TemporaryFolders();
    const POINT row = Center(program->ListItemRect(program->ListView(), 1));
    ASSERT_TRUE(BeginProgramDrag(*program, row, POINT{row.x + 30, row.y + 30}));
    GlideMouse(POINT{row.x + 30, row.y + 30}, target);
    ReleaseLeftButton();
    EXPECT_TRUE(WaitUntil([&] { return CaptureOfThreadOf(frame) == nullptr; })) << "the drag did not end";
    EXPECT_TRUE(::IsWindowEnabled(frame)) << "no extraction holds the window";
    EXPECT_EQ(before, TemporaryFolders());
    EXPECT_EQ(nullptr, program->Dialog());
}

TEST_F(TransferTest, AnArchiveThatRefusesAddingShowsItsReasonAndNothingElse)
{
    auto program = Start(dir_ / L"one.gz");
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    const PeerDrag drag = DragFromPeer({dir_ / L"loose.txt"}, OnTheList(*program));
    EXPECT_EQ(kDropped, drag.result);
    HWND box = WaitForDialog(*program);
    ASSERT_TRUE(box);
    EXPECT_EQ(LoadResourceString(IDS_REASON_CANNOT_ADD_TITLE), RunningProgram::Text(box));
    EXPECT_TRUE(HasTextWith(box, LoadResourceString(IDS_REASON_CANNOT_ADD))) << "the box gives the reason";
    EXPECT_FALSE(::GetDlgItem(box, IDC_DROP_COUNT)) << "not the add-dropped dialog";
    Dismiss(*program, box, IDOK);
    EXPECT_TRUE(program->WaitUntil([&] { return program->Dialog() == nullptr; }));
    EXPECT_EQ(TitleWith(L"one.gz"), RunningProgram::Text(frame));
}

} // namespace
} // namespace transfertest
