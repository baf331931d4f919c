/*
 * Extracts archives through a fresh engine proxy per call: each archive is opened, its items are
 * listed, and a selection is built that maps an item's index to the name it is extracted under.
 * The batch function walks the archives in order and gives each one exactly one Finish on the
 * extract callback. That Finish comes either directly (no destination, failed open, empty
 * selection) or through ExtractAndFinish, which guards the extraction with a FinishWatch. The
 * selective function does the same for one archive, keeping only the items the filter accepts.
 */
#include "SeveralArchives.h"

#include "foundation/MessageBoxes.h"
#include "model/ArchiveCoreProxy.h"
#include "model/FinishWatch.h"
#include "PathUtils.h"
#include "resource.h"
#include "Tarnel.h"

#include <exception>

namespace {

// With fullPaths the stored path is kept, folders included; otherwise only files are taken, by
// name part, so "docs/a.txt" is extracted as "a.txt" straight into the destination.
void AddToSelection(const ArchItemProperties& item, uint32_t index, bool fullPaths, ExtractSelection& selection)
{
    if (fullPaths) {
        selection[index] = item.path;
    } else if (!item.isFolder) {
        selection[index] = GetFileNamePart(item.path);
    }
}

// Extracts and makes sure the extraction was finished once; false when there was nothing to
// extract.
void ExtractAndFinish(ArchiveCoreProxy& proxy, const ExtractSelection& selection, const std::wstring& destination,
                      const boost::shared_ptr<IClientCallback>& extractCallback)
{
    // The watch wraps the caller's callback so it can report whether the engine already sent
    // Finish during the extraction.
    boost::shared_ptr<FinishWatch> watch(new FinishWatch(extractCallback));
    bool extracted = false;
    try {
        extracted = proxy.Extract(selection, destination, watch, false);
    } catch (...) {
        extracted = false;
    }
    // An extraction that threw or ended without finishing still gets its one Finish here, carrying
    // the outcome; when the watch saw a Finish, none is added.
    if (!watch->Finished()) extractCallback->Finish(extracted);
}

// Opens the archive and lists its items; false when either fails, also by an exception of the
// engine's thread, which must not end the batch before its other archives.
bool OpenAndList(ArchiveCoreProxy& proxy, const std::wstring& archive,
                 const boost::shared_ptr<IClientCallback>& openCallback,
                 boost::shared_ptr<const ArchItemList>& items)
{
    try {
        // A successful GetItems that leaves the list null counts as failure, so callers may
        // dereference items whenever this returns true.
        return proxy.Open(archive, openCallback, false) && proxy.GetItems(items) && items;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void ExtractArchives(const std::vector<std::wstring>& destinations, const std::vector<std::wstring>& archives,
                     boost::shared_ptr<IClientCallback> openCallback,
                     boost::shared_ptr<IClientCallback> extractCallback, bool fullPaths)
{
    // One engine object serves every archive of the batch, opened in turn.
    ArchiveCoreProxy proxy(CreateArchiveObject());
    for (size_t i = 0; i < archives.size(); ++i) {
        boost::shared_ptr<const ArchItemList> items;
        // An archive without a destination counts as failed: with 3 archives and 2 destinations,
        // the third gets Finish(false).
        if (i >= destinations.size() || !OpenAndList(proxy, archives[i], openCallback, items)) {
            extractCallback->Finish(false);
            continue;
        }
        ExtractSelection selection;
        for (size_t index = 0; index < items->size(); ++index)
            AddToSelection((*items)[index], static_cast<uint32_t>(index), fullPaths, selection);
        if (selection.empty()) {
            // Nothing to extract, for example only folders without fullPaths, still counts as
            // success.
            extractCallback->Finish(true);
            continue;
        }
        ExtractAndFinish(proxy, selection, destinations[i], extractCallback);
    }
}

bool SelectiveExtractArchives(const std::wstring& destination, const std::wstring& archive,
                              boost::shared_ptr<IClientCallback> openCallback,
                              boost::shared_ptr<IClientCallback> extractCallback, const ItemFilter& filter,
                              bool fullPaths)
{
    ArchiveCoreProxy proxy(CreateArchiveObject());
    boost::shared_ptr<const ArchItemList> items;
    bool opened = false;
    try {
        opened = proxy.Open(archive, openCallback, false);
        // A failed listing leaves items null; the archive stays opened, so the path below reports
        // that no files were found.
        if (opened && !proxy.GetItems(items)) items.reset();
    } catch (const std::exception&) {
        // An exception thrown after Open succeeded keeps opened true and also ends in the no-files
        // box; one thrown by Open leaves opened false.
        items.reset();
    }
    if (!opened) {
        extractCallback->Finish(false);
        return false;
    }
    ExtractSelection selection;
    // Without a filter nothing is selected.
    if (items && filter) {
        for (size_t index = 0; index < items->size(); ++index) {
            const ArchItemProperties& item = (*items)[index];
            if (filter(item)) AddToSelection(item, static_cast<uint32_t>(index), fullPaths, selection);
        }
    }
    if (selection.empty()) {
        ShowInformation(MessageFormat(IDS_NO_FILES_TO_WORK_ON), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
        extractCallback->Finish(false);
        return false;
    }
    ExtractAndFinish(proxy, selection, destination, extractCallback);
    return true;
}
