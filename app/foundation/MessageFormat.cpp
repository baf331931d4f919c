#include "MessageFormat.h"

#include "PathUtils.h"
#include "ResourceStrings.h"

MessageFormat::MessageFormat(unsigned id) : boost::wformat(LoadResourceString(static_cast<int>(id)))
{
}

MessageFormat& MessageFormat::operator%(unsigned id)
{
    boost::wformat::operator%(LoadResourceString(static_cast<int>(id)));
    return *this;
}

MessageFormat& MessageFormat::operator%(const std::wstring& text)
{
    boost::wformat::operator%(WithoutLongPathPrefix(text));
    return *this;
}

MessageFormat& MessageFormat::operator%(const std::string& text)
{
    std::wstring wide;
    if (!MultiByteToWide(text, wide, CP_ACP)) {
        // Not valid in the code page: each byte as the character of the same number, so the
        // message still shows something readable instead of nothing.
        wide.clear();
        for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return *this % wide;
}
