// The paging of the viewer's pane over real files, with a scroll bar that only records: the
// rows of a page, the scroll requests, the scaling of large row counts to 32768 positions, the
// wheel, resizing, and the page tick's knowledge of NUL bytes.
#include <gtest/gtest.h>

#include "dialogs/viewer/ViewerPager.h"
#include "ViewerTestSupport.h"

#include <windows.h>

#include <sstream>

using viewer::ScrollBarState;
using viewer::ViewerPager;
using viewertest::IndexedActiveFile;
using viewertest::NumberedLines;

namespace {

class FakeSurface : public viewer::IViewerSurface {
public:
    void ShowPage(const std::wstring& text) override
    {
        page = text;
        ++pagesShown;
    }
    ScrollBarState GetScrollBar() override { return bar; }
    void SetScrollBar(const ScrollBarState& state) override { bar = state; }
    void SetScrollPos(int pos) override { bar.pos = pos; }
    void EnableScrollBar(bool enable) override { enabled = enable; }

    // The rows of the page as shown, without their margin.
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> rows;
        std::wstring row;
        for (size_t i = 0; i < page.size(); ++i) {
            if (page.compare(i, 2, L"\r\n") == 0) {
                rows.push_back(row.substr(1));
                row.clear();
                ++i;
            } else {
                row += page[i];
            }
        }
        if (row.size() > 1) rows.push_back(row.substr(1));
        return rows;
    }
    std::wstring FirstRow() const
    {
        auto rows = Rows();
        return rows.empty() ? std::wstring() : rows.front();
    }
    std::wstring LastRow() const
    {
        auto rows = Rows();
        return rows.empty() ? std::wstring() : rows.back();
    }

    std::wstring page;
    int pagesShown = 0;
    ScrollBarState bar;
    bool enabled = true;
};

// A pager over the file with a pane of so many rows and 80 columns (cells of one pixel).
struct Paged {
    Paged(const std::string& bytes, int rows) : indexed(bytes), pager(*indexed.file, surface)
    {
        pager.SetLayout(82, rows + 1, 1, 1);
        pager.InitScrollBar();
        pager.IndexTick();
    }
    IndexedActiveFile indexed;
    FakeSurface surface;
    ViewerPager pager;
};

std::wstring Line(int number) { return L"line " + std::to_wstring(number); }

} // namespace

TEST(ViewerPager, FormatsRowsWithAMarginBreaksAndSpacesForControlCharacters)
{
    struct Case {
        std::wstring text;
        unsigned columns;
        std::wstring shown;
    };
    const Case cases[] = {
        {L"", 80, L" "},
        {L"abc", 80, L" abc"},
        {L"abcdef", 3, L" abc\r\n def"},
        {L"abcd", 2, L" ab\r\n cd"},                       // no empty row after the text
        {L"abc\r\nde", 3, L" abc\r\n de"},                 // a full row ended by the text's own CR LF
        {L"ab\r\ncd\r\n", 80, L" ab\r\n cd\r\n "},
        {L"\r\n\r\n", 80, L" \r\n \r\n "},
        {L"a\tb\x0001" L"c\x001F", 80, L" a b c "},
        {L"\x00E9t\x00E9", 80, L" \x00E9t\x00E9"},
        {L"ab", 0, L" a\r\n b"},                           // no room for a column counts as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, ViewerPager::FormatRows(c.text, c.columns)) << "columns " << c.columns;
    }
}

