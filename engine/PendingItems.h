// The items of an extraction or test that have no result yet. The library reports items
// mostly in ascending order, so taking one off is a search in the sorted list and a mark, and
// the first one left is found by moving a cursor forward: no item list is shifted per item.
#pragma once

#include <cstddef>
#include <vector>

#include "FormatInterfaces.h"

class PendingItems {
public:
    explicit PendingItems(const std::vector<UInt32>& indices);

    // Takes the first pending occurrence of `index` off; an index not pending is ignored.
    void Remove(UInt32 index);
    bool Empty() const { return left_ == 0; }
    // The lowest pending index; only when not empty.
    UInt32 Front() const { return sorted_[first_]; }
    // The pending indices, ascending.
    std::vector<UInt32> Remaining() const;

private:
    std::vector<UInt32> sorted_;
    std::vector<bool> done_;
    size_t first_ = 0;   // no pending index lies before it
    size_t left_ = 0;
};
