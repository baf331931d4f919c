// The printed item list over the archive view of archives made by 7zz: its pages recorded as
// metafiles (header, column titles in their cells, the items in the list's order, the summary
// after the last item), and prints through the real print dialog onto the test session's PDF
// printer or into a file, whose texts are read back with pdftotext.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "framework/Printer.h"
#include "framework/PrintSurfaces.h"
#include "mainwindow/print/PrintLayout.h"
#include "mainwindow/print/PrintView.h"
#include "MetafileTexts.h"
#include "PathUtils.h"
#include "PrintedPdf.h"
#include "progress/ops/ItemText.h"
#include "resource.h"
#include "TestSupport.h"
#include "ViewOverArchive.h"

#include <dlgs.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace testsupport;
using printtest::DrawnText;

namespace {

// A printed page: its texts by the line they are drawn on, left to right.
class PrintedPage {
public:
    // Texts drawn at exactly the same y form one line, and each line is sorted by x. Line and
    // Lefts therefore list the cells from left to right, and the same index means the same text in
    // both.
    explicit PrintedPage(HENHMETAFILE page)
    {
        for (const DrawnText& text : printtest::DrawnTexts(page)) lines_[text.y].push_back(text);
        for (auto& line : lines_)
            std::sort(line.second.begin(), line.second.end(), [](const DrawnText& a, const DrawnText& b) { return a.x < b.x; });
    }
    // Looks only at this exact y, as RowTop gives it; a y where nothing was drawn, such as a row
    // past the summary, gives an empty list.
    std::vector<std::wstring> Line(long y) const
    {
        std::vector<std::wstring> texts;
        auto found = lines_.find(y);
        if (found != lines_.end())
            for (const DrawnText& text : found->second) texts.push_back(text.text);
        return texts;
    }
    std::vector<long> Lefts(long y) const
    {
        std::vector<long> lefts;
        auto found = lines_.find(y);
        if (found != lines_.end())
            for (const DrawnText& text : found->second) lefts.push_back(text.x);
        return lefts;
    }
    // Counts distinct y values: the header's three texts count as one line, and so do the six
    // titles.
    size_t LineCount() const { return lines_.size(); }
    // Needs a whole text to match; a text that merely contains the wanted one does not count.
    bool Shows(const std::wstring& wanted) const
    {
        for (const auto& line : lines_)
            for (const DrawnText& text : line.second)
                if (text.text == wanted) return true;
        return false;
    }

private:
    // Keyed by y, so the map iterates from the top of the page down.
    std::map<long, std::vector<DrawnText>> lines_;
};

const fw::PageMetrics kA4 = fw::A4At300Dpi();   // 48 items a page

// "f01.txt", "f02.txt" ...
std::wstring NumberedName(int number)
{
    const std::wstring digits = std::to_wstring(number);
    // Pads to two digits: 1 gives "f01.txt", 48 gives "f48.txt", 100 gives "f100.txt".
    return L"f" + std::wstring(digits.size() < 2 ? 1 : 0, L'0') + digits + L".txt";
}

// Called for each record of the metafile. It collects the height of each font created with
// EXTCREATEFONTINDIRECTW, and returning 1 keeps the enumeration going to the last record. The
// LPARAM is the vector from FontHeights.
int CALLBACK CollectFontHeight(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM heights)
{
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW)
        reinterpret_cast<std::vector<long>*>(heights)->push_back(
            reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont.lfHeight);
    return 1;
}

// The heights of the fonts a page draws in.
std::vector<long> FontHeights(HENHMETAFILE page)
{
    // One height for each font-creating record in the page, in record order.
    std::vector<long> heights;
    ::EnumEnhMetaFile(nullptr, page, &CollectFontHeight, &heights, nullptr);
    return heights;
}

