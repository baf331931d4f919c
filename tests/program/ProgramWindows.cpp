/*
 * Helpers that pick controls out of a window tree: a search over all descendants that stops at the
 * first match, and tests that tell list views from tree views.
 */
#include "ProgramWindows.h"

#include <commctrl.h>

#include <string>

namespace programwindows {

HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& matches)
{
    struct Search {
        const std::function<bool(HWND)>* matches;
        HWND found;
    } search{&matches, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            // Returning FALSE stops the enumeration, so found keeps the first match; with no match
            // it stays null.
            if (!(*s->matches)(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsListView(HWND window)
{
    return ::FindWindowExW(window, nullptr, WC_HEADERW, nullptr) != nullptr;
}

bool IsTreeView(HWND window)
{
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    return !IsListView(window) && std::wstring(name) != WC_HEADERW && ::SendMessageW(window, TVM_GETINDENT, 0, 0) > 0;
}

} // namespace programwindows
