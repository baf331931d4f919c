// The archive view's drag and drop and clipboard: files dropped or pasted onto the window are
// opened or offered for adding; items dragged out or copied are extracted into a fresh
// temporary folder only when the drop happens or another program asks for them.
#include "ArchiveView.h"

#include "Clipboard.h"
#include "commands/TransferRequests.h"
#include "DragDropSource.h"
#include "DropRules.h"
#include "mainwindow/MainFrame.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "operations/DialogOpenGuard.h"
#include "progress/ops/OperationChecks.h"
#include "temps/TempsManager.h"
#include "TransferExtraction.h"
#include "TransferFolders.h"

namespace {

// The items a transfer hands over: the root folder gives its contents, not a folder of its own.
ArchiveView::Items HandedOverItems(const ArchiveView::Items& items)
{
    if (items.size() == 1 && items.front()->IsFolder()) {
        const ArchiveFolder* folder = CastToArchiveFolder(items.front().get());
        if (folder && folder->IsRoot()) return items.front()->GetChildren();
    }
    return items;
}

} // namespace

// Dropping and pasting -------------------------------------------------------------------------

bool ArchiveView::CanAcceptDrop(const std::vector<std::wstring>& paths)
{
    // Nothing is taken from the window's own drag, and nothing while a dialog is open.
    return !dragSource_->IsDragging() && !paths.empty() && !IsDialogOpen();
}

void ArchiveView::OnDrop(const std::vector<std::wstring>& paths)
{
    // The dragging program is answered at once; what the drop leads to (dialogs) runs from the
    // frame's queue after its drag has ended.
    PostFilesDropped(frame_, *this, paths);
}

void ArchiveView::OnFilesDropped(const std::vector<std::wstring>& paths)
{
    if (paths.empty() || !transferRequests_) return;
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!archive && paths.size() == 1) {
        const std::wstring toOpen = DroppedArchiveToOpen(false, paths);
        if (!toOpen.empty()) transferRequests_->OpenArchive(toOpen);
        transferRequests_->UpdateTitle();
        if (!toOpen.empty()) return;
    }
    // A refusal has explained itself.
    if (archive && !CheckArchiveOperation(archive, OpAdd, false)) return;
    transferRequests_->OfferFiles(paths);
}

void ArchiveView::OnPaste()
{
    clipboard_->PasteFiles(frame_);
}

void ArchiveView::OnPasteFiles(const std::vector<std::wstring>& paths)
{
    if (!paths.empty()) OnFilesDropped(paths);
}

bool ArchiveView::CanPaste() const
{
    return IsArchiveOpen() && clipboard_->IsFileListAvailable();
}

// Dragging out --------------------------------------------------------------------------------

void ArchiveView::OnListBeginDrag()
{
    DragItems(GetSelectedItems());
}

void ArchiveView::OnTreeBeginDrag(unsigned id)
{
    boost::shared_ptr<ArchiveItem> folder = itemList_->GetFolder(id);
    if (folder) DragItems(HandedOverItems(Items{folder}));
}

void ArchiveView::DragItems(const Items& items)
{
    if (items.empty()) return;
    // A name the pending copy holds would be extracted into twice.
    const std::wstring folder = FreshTransferFolder(*TempsManager::Instance(), {clipboardFolder_});
    if (folder.empty()) return;
    dragFolder_ = folder;
    dragItems_ = items;
    dragSource_->DoDrag(MakeItemPaths(dragItems_, dragFolder_));
}

bool ArchiveView::RenderDraggedFiles()
{
    return ExtractForTransfer(mainWindow_, transferRequests_, dragFolder_, dragItems_, true);
}

// Copying -------------------------------------------------------------------------------------

void ArchiveView::OnCopy()
{
    Items items = GetSelectedItems();
    if (items.empty()) {
        // Every entry of the list; the parent entry ".." stands for no item of its own.
        for (const boost::shared_ptr<ArchiveItem>& entry : GetListItems())
            if (!IsParentEntry(entry.get())) items.push_back(entry);
    }
    if (items.empty()) return;
    const std::wstring folder = FreshTransferFolder(*TempsManager::Instance(), {dragFolder_});
    if (folder.empty()) return;
    clipboard_->OfferFiles(frame_);
    clipboardItems_ = HandedOverItems(items);
    clipboardFolder_ = folder;
}

void ArchiveView::RenderClipboardFiles()
{
    // A second request while the first is being answered gets nothing; so does an offer whose
    // items are gone with their archive.
    if (clipboardItems_.empty() || renderingClipboard_) return;
    renderingClipboard_ = true;
    bool extracted = false;
    try {
        extracted = ExtractForTransfer(mainWindow_, transferRequests_, clipboardFolder_, clipboardItems_, false);
    } catch (...) {
        renderingClipboard_ = false;
        throw;
    }
    renderingClipboard_ = false;
    // A failed or stopped extraction sets no list: the asking program gets no data.
    if (extracted) clipboard_->RenderFiles(MakeItemPaths(clipboardItems_, clipboardFolder_));
}

void ArchiveView::ClearOwnClipboard()
{
    if (clipboard_->IsOwnFileList(frame_)) clipboard_->Clear(frame_);
    clipboardItems_.clear();
    clipboardFolder_.clear();
}
