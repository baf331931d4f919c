#include "CompareNames.h"

#include <windows.h>

namespace {

wchar_t UpperChar(wchar_t c) {
    // CharUpperW treats a pointer value below 0x10000 as one character.
    LPWSTR result = ::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)));
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(result) & 0xFFFF);
}

} // namespace

int CompareNamesNoCase(const std::wstring& a, const std::wstring& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        wchar_t ca = a[i], cb = b[i];
        if (ca == cb) continue;
        ca = UpperChar(ca);
        cb = UpperChar(cb);
        if (ca != cb) return static_cast<unsigned short>(ca) < static_cast<unsigned short>(cb) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