std::vector<std::wstring> Titles()
{
    std::vector<std::wstring> titles;
    // In the printed column order, so the list compares directly with the six cells of the titles
    // row; ratio is index 4 and packed is index 5.
    for (int id : {IDS_COLUMN_NAME, IDS_COLUMN_TYPE, IDS_COLUMN_MODIFIED, IDS_COLUMN_SIZE, IDS_COLUMN_RATIO,
                   IDS_COLUMN_PACKED})
        titles.push_back(LoadResourceString(id));
    return titles;
}

std::vector<std::wstring> NonEmpty(std::vector<std::wstring> texts)
{
    // Takes its argument by copy, since summary rows leave some cells empty and the callers still
    // need the full row.
    texts.erase(std::remove(texts.begin(), texts.end(), std::wstring()), texts.end());
    return texts;
}

// Sums of a field of 7zz's technical listing ("Size", "Packed Size") over its items.
uint64_t ListedSum(const std::wstring& archive, const std::string& field)
{
    RunResult listing = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    uint64_t sum = 0;
    // The leading newline anchors the field at the start of a line, so "Size" does not also match
    // the "Packed Size" lines.
    const std::regex line("\n" + field + " = ([0-9]+)");
    for (std::sregex_iterator it(listing.output.begin(), listing.output.end(), line), end; it != end; ++it)
        sum += std::stoull((*it)[1].str());
    return sum;
}

class PrintViewTest : public ::testing::Test {
protected:
    // One folder shared by every test of the suite: each test adds its own subfolder and archive
    // to it.
    static void SetUpTestSuite() { dir_ = new TempDir(); }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // An archive of the files in the folder, made once; names are unique across test runs, since
    // printed pages of every run go to one place.
    static std::wstring Make(const std::wstring& folder, const std::string& switches = "-tzip",
                             const std::wstring& extension = L".zip")
    {
        // The archive name is the folder name plus eight characters of a fresh GUID string, taken
        // from its second character on.
        const std::wstring path = *dir_ / (folder + L"-" + NewGuidString().substr(1, 8) + extension);
        // 7zz runs inside the folder and adds ".", so the entries lie at the archive's root
        // without the folder's name.
        RunResult made = Run7zz("a " + switches + " " + ShellQuote(UnixPath(path)) + " .", UnixPath(*dir_ / folder));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; on failure the path is still returned and the test's Open then fails.
        EXPECT_EQ(0, made.exitCode) << made.output;
        return path;
    }

    // count files "fNN.txt" of i * 100 bytes each.
    static std::wstring MakeNumberedFiles(const std::wstring& folder, int count)
    {
        for (int i = 1; i <= count; ++i)
            WriteFileBytes(*dir_ / (folder + L"\\" + NumberedName(i)),
                           std::string(static_cast<size_t>(i) * 100, static_cast<char>('a' + i % 26)));
        return Make(folder);
    }

    std::vector<PrintedPage> PrintOnMetafiles()
    {
        fw::MetafileSurface surface(kA4, true);
        // Prints into metafiles instead of on a printer. Font heights accumulate in fontHeights
        // over every call made in one test, one entry per page.
        EXPECT_TRUE(PrintView(*shown.view).Print(surface));
        std::vector<PrintedPage> pages;
        for (const fw::EnhMetaFile& page : surface.GetPages()) {
            pages.emplace_back(page.Get());
            fontHeights.push_back(FontHeights(page.Get()));
        }
        return pages;
    }

    static TempDir* dir_;
    printtest::ViewOverArchive shown;
    // The tests look texts up at this layout's row tops, so it must be built from the same metrics
    // as the surface in PrintOnMetafiles.
    const PrintLayout layout{kA4};
    std::vector<std::vector<long>> fontHeights;   // of the pages printed, each page's fonts
};

TempDir* PrintViewTest::dir_ = nullptr;

// Row 0 holds the column titles and row r holds the r-th printed entry, so items start at row 1.
long RowTop(const PrintLayout& layout, int row) { return layout.RowRect(row).top; }

