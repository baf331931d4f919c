#include "DialogTexts.h"

#include "Module.h"

#include <boost/format.hpp>

#include <windows.h>

namespace dialogs {

std::wstring LoadText(int id)
{
    HINSTANCE module = fw::GetModule().GetResourceInstance();
    const wchar_t* text = nullptr;
    // With a zero buffer size the call hands out the read-only text inside the module.
    int length = ::LoadStringW(module, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

std::wstring FormatString(const std::wstring& format, std::initializer_list<std::wstring> arguments)
{
    try {
        boost::wformat formatter(format);
        formatter.exceptions(boost::io::no_error_bits);
        for (const std::wstring& argument : arguments) formatter % argument;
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
