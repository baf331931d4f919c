/*
 * Keeps the bar's pixel position and its proportion of the shared width consistent. SetPosition
 * clamps a pixel position and derives the proportion from it; Resize derives a clamped position
 * from the stored proportion. The pane and bar rectangles are then cut at that position.
 */
#include "SplitterGeometry.h"

namespace fw {

int SplitterGeometry::Limited(int position) const
{
    if (position < minPane_) return minPane_;
    // Example: width 100, bar 4 and minimum 10 allow positions from 10 to 86.
    int highest = width_ - barWidth_ - minPane_;
    if (position > highest) return highest > 0 ? highest : 0;   // a splitter narrower than its panes
    return position;
}

bool SplitterGeometry::Resize(int width)
{
    width_ = width;
    if (!IsPositionSet()) return false;
    int shared = width_ - barWidth_;
    // Example: a proportion of 5000 over a shared width of 196 gives position 98; a clamped result
    // leaves the proportion untouched.
    int position = Limited(shared > 0 ? ::MulDiv(proportion_, shared, kProportionScale) : 0);
    if (position == position_) return false;
    position_ = position;
    return true;
}

bool SplitterGeometry::SetPosition(int position)
{
    if (position == -1) position = (width_ - barWidth_) / 2;
    position = Limited(position);
    int shared = width_ - barWidth_;
    // Without room for panes, the proportion becomes 0.
    proportion_ = shared < 1 ? 0 : ::MulDiv(position, kProportionScale, shared);
    if (position == position_) return false;
    position_ = position;
    return true;
}

RECT SplitterGeometry::LeftPane(const RECT& splitter) const
{
    return RECT{splitter.left, splitter.top, splitter.left + position_, splitter.bottom};
}

RECT SplitterGeometry::RightPane(const RECT& splitter) const
{
    return RECT{splitter.left + position_ + barWidth_, splitter.top, splitter.right, splitter.bottom};
}

RECT SplitterGeometry::Bar(const RECT& splitter) const
{
    return RECT{splitter.left + position_, splitter.top, splitter.left + position_ + barWidth_, splitter.bottom};
}

} // namespace fw
