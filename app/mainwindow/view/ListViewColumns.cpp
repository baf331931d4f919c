/*
 * Keeps the column records and the stored order in step with the list view. PositionOf and IdAt
 * translate between ids and list-view indexes by counting visible columns in id order.
 * VisibleOrder turns the stored order into a list-view order array, and ApplyDrag turns the array
 * after a header drag back into the stored order.
 */
#include "ListViewColumns.h"

#include <commctrl.h>

#include <algorithm>

int ListViewColumns::Add(const std::wstring& title, int width, int alignment, bool visible)
{
    // Any other alignment value becomes LVCFMT_LEFT.
    if (alignment != LVCFMT_LEFT && alignment != LVCFMT_RIGHT && alignment != LVCFMT_CENTER) alignment = LVCFMT_LEFT;
    int id = Count();
    columns_.push_back(ListColumn{id, title, width, visible, alignment});
    order_.push_back(id);
    return id;
}

int ListViewColumns::PositionOf(int id, bool includeHidden) const
{
    if (!IsColumn(id)) return -1;
    if (!columns_[static_cast<size_t>(id)].visible && !includeHidden) return -1;
    int position = 0;
    // Counts the visible columns with lower ids, since the list view holds them in the order
    // added. With ids 0 and 2 visible and 1 hidden, id 2 is at position 1, and hidden id 1 with
    // includeHidden is also at 1.
    for (int before = 0; before < id; ++before)
        if (columns_[static_cast<size_t>(before)].visible) ++position;
    return position;
}

int ListViewColumns::IdAt(int position) const
{
    if (position < 0) return -1;
    for (const ListColumn& column : columns_) {
        if (!column.visible) continue;
        if (position == 0) return column.id;
        --position;
    }
    return -1;
}

std::vector<int> ListViewColumns::VisibleOrder() const
{
    std::vector<int> positions;
    for (int id : order_) {
        int position = PositionOf(id, false);
        if (position >= 0) positions.push_back(position);
    }
    return positions;
}

int ListViewColumns::ApplyDrag(int draggedPosition, const std::vector<int>& actualOrder)
{
    const std::vector<int> expected = VisibleOrder();
    auto wasAt = std::find(expected.begin(), expected.end(), draggedPosition);
    auto isAt = std::find(actualOrder.begin(), actualOrder.end(), draggedPosition);
    if (wasAt == expected.end() || isAt == actualOrder.end()) return -1;
    // The dragged column still in its old slot means nothing moved.
    if (wasAt - expected.begin() == isAt - actualOrder.begin()) return -1;
    int draggedId = IdAt(draggedPosition);
    if (draggedId < 0) return -1;

    // The slots of the visible ids in the stored order, filled with the ids as shown.
    std::vector<int> shownIds;
    for (int position : actualOrder) {
        int id = IdAt(position);
        if (id < 0) return -1;
        shownIds.push_back(id);
    }
    std::vector<int> order = order_;
    size_t next = 0;
    // Only visible slots are rewritten, in turn, so hidden ids keep their places. Any count
    // mismatch leaves order_ unchanged.
    for (int& id : order) {
        if (!IsColumn(id) || !columns_[static_cast<size_t>(id)].visible) continue;
        if (next >= shownIds.size()) return -1;
        id = shownIds[next++];
    }
    if (next != shownIds.size()) return -1;
    order_ = order;
    return draggedId;
}
