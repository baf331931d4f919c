/*
 * Cleans an archive item's path into names that can be created below a destination folder.
 * SanitizeItemPath splits on either separator, skips drive and prefix parts, and runs each
 * remaining part through CleanName. CleanName replaces forbidden characters, trims trailing dots
 * and spaces, and marks device names.
 */
#include "ItemPathSanitizer.h"

#include <cwctype>

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsDrivePart(const std::wstring& part) { return part.size() == 2 && IsDriveLetter(part[0]) && part[1] == L':'; }

bool IsForbiddenChar(wchar_t c)
{
    // Separators are not listed because SplitParts has already cut the path at them.
    return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' || c == L'*';
}

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::vector<std::wstring> SplitParts(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : path) {
        if (IsSeparator(c)) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

std::wstring CleanName(const std::wstring& part)
{
    std::wstring name = part;
    for (wchar_t& c : name)
        if (IsForbiddenChar(c)) c = L'_';
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    // For example "aux.txt. " loses its trailing space and dot, and the remaining aux.txt is a
    // device name, so it becomes _aux.txt. ".." trims to nothing and is dropped.
    if (!name.empty() && IsReservedDeviceName(name)) name.insert(name.begin(), L'_');
    return name;
}

} // namespace

bool IsReservedDeviceName(const std::wstring& name)
{
    // Only the text before the first dot counts, with trailing spaces removed and upper-cased, so
    // "nul .txt" is checked as NUL.
    std::wstring base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    base = Upper(base);
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$")
        return true;
    if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
        wchar_t d = base[3];
        // COM and LPT are reserved only with one of the listed digits or characters as the fourth
        // and last character, so COM10 is not reserved.
        return (d >= L'0' && d <= L'9') || d == L'\x00B9' || d == L'\x00B2' || d == L'\x00B3';
    }
    return false;
}

std::optional<std::vector<std::wstring>> SanitizeItemPath(const std::wstring& itemPath)
{
    std::wstring path = itemPath;
    // "C:x" is relative to the current folder of drive C: keep only "x".
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') path.erase(0, 2);

    std::vector<std::wstring> names;
    bool seenName = false;
    for (const std::wstring& part : SplitParts(path)) {
        // "\\?\" and "\\.\" prefixes before the first real name, drive parts anywhere.
        if (!seenName && (part == L"?" || part == L".")) continue;
        if (IsDrivePart(part)) continue;
        std::wstring name = CleanName(part);
        if (name.empty()) continue;
        names.push_back(name);
        seenName = true;
    }
    if (names.empty()) return std::nullopt;
    return names;
}

std::wstring JoinNames(const std::vector<std::wstring>& names)
{
    std::wstring joined;
    for (const std::wstring& name : names) {
        if (!joined.empty()) joined += L'\\';
        joined += name;
    }
    return joined;
}
