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

struct ParsedArguments {
    SfxOptions options;
    bool valid = true;   // false after an unknown or malformed switch
};

// The arguments after the program's own name. -y counts wherever it stands, so that an
// unattended run never opens a window, not even for a wrong switch.
ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments);

} // namespace sfx