TEST_F(PrintViewTest, AFullPageOfItemsLeavesTheSummaryToASecondPage)
{
    // 48 items fill the page exactly, so the summary has no row left on it.
    const std::wstring archive = MakeNumberedFiles(L"full", layout.LinesPerPage());
    ASSERT_TRUE(shown.Open(archive));
    const std::vector<std::wstring> listed = shown.ListNames();
    ASSERT_EQ(48u, listed.size());

    const std::vector<PrintedPage> pages = PrintOnMetafiles();
    ASSERT_EQ(2u, pages.size());
    // Texts 3 mm high in rows of 5: the device's own font may be as high as a row.
    EXPECT_EQ((std::vector<std::vector<long>>{{-35}, {-35}}), fontHeights);
    const long headerTop = layout.HeaderRect().top;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<std::wstring> header = pages[p].Line(headerTop);
        ASSERT_EQ(3u, header.size()) << "page " << p;
        // Date and time in the form 31.12.2024 23.59.
        EXPECT_TRUE(std::regex_match(Utf8(header[0]), std::regex("[0-3][0-9]\\.[01][0-9]\\.20[0-9]{2} [0-2][0-9]\\.[0-5][0-9]")))
            << Utf8(header[0]);
        EXPECT_EQ(archive, header[1]);
        EXPECT_EQ(L"Page" + std::to_wstring(p + 1), header[2]);
        EXPECT_EQ(Titles(), pages[p].Line(RowTop(layout, 0))) << "page " << p;
    }
    // The name, type and modified columns start at 40, 70 and 100 of 160 parts of the width.
    const RECT row = layout.RowRect(0);
    const long width = row.right - row.left;
    const std::vector<long> lefts = pages[0].Lefts(RowTop(layout, 0));
    ASSERT_EQ(6u, lefts.size());
    // Integer shares of the row's width, each rounded down. With a width of 1600, for example, the
    // lefts are left, left + 400 and left + 700.
    EXPECT_EQ((std::vector<long>{row.left, row.left + width * 40 / 160, row.left + width * 40 / 160 + width * 30 / 160}),
              std::vector<long>(lefts.begin(), lefts.begin() + 3));

    // Row r shows the list's entry r - 1.
    for (int r = 1; r <= 48; ++r) {
        const std::vector<std::wstring> texts = pages[0].Line(RowTop(layout, r));
        ASSERT_FALSE(texts.empty()) << "row " << r;
        EXPECT_EQ(listed[r - 1], texts[0]) << "the items in the list's order";
    }
    // 50 lines: the header, the titles and 48 items.
    EXPECT_EQ(2u + 48u, pages[0].LineCount()) << "header, titles and items, no summary";

    EXPECT_EQ(3u, pages[1].LineCount()) << "header, titles and the summary";
    // On a page without items the summary takes row 1, straight below the titles.
    const std::vector<std::wstring> summary = NonEmpty(pages[1].Line(RowTop(layout, 1)));
    // Count, size, ratio and packed; the empty cells fall under type and modified.
    ASSERT_EQ(4u, summary.size());
    EXPECT_EQ(L"48 file(s)", summary[0]);
    EXPECT_EQ(FormatNumber(ListedSum(archive, "Size")), summary[1]);
    EXPECT_EQ(FormatNumber(ListedSum(archive, "Packed Size")), summary[3]);
}

