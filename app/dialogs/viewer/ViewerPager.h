// The paging of the viewer's text pane, without windows: the pane holds one page of rows read
// from the file; a scroll bar beside it counts rows, scaled to at most 32768 positions for
// files with more rows, so that its 16-bit thumb position still reaches every part of them.
// The top-row counter moves in step with the reader's position.
#pragma once

#include "ActiveFile.h"

#include <cstdint>
#include <string>

namespace viewer {

struct ScrollBarState {
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
};

// The windows the pager drives: the pane and the scroll bar.
class IViewerSurface {
public:
    virtual void ShowPage(const std::wstring& text) = 0;
    virtual ScrollBarState GetScrollBar() = 0;
    // Range, page and position at once, redrawn.
    virtual void SetScrollBar(const ScrollBarState& state) = 0;
    virtual void SetScrollPos(int pos) = 0;
    virtual void EnableScrollBar(bool enable) = 0;

protected:
    ~IViewerSurface() = default;
};

class ViewerPager {
public:
    // Above this many rows the scroll bar's positions stand for rows in proportion.
    static const uint32_t kScrollScale = 32768;

    ViewerPager(ActiveFile<char>& file, IViewerSurface& surface);

    // Rows and columns that fit a pane of that client size with that character cell; at
    // least one of each, however small the pane.
    void SetLayout(int paneWidth, int paneHeight, int charWidth, int charHeight);
    // The scroll bar before any row is known: range 0 to 100, a page of the visible rows.
    void InitScrollBar();

    // Reads the page rowDelta rows on and shows it; true when it read no text at all.
    bool Refresh(int64_t rowDelta);
    // The rows of a page as the pane shows them: each begins with a space, a row ends after
    // columns characters or at the text's own CR LF, control characters show as spaces.
    static std::wstring FormatRows(const std::wstring& text, unsigned columns);

    void UpdateScrollPos();
    // Recounts the rows (unless keepTotal) and sets range, page and position to match.
    void UpdateScrollBar(bool keepTotal);
    // WM_VSCROLL: the request code and the 16-bit thumb position.
    void OnVScroll(int code, int thumbPosition);
    // WM_MOUSEWHEEL: one row up or down whatever the distance; false for a distance of 0.
    bool OnMouseWheel(int delta);
    // The pane has a new client size: the rows are counted again for the new width, the row
    // that holds the reading position becomes the top row, and the page is read again.
    void OnResize(int paneWidth, int paneHeight);

    // The first page, and again while the page is not complete and indexing goes on: true
    // when no further page tick is needed.
    bool PageTick();
    // The scroll bar grows with the index: true when indexing has ended.
    bool IndexTick();

    // Whether the page read last held a NUL byte.
    bool LastPageHadNul() const { return lastPageHadNul_; }
    uint32_t TotalRows() const { return total_; }
    uint32_t TopRow() const { return top_; }
    uint32_t VisibleRows() const { return visible_; }
    uint32_t Columns() const { return columns_; }
    int ScrollPosition() const { return scrollPos_; }

private:
    int ScaledPosition(uint64_t row) const;
    void RecountRows();
    void SyncScrollBarEnabled();

    ActiveFile<char>& file_;
    IViewerSurface& surface_;
    uint32_t total_ = 0;
    uint32_t visible_ = 1;
    uint32_t columns_ = 1;
    int scrollPos_ = 0;
    uint32_t top_ = 0;
    int charWidth_ = 1;
    int charHeight_ = 1;
    bool lastPageHadNul_ = false;
};

} // namespace viewer
