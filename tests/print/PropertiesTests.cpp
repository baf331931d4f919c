// The properties windows of the archive and of its items over archives made by 7zz, shown
// with the real template and read from a second thread: caption, the one tab, the rows of
// label and value, the window grown to hold them, values that can be selected and copied but
// not changed, OK and Esc; and an archive not written yet.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "framework/ListViewCtrl.h"
#include "mainwindow/properties/ArchiveProperties.h"
#include "operations/DialogOpenGuard.h"
#include "progress/ops/ItemText.h"
#include "RecordingCallback.h"
#include "resource.h"
#include "TestSupport.h"
#include "ViewOverArchive.h"

#include <boost/make_shared.hpp>

#include <commctrl.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Label and value pairs in the order the dialog lays them out, top to bottom. A label may appear
// more than once, which is why ValueOf takes an occurrence.
typedef std::vector<std::pair<std::wstring, std::wstring>> Rows;

// Chooses how ShowAndRead ends the window: a click on OK, or Esc posted as a key-down to the last
// value field (to the dialog itself when it has no rows).
enum class Closing { Ok, Escape };

// What a properties window showed, read while it was open.
struct Shown {
    std::wstring caption;
    // Read from TCM_GETITEMCOUNT. CheckWindow expects exactly one tab.
    int tabs = 0;
    std::wstring tabText;
    Rows rows;
    // IsDialogOpen() sampled on the watcher thread while the window stands. CheckWindow expects it
    // raised then and lowered again once Show has returned.
    bool dialogFlagRaised = false;
    // The layout: the tab control's height beyond its rows, the rows' pitch, and the gaps
    // around the OK button.
    int tabHeightBeyondRows = 0;
    // Top of each row's label in the dialog's client coordinates. Successive differences are
    // checked against 28.
    std::vector<int> rowTops;
    int gapAboveOk = 0;
    int gapBelowOk = 0;
    // True when OK's doubled centre is within one pixel of the client width. For example, with a
    // client 300 wide and OK at 110..190, 300 - 300 = 0.
    bool okCentred = false;
    // The first value: read-only, unchanged by typing and pasting, copied whole.
    bool valueReadOnly = false;
    std::wstring valueAfterTyping;
    std::wstring copiedValue;
    // Set after WaitUntilGone: true when the handle no longer names a window.
    bool closed = false;
};

// A label or value window with its rectangle in the dialog's client coordinates, kept so the rows
// can be sorted into reading order.
struct Child {
    std::wstring className;
    HWND window;
    RECT rect;
};

// EnumChildWindows callback. The LPARAM carries the vector, and returning TRUE lets the
// enumeration run to the end.
BOOL CALLBACK CollectChild(HWND window, LPARAM children)
{
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(window);
    return TRUE;
}

