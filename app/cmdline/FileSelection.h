// Which files and archive items a one-letter command line acts on: name patterns and their
// exclusions, the plain list files that supply patterns, the dates of the letters t and T,
// and absolute paths from the folder the program was started in.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Names are compared in lower case, as the file system sees them.
std::wstring LowerCase(const std::wstring& text);

// One pattern against one name. A pattern with "?" or "*" is searched anywhere in the name
// ("?" one character, "*" one or more, across separators too, letters in any case); a last
// element "*.*" is "*", every name, dotted or not. Any pattern also matches a name that holds
// it as a substring, exactly (an empty pattern matches every name).
bool MatchesPattern(const std::wstring& pattern, const std::wstring& name);

struct NamePatterns {
    std::vector<std::wstring> include;   // lower-cased by the caller before matching
    std::vector<std::wstring> exclude;   // used as given
};

// A lower-cased copy of the name passes when no exclusion matches it and an include does.
bool MatchesPatterns(const NamePatterns& patterns, const std::wstring& name);

// Appends the entries of a plain list file: every byte is the character of the same value;
// per line, ";" starts a comment, blanks around the rest are dropped and empty lines are
// skipped. A missing file adds nothing.
void ReadListFile(const std::wstring& fileName, std::vector<std::wstring>& list);

// The date of t or T as a UTC time: empty is today at midnight, "YYMMDD" (81..99 are 19YY,
// 00..80 are 20YY) and "YYYYMMDD" are that day at midnight. Throws CBadDateParam for any other
// length and for a day the calendar does not have.
FILETIME ParseDate(const std::wstring& value);

// A path with a drive or server stays as it is. A path from the root ("\dir") is placed on the
// start folder's drive; any other is joined to the start folder. The result has "\" separators,
// no "." elements and no name followed by "..".
std::wstring MakeAbsolute(const std::wstring& path, const std::wstring& startFolder);

// The folder that was current when the process first asked, with "\" separators.
std::wstring GetStartFolder();
