// Where the bar of a vertical splitter stands: its position in pixels from the left edge, kept
// between two minimum pane widths, and the same position as a proportion of the width that the
// panes share, so that a resized splitter keeps the ratio of its panes. No window involved.
#pragma once

#include <windows.h>

namespace fw {

class SplitterGeometry {
public:
    // The proportion is kept in ten-thousandths.
    static const int kProportionScale = 10000;

    void SetBarWidth(int width) { barWidth_ = width; }
    int BarWidth() const { return barWidth_; }
    void SetMinPaneWidth(int width) { minPane_ = width; }
    int MinPaneWidth() const { return minPane_; }

    // The width of the splitter's rectangle. Once a position is set, a new width moves the bar
    // to the stored proportion (within the limits) without changing the proportion. True when
    // the position changed.
    bool Resize(int width);
    int Width() const { return width_; }

    // -1 stands for the middle. The position is kept within the limits and the proportion
    // follows it. True when the position changed.
    bool SetPosition(int position);
    bool IsPositionSet() const { return position_ != kUnset; }
    // -1 while no position was set.
    int Position() const { return position_; }
    int Proportion() const { return proportion_; }

    // The panes and the bar inside a splitter rectangle of the stored width at (left, top).
    RECT LeftPane(const RECT& splitter) const;
    RECT RightPane(const RECT& splitter) const;
    RECT Bar(const RECT& splitter) const;

private:
    static const int kUnset = -1;
    int Limited(int position) const;

    int width_ = 0;
    int barWidth_ = 4;
    int minPane_ = 0;
    int position_ = kUnset;
    int proportion_ = 0;
};

} // namespace fw
