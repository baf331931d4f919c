// Where the settings file and the recent-archives list live.
#pragma once

#include <string>

// The folder "Ravo" in the user's local application-data folder, made when missing; the
// program's own folder when it cannot be made (or its existence cannot be told). No trailing
// separator.
std::wstring GetSettingsFolder();

// The same rule over a given base folder: base + "\Ravo" (just "Ravo" for an empty base), made
// when missing, else fallback.
std::wstring ChooseSettingsFolder(const std::wstring& base, const std::wstring& fallback);
