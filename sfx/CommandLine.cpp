#include "CommandLine.h"

namespace sfx {

std::optional<SfxOptions> ParseArguments(const std::vector<std::wstring>& arguments)
{
    SfxOptions options;
    for (const std::wstring& argument : arguments) {
        if (argument.size() < 2 || (argument[0] != L'-' && argument[0] != L'/')) return std::nullopt;
        const wchar_t letter = static_cast<wchar_t>(towlower(argument[1]));
        const std::wstring value = argument.substr(2);
        switch (letter) {
        case L'y':
            if (!value.empty()) return std::nullopt;
            options.unattended = true;
            break;
        case L'o':
            if (value.empty()) return std::nullopt;
            options.destination = value;
            break;
        case L'p':
            options.password = value;
            break;
        default:
            return std::nullopt;
        }
    }
    return options;
}

} // namespace sfx
