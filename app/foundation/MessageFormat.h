// A message text: a format string from the string table, into which further string-table
// texts or plain strings are fed as %1%, %2%, ... A format with fewer placeholders than the
// arguments fed, or more when the text is taken, raises boost.format's errors.
#pragma once

#include <boost/format.hpp>

#include <string>

class MessageFormat : public boost::wformat {
public:
    explicit MessageFormat(unsigned id);

    // Feeds the text of a string id (not the number).
    MessageFormat& operator%(unsigned id);
    MessageFormat& operator%(int id) { return *this % static_cast<unsigned>(id); }
    // Feeds a text as it stands.
    MessageFormat& operator%(const std::wstring& text);
    MessageFormat& operator%(const wchar_t* text) { return *this % std::wstring(text ? text : L""); }

    std::wstring str() const { return boost::wformat::str(); }
};