// The labels and value fields of the dialog, top to bottom.
std::vector<Child> RowWindows(HWND dialog)
{
    // EnumChildWindows visits descendants at every depth, so fields placed inside another child
    // are found as well.
    std::vector<HWND> all;
    ::EnumChildWindows(dialog, &CollectChild, reinterpret_cast<LPARAM>(&all));
    std::vector<Child> rows;
    for (HWND window : all) {
        const std::wstring name = dialogtest::ClassName(window);
        // Only labels and edit fields are kept, so the tab control and the OK button drop out.
        if (name == L"Static" || name == L"Edit") rows.push_back({name, window, dialogtest::ClientRectOf(dialog, window)});
    }
    // Sorts by top, then by left, so a label left of its value comes first. For example, a label
    // at (8,40) and a value at (120,40) come out as label, value.
    std::sort(rows.begin(), rows.end(), [](const Child& a, const Child& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return rows;
}

// Returns an empty string when the clipboard cannot be opened or holds no Unicode text. The
// characters are copied out before GlobalUnlock.
std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// Runs on the watcher thread while the window is open. The probe that types into the first value
// comes last, so the rows read before it are the untouched values.
void Read(dialogtest::Watcher& w, HWND dialog, Shown& shown)
{
    shown.caption = dialogtest::WindowText(dialog);
    shown.dialogFlagRaised = IsDialogOpen();
    HWND tab = ::GetDlgItem(dialog, IDC_PROPERTIES_TABS);
    shown.tabs = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    // One buffer for tab 0's text. cchTextMax matches the array, which bounds the copy.
    wchar_t text[256] = L"";
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    shown.tabText = text;

    const std::vector<Child> children = RowWindows(dialog);
    // Takes the children in pairs (0,1), (2,3) and so on. A pair that is not a label then a value
    // fails the watcher and stops the reading, so later rows are not misread.
    for (size_t i = 0; i + 1 < children.size(); i += 2) {
        if (children[i].className != L"Static" || children[i + 1].className != L"Edit") {
            w.Fail("a row is not a label beside a value");
            break;
        }
        shown.rows.emplace_back(dialogtest::WindowText(children[i].window), dialogtest::WindowText(children[i + 1].window));
        shown.rowTops.push_back(children[i].rect.top);
    }

    RECT frame{};
    ::SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&frame));
    const RECT tabRect = dialogtest::ClientRectOf(dialog, tab);
    shown.tabHeightBeyondRows = static_cast<int>((tabRect.bottom - tabRect.top) - (frame.bottom - frame.top)) -
                                28 * static_cast<int>(shown.rows.size());
    const RECT ok = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDOK));
    RECT client{};
    ::GetClientRect(dialog, &client);
    // Both gaps are measured in client coordinates: from the tab control's bottom to OK's top, and
    // from OK's bottom to the client's bottom.
    shown.gapAboveOk = ok.top - tabRect.bottom;
    shown.gapBelowOk = client.bottom - ok.bottom;
    shown.okCentred = std::abs((ok.left + ok.right) - client.right) <= 1;

    // The probe below needs the first value field, children[1].
    if (children.size() < 2) return;
    HWND value = children[1].window;
    const std::wstring before = dialogtest::WindowText(value);
    shown.valueReadOnly = (::GetWindowLongPtrW(value, GWL_STYLE) & ES_READONLY) != 0;
    ::SendMessageW(value, WM_CHAR, L'x', 0);
    ::SendMessageW(value, WM_PASTE, 0, 0);
    shown.valueAfterTyping = dialogtest::WindowText(value);
    ::SendMessageW(value, EM_SETSEL, 0, -1);
    ::SendMessageW(value, WM_COPY, 0, 0);
    shown.copiedValue = ClipboardText();
    // Reported through the watcher as well, besides the check of valueAfterTyping in CheckWindow.
    if (shown.valueAfterTyping != before) w.Fail("the value changed");
}

// Runs show() while a second thread reads the properties window it opens and closes it.
Shown ShowAndRead(const std::function<void()>& show, Closing closing)
{
    // Written by the watcher thread's script, and read here only after watcher.Finish() has
    // returned.
    Shown shown;
    dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
        // Waits for a window holding the properties tab control. Null means none came, and the
        // script ends without closing anything.
        HWND dialog = w.WaitForDialogWithControl(IDC_PROPERTIES_TABS);
        if (!dialog) return;
        Read(w, dialog, shown);
        if (closing == Closing::Ok) {
            w.Click(dialog, IDOK);
        } else {
            // Esc is posted, not sent, so it reaches the window as a keystroke through the GUI
            // thread's loop, and the watcher does not block on that thread.
            const std::vector<Child> children = RowWindows(dialog);
            ::PostMessageW(children.empty() ? dialog : children.back().window, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        w.WaitUntilGone(dialog);
        shown.closed = !::IsWindow(dialog);
    });
    // Show runs on this thread until the watcher closes its window.
    show();
    // An empty string from Finish means no failure was reported by the script.
    EXPECT_EQ("", watcher.Finish());
    return shown;
}

// The label texts of the ids, in order, for comparison with LabelsOf.
std::vector<std::wstring> Labels(const std::vector<int>& ids)
{
    std::vector<std::wstring> labels;
    for (int id : ids) labels.push_back(LoadResourceString(id));
    return labels;
}

