// What the printed item list shows: its columns, the texts of its rows, the header of every
// page and the summary after the last item. The printing itself asks for them page by page.
#pragma once

#include <string>
#include <vector>

// One printed column.
struct PrintColumn {
    std::wstring title;
    int relativeWidth = 0;    // share of the printable width
    unsigned textFormat = 0;  // DrawTextW flags of the column's texts
};

class IPrintViewHandler {
public:
    // The row index that asks GetRowTexts for the column titles.
    static const unsigned kTitleRow = 0xFFFFFFFF;

    virtual int GetItemCount() = 0;
    // The date and time of printing, the archive's path and the page's text, for page 0 on.
    virtual void GetHeader(std::vector<std::wstring>& texts, unsigned page) = 0;
    virtual void GetColumns(std::vector<PrintColumn>& columns) = 0;
    // The column titles for kTitleRow, else the texts of the item with that index.
    virtual void GetRowTexts(std::vector<std::wstring>& texts, unsigned row) = 0;
    // The summary after the last item: the number of files, their size, the saving and their
    // packed size; the last two are left empty when a file's packed size is not known.
    virtual void GetFooter(std::vector<std::wstring>& texts) = 0;
    // The sum of the columns' relative widths.
    virtual int GetTotalWidth() = 0;
    virtual ~IPrintViewHandler() = default;
};
