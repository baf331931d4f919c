// The columns of the item list as the program knows them: every column ever added (the list
// view itself holds only the visible ones, in the order they were added) and the order in
// which the user arranged them. Maps column ids to list-view columns and back. No window.
#pragma once

#include <string>
#include <vector>

struct ListColumn {
    int id;
    std::wstring title;
    int width;        // as given when added; -1 lets the list view choose
    bool visible;
    int alignment;    // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
};

class ListViewColumns {
public:
    // Returns the new column's id: the number of columns added before it.
    int Add(const std::wstring& title, int width, int alignment, bool visible);

    int Count() const { return static_cast<int>(columns_.size()); }
    bool IsColumn(int id) const { return id >= 0 && id < Count(); }
    ListColumn& Get(int id) { return columns_[static_cast<size_t>(id)]; }
    const ListColumn& Get(int id) const { return columns_[static_cast<size_t>(id)]; }

    // The list-view column of a visible column: the visible columns added before it. With
    // hidden columns included, a hidden column gets the index it would be inserted at.
    // -1 for a hidden column otherwise, and for an id that names no column.
    int PositionOf(int id, bool includeHidden) const;
    // The id of the list-view column at a position; -1 when fewer columns are visible.
    int IdAt(int position) const;

    // Column ids by display position, hidden columns included.
    const std::vector<int>& Order() const { return order_; }
    void SetOrder(const std::vector<int>& order) { order_ = order; }
    // The list-view columns of the visible columns, in the stored order: what the list view's
    // column order array should hold.
    std::vector<int> VisibleOrder() const;

    // The user dragged the header item at draggedPosition and the list view now shows its
    // columns in actualOrder. The visible ids take their places in the stored order as shown;
    // hidden ids keep their places. Returns the dragged column's id, or -1 when the order did
    // not change.
    int ApplyDrag(int draggedPosition, const std::vector<int>& actualOrder);

private:
    std::vector<ListColumn> columns_;
    std::vector<int> order_;
};