TEST_F(PrintViewTest, AFolderPrintsItsOwnItemsWithoutTheParentEntryAndCountsItsFiles)
{
    // The archive holds a file at its root, a folder of two files and an empty folder.
    WriteFileBytes(*dir_ / L"nested\\top.txt", "top");
    WriteFileBytes(*dir_ / L"nested\\docs\\a.txt", std::string(1000, 'a'));
    WriteFileBytes(*dir_ / L"nested\\docs\\b.txt", std::string(3000, 'b'));
    MakeDirs(*dir_ / L"nested\\empty");
    const std::wstring archive = Make(L"nested");
    struct Case {
        const wchar_t* folder;
        std::vector<std::wstring> names;
        std::vector<std::wstring> summary;
    };
    const Case cases[] = {
        {L"empty", {}, {L"0 file(s)", FormatNumber(0), FormatNumber(0)}},
        {L"docs", {L"a.txt", L"b.txt"}, {L"2 file(s)", FormatNumber(4000)}},
        {L"", {L"docs", L"empty", L"top.txt"}, {L"1 file(s)", FormatNumber(3)}},   // folders are no files
    };
    for (const Case& c : cases) {
        // Opening again returns to the archive's root before each case enters its own folder.
        ASSERT_TRUE(shown.Open(archive));
        if (*c.folder) {
            ASSERT_TRUE(shown.Enter(c.folder));
            // Inside a folder the view lists ".." first, yet the page must start its items at row
            // 1 with the first real entry.
            ASSERT_EQ(L"..", shown.ListNames().front());
        }
        const std::vector<PrintedPage> pages = PrintOnMetafiles();
        ASSERT_EQ(1u, pages.size()) << Utf8(c.folder);
        EXPECT_FALSE(pages[0].Shows(L"..")) << Utf8(c.folder);
        std::vector<std::wstring> names;
        for (int r = 1; r <= static_cast<int>(c.names.size()); ++r) names.push_back(pages[0].Line(RowTop(layout, r)).at(0));
        EXPECT_EQ(c.names, names);
        // The summary is the row right after the last item.
        const std::vector<std::wstring> summary = NonEmpty(pages[0].Line(RowTop(layout, 1 + static_cast<int>(c.names.size()))));
        ASSERT_GE(summary.size(), c.summary.size()) << Utf8(c.folder);
        // Only the leading summary cells of each case are compared; later cells such as the ratio
        // are left unchecked here.
        EXPECT_EQ(c.summary, std::vector<std::wstring>(summary.begin(), summary.begin() + c.summary.size()));
        if (c.names.empty()) {
            EXPECT_EQ(3u, summary.size()) << "no ratio without a size";
        }
    }
}

TEST_F(PrintViewTest, TheSummaryRatioIsTheSavingAsTheItemsShowItToTheNearest)
{
    WriteFileBytes(*dir_ / L"saving\\text.txt", std::string(100000, 'a'));
    // 100000 bytes of one letter packed with Deflate leave a very small packed size.
    const std::wstring archive = Make(L"saving", "-tzip -mm=Deflate");
    ASSERT_TRUE(shown.Open(archive));
    const std::vector<PrintedPage> pages = PrintOnMetafiles();
    ASSERT_EQ(1u, pages.size());
    const std::vector<std::wstring> item = pages[0].Line(RowTop(layout, 1));
    const std::vector<std::wstring> summary = pages[0].Line(RowTop(layout, 2));
    ASSERT_EQ(6u, item.size());
    ASSERT_EQ(4u, NonEmpty(summary).size());
    // With type and modified empty, index 2 of the summary's texts is the ratio.
    const std::wstring ratio = NonEmpty(summary)[2];
    EXPECT_EQ(item[4], ratio) << "one file: the summary's ratio is the file's";
    // A text of one letter saves nearly everything, but something remains.
    const uint64_t size = ListedSum(archive, "Size"), packed = ListedSum(archive, "Packed Size");
    ASSERT_GT(packed, 0u);
    // Because more than 99.5% is saved, an expected "99%" shows the saving is not rounded up to
    // 100%, and the item's own cell has to agree with it.
    ASSERT_LT(packed * 200, size) << "more than 99.5% saved: rounded up it would read 100%";
    EXPECT_EQ(L"99%", ratio);
}

