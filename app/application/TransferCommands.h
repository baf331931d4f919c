// The view's transfer requests answered by the program's commands (open, title, the
// add-dropped dialog, extraction).
#pragma once

#include "commands/TransferRequests.h"

class ICommandDispatcher;

class TransferCommands : public ITransferRequests {
public:
    // The dispatcher outlives the requests.
    explicit TransferCommands(ICommandDispatcher& commands) : commands_(commands) {}

    void OpenArchive(const std::wstring& path) override;
    void UpdateTitle() override;
    void OfferFiles(const std::vector<std::wstring>& paths) override;
    void ExtractItems(const std::wstring& folder, const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                      boost::function<void(bool)> completion) override;

private:
    ICommandDispatcher& commands_;
};
