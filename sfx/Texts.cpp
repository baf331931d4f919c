/*
 * Gives the program's user-visible texts: strings from its own string table, those strings with up
 * to two arguments put in, and the system's wording for an error code.
 */
#include "Texts.h"

namespace sfx {

std::wstring LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW returns a read-only pointer to the resource text
    // itself, which is not zero-terminated, so the copy goes by the returned length.
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

// A single pass replaces only %1 and %2 and leaves any other % as it is. Inserted text is not
// scanned again, so a "%2" inside first stays literal.
std::wstring FormatText(UINT id, const std::wstring& first, const std::wstring& second)
{
    std::wstring text = LoadText(id);
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && (text[i + 1] == L'1' || text[i + 1] == L'2')) {
            out += text[i + 1] == L'1' ? first : second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::wstring SystemErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // Trailing CR, LF and spaces are trimmed next.
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    // When the system has no wording, the decimal code is used, for example "#5".
    if (text.empty()) text = L"#" + std::to_wstring(error);
    return text;
}

} // namespace sfx
