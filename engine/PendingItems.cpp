/*
 * Keeps the pending indices sorted, with a done flag per slot: Remove finds a slot by binary
 * search and marks it, `first_` moves past the done prefix, and `left_` counts unmarked slots for
 * `Empty`.
 */
#include "PendingItems.h"

#include <algorithm>

PendingItems::PendingItems(const std::vector<UInt32>& indices)
    : sorted_(indices), done_(indices.size(), false), left_(indices.size()) {
    std::sort(sorted_.begin(), sorted_.end());
}

void PendingItems::Remove(UInt32 index) {
    size_t at = static_cast<size_t>(std::lower_bound(sorted_.begin(), sorted_.end(), index) - sorted_.begin());
    while (at < sorted_.size() && sorted_[at] == index && done_[at]) ++at;
    if (at == sorted_.size() || sorted_[at] != index) return;
    done_[at] = true;
    --left_;
    while (first_ < sorted_.size() && done_[first_]) ++first_;
}

std::vector<UInt32> PendingItems::Remaining() const {
    std::vector<UInt32> result;
    result.reserve(left_);
    for (size_t i = first_; i < sorted_.size(); ++i)
        if (!done_[i]) result.push_back(sorted_[i]);
    return result;
}
