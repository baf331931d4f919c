// Opens an archive into the archive model: the time from Open to a complete tree and the
// memory the tree takes per item, beside the engine's own open and listing (timed once the
// format library is loaded), checked against the goals: building the tree costs at most half
// the engine's listing, and the tree takes at most 200 bytes per item beyond the engine's
// records.
#include <windows.h>

#include <cstdio>

#include "ArchiveModel.h"
#include "CountingAllocator.h"
#include "EngineListing.h"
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

    // The first open loads the format library; only the listings after it are timed, and the
    // fastest of them stands for the engine.
    size_t items = 0;
    if (TimeEngineListing(argv[1], callback, items) < 0) return 1;
    double listing = 0;
    for (int run = 0; run < kListings; ++run) {
        double elapsed = TimeEngineListing(argv[1], callback, items);
        if (elapsed < 0) return 1;
        if (run == 0 || elapsed < listing) listing = elapsed;
    }
    if (items == 0) return 1;

    // The model: Open to a complete tree (the engine's open and listing on the archive's own
    // worker, then the first tree of the process).
    ArchiveModel model;
    double start = Now();
    boost::shared_ptr<Archive> archive = model.OpenArchive(argv[1], callback, false);
    double openToTree = MillisecondsSince(start);
    if (!archive) return 1;

    // The tree alone: refreshes over the engine's list, which the engine keeps. As in the
    // program, each new tree replaces the one before; the fastest stands for the tree.
    double tree = 0;
    for (int run = 0; run < kListings; ++run) {
        start = Now();
        archive->Refresh();
        double elapsed = MillisecondsSince(start);
        if (run == 0 || elapsed < tree) tree = elapsed;
    }

    // Its memory: one more refresh while the old tree is held, so that only the new tree is
    // counted, not the old one's release.
    boost::shared_ptr<ArchiveFolder> oldRoot = archive->GetRootFolder();
    long long bytesBefore = LiveBytes(), blocksBefore = LiveBlocks();
    archive->Refresh();
    long long treeBytes = LiveBytes() - bytesBefore, treeBlocks = LiveBlocks() - blocksBefore;
    oldRoot.reset();

    const double share = tree / listing;
    const double bytesPerItem = static_cast<double>(treeBytes) / static_cast<double>(items);
    // The first tree of a process also pays for the heap's growth: the open's time beyond the
    // engine's own open and listing.
    const double firstTree = openToTree - listing;
    wprintf(L"%zu items, %u files: engine open+list %.1f ms (warm), model open to tree %.1f ms "
            L"(first tree about %.1f ms, %.2f of listing), tree %.1f ms (%.2f of listing, goal <= %.2f: %ls), "
            L"tree memory %.1f bytes/item (goal <= %.0f: %ls; %.2f blocks/item)\n",
            items, archive->GetFilesCount(nullptr), listing, openToTree, firstTree, firstTree / listing, tree, share,
            kTreeShareGoal, Verdict(share <= kTreeShareGoal), bytesPerItem, kBytesPerItemGoal,
            Verdict(bytesPerItem <= kBytesPerItemGoal), static_cast<double>(treeBlocks) / static_cast<double>(items));
    return 0;
}
