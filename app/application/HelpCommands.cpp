/*
 * Registers the help menu's commands and runs update checks through a controller that StartUpdates
 * sets and EndUpdates drops. A manual check goes straight to the controller; an automatic one is
 * made only when the settings allow it and the stored next-check time is not later than std::time
 * now.
 */
#include "HelpCommands.h"

#include "CommandManager.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "update/IUpdateController.h"

#include <boost/lexical_cast.hpp>

#include <shellapi.h>

#include <cstdint>
#include <ctime>

namespace {

// Opens an address of the resource library with the shell; a failure is not reported.
boost::function<void()> OpenURL(int stringId)
{
    // The address is loaded once, at registration, and captured by value in the handler.
    const std::wstring address = LoadResourceString(stringId);
    return [address] { ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL); };
}

} // namespace

void HelpCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::OpenURL136, OpenURL(IDS_URL_SUPPORT));
    commands.SetCommand(ECommand::CheckForUpdatesNow, [this] { CheckForUpdates(true); });
    commands.SetCommand(ECommand::OpenURL289, OpenURL(IDS_URL_HOME));
}

void HelpCommands::StartUpdates(const boost::shared_ptr<IUpdateController>& controller)
{
    updateController_ = controller;
}

void HelpCommands::EndUpdates()
{
    updateController_.reset();
}

void HelpCommands::CheckForUpdates(bool manual)
{
    // Without a controller no check is made, manual or not.
    if (!updateController_) return;
    if (manual) {
        updateController_->CheckForUpdate(true);
        return;
    }
    ISettingManager* settings = GetSettingManager();
    if (!settings->GetGeneral().autocheckForUpdates.Get()) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    int64_t next = 0;
    try {
        next = boost::lexical_cast<int64_t>(settings->GetUpdate().nextUpdateTime.Get());
    } catch (const boost::bad_lexical_cast&) {
        // A stored time that does not parse, such as abc, counts as 0, so the automatic check is
        // made at once.
        next = 0;
    }
    if (now >= next) updateController_->CheckForUpdate(false);
}

bool HelpCommands::CanCheckForUpdates() const
{
    // False with no controller, and while the controller reports a check still running.
    return updateController_ && updateController_->IsFinished();
}
