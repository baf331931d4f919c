// Pure text work on paths: splitting, joining, trimming and shortening.
#include "PathUtils.h"

#include <cwchar>

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

} // namespace

int FindLastSeparator(const std::wstring& path) {
    if (path.empty() || IsSeparator(path.back())) return -1;
    const size_t pos = path.find_last_of(L"\\/");
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

std::wstring GetFileNamePart(const std::wstring& path) {
    const int pos = FindLastSeparator(path);
    // For C:\a\b.txt the separator is at 4, which gives b.txt here and C:\a from GetDirectoryPart.
    return pos < 0 ? path : path.substr(static_cast<size_t>(pos) + 1);
}

std::wstring GetDirectoryPart(const std::wstring& path) {
    const int pos = FindLastSeparator(path);
    return pos < 0 ? std::wstring() : path.substr(0, static_cast<size_t>(pos));
}

std::wstring GetFileTitlePart(const std::wstring& path) {
    std::wstring name = GetFileNamePart(path);
    // The last dot decides: a.tar.gz gives a.tar, and .profile gives an empty title.
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

std::wstring GetExtensionPart(const std::wstring& path) {
    const std::wstring name = GetFileNamePart(path);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::wstring CombinePath(const std::wstring& directory, const std::wstring& name) {
    std::wstring result = directory;
    if (!result.empty() && !IsSeparator(result.back())) result += L'\\';
    // Only one leading separator of the name is dropped: C:\a with \b gives C:\a\b, and with an
    // empty directory \b gives b.
    if (!name.empty() && IsSeparator(name.front()))
        result.append(name, 1, std::wstring::npos);
    else
        result += name;
    return result;
}

void TrimTrailingChar(std::wstring& text, wchar_t ch) {
    const size_t keep = text.find_last_not_of(ch);
    // A text made only of ch becomes empty.
    text.erase(keep == std::wstring::npos ? 0 : keep + 1);
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str());
}

int CompareFileNames(std::wstring_view a, std::wstring_view b) {
    // The system call refuses the empty view's missing text.
    if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
    // CompareStringOrdinal answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, one apart, so
    // subtracting CSTR_EQUAL turns them into -1, 0 and 1.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) -
           CSTR_EQUAL;
}

std::wstring CompactMiddle(const std::wstring& text, size_t limit) {
    if (text.size() <= limit) return text;
    // A limit below the length of the ellipsis leaves the ellipsis alone.
    const size_t keep = limit >= 3 ? (limit - 3) / 2 : 0;
    return text.substr(0, keep) + L"..." + text.substr(text.size() - keep);
}

std::wstring QuotePath(const std::wstring& text) { return L"\"" + text + L"\""; }

std::vector<std::wstring> SplitPathElements(const std::wstring& path)
{
    auto isSeparator = [](wchar_t ch) { return ch == L'\\' || ch == L'/'; };
    std::vector<std::wstring> elements;
    size_t pos = 0;
    while (pos < path.size() && isSeparator(path[pos])) ++pos;
    // A run of two or more leading separators becomes \\, and a single one becomes \. So /a//b/
    // gives \, a, b.
    if (pos > 0) elements.push_back(std::wstring(pos > 1 ? 2 : 1, L'\\'));
    while (pos < path.size()) {
        size_t end = pos;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        elements.push_back(path.substr(pos, end - pos));
        while (end < path.size() && isSeparator(path[end])) ++end;
        pos = end;
    }
    return elements;
}
