/*
 * Turns scroll requests into row moves and keeps three values in step: the top row, the total row
 * count and the scroll bar position. Each request computes a new top row, updates the bar, and
 * calls Refresh with the row difference, so the file's reading position moves by the same amount.
 * Totals are the file's row count at the current column count, cut to 32 bits. Above kScrollScale
 * rows the bar's range is fixed at 32768, and positions map to rows in proportion.
 */
#include "ViewerPager.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace viewer {

namespace {

const int64_t kScale = ViewerPager::kScrollScale;

// Counts above 4294967295 wrap.
uint32_t Low32(uint64_t value) { return static_cast<uint32_t>(value & 0xFFFFFFFFu); }

// For example, a delta of 3000000000 becomes INT_MAX.
int ClampToInt(int64_t value) { return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value))); }

} // namespace

ViewerPager::ViewerPager(ActiveFile<char>& file, IViewerSurface& surface) : file_(file), surface_(surface) {}

// A 640 by 480 pane with 8 by 12 cells gives 480/12-1 = 39 rows and 640/8-2 = 78 columns. A 10 by
// 10 pane still gets 1 of each.
void ViewerPager::SetLayout(int paneWidth, int paneHeight, int charWidth, int charHeight)
{
    charWidth_ = std::max(charWidth, 1);
    charHeight_ = std::max(charHeight, 1);
    // One row is kept free at the bottom and two columns at the right: the pane's margin and
    // a partly visible character.
    visible_ = static_cast<uint32_t>(std::max(paneHeight / charHeight_ - 1, 1));
    columns_ = static_cast<uint32_t>(std::max(paneWidth / charWidth_ - 2, 1));
}

void ViewerPager::InitScrollBar()
{
    ScrollBarState state;
    state.max = 100;
    state.page = visible_;
    surface_.SetScrollBar(state);
}

// The NUL check runs before NULs are turned into spaces. The result is true when nothing was read,
// for example past the indexed text.
bool ViewerPager::Refresh(int64_t rowDelta)
{
    std::wstring text = file_.GetText(ClampToInt(rowDelta), visible_, columns_);
    const bool empty = text.empty();
    lastPageHadNul_ = text.find(L'\0') != std::wstring::npos;
    std::replace(text.begin(), text.end(), L'\0', L' ');
    surface_.ShowPage(FormatRows(text, columns_));
    return empty;
}

// With text "abcdef" and 3 columns the result is " abc\r\n def". With "ab\r\ncd" and 2 columns it
// is " ab\r\n cd", because the CR LF itself ends the full row.
std::wstring ViewerPager::FormatRows(const std::wstring& text, unsigned columns)
{
    const unsigned width = std::max(columns, 1u);
    std::wstring rows;
    // The reserve is an estimate of three added characters per forced break.
    rows.reserve(text.size() + text.size() / width * 3 + 8);
    rows += L' ';
    unsigned count = 0;
    wchar_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        // Tabs and other control characters except CR and LF become spaces.
        rows += ch >= 0x20 || ch == L'\r' || ch == L'\n' ? ch : L' ';
        ++count;
        // The text's own CR LF passes through, and the next row gets its leading space.
        if (previous == L'\r' && ch == L'\n') {
            rows += L' ';
            count = 0;
        } else if (count >= width && i + 1 < text.size()) {
            // A full row ends here, unless the text's own line end follows (or is under way):
            // that ends the row instead, so no empty row appears after it.
            const wchar_t next = text[i + 1];
            const wchar_t afterNext = i + 2 < text.size() ? text[i + 2] : 0;
            const bool lineEndFollows = (next == L'\r' && afterNext == L'\n') || (ch == L'\r' && next == L'\n');
            if (!lineEndFollows) {
                rows += L"\r\n ";
                count = 0;
            }
        }
        previous = ch;
    }
    return rows;
}

// Up to 32768 rows, a position equals its row. With 65536 rows, row 100 maps to 50 and row 101
// maps to ceil(50.5) = 51.
int ViewerPager::ScaledPosition(uint64_t row) const
{
    if (total_ <= kScrollScale) return static_cast<int>(row);
    return static_cast<int>(std::ceil(double(kScale) / double(total_) * double(row)));
}

void ViewerPager::UpdateScrollPos()
{
    scrollPos_ = ScaledPosition(top_);
    surface_.SetScrollPos(scrollPos_);
}

void ViewerPager::RecountRows() { total_ = Low32(file_.RowCount(columns_)); }

void ViewerPager::SyncScrollBarEnabled() { surface_.EnableScrollBar(total_ > visible_); }

// The current state is read first, so fields not set below keep their values. With no rows, max is
// 0.
void ViewerPager::UpdateScrollBar(bool keepTotal)
{
    const ScrollBarState bar = surface_.GetScrollBar();
    if (!keepTotal) RecountRows();
    ScrollBarState next = bar;
    next.min = 0;
    next.max = static_cast<int>(std::max<int64_t>(int64_t(total_) - 1, 0));
    if (total_ > kScrollScale) {
        next.max = static_cast<int>(kScale);
        next.page = 0;
        scrollPos_ = ScaledPosition(top_);
        next.pos = scrollPos_;
    } else if (keepTotal) {
        next.page = visible_;
        scrollPos_ = static_cast<int>(top_);
        next.pos = scrollPos_;
    }
    surface_.SetScrollBar(next);
    // With 50 rows, 39 visible and top row 20, the new top is 11 and Refresh(-9) is called.
    if (keepTotal && int64_t(total_) - int64_t(top_) < int64_t(visible_)) {
        // Fewer rows below the top than a page after a resize: the page is pulled back so that
        // the last page is full, and the top row follows it.
        const uint32_t newTop = static_cast<uint32_t>(std::max<int64_t>(int64_t(total_) - int64_t(visible_), 0));
        // Refresh runs before top_ changes, because the delta is relative to the old top.
        Refresh(int64_t(newTop) - int64_t(top_));
        top_ = newTop;
        UpdateScrollPos();
    }
}

