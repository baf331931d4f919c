// Conversions between wide text and the multibyte text of a code page.
#include "PathUtils.h"

#include <vector>

// On a failed sizing call, out keeps its earlier contents; only a failed conversion clears it.
bool WideToMultiByte(const std::wstring& wide, std::string& out, UINT codePage) {
    // Sized and converted up to the first zero character, terminator included.
    const int size = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    std::vector<char> buffer(static_cast<size_t>(size));
    const int written = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, buffer.data(), size, nullptr, nullptr);
    if (written <= 0) {
        out.clear();
        return false;
    }
    // written counts the terminator, so it is left out: "abc" gives 4 and 3 characters are kept.
    out.assign(buffer.data(), static_cast<size_t>(written - 1));
    return true;
}

// A failure gives an empty string, which cannot be told apart from empty input.
std::string WideToMultiByteString(const std::wstring& wide, UINT codePage) {
    std::string out;
    WideToMultiByte(wide, out, codePage);
    return out;
}

// Works like WideToMultiByte in the other direction, including the dropped terminator and the out
// contents kept on a sizing failure.
bool MultiByteToWide(const std::string& text, std::wstring& out, UINT codePage) {
    const int size = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) return false;
    std::vector<wchar_t> buffer(static_cast<size_t>(size));
    const int written = MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), size);
    if (written <= 0) {
        out.clear();
        return false;
    }
    out.assign(buffer.data(), static_cast<size_t>(written - 1));
    return true;
}