TEST_F(PrintViewTest, FilesWithoutKnownPackedSizeLeaveTheirRatioAndThePackedTotalOpen)
{
    // A solid 7z: the block's packed size is listed with its first file alone.
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        WriteFileBytes(*dir_ / (std::wstring(L"solid\\docs\\") + name), std::string(20000, static_cast<char>(name[0])));
    WriteFileBytes(*dir_ / L"solid\\docs\\sub\\d.txt", "d");
    // -ms=on packs the three equal-size files together into one solid block.
    ASSERT_TRUE(shown.Open(Make(L"solid", "-t7z -ms=on", L".7z")));
    ASSERT_TRUE(shown.Enter(L"docs"));
    // The texts as the pages get them (empty texts leave nothing on a page).
    PrintView printed(*shown.view);
    // Inside docs the view also lists "..", yet the print counts four entries: sub and the three
    // files.
    ASSERT_EQ(4, printed.GetItemCount());
    int withPacked = 0;
    for (unsigned row = 0; row < 4; ++row) {   // sub, then the three files
        std::vector<std::wstring> texts;
        printed.GetRowTexts(texts, row);
        ASSERT_EQ(6u, texts.size()) << "row " << row;
        if (texts[0] == L"sub") continue;
        // Index 5 is the packed size and index 4 the ratio: a file without a known packed size
        // leaves both empty.
        if (texts[5].empty())
            EXPECT_EQ(L"", texts[4]) << Utf8(texts[0]) << ": no ratio without a packed size";
        else
            ++withPacked;
    }
    EXPECT_LE(withPacked, 1) << "the block's first file at most";
    std::vector<std::wstring> summary;
    printed.GetFooter(summary);
    ASSERT_EQ(6u, summary.size());
    EXPECT_EQ(L"3 file(s)", summary[0]);
    // 3 × 20000 bytes; d.txt inside sub is not added to the total.
    EXPECT_EQ(FormatNumber(60000), summary[3]);
    EXPECT_EQ(L"", summary[4]) << "no saving over packed sizes not all known";
    EXPECT_EQ(L"", summary[5]) << "no packed total over packed sizes not all known";
}

TEST_F(PrintViewTest, PrintsThroughThePrintDialogOntoThePrinterAndNothingWhenCancelled)
{
    fw::CPrinter printer;
    ASSERT_TRUE(printer.OpenDefaultPrinter()) << "the test session gives Wine a PDF printer";
    // Rows per page come from the real printer's paper, so these files fill exactly one page there
    // and push the summary to a second page.
    const int perPage = PrintLayout(fw::PrinterSurface(printer, nullptr).GetPageMetrics()).LinesPerPage();
    const std::wstring cancelled = MakeNumberedFiles(L"cancelled", 1);
    const std::wstring archive = MakeNumberedFiles(L"printed", perPage);
    const printtest::PrintedPdf printed;
    // The cancelled run goes first; in each run the watcher clicks the given button on the first
    // dialog that appears.
    for (const auto& run : {std::make_pair(cancelled, IDCANCEL), std::make_pair(archive, IDOK)}) {
        ASSERT_TRUE(shown.Open(run.first));
        const int button = run.second;
        dialogtest::Watcher watcher([button](dialogtest::Watcher& w) {
            if (HWND dialog = w.WaitForDialog([](HWND) { return true; })) w.Click(dialog, button);
        });
        PrintView(*shown.view).ShowPrintDialog();
        // An empty string from Finish means the watcher found and clicked its dialog without
        // trouble.
        ASSERT_EQ("", watcher.Finish());
    }

    // Waits for a document holding the archive's path whose summary, and so its last page, is
    // already written.
    const std::vector<std::string> documents = printed.WaitFor(archive, " file(s)");
    ASSERT_EQ(1u, documents.size()) << "the PDF printer wrote no whole document of " << Utf8(archive);
    // The print system takes a printer's jobs in turn: a print of the cancelled dialog would be
    // there before the chosen one.
    EXPECT_TRUE(printed.TextsWith(cancelled).empty()) << "the cancelled dialog printed nothing";
    const std::vector<std::string> pages = printtest::PagesOf(documents[0]);
    ASSERT_EQ(2u, pages.size()) << documents[0];
    const std::string name = Utf8(LoadResourceString(IDS_COLUMN_NAME));
    // Page one shows the first and the last item, and page two shows the summary.
    for (const auto& expected : std::vector<std::pair<int, std::vector<std::string>>>{
             {0, {"Page1", name, "f01.txt", Utf8(NumberedName(perPage))}},
             {1, {"Page2", name, std::to_string(perPage) + " file(s)"}}}) {
        for (const std::string& text : expected.second)
            EXPECT_NE(std::string::npos, pages[expected.first].find(text)) << text << " on page " << expected.first + 1;
    }
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("[0-3][0-9]\\.[01][0-9]\\.20[0-9]{2} [0-2][0-9]\\.[0-5][0-9]")));
    EXPECT_EQ(std::string::npos, pages[1].find("f01.txt")) << "the second page holds the summary alone";
}