void ViewerPager::OnVScroll(int code, int thumbPosition)
{
    // T, V and t are snapshots taken before any case changes top_.
    const int64_t T = total_;
    const int64_t V = visible_;
    const int64_t t = top_;
    switch (code) {
    case SB_LINEUP:
        if (t > 0) {
            top_ = static_cast<uint32_t>(t - 1);
            UpdateScrollPos();
            Refresh(-1);
        }
        break;
    case SB_LINEDOWN:
        // With T=100, V=39 and t=61 the last page is already full, so nothing moves.
        if (T - V - t > 0) {
            top_ = static_cast<uint32_t>(t + 1);
            UpdateScrollPos();
            Refresh(1);
        }
        break;
    case SB_PAGEUP:
        if (scrollPos_ > 0 || t > 0) {
            top_ = static_cast<uint32_t>(t < V ? 0 : t - V);
            UpdateScrollPos();
            Refresh(int64_t(top_) - t);
        }
        break;
    case SB_PAGEDOWN:
        if (T > V) {
            // With T=100, V=39 and t=30, 70 < 78, so the step is 31 and the top becomes 61 = T-V.
            // With t=0 the step is a full 39.
            const int64_t step = T - t < 2 * V ? T - t - V : V;
            if (step > 0) {
                top_ = static_cast<uint32_t>(t + step);
                UpdateScrollPos();
                Refresh(step);
            }
        }
        break;
    case SB_THUMBTRACK: {
        // The thumb position is the low 16 bits, sign-extended.
        int64_t p = static_cast<int16_t>(thumbPosition & 0xFFFF);
        if (T > kScale) {
            // This is the scaled position of the last possible top row. With T=65536 and V=39 it
            // is ceil(0.5*65497) = 32749.
            const int64_t last = static_cast<int64_t>(std::ceil(double(kScale) / double(T) * double(T - V)));
            p = std::min(p, last);
            // The 16-bit position of the bar's end, 32768, reads as a negative number.
            const int64_t row = p < 0 ? T - V : static_cast<int64_t>(std::ceil(double(T) / double(kScale) * double(p)));
            top_ = static_cast<uint32_t>(std::max<int64_t>(std::min(row, T - V), 0));
            UpdateScrollPos();
        } else {
            // Without scaling, the position is the row itself, clamped to 0 through T-V.
            p = std::max<int64_t>(std::min(p, std::max<int64_t>(T - V, 0)), 0);
            top_ = static_cast<uint32_t>(p);
            scrollPos_ = static_cast<int>(p);
            surface_.SetScrollPos(scrollPos_);
        }
        Refresh(int64_t(top_) - t);
        break;
    }
    case SB_TOP:
        if (T > V && (scrollPos_ > 0 || t > 0)) {
            top_ = 0;
            scrollPos_ = 0;
            Refresh(-t);
            surface_.SetScrollPos(0);
        }
        break;
    case SB_BOTTOM:
        if (T > V && T - V - t > 0) {
            const int64_t step = T - V - t;
            top_ = static_cast<uint32_t>(T - V);
            UpdateScrollPos();
            Refresh(step);
        }
        break;
    default:   // SB_THUMBPOSITION, SB_ENDSCROLL
        break;
    }
}

bool ViewerPager::OnMouseWheel(int delta)
{
    if (delta == 0) return false;
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void ViewerPager::OnResize(int paneWidth, int paneHeight)
{
    const uint32_t oldVisible = visible_;
    SetLayout(paneWidth, paneHeight, charWidth_, charHeight_);
    // A new column count moves row boundaries, so the top row is recomputed from the reader's
    // position.
    top_ = Low32(file_.RowOfPosition(columns_));
    RecountRows();
    if (total_ > visible_) UpdateScrollBar(true);
    SyncScrollBarEnabled();
    // UpdateScrollBar(true) may already have refreshed; the page is read again here in any case.
    if (visible_ != oldVisible || total_ > visible_) Refresh(0);
}

bool ViewerPager::PageTick()
{
    // Asked before the page is read: when indexing had ended by then, the page shows it all.
    const bool indexing = file_.IsIndexing();
    Refresh(0);
    const uint64_t indexedRows = file_.RowCount(columns_);
    // With top row 0 and 39 visible rows, the page is complete once at least 39 rows are indexed.
    const bool pageComplete = indexedRows >= uint64_t(top_) + visible_;
    SyncScrollBarEnabled();
    return pageComplete || !indexing;
}

bool ViewerPager::IndexTick()
{
    const bool indexing = file_.IsIndexing();
    // The total is recounted on every tick, as the index grows.
    UpdateScrollBar(false);
    SyncScrollBarEnabled();
    return !indexing;
}

} // namespace viewer