std::vector<std::wstring> LabelsOf(const Rows& rows)
{
    std::vector<std::wstring> labels;
    for (const auto& row : rows) labels.push_back(row.first);
    return labels;
}

std::wstring ValueOf(const Rows& rows, int labelId, int occurrence = 0)
{
    for (const auto& row : rows)
        if (row.first == LoadResourceString(labelId) && occurrence-- == 0) return row.second;
    return L"<none>";
}

// The time the archive's modified row is expected to show, through FormatFileTime.
FILETIME LastWriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The three archives are made once for the suite. Each test gets a fresh view.
class PropertiesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir();
        // Together 1000 + 3000 = 4000 bytes under docs, which is the folder size expected. top.txt
        // makes the archive's file count 3.
        WriteFileBytes(*dir_ / L"data\\docs\\a.txt", std::string(1000, 'a'));
        WriteFileBytes(*dir_ / L"data\\docs\\b.txt", std::string(3000, 'b'));
        WriteFileBytes(*dir_ / L"data\\top.txt", "top");
        archive_ = *dir_ / L"props.zip";
        filesOnly_ = *dir_ / L"files-only.zip";
        solid_ = *dir_ / L"solid.7z";
        // The first archive adds the whole tree, entries of folders included. The second names
        // only the two files, so docs exists only through their paths. The third is a solid 7z
        // (-ms=on).
        const std::string made[] = {
            "a -tzip " + ShellQuote(UnixPath(archive_)) + " data",
            "a -tzip " + ShellQuote(UnixPath(filesOnly_)) + " data/docs/a.txt data/docs/b.txt",
            "a -t7z -ms=on " + ShellQuote(UnixPath(solid_)) + " data",
        };
        for (const std::string& arguments : made) {
            // Run in the temporary folder, so the relative "data" paths resolve there.
            RunResult result = Run7zz(arguments, UnixPath(dir_->Path()));
            ASSERT_EQ(0, result.exitCode) << result.output;
        }
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // Checks shared by every properties window. The row count is asserted before rows[0] is used.
    void CheckWindow(const Shown& shown, int titleId, size_t rows)
    {
        EXPECT_EQ(LoadResourceString(titleId), shown.caption);
        EXPECT_EQ(1, shown.tabs);
        EXPECT_EQ(LoadResourceString(IDS_PROPERTIES_GENERAL_TAB), shown.tabText);
        ASSERT_EQ(rows, shown.rows.size());
        EXPECT_TRUE(shown.dialogFlagRaised) << "nothing is dropped on the main window meanwhile";
        EXPECT_FALSE(IsDialogOpen());
        EXPECT_EQ(8, shown.tabHeightBeyondRows) << "28 pixels a row and 8 below them";
        for (size_t i = 1; i < shown.rowTops.size(); ++i) EXPECT_EQ(28, shown.rowTops[i] - shown.rowTops[i - 1]);
        EXPECT_EQ(8, shown.gapAboveOk);
        EXPECT_EQ(8, shown.gapBelowOk);
        EXPECT_TRUE(shown.okCentred);
        EXPECT_TRUE(shown.valueReadOnly);
        EXPECT_EQ(shown.rows[0].second, shown.valueAfterTyping) << "typing and pasting change nothing";
        EXPECT_EQ(shown.rows[0].second, shown.copiedValue) << "a value is copied whole";
        EXPECT_TRUE(shown.closed);
    }

    // Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite.
    static TempDir* dir_;
    static std::wstring archive_;     // with an entry of every folder
    static std::wstring filesOnly_;   // the files of docs alone
    static std::wstring solid_;       // one solid block
    printtest::ViewOverArchive view;
};

TempDir* PropertiesTest::dir_ = nullptr;
std::wstring PropertiesTest::archive_;
std::wstring PropertiesTest::filesOnly_;
std::wstring PropertiesTest::solid_;

