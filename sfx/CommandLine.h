// The self-extractor's few switches, for unattended use:
//   -y            extract without asking anything and without windows
//   -o<folder>    the destination folder
//   -p<password>  the archive's password
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sfx {

struct SfxOptions {
    bool unattended = false;
    std::optional<std::wstring> destination;
    std::optional<std::wstring> password;
};

// The arguments after the program's own name; nothing for an unknown or malformed switch.
std::optional<SfxOptions> ParseArguments(const std::vector<std::wstring>& arguments);

} // namespace sfx
