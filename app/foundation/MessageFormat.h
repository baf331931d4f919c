// A message text: a format string from the string table, into which further string-table
// texts, plain texts or numbers are fed as %1%, %2%, ... A format with fewer placeholders than the
// arguments fed, or more when the text is taken, raises boost.format's errors.
//
// A bare integer fed with % is a string id: the text of that string is fed, never the number.
// A count or a size goes in through MessageFormat::Number, which feeds its decimal text:
//     MessageFormat(IDS_STATUS_FILES_SIZE) % MessageFormat::Number(fileCount) % sizeText
#pragma once

#include <boost/format.hpp>

#include <string>
#include <type_traits>

class MessageFormat : public boost::wformat {
public:
    // An integer to be shown as its decimal digits (with a minus sign when negative).
    class Number {
    public:
        template <class Integer, class = std::enable_if_t<std::is_integral<Integer>::value &&
                                                          !std::is_same<Integer, bool>::value>>
        explicit Number(Integer value) : text_(std::to_wstring(value)) {}
        const std::wstring& Text() const { return text_; }

    private:
        std::wstring text_;
    };

    explicit MessageFormat(unsigned id);

    // Feeds the text of a string id (not the number).
    MessageFormat& operator%(unsigned id);
    MessageFormat& operator%(int id) { return *this % static_cast<unsigned>(id); }
    // Feeds a number as its decimal text.
    MessageFormat& operator%(const Number& number) { return *this % number.Text(); }
    // Feeds a text as it stands; a path with the long-path prefix is fed without it, as the
    // user reads paths.
    MessageFormat& operator%(const std::wstring& text);
    MessageFormat& operator%(const wchar_t* text) { return *this % std::wstring(text ? text : L""); }
    // Feeds a narrow text (the system's ANSI code page, as system and library messages come).
    MessageFormat& operator%(const std::string& text);
    MessageFormat& operator%(const char* text) { return *this % std::string(text ? text : ""); }
    // A character or a truth value is neither a string id nor a text: say which is meant.
    MessageFormat& operator%(bool) = delete;
    MessageFormat& operator%(char) = delete;
    MessageFormat& operator%(wchar_t) = delete;

    std::wstring str() const { return boost::wformat::str(); }
};
