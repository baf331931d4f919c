/*
 * Shows one archive item's properties modally. The dialog starts without a title; Show sets a
 * folder or file title and adds that kind's rows in display order, using the same formatters as
 * the item list's columns.
 */
#include "ItemProperties.h"

#include "dialogs/PropertiesDlgImpl.h"
#include "foundation/ResourceStrings.h"
#include "mainwindow/view/ItemColumns.h"
#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "resource.h"

ItemProperties::ItemProperties(ArchiveItem* item, boost::shared_ptr<Archive> archive)
    : item_(item), archive_(std::move(archive)), dialog_(new PropertiesDlgImpl(std::wstring()))
{
}

ItemProperties::~ItemProperties() = default;

void ItemProperties::Show()
{
    // Without an item or an archive, nothing is shown.
    if (!item_ || !archive_) return;
    ArchiveItem& item = *item_;
    // Each row's label is loaded from the string resources by its id.
    auto row = [this](int labelId, const std::wstring& value) { dialog_->AddRow(LoadResourceString(labelId), value); };
    if (item.IsFolder()) {
        dialog_->SetTitle(LoadResourceString(IDS_FOLDER_PROPERTIES_TITLE));
        // The folder's own path inside the archive: its name below the folders that hold it.
        row(IDS_PROPERTY_LOCATION, item.GetFullPath());
        // The folder's file count and total size come from the archive, not from the folder item
        // alone.
        row(IDS_PROPERTY_FILE_COUNT, FormatFolderFilesCount(*archive_, item));
        row(IDS_PROPERTY_SIZE, FormatFolderFilesSize(*archive_, item));
        row(IDS_PROPERTY_FOLDER_MODIFIED, FormatItemModified(item));
    } else {
        dialog_->SetTitle(LoadResourceString(IDS_FILE_PROPERTIES_TITLE));
        // A non-folder that is not an ArchiveFile still gets the file title and the dialog, but no
        // rows.
        if (CastToArchiveFile(&item)) {
            row(IDS_PROPERTY_NAME, item.GetName());
            row(IDS_PROPERTY_TYPE, FormatItemType(item));
            row(IDS_PROPERTY_SIZE, FormatItemSize(item));
            row(IDS_PROPERTY_PACKED_SIZE, FormatItemPacked(item));
            row(IDS_PROPERTY_RATIO, FormatItemRatio(item));
            row(IDS_PROPERTY_ITEM_MODIFIED, FormatItemModified(item));
            // The file's folder within the archive; it needs the archive as well as the item.
            row(IDS_PROPERTY_LOCATION, FormatItemPath(*archive_, item));
            row(IDS_PROPERTY_CRC, FormatItemCRC(item));
        }
    }
    dialog_->DoModal(fw::UsableOwner(::GetActiveWindow()));
}