TEST_F(PropertiesTest, TheArchiveShowsWhereItIsItsSizeFilesRatioAndTime)
{
    ASSERT_TRUE(view.Open(archive_));
    const Shown shown = ShowAndRead([&] { ArchiveProperties(&view.model).Show(); }, Closing::Ok);
    CheckWindow(shown, IDS_ARCHIVE_PROPERTIES_TITLE, 6);
    EXPECT_EQ(Labels({IDS_PROPERTY_LOCATION, IDS_PROPERTY_NAME, IDS_PROPERTY_SIZE, IDS_PROPERTY_FILE_COUNT,
                      IDS_PROPERTY_COMPRESSION_RATIO, IDS_PROPERTY_FOLDER_MODIFIED}),
              LabelsOf(shown.rows));
    // Only the prefix is compared: the location must begin with the temporary folder's path.
    EXPECT_EQ(dir_->Path(), ValueOf(shown.rows, IDS_PROPERTY_LOCATION).substr(0, dir_->Path().size()));
    EXPECT_EQ(L"props.zip", ValueOf(shown.rows, IDS_PROPERTY_NAME));
    EXPECT_EQ(FormatNumber(ReadFileBytes(archive_).size()), ValueOf(shown.rows, IDS_PROPERTY_SIZE));
    EXPECT_EQ(L"3", ValueOf(shown.rows, IDS_PROPERTY_FILE_COUNT));
    // Digits followed by a percent sign, whatever the ratio is.
    EXPECT_TRUE(std::regex_match(Utf8(ValueOf(shown.rows, IDS_PROPERTY_COMPRESSION_RATIO)), std::regex("[0-9]+%")));
    EXPECT_EQ(FormatFileTime(LastWriteTime(archive_)), ValueOf(shown.rows, IDS_PROPERTY_FOLDER_MODIFIED));
}

TEST_F(PropertiesTest, AFolderShowsItsOwnPathAndTheFilesBelowIt)
{
    const struct {
        std::wstring archive;
        const wchar_t* folder;
        const wchar_t* location;
    } cases[] = {
        {archive_, L"docs", L"data\\docs"},
        {filesOnly_, L"docs", L"data\\docs"},   // a folder that only the paths of its files make
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.archive));
        ASSERT_TRUE(view.Open(c.archive));
        ASSERT_TRUE(view.Enter(L"data"));
        ASSERT_TRUE(view.Focus(c.folder));
        // Closed with Esc here, while the file tests close with OK, so both ways are covered.
        const Shown shown = ShowAndRead([&] { view.view->ShowItemProperties(); }, Closing::Escape);
        CheckWindow(shown, IDS_FOLDER_PROPERTIES_TITLE, 4);
        EXPECT_EQ(Labels({IDS_PROPERTY_LOCATION, IDS_PROPERTY_FILE_COUNT, IDS_PROPERTY_SIZE, IDS_PROPERTY_FOLDER_MODIFIED}),
                  LabelsOf(shown.rows));
        EXPECT_EQ(c.location, ValueOf(shown.rows, IDS_PROPERTY_LOCATION)) << "the folder named where it is";
        EXPECT_EQ(L"2", ValueOf(shown.rows, IDS_PROPERTY_FILE_COUNT));
        EXPECT_EQ(FormatNumber(4000), ValueOf(shown.rows, IDS_PROPERTY_SIZE));
    }
}

TEST_F(PropertiesTest, AFileOfASolidBlockWithoutPackedSizeShowsNoRatio)
{
    // In a solid 7z only the block's first file lists a packed size.
    ASSERT_TRUE(view.Open(solid_));
    ASSERT_TRUE(view.Enter(L"data"));
    ASSERT_TRUE(view.Enter(L"docs"));
    // Counts the files whose packed-size row is not empty. Those are skipped, and each other file
    // must show an empty ratio.
    int known = 0;
    for (const wchar_t* name : {L"a.txt", L"b.txt"}) {
        SCOPED_TRACE(Utf8(name));
        ASSERT_TRUE(view.Focus(name));
        const Shown shown = ShowAndRead([&] { view.view->ShowItemProperties(); }, Closing::Ok);
        CheckWindow(shown, IDS_FILE_PROPERTIES_TITLE, 8);
        const std::wstring packed = ValueOf(shown.rows, IDS_PROPERTY_PACKED_SIZE);
        if (!packed.empty()) {
            ++known;
            continue;
        }
        EXPECT_EQ(L"", ValueOf(shown.rows, IDS_PROPERTY_RATIO)) << "no ratio without a packed size";
    }
    EXPECT_LE(known, 1) << "one block, one packed size";
}

