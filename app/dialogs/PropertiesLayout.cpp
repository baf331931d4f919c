/*
 * Computes the properties window's geometry from measured sizes without touching any window.
 */
#include "PropertiesLayout.h"

namespace {

const int kGap = 8;
const int kRowPitch = 28;
const int kRowHeight = 20;

} // namespace

PropertiesLayout LayOutProperties(const PropertiesLayoutInput& input)
{
    const RECT& frame = input.tabFrame;
    // The frame's own height, plus 28 for each row, plus an 8 gap. On the page this leaves 8 above
    // the first row and 8 below the last: for example, 3 rows occupy 8 to 84 of a page 92 high.
    const int tabHeight = frame.bottom + kRowPitch * input.rows - frame.top + kGap;
    const int tabWidth = input.clientWidth - 2 * kGap;
    PropertiesLayout layout;
    layout.tab = RECT{kGap, kGap, kGap + tabWidth, kGap + tabHeight};
    layout.clientHeight = tabHeight + kGap + input.button.cy + 2 * kGap;
    layout.button = POINT{(input.clientWidth - input.button.cx) / 2, tabHeight + 2 * kGap};
    // Negating the frame offsets turns the tab's outer rect into its display area within the tab's
    // client coordinates.
    layout.page = RECT{-frame.left, -frame.top, tabWidth - frame.right, tabHeight - frame.bottom};
    return layout;
}

RECT PropertyLabelRect(int row, int labelWidth)
{
    const int top = kGap + kRowPitch * row;
    return RECT{kGap, top, kGap + labelWidth, top + kRowHeight};
}

RECT PropertyValueRect(int row, int labelWidth, int pageWidth)
{
    const int top = kGap + kRowPitch * row;
    return RECT{labelWidth + 2 * kGap, top, pageWidth - kGap, top + kRowHeight};
}
