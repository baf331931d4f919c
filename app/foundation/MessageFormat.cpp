#include "MessageFormat.h"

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
    boost::wformat::operator%(text);
    return *this;
}