TEST_F(PrintViewTest, PrintToFileWritesTheFileTheUserNamesAndNothingOnThePrinter)
{
    // One archive for each case, so each case's output is told apart by the archive path it
    // prints.
    const std::wstring written = MakeNumberedFiles(L"tofile", 1);
    const std::wstring declined = MakeNumberedFiles(L"declined", 1);
    const std::wstring printedOut = MakeNumberedFiles(L"printer", 1);
    const std::wstring output = *dir_ / (L"list-" + NewGuidString().substr(1, 8) + L".prn");
    const std::wstring notWanted = *dir_ / L"not-wanted.prn";
    const printtest::PrintedPdf printed;
    const struct {
        std::wstring archive;
        bool toFile;            // "Print to file" ticked
        int fileAnswer;         // to the question for the file
        std::wstring file;      // typed into it
    } cases[] = {
        {written, true, IDOK, output},
        {declined, true, IDCANCEL, notWanted},
        {printedOut, false, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.archive));
        ASSERT_TRUE(shown.Open(c.archive));
        dialogtest::Watcher watcher([&c](dialogtest::Watcher& w) {
            // Waits for a dialog that has the chx1 box, which is ticked below when the case prints
            // to a file.
            HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, chx1) != nullptr; });
            if (!dialog) return;
            if (c.toFile) ::SendMessageW(dialogtest::VisibleChild(dialog, chx1), BM_CLICK, 0, 0);
            w.Click(dialog, IDOK);
            // A plain print ends with the OK click; only a print to a file goes on to the file
            // dialog.
            if (!c.toFile) return;
            // The system's Save dialog: its file name box is an edit or a combo box.
            HWND files = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, cmb13) || ::GetDlgItem(d, edt1); }, dialog);
            if (!files) return;
            ::SetDlgItemTextW(files, ::GetDlgItem(files, cmb13) ? cmb13 : edt1, c.file.c_str());
            w.Click(files, c.fileAnswer);
        });
        PrintView(*shown.view).ShowPrintDialog();
        ASSERT_EQ("", watcher.Finish());
    }

    // The print to a file wrote PostScript, which is read back through ps2pdf and pdftotext.
    const std::string text = printtest::TextOfPostScript(output);
    for (const std::string& expected : {Utf8(written), std::string("f01.txt"), std::string("1 file(s)")})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << " in the file printed to:\n" << text;
    // The Cancel click on the Save dialog must leave no file at the name that was typed in.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(notWanted.c_str())) << "a declined file question writes nothing";
    // The print system takes a printer's jobs in turn: the jobs printed to a file or not at all
    // would be there before the one printed on the printer.
    ASSERT_EQ(1u, printed.WaitFor(printedOut, " file(s)").size()) << "the plain print reaches the printer";
    EXPECT_TRUE(printed.TextsWith(written).empty()) << "printed to the file, not on the printer";
    EXPECT_TRUE(printed.TextsWith(declined).empty()) << "a declined file question prints nothing";
}

} // namespace