TEST(ViewerPager, PagesAndScrollsThroughTheRowsAndStopsAtBothEnds)
{
    Paged paged(NumberedLines(100), 10);
    ViewerPager& pager = paged.pager;
    FakeSurface& surface = paged.surface;
    EXPECT_EQ(100u, pager.TotalRows());
    EXPECT_EQ(99, surface.bar.max);
    EXPECT_EQ(10u, surface.bar.page);
    EXPECT_TRUE(surface.enabled);

    EXPECT_TRUE(pager.PageTick());
    ASSERT_EQ(10u, surface.Rows().size());
    EXPECT_EQ(Line(0), surface.FirstRow());
    EXPECT_EQ(Line(9), surface.LastRow());

    struct Step {
        int code;
        int thumb;
        uint32_t top;      // the top row afterwards
        bool newPage;      // a page was read
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, 1, true},    {SB_PAGEDOWN, 0, 11, true},  {SB_LINEUP, 0, 10, true},
        {SB_PAGEUP, 0, 0, true},      {SB_PAGEUP, 0, 0, false},    {SB_LINEUP, 0, 0, false},
        {SB_TOP, 0, 0, false},        {SB_BOTTOM, 0, 90, true},    {SB_LINEDOWN, 0, 90, false},
        {SB_PAGEDOWN, 0, 90, false},  {SB_BOTTOM, 0, 90, false},   {SB_PAGEUP, 0, 80, true},
        {SB_PAGEDOWN, 0, 90, true},   {SB_TOP, 0, 0, true},        {SB_THUMBTRACK, 45, 45, true},
        {SB_THUMBTRACK, 95, 90, true}, {SB_THUMBPOSITION, 3, 90, false}, {SB_ENDSCROLL, 0, 90, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "request " << step.code << " at " << step.thumb);
        const int before = surface.pagesShown;
        pager.OnVScroll(step.code, step.thumb);
        EXPECT_EQ(step.top, pager.TopRow());
        EXPECT_EQ(step.newPage, surface.pagesShown != before);
        EXPECT_EQ(Line(static_cast<int>(step.top)), surface.FirstRow());
        EXPECT_EQ(static_cast<int>(step.top), surface.bar.pos);
    }
    EXPECT_EQ(Line(99), surface.LastRow());

    // The wheel: one row a message, whatever its distance.
    EXPECT_TRUE(pager.OnMouseWheel(120 * 3));
    EXPECT_EQ(89u, pager.TopRow());
    EXPECT_TRUE(pager.OnMouseWheel(-1));
    EXPECT_EQ(90u, pager.TopRow());
    EXPECT_FALSE(pager.OnMouseWheel(0));
    EXPECT_EQ(90u, pager.TopRow());
}

TEST(ViewerPager, AFileShorterThanAPageDisablesTheScrollBarAndDoesNotScroll)
{
    Paged paged(NumberedLines(5), 10);
    EXPECT_TRUE(paged.pager.PageTick());
    EXPECT_FALSE(paged.surface.enabled);
    EXPECT_EQ(5u, paged.surface.Rows().size());
    const int shown = paged.surface.pagesShown;
    for (int code : {SB_PAGEDOWN, SB_BOTTOM, SB_LINEDOWN, SB_LINEUP, SB_PAGEUP, SB_TOP}) paged.pager.OnVScroll(code, 0);
    EXPECT_EQ(shown, paged.surface.pagesShown);
    EXPECT_EQ(0u, paged.pager.TopRow());
}

TEST(ViewerPager, ScalesTheScrollBarAboveThirtyTwoThousandSevenHundredSixtyEightRows)
{
    struct Case {
        int rows;
        int max;
        unsigned page;
    };
    for (const Case& c : {Case{32768, 32767, 10}, Case{32769, 32768, 0}}) {
        SCOPED_TRACE(c.rows);
        std::string bytes;
        for (int i = 0; i < c.rows; ++i) bytes += "x\r\n";
        Paged paged(bytes, 10);
        EXPECT_EQ(uint32_t(c.rows), paged.pager.TotalRows());
        EXPECT_EQ(0, paged.surface.bar.min);
        EXPECT_EQ(c.max, paged.surface.bar.max);
        EXPECT_EQ(c.page, paged.surface.bar.page);
    }
}

