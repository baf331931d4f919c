#include "SafeOutputNames.h"

#include <windows.h>

#include <cwctype>
#include <vector>

#include "PathUtils.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsForbidden(wchar_t c)
{
    return c < 0x20 || c == L':' || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*';
}

std::wstring Upper(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return result;
}

bool IsDeviceName(const std::wstring& component)
{
    // The device is named by the part before the first dot, blanks at its end ignored.
    std::wstring stem = Upper(component.substr(0, component.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* device : devices)
        if (stem == device) return true;
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0)) {
        wchar_t digit = stem[3];
        // Superscript digits count as well.
        if ((digit >= L'0' && digit <= L'9') || digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3) return true;
    }
    return false;
}

std::wstring SafeComponent(std::wstring component)
{
    while (!component.empty() && (component.back() == L'.' || component.back() == L' ')) component.pop_back();
    if (component.empty()) return component;
    for (wchar_t& c : component)
        if (IsForbidden(c)) c = L'_';
    if (IsDeviceName(component)) component.insert(0, 1, L'_');
    return component;
}

std::wstring FullPath(const std::wstring& path)
{
    DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::wstring();
    std::vector<wchar_t> buffer(needed + 1);
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return std::wstring();
    return std::wstring(buffer.data(), length);
}

} // namespace

std::wstring MakeSafeOutputName(const std::wstring& name)
{
    std::wstring result;
    size_t start = 0;
    while (start < name.size()) {
        while (start < name.size() && IsSeparator(name[start])) ++start;
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        std::wstring component = SafeComponent(name.substr(start, end - start));
        if (!component.empty()) {
            if (!result.empty()) result += L'\\';
            result += component;
        }
        start = end;
    }
    return result;
}

DestinationFolder::DestinationFolder(const std::wstring& folder) : full_(folder.empty() ? folder : FullPath(folder))
{
    if (!full_.empty() && !IsSeparator(full_.back())) full_ += L'\\';
}

bool DestinationFolder::Contains(const std::wstring& path) const
{
    if (full_.empty()) return false;
    std::wstring fullPath = FullPath(path);
    if (fullPath.size() <= full_.size()) return false;
    return CompareNoCase(fullPath.substr(0, full_.size()), full_) == 0;
}

bool IsPathInsideFolder(const std::wstring& folder, const std::wstring& path)
{
    return DestinationFolder(folder).Contains(path);
}
