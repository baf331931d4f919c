// What the update tests share: the mark that tells this test run's requests from those of other
// programs checking on the same machine, and the settings section they read.
#pragma once

#include "settings/SettingManager.h"

#include <windows.h>

#include <string>

namespace updatetest {

// The client id the tests give the program: it travels in every request's query.
inline std::string ClientMark()
{
    return "ravo-update-test-" + std::to_string(::GetCurrentProcessId());
}

inline std::wstring WideClientMark()
{
    const std::string mark = ClientMark();
    return std::wstring(mark.begin(), mark.end());
}

// The update section as a new user has it, with this run's client id.
inline Settings::Update& FreshUpdateSettings()
{
    Settings::Update& update = GetSettingManager()->GetUpdate();
    update.dontShowUpdate.Set(false);
    update.lastUpdateVersion.Set(L"");
    update.nextUpdateTime.Set(L"0");
    update.guidClient.Set(WideClientMark());
    return update;
}

} // namespace updatetest
