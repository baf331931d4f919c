// The item list: a list view whose rows each carry one pointer-sized parameter chosen by the
// controller, with a header of columns that can be hidden, widened and reordered, a sort mark,
// alternate row colours, a watermark, a centred text while the list is empty and tips for
// single cells. It knows nothing of archives: texts, images and reactions come from the
// controller.
//
// The list keeps no texts or images: it asks the controller for what it draws, row by row,
// so a list of a hundred thousand rows costs one parameter per row.
#pragma once

#include "ListViewColumns.h"
#include "settings/Settings.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

class IListViewController {
public:
    IListViewController() {}
    // A click on a column's header.
    virtual void OnColumnClick(int column) = 0;
    virtual void OnListBeginDrag() = 0;
    virtual std::wstring GetItemText(int row, int column, LPARAM item) = 0;
    virtual int GetItemImage(int row, int column, LPARAM item) = 0;
    // A double click or Enter on a row; flag is 0.
    virtual void OnItemChanged(int row, int flag, LPARAM item) = 0;
    // Screen coordinates.
    virtual void OnHeaderContextMenu(int x, int y) = 0;
    // The user dragged a column to another place; the id of the dragged column.
    virtual void OnColumnsChanged(int column) = 0;
    // Screen coordinates: of the click, or from the keyboard of the focused row (the list's
    // top-left corner when no row has the focus).
    virtual void OnContextMenu(int x, int y) = 0;
    // The tip of a cell; false for none.
    virtual bool GetHeaderTip(int row, int column, LPARAM item, std::wstring& text) = 0;
    // True when the key was consumed and the list must not see it.
    virtual bool OnKeyDown(UINT key, LPARAM lParam) = 0;
    virtual ~IListViewController() {}
};

// What differs between the list views of Windows 2000 and of later versions.
class IListViewOSDetails {
public:
    virtual DWORD GetExtendedStyle() = 0;
    virtual void InitTileView(HWND list) = 0;
    virtual void ApplyTheme(HWND list) = 0;
    // A list-view column index, or -1.
    virtual void SetSelectedColumn(HWND list, int position) = 0;
    virtual bool SetWatermark(HWND list, int bitmapId, bool show) = 0;
    // A list-view view value (LV_VIEW_...).
    virtual void SetView(HWND list, DWORD view) = 0;
    virtual DWORD GetView(HWND list) = 0;
    virtual ~IListViewOSDetails() {}
};

class WAbove2kListViewOSDetails : public IListViewOSDetails {
public:
    DWORD GetExtendedStyle() override;
    void InitTileView(HWND list) override;
    void ApplyTheme(HWND list) override;
    void SetSelectedColumn(HWND list, int position) override;
    bool SetWatermark(HWND list, int bitmapId, bool show) override;
    void SetView(HWND list, DWORD view) override;
    DWORD GetView(HWND list) override;

private:
    // The system refused the tile view: tiles are shown as small icons.
    bool tilesAsSmallIcons_ = false;
};

class W2kListViewOSDetails : public IListViewOSDetails {
public:
    DWORD GetExtendedStyle() override;
    void InitTileView(HWND) override {}
    void ApplyTheme(HWND) override {}
    void SetSelectedColumn(HWND, int) override {}
    bool SetWatermark(HWND, int, bool) override { return false; }
    void SetView(HWND list, DWORD view) override;
    DWORD GetView(HWND) override { return lastView_; }

private:
    DWORD lastView_ = LV_VIEW_DETAILS;
    DWORD lastStyle_ = LVS_REPORT;
};

// The colour of every other row of the details view, made from the list's background.
COLORREF AlternateRowColour(COLORREF background);

class ListViewControlImpl;

class ListViewControl {
public:
    typedef int(CALLBACK* CompareFunction)(LPARAM, LPARAM, LPARAM);

    ListViewControl(IListViewController* controller, HWND parent, const RECT* rect);
    virtual ~ListViewControl();
    ListViewControl(const ListViewControl&) = delete;
    ListViewControl& operator=(const ListViewControl&) = delete;

    // Columns
    int AddColumn(const std::wstring& title, int width, int alignment, bool visible);
    void SetColumnVisible(int id, bool visible);
    void GetColumnsVisibility(std::vector<bool>& visibility) const;
    // Visible columns report their current width, hidden ones the width they were added with.
    void GetColumnWidths(std::map<Settings::View::ColumnIndex, unsigned>& widths) const;
    void GetColumnOrder(std::vector<int>& order) const;
    void SetColumnOrder(const std::vector<int>& order);
    void SetSortColumn(int id, bool ascending);

    // Rows. A fill is DeleteAllItems, AddItem for each row, then EndUpdate, with drawing off
    // in between.
    void AddItem(int index, LPARAM parameter);
    void DeleteAllItems();
    void EndUpdate();
    // Orders the rows with the comparison; selection and focus stay with their rows' parameters.
    void SortItems(CompareFunction compare, LPARAM sortParameter);
    // The rows become these parameters in this order (the same rows, put in another order);
    // selection and focus stay with their parameters.
    void ReorderItems(const std::vector<LPARAM>& parameters);
    int GetItemCount() const;

    // Looks
    void SetView(DWORD view);
    void SetSmallImageList(HIMAGELIST list);
    void SetLargeImageList(HIMAGELIST list);
    void SetTileImageList(HIMAGELIST list);
    void SetEmptyText(const std::wstring& text);
    void SetAlternateRows(bool on);
    bool SetFullRowSelect(bool on);
    bool SetWatermark(int bitmapId, bool show);

    // Selection. An empty vector means every row; toggle inverts instead of selecting.
    void SelectItems(const std::vector<int>& indexes, bool toggle);
    void GetSelectedIndexes(std::vector<int>& indexes) const;
    void GetSelectedItemParams(std::vector<LPARAM>& parameters) const;
    LPARAM GetFocusedItemParam() const;
    void FocusItem(int index);

    HWND GetHwnd() const;

private:
    ListViewControlImpl* impl_;
};
