/*
 * Parses the switches described in the header: each argument must start with - or /, and the
 * letter after it is matched without regard to case.
 */
#include "CommandLine.h"

#include <cwctype>

namespace sfx {

ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments)
{
    ParsedArguments parsed;
    SfxOptions& options = parsed.options;
    for (const std::wstring& argument : arguments) {
        // A bare word or a lone dash marks the whole command line invalid, yet parsing goes on, so
        // a later -y still counts.
        if (argument.size() < 2 || (argument[0] != L'-' && argument[0] != L'/')) {
            parsed.valid = false;
            continue;
        }
        const wchar_t letter = static_cast<wchar_t>(towlower(argument[1]));
        const std::wstring value = argument.substr(2);
        // -y must have no value and -o needs one, while -p may be empty: "-p" alone gives an empty
        // password.
        if (letter == L'y' && value.empty())
            options.unattended = true;
        else if (letter == L'o' && !value.empty())
            options.destination = value;
        else if (letter == L'p')
            options.password = value;
        else
            parsed.valid = false;
    }
    return parsed;
}

} // namespace sfx
