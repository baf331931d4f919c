/*
 * Turns the page's metrics into rectangles and row counts. Millimetres become device pixels
 * through the dots per inch, and the margins are measured from the paper's edge and then moved by
 * the printable area's offset. Pages hold a fixed number of item rows below their title row, and
 * the summary follows the last item.
 */
#include "PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

const int kMarginMm = 20;   // on every side
const int kHeaderMm = 10;   // between the top margin and the first row
const int kRowMm = 5;
const int kTextMm = 3;

} // namespace

PrintLayout::PrintLayout(const fw::PageMetrics& metrics) : metrics_(metrics) {}

// dpi times millimetres over 25.4, rounded: at 600 dpi 20 mm give 472 pixels.
int PrintLayout::MmX(int mm) const { return ::MulDiv(metrics_.dpiX * mm, 100, 2540); }

int PrintLayout::MmY(int mm) const { return ::MulDiv(metrics_.dpiY * mm, 100, 2540); }

int PrintLayout::TextHeight() const { return MmY(kTextMm); }

int PrintLayout::LinesPerPage() const
{
    const int row = MmY(kRowMm);
    if (row <= 0) return 1;
    // At 600 dpi, height 6600 and offset 0, the rows run from 709 down to 6128; 5419 / 118 gives
    // 45 rows, and one of them is the title row, so 44 items.
    const int lines = (metrics_.height + metrics_.offsetY - MmY(kMarginMm) - MmY(kHeaderMm + kMarginMm)) / row - 1;
    // Paper too small for a single item row still gets one a page: the page count divides by it.
    return std::max(lines, 1);
}

unsigned PrintLayout::LastPageIndex(int itemCount) const
{
    // A negative count counts as 0. With 44 a page, 87 items end on page 1 and 88 on page 2, which
    // holds only the summary.
    return static_cast<unsigned>(std::max(itemCount, 0) / LinesPerPage());
}

PageRows PrintLayout::RowsOfPage(unsigned page, int itemCount) const
{
    const int64_t lines = LinesPerPage();
    // 64 bits keep page times lines from overflowing for large page numbers. With 50 items and 44
    // a page, page 1 has items 44 to 49 in rows 1 to 6 and the summary in row 7.
    const int64_t left = static_cast<int64_t>(std::max(itemCount, 0)) - static_cast<int64_t>(page) * lines;
    PageRows rows;
    // A page past the last gives no items and no summary.
    if (left < 0) return rows;
    rows.firstItem = static_cast<int>(static_cast<int64_t>(page) * lines);
    rows.itemRows = static_cast<int>(std::min(left, lines));
    if (left < lines) rows.summaryRow = static_cast<int>(left) + 1;
    return rows;
}

RECT PrintLayout::HeaderRect() const
{
    // The offset is subtracted from the left and top to move paper coordinates into the printable
    // area's.
    return RECT{MmX(kMarginMm) - metrics_.offsetX, MmY(kMarginMm) - metrics_.offsetY, metrics_.width - MmX(kMarginMm),
                metrics_.height - MmY(kMarginMm)};
}

RECT PrintLayout::RowRect(int row) const
{
    // Row n starts 30 + 5n mm below the paper's top: at 600 dpi row 0 spans 709 to 827 before the
    // offset.
    const int top = MmY(kRowMm * row + kHeaderMm + kMarginMm) - metrics_.offsetY;
    return RECT{MmX(kMarginMm) - metrics_.offsetX, top, metrics_.width - MmX(kMarginMm), top + MmY(kRowMm)};
}

std::vector<RECT> PrintLayout::CellRects(const RECT& row, const std::vector<int>& relativeWidths, int totalWidth)
{
    std::vector<RECT> cells;
    if (totalWidth == 0) return cells;
    const int64_t width = row.right - row.left;
    int left = row.left;
    for (int share : relativeWidths) {
        // The product is computed in 64 bits and truncated, so the cells can fall short of the
        // row: 1000 pixels over 40, 30, 30, 25, 10, 25 of 160 give 998.
        const int cell = static_cast<int>(width * share / totalWidth);
        cells.push_back(RECT{left, row.top, left + cell, row.bottom});
        left += cell;
    }
    return cells;
}
