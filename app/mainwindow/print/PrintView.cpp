/*
 * Gives the printing the item list's content: six fixed columns with titles from the resources,
 * the texts of each shown item, a header with the local time, the archive's path and the page
 * number, and a summary of the files. Items come from the view's list of shown items, leaving out
 * the parent folder's entry when it heads that list. The printing itself is PrintViewImpl's, which
 * is handed this object; ShowPrintDialog and Print pass straight to it. GetItemCount and GetFooter
 * read the list again on each call, and GetRowTexts reads it only when it has not been read yet.
 */
#include "PrintView.h"

#include "foundation/ResourceStrings.h"
#include "mainwindow/view/ArchiveItemList.h"
#include "mainwindow/view/ArchiveView.h"
#include "mainwindow/view/ItemColumns.h"
#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "model/ArchiveModel.h"
#include "PrintViewImpl.h"
#include "resource.h"

#include <boost/format.hpp>

#include <cstdint>

namespace {

// One line per cell; text that is too long is cut at a word and ends in an ellipsis.
const unsigned kCellFormat = DT_SINGLELINE | DT_WORD_ELLIPSIS;

std::wstring Format(const wchar_t* pattern, uint64_t value)
{
    return (boost::wformat(pattern) % value).str();
}

} // namespace

PrintView::PrintView(ArchiveView& view) : view_(view)
{
    // The shares add up to 160, so the name gets a quarter of the row.
    AddColumn(IDS_COLUMN_NAME, 40, DT_LEFT);
    AddColumn(IDS_COLUMN_TYPE, 30, DT_LEFT);
    AddColumn(IDS_COLUMN_MODIFIED, 30, DT_LEFT);
    AddColumn(IDS_COLUMN_SIZE, 25, DT_RIGHT);
    AddColumn(IDS_COLUMN_RATIO, 10, DT_RIGHT);
    AddColumn(IDS_COLUMN_PACKED, 25, DT_RIGHT);
    // Made after the columns, so whatever it asks of this object while being built finds them
    // filled.
    impl_.reset(new PrintViewImpl(*this));
}

PrintView::~PrintView() = default;

void PrintView::AddColumn(int titleId, int relativeWidth, unsigned alignment)
{
    PrintColumn column;
    column.title = LoadResourceString(titleId);
    column.relativeWidth = relativeWidth;
    column.textFormat = alignment | kCellFormat;
    columns_.push_back(column);
    // The running sum, 160 after the six columns; CellRects draws no cells when it is 0.
    totalWidth_ += relativeWidth;
}

void PrintView::ShowPrintDialog() { impl_->ShowPrintDialog(); }

bool PrintView::Print(fw::IPrintSurface& surface) { return impl_->Print(surface); }

void PrintView::ReadList()
{
    const ArchiveItemList& list = view_.GetItemList();
    shown_ = &list.GetShownItems();
    const boost::shared_ptr<ArchiveItem> parent = list.GetParentFolder();
    // 1 only when the first shown item is the parent folder itself: 11 shown items with it in
    // front give 10 to print.
    skipped_ = parent && !shown_->empty() && shown_->front() == parent ? 1 : 0;
}

int PrintView::GetItemCount()
{
    ReadList();
    // Never below 0: skipped_ is 1 only for a list that is not empty.
    return static_cast<int>(shown_->size() - skipped_);
}

void PrintView::GetHeader(std::vector<std::wstring>& texts, unsigned page)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    texts.clear();
    // Day, month, year, hour and minute, zero-padded.
    texts.push_back((boost::wformat(L"%02i.%02i.%04i %02i.%02i") % now.wDay % now.wMonth % now.wYear % now.wHour %
                     now.wMinute).str());
    // An empty path when the view has no model or the model no archive.
    boost::shared_ptr<Archive> archive = view_.GetModel() ? view_.GetModel()->GetArchive() : boost::shared_ptr<Archive>();
    texts.push_back(archive ? archive->GetPath() : std::wstring());
    // Widened before adding 1, so the largest page number does not wrap to 0; page 0 prints as 1.
    texts.push_back(Format(L"Page%1%", static_cast<uint64_t>(page) + 1));
}

void PrintView::GetColumns(std::vector<PrintColumn>& columns) { columns = columns_; }

void PrintView::GetRowTexts(std::vector<std::wstring>& texts, unsigned row)
{
    texts.clear();
    if (row == kTitleRow) {
        for (const PrintColumn& column : columns_) texts.push_back(column.title);
        return;
    }
    if (!shown_) ReadList();
    // A row past the end leaves the texts empty; the comparison is unsigned.
    if (row >= shown_->size() - skipped_) return;
    // Row 0 is shown item 1 when the parent folder's entry was skipped.
    ArchiveItem& item = *(*shown_)[skipped_ + row];
    texts.push_back(item.GetName());
    texts.push_back(FormatItemType(item));
    texts.push_back(FormatItemModified(item));
    texts.push_back(FormatItemSize(item));
    texts.push_back(FormatItemRatio(item));
    texts.push_back(FormatItemPacked(item));
}

void PrintView::GetFooter(std::vector<std::wstring>& texts)
{
    ReadList();
    uint64_t files = 0;
    uint64_t size = 0;
    uint64_t packed = 0;
    bool packedKnown = true;   // a sum over some packed sizes alone would pass for the whole
    for (size_t i = skipped_; i < shown_->size(); ++i) {
        // Items that are not files, such as folders, give null and are not counted.
        const ArchiveFile* file = CastToArchiveFile((*shown_)[i].get());
        if (!file) continue;
        ++files;
        size += file->GetSize();
        packed += file->GetPackedSize();
        packedKnown = packedKnown && file->HasPackedSize();
    }
    texts.clear();
    // Six texts, one under each column: the count under the name, nothing under type and date,
    // then size, saving and packed size.
    texts.push_back(Format(L"%1% file(s)", files));
    texts.push_back(std::wstring());
    texts.push_back(std::wstring());
    texts.push_back(FormatNumber(size));
    // The saving, as the ratio column gives it for each item; nothing where it is not known.
    texts.push_back(size != 0 && packedKnown ? FormatPercent(CompressionRatio(packed, size)) : std::wstring());
    texts.push_back(packedKnown ? FormatNumber(packed) : std::wstring());
}

// 160 for the six columns made in the constructor.
int PrintView::GetTotalWidth() { return totalWidth_; }
