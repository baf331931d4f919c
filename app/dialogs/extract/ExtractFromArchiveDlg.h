// The extract dialog: which items of the open archive (the selection, the folder shown, all of
// it or the files matching a mask), where to (a folder tree, a places bar, the recent folders or
// a typed path) and how (open the folder afterwards, overwrite without asking, only newer
// items, keep folder names in the flat view).
//
// The front prepares the dialog from the view settings and the archive view, runs it, turns the
// answers into the items to extract and keeps the list of recent destinations. GUI thread only.
#pragma once

#include "ExtractDlgLogic.h"

#include <memory>
#include <string>
#include <vector>

// What the dialog asks of its front.
class IExtractFromArchiveDlgHandler {
public:
    virtual ~IExtractFromArchiveDlgHandler() = default;
    // The recent destinations, most recent first; never empty.
    virtual void GetRecentFolders(std::vector<std::wstring>& folders) = 0;
};

class ExtractFromArchiveDlgImpl;

class ExtractFromArchiveDlg : public IExtractFromArchiveDlgHandler {
public:
    // The view is not owned and must outlive the front.
    explicit ExtractFromArchiveDlg(IExtractSource& view);
    ~ExtractFromArchiveDlg() override;
    ExtractFromArchiveDlg(const ExtractFromArchiveDlg&) = delete;
    ExtractFromArchiveDlg& operator=(const ExtractFromArchiveDlg&) = delete;

    // Runs the dialog over the active window; true after OK, when the recent destinations and
    // (in the flat view) the folder-names setting have been stored.
    bool DoModal();

    ExtractItems GetItemsToExtract();
    // As typed or as the tree reported it.
    std::wstring GetDestinationFolder() const;
    bool IsOpenFolderAfterExtract() const;
    bool IsOverwriteWithoutAsking() const;
    // Existing files are kept unless the archive's item is newer (only with the former).
    bool IsOverwriteNewerOnly() const;
    bool IsUseDirFromRootNames() const;

    void GetRecentFolders(std::vector<std::wstring>& folders) override;

private:
    std::unique_ptr<ExtractFromArchiveDlgImpl> impl_;
    IExtractSource& view_;
    bool flatView_ = false;
};
