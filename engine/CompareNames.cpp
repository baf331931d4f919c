#include "CompareNames.h"

#include <windows.h>

namespace {

// The system's upper-case table without the window library, which the engine does not load.
wchar_t UpperChar(wchar_t c) {
    wchar_t upper = c;
    if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, &c, 1, &upper, 1) != 1) return c;
    return upper;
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
