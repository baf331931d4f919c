/*
 * Finds where an entry's split path meets the archive tree by a depth-first search through every
 * child whose name matches the next component without regard to case. PathSearch pushes and pops
 * the matched spelling and the count of exact components around each step. Each branch's end is
 * offered, and only the best offer is kept.
 */
#include "TreePathMatch.h"

#include <algorithm>
#include <string_view>

#include "PathUtils.h"

namespace {

// Goes down every branch whose names match: each folder is entered at most once, so a search
// costs at most a walk of the tree.
class PathSearch {
public:
    PathSearch(const std::vector<std::wstring>& components, bool entryIsFolder)
        : components_(components), entryIsFolder_(entryIsFolder)
    {
    }

    void Visit(ArchiveFolder& folder)
    {
        // The depth is the number of components the current branch has matched, so Visit needs no
        // depth parameter.
        const size_t position = spelling_.size();
        const std::wstring_view wanted = components_[position];
        const bool last = position + 1 == components_.size();
        std::vector<ArchiveItem*> matches;
        for (const boost::shared_ptr<ArchiveItem>& child : folder.GetChildren())
            if (IsSameFileName(child->GetName(), wanted)) matches.push_back(child.get());
        if (matches.empty()) {
            Offer(TreePathMatch::Absent, nullptr);
            return;
        }
        // Children stand in no order of names; this order makes the choice among equals the same
        // from one run to the next.
        std::sort(matches.begin(), matches.end(),
                  [](ArchiveItem* a, ArchiveItem* b) { return a->GetName() < b->GetName(); });
        for (ArchiveItem* item : matches) {
            const ItemName name = item->GetName();
            // Counts a component spelled exactly like the entry's; e.g. "Docs" meeting both "docs"
            // and "Docs" favours "Docs" when outcome and depth tie.
            const size_t alike = name == wanted ? 1 : 0;
            spelling_.emplace_back(name);
            exact_ += alike;
            if (!last) {
                if (item->IsFolder()) Visit(*CastToArchiveFolder(item));
                else Offer(TreePathMatch::Clash, item);
            } else if (item->IsFolder() != entryIsFolder_) {
                Offer(TreePathMatch::Clash, item);
            } else if (item->IsFolder() && item->GetIndex() == -1) {
                Offer(TreePathMatch::ImplicitFolder, item);
            } else {
                Offer(TreePathMatch::Existing, item);
            }
            spelling_.pop_back();
            exact_ -= alike;
        }
    }

    TreePathMatch best;

private:
    void Offer(TreePathMatch::Outcome outcome, ArchiveItem* item)
    {
        // The first offer is always kept; later ones replace it only when strictly better, so
        // among full ties the first in sorted order stays.
        if (offered_ && !Betters(outcome)) return;
        offered_ = true;
        best.outcome = outcome;
        best.item = item;
        best.spelling = spelling_;
        bestExact_ = exact_;
    }

    bool Betters(TreePathMatch::Outcome outcome) const
    {
        // The outcome values rise from Clash to Existing, so a larger value is better.
        if (outcome != best.outcome) return outcome > best.outcome;
        if (spelling_.size() != best.spelling.size()) return spelling_.size() > best.spelling.size();
        return exact_ > bestExact_;
    }

    const std::vector<std::wstring>& components_;
    const bool entryIsFolder_;
    std::vector<std::wstring> spelling_;
    size_t exact_ = 0;
    size_t bestExact_ = 0;
    bool offered_ = false;
};

} // namespace

TreePathMatch MatchTreePath(ArchiveFolder& root, const std::vector<std::wstring>& components, bool entryIsFolder)
{
    // An empty path matches nothing and yields the default Absent with no item.
    if (components.empty()) return TreePathMatch();
    PathSearch search(components, entryIsFolder);
    search.Visit(root);
    return search.best;
}
