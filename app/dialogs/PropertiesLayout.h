// Where the properties window puts its parts, in pixels of its client area: the tab control
// 8 pixels from the edges and as high as its rows need (28 pixels a row), the OK button
// centred 8 pixels below it, and on the tab's page one row of label and value every 28 pixels.
#pragma once

#include <windows.h>

struct PropertiesLayoutInput {
    int clientWidth = 0;    // of the dialog before the layout
    RECT tabFrame{};        // the tab control's frame around an empty display area (TCM_ADJUSTRECT, TRUE)
    SIZE button{};          // the OK button
    int rows = 0;
    int labelWidth = 0;     // the widest label
};

struct PropertiesLayout {
    RECT tab{};             // in the dialog's client area
    int clientHeight = 0;   // the dialog's client height after the layout
    POINT button{};         // the OK button's top-left corner
    RECT page{};            // the values page, in the tab control's client area
};

PropertiesLayout LayOutProperties(const PropertiesLayoutInput& input);

// Row i of the values page (from 0): the label and the value, in the page's client area.
RECT PropertyLabelRect(int row, int labelWidth);
RECT PropertyValueRect(int row, int labelWidth, int pageWidth);
