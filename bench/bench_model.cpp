// Opens an archive into the archive model: the process's first tree (the time from Open to a
// complete tree beyond the engine's own open and listing, timed once the format library is
// loaded) and the memory the tree takes per item, checked against the goals: the first tree
// costs at most half the engine's listing, and the tree takes at most 200 bytes per item beyond
// the engine's records.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CountingAllocator.h"
#include "EngineListing.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "Tarnel.h"

namespace {

const double kTreeShareGoal = 0.5;        // the tree costs at most half the engine's listing
const double kBytesPerItemGoal = 200.0;   // beyond the engine's own item records
const int kListings = 3;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_model <archive>\n");
        return 2;
    }
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);

    // The first open loads the format library, as the program's first open does before its tree.
    size_t items = 0;
    if (TimeEngineListing(argv[1], callback, items) < 0) return 1;

    // The model: Open to a complete tree (the engine's open and listing on the archive's own
    // worker, then the first tree of the process, which also pays for the heap's growth).
    ArchiveModel model;
    double start = Now();
    boost::shared_ptr<Archive> archive = model.OpenArchive(argv[1], callback, false);
    const double openToTree = MillisecondsSince(start);
    if (!archive) return 1;

    // The engine's own open and listing, as warm as the model's was: the median of three.
    const double listing = MedianEngineListing(argv[1], callback, items, kListings);
    if (listing < 0) return 1;
    if (items == 0) return 1;

    // Later trees: refreshes over the engine's list, which the engine keeps; for information.
    std::vector<double> trees;
    for (int run = 0; run < kListings; ++run) {
        start = Now();
        archive->Refresh();
        trees.push_back(MillisecondsSince(start));
    }
    std::sort(trees.begin(), trees.end());
    const double tree = trees[trees.size() / 2];

    // Its memory: one more refresh while the old tree is held, so that only the new tree is
    // counted, not the old one's release.
    boost::shared_ptr<ArchiveFolder> oldRoot = archive->GetRootFolder();
    long long bytesBefore = LiveBytes(), blocksBefore = LiveBlocks();
    archive->Refresh();
    long long treeBytes = LiveBytes() - bytesBefore, treeBlocks = LiveBlocks() - blocksBefore;
    oldRoot.reset();

    const double firstTree = openToTree - listing;
    const double share = firstTree / listing;
    const double bytesPerItem = static_cast<double>(treeBytes) / static_cast<double>(items);
    wprintf(L"%zu items, %u files: engine open+list %.1f ms (warm), model open to tree %.1f ms, "
            L"first tree %.1f ms (%.2f of listing, goal <= %.2f: %ls), later trees %.1f ms (%.2f of listing), "
            L"tree memory %.1f bytes/item (goal <= %.0f: %ls; %.2f blocks/item)\n",
            items, archive->GetFilesCount(nullptr), listing, openToTree, firstTree, share, kTreeShareGoal,
            Verdict(share <= kTreeShareGoal), tree, tree / listing, bytesPerItem, kBytesPerItemGoal,
            Verdict(bytesPerItem <= kBytesPerItemGoal), static_cast<double>(treeBlocks) / static_cast<double>(items));
    wprintf(L"first-tree-share %.4f\n", share);
    return 0;
}
