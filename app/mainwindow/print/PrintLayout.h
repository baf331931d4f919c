// Where the printed item list goes on a page: margins of 20 mm, a header line 10 mm high, then
// rows of 5 mm, the column titles first on every page; texts 3 mm high. Plain arithmetic over the page's
// metrics, in the device pixels the page is drawn in (the printable area's origin at 0, 0).
#pragma once

#include "framework/PrintJob.h"

#include <windows.h>

#include <vector>

// What one page of the list holds.
struct PageRows {
    int firstItem = 0;     // the item in row 1
    int itemRows = 0;      // items in rows 1 to itemRows
    int summaryRow = -1;   // the row of the summary; -1 when the items go on past this page
};

class PrintLayout {
public:
    explicit PrintLayout(const fw::PageMetrics& metrics);

    // Lengths of whole millimetres on the device, across and down.
    int MmX(int mm) const;
    int MmY(int mm) const;

    // The height of the characters of the printed texts, which fits them into the rows on any
    // device (a device's own default font may be as high as a row or higher).
    int TextHeight() const;

    // Items on a page below its title row; at least 1, however small the paper.
    int LinesPerPage() const;
    // The index of the last page for that many items: a full last page still leaves the
    // summary for a page of its own.
    unsigned LastPageIndex(int itemCount) const;
    PageRows RowsOfPage(unsigned page, int itemCount) const;

    // The area the header's texts are drawn into.
    RECT HeaderRect() const;
    // Row 0 holds the column titles.
    RECT RowRect(int row) const;
    // The cells of a row, left to right, each its column's share of the row's width; none when
    // the shares add up to 0.
    static std::vector<RECT> CellRects(const RECT& row, const std::vector<int>& relativeWidths, int totalWidth);

private:
    fw::PageMetrics metrics_;
};
