/*
 * Supplies the command line's file helpers: it reads list files, matches lower-cased names against
 * include and exclude patterns, turns date values into file times and makes paths absolute.
 * GetStartFolder fixes the current folder on its first call, and MakeAbsolute resolves relative
 * paths against the folder it returns. A name passes MatchesPatterns only when no exclude pattern
 * matches it and at least one include pattern does, so an empty include list selects nothing.
 */
#include "FileSelection.h"

#include "CmdLineErrors.h"
#include "foundation/file_toolkit/FileBytes.h"
#include "PathUtils.h"
#include "progress/ops/OperationChecks.h"

#include <mutex>

namespace {

// 64u << 20 is 64 MiB, the size limit passed to ReadSharedFile for one list file.
const size_t kListFileLimit = 64u << 20;

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f'; }

std::wstring Trim(const std::wstring& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The decimal number at the start of the text; characters that are not digits end it.
unsigned ReadNumber(const std::wstring& text)
{
    unsigned number = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') break;
        // Only 2- and 4-character slices reach this function, so the number cannot overflow. A
        // slice with no leading digit gives 0, and IsCalendarDay refuses 0 as a month or day.
        number = number * 10 + static_cast<unsigned>(ch - L'0');
    }
    return number;
}

// "C:", "\\server\share" (also "//server/share"): the part that names the drive or server.
size_t RootNameLength(const std::wstring& path)
{
    // Example: "\\srv\sh\x" scans the server "srv", steps over the separator, then scans the share
    // "sh", so 7 is returned and the root name is "\\srv\sh". "a\b" returns 0.
    if (path.size() >= 2 && path[1] == L':') return 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t end = 2;
        while (end < path.size() && !IsSeparator(path[end])) ++end;   // server
        if (end < path.size()) ++end;
        while (end < path.size() && !IsSeparator(path[end])) ++end;   // share
        return end;
    }
    return 0;
}

// The path's elements after its root name, with "." dropped and "name\.." removed; ".." never
// climbs above the root.
std::wstring NormalizeBelowRoot(const std::wstring& rootName, const std::wstring& rest)
{
    std::vector<std::wstring> names;
    size_t position = 0;
    while (position < rest.size()) {
        while (position < rest.size() && IsSeparator(rest[position])) ++position;
        size_t end = position;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::wstring name = rest.substr(position, end - position);
        position = end;
        if (name.empty() || name == L".") continue;
        if (name == L"..") {
            // A ".." at the top is dropped, so "C:" with "..\a" gives "C:\a".
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    // The root is always followed by a separator, so an empty rest gives "C:\".
    std::wstring result = rootName + L"\\";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) result += L'\\';
        result += names[i];
    }
    return result;
}

// "*.*" as a pattern's last element takes every name there, with or without a dot, as it does
// everywhere on the system: it reads as "*", which already takes one or more characters.
std::wstring WithEveryNameElement(const std::wstring& pattern)
{
    static const std::wstring kEveryName = L"*.*";
    const size_t size = pattern.size();
    if (size < kEveryName.size() || pattern.compare(size - kEveryName.size(), kEveryName.size(), kEveryName) != 0)
        return pattern;
    if (size > kEveryName.size() && !IsSeparator(pattern[size - kEveryName.size() - 1])) return pattern;
    // Removing the last two characters turns "*.*" into "*" and "dir\*.*" into "dir\*". A pattern
    // like "a*.*" keeps its dot, because the check above returns it unchanged.
    return pattern.substr(0, size - 2);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A day of the calendar that a file time can hold.
bool IsCalendarDay(const SYSTEMTIME& day)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year range is the span of years that SYSTEMTIME and FILETIME can hold.
    if (day.wYear < 1601 || day.wYear > 30827 || day.wMonth < 1 || day.wMonth > 12 || day.wDay < 1) return false;
    const unsigned days = kDays[day.wMonth - 1] + (day.wMonth == 2 && IsLeapYear(day.wYear) ? 1 : 0);
    return day.wDay <= days;
}

} // namespace

std::wstring LowerCase(const std::wstring& text)
{
    std::wstring lower(text);
    if (!lower.empty()) ::CharLowerBuffW(&lower[0], static_cast<DWORD>(lower.size()));
    return lower;
}

