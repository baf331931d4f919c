/*
 * Runs the independent 7zz with "l -slt" on an archive and reads its item blocks into maps, and
 * turns the times it lists into FILETIME values. ListSlt skips everything up to the first dashed
 * separator, starts a new item at each "Path" line, and stores the following "Name = value" lines
 * under it until a blank line ends the block. SltTime parses a listed local time into UTC ticks.
 */
#include "SltListing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"

using namespace testsupport;

namespace sltlisting {

std::map<std::wstring, SltItem> ListSlt(const std::wstring& archive) {
    std::map<std::wstring, SltItem> items;
    RunResult listing = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, listing.exitCode) << listing.output;
    const size_t start = listing.output.find("\n----------\n");
    if (start == std::string::npos) return items;
    // The separator "\n----------\n" is 12 characters, so parsing begins at the line after it.
    std::istringstream lines(listing.output.substr(start + 12));
    std::string line;
    SltItem* current = nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find(" = ");
        // A line without " = ", such as "Comment =", loses its last two characters and gives the
        // name "Comment" with an empty value.
        const std::string name = equals == std::string::npos ? line.substr(0, line.size() - 2) : line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 3);
        if (line.empty()) {
            current = nullptr;
        } else if (name == "Path") {
            std::wstring path = Wide(value);
            std::replace(path.begin(), path.end(), L'/', L'\\');
            // The path with backslashes becomes the key; lines before the first Path or after a
            // blank line are dropped because current is null.
            current = &items[path];
        } else if (current) {
            (*current)[name] = value;
        }
    }
    return items;
}

uint64_t SltTime(const std::string& text) {
    SYSTEMTIME local = {};
    int consumed = 0;
    // %n stores how many characters the date and time took, so a fraction, if any, starts at
    // text[consumed]; fewer than six fields give 0.
    if (std::sscanf(text.c_str(), "%4hu-%2hu-%2hu %2hu:%2hu:%2hu%n", &local.wYear, &local.wMonth, &local.wDay,
                    &local.wHour, &local.wMinute, &local.wSecond, &consumed) != 6)
        return 0;
    // Seven digits of fraction count 100 ns steps.
    uint64_t fraction = 0;
    int digits = 0;
    if (text[consumed] == '.') {
        for (size_t i = consumed + 1; digits < 7 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
            fraction = fraction * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    // Pads the fraction to seven digits: ".5" reads as 5 and becomes 5000000, half a second in 100
    // ns units.
    for (; digits < 7; ++digits) fraction *= 10;
    SYSTEMTIME utc = {};
    FILETIME time = {};
    // nullptr makes the conversion use the current time zone; the result is the FILETIME of the
    // whole seconds plus the fraction.
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &time)) return 0;
    return ((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) + fraction;
}

} // namespace sltlisting
