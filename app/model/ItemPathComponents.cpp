/*
 * Splits item paths at backslashes and forward slashes into their non-empty components, either as
 * views into the caller's string or as owned copies. It also rebuilds a path with new component
 * spellings while keeping every original separator where it was. Both walks use one rule: skip
 * separators, then take a run of non-separators.
 */
#include "ItemPathComponents.h"

bool IsItemPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

void SplitItemPath(const std::wstring& path, std::vector<std::wstring_view>& components)
{
    components.clear();
    const wchar_t* text = path.c_str();
    const size_t length = path.size();
    size_t start = 0;
    while (start < length) {
        while (start < length && IsItemPathSeparator(text[start])) ++start;
        size_t end = start;
        while (end < length && !IsItemPathSeparator(text[end])) ++end;
        // Only a run after trailing separators can be empty here; e.g. "a//b\" gives "a" and "b".
        if (end > start) components.emplace_back(text + start, end - start);
        start = end;
    }
}

std::vector<std::wstring> SplitItemPath(const std::wstring& path)
{
    std::vector<std::wstring_view> views;
    SplitItemPath(path, views);
    return std::vector<std::wstring>(views.begin(), views.end());
}

std::wstring RespellItemPath(const std::wstring& path, const std::vector<std::wstring>& components)
{
    std::wstring result;
    result.reserve(path.size());
    size_t next = 0;
    size_t start = 0;
    while (start < path.size()) {
        if (IsItemPathSeparator(path[start])) {
            // Separators, doubled or leading ones included, are copied through one by one, so they
            // never use up a replacement.
            result += path[start++];
            continue;
        }
        size_t end = start;
        while (end < path.size() && !IsItemPathSeparator(path[end])) ++end;
        // Components past those given keep the path's own text; e.g. "a/b/c" with {"A","B"} gives
        // "A/B/c".
        if (next < components.size()) result += components[next++];
        else result.append(path, start, end - start);
        start = end;
    }
    return result;
}