TEST(ViewerPager, TheThumbReachesEveryPartOfAScaledFile)
{
    Paged paged(NumberedLines(100000), 40);
    ViewerPager& pager = paged.pager;
    FakeSurface& surface = paged.surface;
    ASSERT_EQ(100000u, pager.TotalRows());
    pager.PageTick();

    // The bar's end, 32768, arrives as the 16-bit position -32768: the last full page.
    pager.OnVScroll(SB_THUMBTRACK, 0x8000);
    EXPECT_EQ(99960u, pager.TopRow());
    ASSERT_EQ(40u, surface.Rows().size());
    EXPECT_EQ(Line(99960), surface.FirstRow());
    EXPECT_EQ(Line(99999), surface.LastRow());
    EXPECT_LE(surface.bar.pos, 32768);
    EXPECT_GT(surface.bar.pos, 32700);

    // The middle of the bar is the middle of the file; a row on moves the thumb in proportion.
    pager.OnVScroll(SB_THUMBTRACK, 16384);
    EXPECT_EQ(50000u, pager.TopRow());
    EXPECT_EQ(Line(50000), surface.FirstRow());
    pager.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(Line(50001), surface.FirstRow());
    EXPECT_EQ(16385, surface.bar.pos);
    // Just short of the end the page is still full.
    pager.OnVScroll(SB_THUMBTRACK, 32767);
    EXPECT_EQ(99960u, pager.TopRow());
    EXPECT_EQ(Line(99999), surface.LastRow());
}

TEST(ViewerPager, AResizeRecountsTheRowsAndKeepsTheRowOnTop)
{
    Paged paged(NumberedLines(100), 10);
    ViewerPager& pager = paged.pager;
    FakeSurface& surface = paged.surface;
    pager.PageTick();
    pager.OnVScroll(SB_THUMBTRACK, 50);
    ASSERT_EQ(Line(50), surface.FirstRow());

    // Four columns: every line takes two rows, and line 50 begins row 100.
    pager.OnResize(6, 11);
    EXPECT_EQ(4u, pager.Columns());
    EXPECT_EQ(200u, pager.TotalRows());
    EXPECT_EQ(100u, pager.TopRow());
    EXPECT_EQ(L"line", surface.FirstRow());
    EXPECT_EQ(199, surface.bar.max);

    pager.OnResize(82, 11);
    EXPECT_EQ(100u, pager.TotalRows());
    EXPECT_EQ(50u, pager.TopRow());
    EXPECT_EQ(Line(50), surface.FirstRow());

    // Taller at the bottom: the page is pulled back so that it is full.
    pager.OnVScroll(SB_BOTTOM, 0);
    pager.OnResize(82, 21);
    EXPECT_EQ(20u, pager.VisibleRows());
    EXPECT_EQ(80u, pager.TopRow());
    EXPECT_EQ(Line(80), surface.FirstRow());
    EXPECT_EQ(Line(99), surface.LastRow());
    EXPECT_EQ(80, surface.bar.pos);

    // So tall that everything fits: no scrolling; smaller again: scrolling comes back.
    pager.OnResize(82, 200);
    EXPECT_FALSE(surface.enabled);
    pager.OnResize(82, 11);
    EXPECT_TRUE(surface.enabled);

    // No room for a row or a column: one of each, and the page still reads.
    pager.OnResize(0, 0);
    EXPECT_EQ(1u, pager.VisibleRows());
    EXPECT_EQ(1u, pager.Columns());
    EXPECT_EQ(1u, surface.Rows().size());
    pager.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(1u, surface.Rows().size());
}

TEST(ViewerPager, ThePageTickTellsWhetherThePageHeldANulByte)
{
    Paged binary(std::string("MZ\0\0\x90\r\nrest", 11), 10);
    binary.pager.PageTick();
    EXPECT_TRUE(binary.pager.LastPageHadNul());
    EXPECT_EQ(L"MZ  \x0090", binary.surface.FirstRow());

    Paged text(NumberedLines(3), 10);
    text.pager.PageTick();
    EXPECT_FALSE(text.pager.LastPageHadNul());

    Paged empty("", 10);
    EXPECT_TRUE(empty.pager.PageTick());   // nothing to wait for
    EXPECT_FALSE(empty.pager.LastPageHadNul());
    EXPECT_EQ(L" ", empty.surface.page);
}
