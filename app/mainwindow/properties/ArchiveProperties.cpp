/*
 * Fills the properties dialog with the open archive's rows and shows it modally. The dialog is
 * created with its title in the constructor, and Show adds location, name, size on disk, file
 * count, compression ratio and last write time.
 */
#include "ArchiveProperties.h"

#include "dialogs/PropertiesDlgImpl.h"
#include "foundation/ResourceStrings.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/ops/ItemText.h"
#include "resource.h"

#include <boost/format.hpp>

ArchiveProperties::ArchiveProperties(ArchiveModel* model)
    : model_(model), dialog_(new PropertiesDlgImpl(LoadResourceString(IDS_ARCHIVE_PROPERTIES_TITLE)))
{
}

ArchiveProperties::~ArchiveProperties() = default;

void ArchiveProperties::Show()
{
    // A null model is treated the same as no open archive.
    boost::shared_ptr<Archive> archive = model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
    if (!archive) return;
    const std::wstring path = archive->GetPath();
    // A file that cannot be opened (a new archive not written yet) has size and time 0.
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_LOCATION), archive->GetFolder());
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_NAME), archive->GetFileName());
    // The size of the archive file on disk, not the total of its contents.
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_SIZE), FormatNumber(GetFileSize64(path)));
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_FILE_COUNT),
                    (boost::wformat(L"%1%") % archive->GetFilesCount(archive->GetRootFolder())).str());
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_COMPRESSION_RATIO),
                    FormatPercent(archive->GetCompressionRatio()));
    dialog_->AddRow(LoadResourceString(IDS_PROPERTY_FOLDER_MODIFIED),
                    FormatFileTime(GetFileLastWriteFileTime(path)));
    dialog_->DoModal(fw::UsableOwner(::GetActiveWindow()));
}