bool MatchesPattern(const std::wstring& pattern, const std::wstring& name)
{
    // A wildcard pattern that fails to match still gets the substring test below, and a plain
    // pattern matches anywhere in the name. For example, "doc" matches "c:\docs\a.txt".
    if (pattern.find_first_of(L"?*") != std::wstring::npos &&
        MatchWildcard(name, WithEveryNameElement(pattern), false) != -1)
        return true;
    return name.find(pattern) != std::wstring::npos;
}

bool MatchesPatterns(const NamePatterns& patterns, const std::wstring& name)
{
    // Only the name is lower-cased here; each pattern is compared exactly as given.
    const std::wstring lower = LowerCase(name);
    for (const std::wstring& pattern : patterns.exclude)
        if (MatchesPattern(pattern, lower)) return false;
    for (const std::wstring& pattern : patterns.include)
        if (MatchesPattern(pattern, lower)) return true;
    return false;
}

void ReadListFile(const std::wstring& fileName, std::vector<std::wstring>& list)
{
    // A missing or unreadable file leaves the list unchanged. Lines are appended to whatever the
    // list already holds.
    if (!FileExists(fileName)) return;
    std::string bytes;
    if (!ReadSharedFile(fileName, kListFileLimit, bytes)) return;
    size_t position = 0;
    while (position < bytes.size()) {
        size_t end = bytes.find('\n', position);
        if (end == std::string::npos) end = bytes.size();
        std::wstring line;
        line.reserve(end - position);
        // Each byte becomes one character of the same value, so a multibyte sequence becomes
        // several characters.
        for (size_t i = position; i < end; ++i) line += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        position = end + 1;
        const size_t comment = line.find(L';');
        if (comment != std::wstring::npos) line.erase(comment);
        // Trimming also removes the "\r" of a CRLF line ending. A last line without a newline is
        // still read.
        line = Trim(line);
        if (!line.empty()) list.push_back(line);
    }
}

FILETIME ParseDate(const std::wstring& value)
{
    SYSTEMTIME day = {};
    if (value.empty()) {
        ::GetSystemTime(&day);
        day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
        day.wDayOfWeek = 0;
    } else if (value.size() == 6) {
        const unsigned year = ReadNumber(value.substr(0, 2));
        // Two-digit years above 80 belong to the 1900s: "810101" gives 1981, while "800101" gives
        // 2080.
        day.wYear = static_cast<WORD>(year > 80 ? year + 1900 : year + 2000);
        day.wMonth = static_cast<WORD>(ReadNumber(value.substr(2, 2)));
        day.wDay = static_cast<WORD>(ReadNumber(value.substr(4, 2)));
    } else if (value.size() == 8) {
        day.wYear = static_cast<WORD>(ReadNumber(value.substr(0, 4)));
        day.wMonth = static_cast<WORD>(ReadNumber(value.substr(4, 2)));
        day.wDay = static_cast<WORD>(ReadNumber(value.substr(6, 2)));
    } else {
        throw CBadDateParam();
    }
    FILETIME time = {};
    // A day the calendar does not have (month 13, day 0, 30 February) cannot be compared with.
    if (!IsCalendarDay(day) || !::SystemTimeToFileTime(&day, &time)) throw CBadDateParam();
    return time;
}

std::wstring MakeAbsolute(const std::wstring& path, const std::wstring& startFolder)
{
    // A path that already has a root name is returned as is, without normalizing. A path that
    // starts with a separator keeps only the start folder's root name.
    if (RootNameLength(path) > 0) return path;
    const size_t startRoot = RootNameLength(startFolder);
    const std::wstring rootName = startFolder.substr(0, startRoot);
    if (!path.empty() && IsSeparator(path[0])) return NormalizeBelowRoot(rootName, path);
    // Example: with start folder "C:\work", "..\a.zip" becomes "\work\..\a.zip" below "C:", which
    // normalizes to "C:\a.zip".
    return NormalizeBelowRoot(rootName, startFolder.substr(startRoot) + L"\\" + path);
}

std::wstring GetStartFolder()
{
    static std::once_flag once;
    static std::wstring folder;
    // Only the first call reads the folder, so every later call on any thread returns the same
    // text. If the read fails, the result is empty.
    std::call_once(once, [] {
        const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
        if (length == 0) return;
        std::wstring current(length, L'\0');
        const DWORD written = ::GetCurrentDirectoryW(length, &current[0]);
        // The second call returns the length without the terminator. If the folder grew between
        // the two calls, written is not below length and the result is emptied.
        current.resize(written < length ? written : 0);
        for (wchar_t& ch : current)
            if (ch == L'/') ch = L'\\';
        folder = current;
    });
    return folder;
}
