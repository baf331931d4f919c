// What an archive test reports: each item's name with its result code.
#pragma once

#include <map>
#include <string>

using TestResults = std::map<std::wstring, int>;
