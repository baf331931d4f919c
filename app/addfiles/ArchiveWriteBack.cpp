#include "ArchiveWriteBack.h"

#include "foundation/MainWindowProvider.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/CallbackFactory.h"
#include "progress/ops/OperationChecks.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <windows.h>

namespace {

// Dispatches the thread's messages waiting at the moment; false when the program is told to
// quit, whose request is put back for the outer loop.
bool DispatchWaiting()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

struct Outcome {
    bool ended = false;
    bool succeeded = false;
};

} // namespace

ArchiveWriteBack::ArchiveWriteBack(ArchiveModel& model, ITempsManager& manager, IMainWindowProvider* mainWindow)
    : model_(model), manager_(manager), mainWindow_(mainWindow)
{
}

void ArchiveWriteBack::RegisterFile(const std::wstring& diskPath, const std::wstring& archivePath,
                                    const std::wstring& password)
{
    if (boost::shared_ptr<Archive> archive = model_.GetArchive()) {
        const std::wstring source = archive->GetPath();
        // Files of an archive that is no longer open were dropped by the manager with it. The
        // files remembered all come from one archive, so an extraction of many files for
        // viewing does not look through the earlier ones for each.
        if (CompareNoCase(sourcesArchive_, source) != 0) {
            sources_.clear();
            sourcesArchive_ = source;
        }
        sources_[WithoutLongPathPrefix(diskPath)] = source;
    }
    manager_.RegisterFile(diskPath, archivePath, password);
}

bool ArchiveWriteBack::CameFrom(const std::wstring& diskPath, const std::wstring& archive) const
{
    auto found = sources_.find(WithoutLongPathPrefix(diskPath));
    return found != sources_.end() && CompareNoCase(found->second, archive) == 0;
}

void ArchiveWriteBack::Start(const std::vector<std::pair<std::wstring, std::wstring>>& files,
                             const std::wstring& password, const boost::function<void(bool)>& completion)
{
    auto refuse = [&completion] {
        if (completion) completion(false);
    };
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive || files.empty()) return refuse();
    // A file of another archive never goes into this one: it stays where it is.
    const std::wstring path = archive->GetPath();
    for (const auto& file : files)
        if (!CameFrom(file.first, path)) return refuse();
    if (!CheckArchiveOperation(archive, OpUpdate, false)) return refuse();

    CompressorProperties settings;
    settings.formatName = archive->GetFormatName();
    if (!password.empty()) {
        GetSettingManager()->GetArchiver().password.Set(password);
        settings.encrypt = true;
    }

    ArchiveOperationInitializer init;
    init.mainWindow = mainWindow_;
    init.model = &model_;
    init.completion = completion;
    archive->AddFiles(files, true, settings, GetCallbackFactory()->Create(OpUpdate, init), true, false);
}

bool ArchiveWriteBack::WriteBack(const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                 const std::wstring& password)
{
    return WaitForCompletion([&](const boost::function<void(bool)>& completion) { Start(files, password, completion); });
}

bool WaitForCompletion(const boost::function<void(const boost::function<void(bool)>& completion)>& start)
{
    // The outcome is shared with the completion, which may be told after this call has given
    // up waiting; the token lives as long as some copy of the completion does.
    auto outcome = boost::make_shared<Outcome>();
    boost::weak_ptr<int> alive;
    {
        auto token = boost::make_shared<int>(0);
        alive = token;
        boost::function<void(bool)> completion = [outcome, token](bool success) {
            outcome->succeeded = success;
            outcome->ended = true;
        };
        token.reset();
        start(completion);
    }

    // The engine's questions are answered on this thread, so its messages go on while waiting.
    while (!outcome->ended && !alive.expired()) {
        if (!DispatchWaiting()) return false;
        if (outcome->ended) break;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    if (!outcome->ended) DispatchWaiting();   // an end queued as the completion went
    return outcome->ended && outcome->succeeded;
}

WriteBackFunction ArchiveWriteBack::Function()
{
    return [this](const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password) {
        return WriteBack(files, password);
    };
}
