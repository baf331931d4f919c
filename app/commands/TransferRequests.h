// What the view asks of the program when files come in or items go out: the program's command
// layer answers it, and the view never runs a command of its own.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ArchiveItem;

class ITransferRequests {
public:
    // Opens a dropped archive; the open runs off the caller.
    virtual void OpenArchive(const std::wstring& path) = 0;
    virtual void UpdateTitle() = 0;
    // Offers the files for adding to the open archive (or a new one) in the add-dropped dialog.
    virtual void OfferFiles(const std::vector<std::wstring>& paths) = 0;
    // Extracts the items (folders with their contents) into the folder; the completion is
    // called once, false when the extraction failed, was stopped or could not start.
    virtual void ExtractItems(const std::wstring& folder, const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                              boost::function<void(bool)> completion) = 0;

protected:
    ~ITransferRequests() = default;
};