TEST_F(PropertiesTest, AFileShowsItsColumnsTextsAndChecksum)
{
    ASSERT_TRUE(view.Open(archive_));
    ASSERT_TRUE(view.Enter(L"data"));
    ASSERT_TRUE(view.Enter(L"docs"));
    ASSERT_TRUE(view.Focus(L"a.txt"));
    const Shown shown = ShowAndRead([&] { view.view->ShowItemProperties(); }, Closing::Ok);
    CheckWindow(shown, IDS_FILE_PROPERTIES_TITLE, 8);
    EXPECT_EQ(Labels({IDS_PROPERTY_NAME, IDS_PROPERTY_TYPE, IDS_PROPERTY_SIZE, IDS_PROPERTY_PACKED_SIZE,
                      IDS_PROPERTY_RATIO, IDS_PROPERTY_ITEM_MODIFIED, IDS_PROPERTY_LOCATION, IDS_PROPERTY_CRC}),
              LabelsOf(shown.rows));
    EXPECT_EQ(L"a.txt", ValueOf(shown.rows, IDS_PROPERTY_NAME));
    EXPECT_EQ(FormatNumber(1000), ValueOf(shown.rows, IDS_PROPERTY_SIZE));
    EXPECT_EQ(L"data\\docs", ValueOf(shown.rows, IDS_PROPERTY_LOCATION));
    // The technical listing of 7zz gives the entry's CRC as eight hex digits, which the window's
    // CRC row must show.
    RunResult listing = Run7zz("l -slt " + ShellQuote(UnixPath(archive_)) + " data/docs/a.txt");
    std::smatch crc;
    ASSERT_TRUE(std::regex_search(listing.output, crc, std::regex("\nCRC = ([0-9A-F]{8})"))) << listing.output;
    EXPECT_EQ(Wide(crc[1].str()), ValueOf(shown.rows, IDS_PROPERTY_CRC));

    // Without a focused entry nothing is shown (a window would be ended, and fail, a minute later).
    fw::CListViewCtrl(view.view->GetListWindow()).SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    // An empty script. The check rests on ShowItemProperties returning without a window, with
    // Finish then reporting nothing.
    dialogtest::Watcher none([](dialogtest::Watcher&) {});
    view.view->ShowItemProperties();
    EXPECT_EQ("", none.Finish());
}

TEST_F(PropertiesTest, AnArchiveNotWrittenYetHasSizeAndTimeZero)
{
    CompressorProperties settings;
    settings.formatName = L"7z";
    const std::wstring path = *dir_ / L"not-yet.7z";
    // A 7z created with no files and not yet written to disk, so size and count are 0 and the time
    // is the zero FILETIME.
    ASSERT_TRUE(view.model.CreateArchive(path, {}, settings, boost::make_shared<RecordingCallback>()));
    const Shown shown = ShowAndRead([&] { ArchiveProperties(&view.model).Show(); }, Closing::Escape);
    CheckWindow(shown, IDS_ARCHIVE_PROPERTIES_TITLE, 6);
    EXPECT_EQ(L"not-yet.7z", ValueOf(shown.rows, IDS_PROPERTY_NAME));
    EXPECT_EQ(FormatNumber(0), ValueOf(shown.rows, IDS_PROPERTY_SIZE));
    EXPECT_EQ(L"0", ValueOf(shown.rows, IDS_PROPERTY_FILE_COUNT));
    EXPECT_EQ(FormatFileTime(FILETIME{}), ValueOf(shown.rows, IDS_PROPERTY_FOLDER_MODIFIED));

    // Without an open archive nothing is shown.
    view.model.CloseArchive();
    dialogtest::Watcher none([](dialogtest::Watcher&) {});
    // Once the archive has been closed, Show returns without opening a window.
    ArchiveProperties(&view.model).Show();
    EXPECT_EQ("", none.Finish());
}

} // namespace
