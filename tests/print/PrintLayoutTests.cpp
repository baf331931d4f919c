// The page arithmetic of the printed list, without a printer: rows per page, page count, what
// each page holds, the header's and the rows' rectangles, and the cells' shares of a row.
#include <gtest/gtest.h>

#include "mainwindow/print/PrintLayout.h"

#include <string>
#include <vector>

namespace {

fw::PageMetrics Page(int dpi, int width, int height, int offsetX = 0, int offsetY = 0)
{
    fw::PageMetrics metrics;
    metrics.dpiX = metrics.dpiY = dpi;
    metrics.width = width;
    metrics.height = height;
    metrics.offsetX = offsetX;
    metrics.offsetY = offsetY;
    return metrics;
}

const fw::PageMetrics kA4 = Page(300, 2480, 3508);

TEST(PrintLayout, RowsPerPageAndTheLastPageLeaveTheSummaryAPlace)
{
    struct Case {
        const char* paper;
        fw::PageMetrics metrics;
        int lines;
        std::vector<std::pair<int, unsigned>> lastPageByCount;
    };
    const Case cases[] = {
        {"A4 at 300 dpi", kA4, 48, {{0, 0}, {47, 0}, {48, 1}, {95, 1}, {96, 2}, {100000, 2083}}},
        {"Letter at 600 dpi with unprintable margins", Page(600, 5100, 6600, 100, 100), 45, {{45, 1}, {44, 0}}},
        // Paper too small for one item row, and a device without a resolution: a row a page,
        // never a division by zero.
        {"a label of 2.5 cm", Page(300, 600, 300), 1, {{0, 0}, {3, 3}}},
        {"no resolution", Page(0, 0, 0), 1, {{2, 2}}},
    };
    for (const Case& c : cases) {
        const PrintLayout layout(c.metrics);
        EXPECT_EQ(c.lines, layout.LinesPerPage()) << c.paper;
        for (const auto& countAndPage : c.lastPageByCount)
            EXPECT_EQ(countAndPage.second, layout.LastPageIndex(countAndPage.first))
                << c.paper << ", " << countAndPage.first << " items";
    }
}

TEST(PrintLayout, EachPageHoldsItsItemsAndTheLastTheSummaryBelowThem)
{
    const PrintLayout layout(kA4);   // 48 items a page
    struct Case {
        unsigned page;
        int items;
        int firstItem, itemRows, summaryRow;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1},      // an empty list: the titles and the summary
        {0, 47, 0, 47, 48},   // the summary in the page's last row
        {0, 48, 0, 48, -1},   // a full page leaves the summary to the next
        {1, 48, 48, 0, 1},
        {1, 100, 48, 48, -1},
        {2, 100, 96, 4, 5},
        {3, 100, 0, 0, -1},   // past the end: nothing
    };
    for (const Case& c : cases) {
        const PageRows rows = layout.RowsOfPage(c.page, c.items);
        const std::string what = "page " + std::to_string(c.page) + " of " + std::to_string(c.items) + " items";
        EXPECT_EQ(c.itemRows, rows.itemRows) << what;
        if (c.itemRows > 0) {
            EXPECT_EQ(c.firstItem, rows.firstItem) << what;
        }
        EXPECT_EQ(c.summaryRow, rows.summaryRow) << what;
    }
}

std::vector<long> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(PrintLayout, TheHeaderAndTheRowsSitInsideTheMarginsOfThePrintableArea)
{
    // 20 mm at 300 dpi is 236 pixels, 5 mm 59, 30 mm 354, 40 mm 472; the unprintable margins
    // move everything up and left, the sheet's right and bottom edges stay.
    const PrintLayout layout(Page(300, 2480, 3508, 50, 60));
    EXPECT_EQ((std::vector<long>{186, 176, 2244, 3272}), Edges(layout.HeaderRect()));
    EXPECT_EQ((std::vector<long>{186, 294, 2244, 353}), Edges(layout.RowRect(0)));
    EXPECT_EQ((std::vector<long>{186, 412, 2244, 471}), Edges(layout.RowRect(2)));
}

TEST(PrintLayout, CellsTakeTheirColumnsSharesOfTheRowFromTheLeft)
{
    const std::vector<int> shares = {40, 30, 30, 25, 10, 25};
    struct Case {
        RECT row;
        std::vector<long> lefts, rights;
    };
    const Case cases[] = {
        {{100, 0, 1700, 50}, {100, 500, 800, 1100, 1350, 1450}, {500, 800, 1100, 1350, 1450, 1700}},
        // Shares that do not divide the width round down; the rest stays right of the last cell.
        {{0, 0, 1000, 50}, {0, 250, 437, 624, 780, 842}, {250, 437, 624, 780, 842, 998}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> cells = PrintLayout::CellRects(c.row, shares, 160);
        ASSERT_EQ(shares.size(), cells.size());
        std::vector<long> lefts, rights;
        for (const RECT& cell : cells) {
            lefts.push_back(cell.left);
            rights.push_back(cell.right);
            EXPECT_EQ(c.row.top, cell.top);
            EXPECT_EQ(c.row.bottom, cell.bottom);
        }
        EXPECT_EQ(c.lefts, lefts);
        EXPECT_EQ(c.rights, rights);
    }
    EXPECT_TRUE(PrintLayout::CellRects(RECT{0, 0, 1000, 50}, shares, 0).empty()) << "no widths, no cells";
}

} // namespace
