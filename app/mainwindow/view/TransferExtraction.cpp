#include "TransferExtraction.h"

#include "commands/TransferRequests.h"
#include "foundation/AnswerAwaited.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessagePump.h"

#include <boost/make_shared.hpp>

namespace {

struct Outcome {
    bool ended = false;
    bool succeeded = false;
};

} // namespace

bool ExtractForTransfer(IMainWindowProvider* mainWindow, ITransferRequests* requests, const std::wstring& folder,
                        const std::vector<boost::shared_ptr<ArchiveItem>>& items, bool releaseCapture)
{
    if (!requests || folder.empty() || items.empty()) return false;
    // The other program hears the end of the extraction, not the end of its progress window.
    AnswerAwaited awaited;
    MainWindowLock lock(mainWindow, true);
    // Shared with the completion, which may come after this wait was given up.
    auto outcome = boost::make_shared<Outcome>();
    const DWORD thread = ::GetCurrentThreadId();
    requests->ExtractItems(folder, items, [outcome, thread](bool success) {
        outcome->succeeded = success;
        outcome->ended = true;
        ::PostThreadMessageW(thread, WM_APP_EXTRACTIONDONE, 0, 0);
    });
    if (releaseCapture) ::ReleaseCapture();
    const bool waited = DispatchMessagesUntil([outcome] { return outcome->ended; });
    return waited && outcome->succeeded;
}
