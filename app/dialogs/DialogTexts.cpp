/*
 * Loads string-table texts and fills their %N% placeholders with boost::format, swallowing format
 * errors so that no exception leaves a window procedure.
 */
#include "DialogTexts.h"

#include "foundation/ResourceStrings.h"
#include "PathUtils.h"

#include <boost/format.hpp>

namespace dialogs {

std::wstring LoadText(int id)
{
    return LoadResourceString(id);
}

std::wstring FormatString(const std::wstring& format, std::initializer_list<std::wstring> arguments)
{
    try {
        boost::wformat formatter(format);
        // With the error bits cleared, too few or too many arguments do not throw; only a format
        // string that fails to parse in the constructor reaches the catch.
        formatter.exceptions(boost::io::no_error_bits);
        for (const std::wstring& argument : arguments) formatter % WithoutLongPathPrefix(argument);
        return formatter.str();
    } catch (const std::exception&) {
        // A malformed format string: show it as it stands.
        return format;
    }
}

std::wstring FormatText(int id, std::initializer_list<std::wstring> arguments)
{
    return FormatString(LoadText(id), arguments);
}

} // namespace dialogs
