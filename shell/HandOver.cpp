/*
 * Hands dropped files to a program window that is already running instead of starting the program
 * again. HandOffToRunningInstance builds the list document and walks the desktop's top-level
 * windows, sharing a HandOverState with the callback. A window whose title holds the mark is first
 * asked by WM_COPYDATA whether it takes files for the target archive. Only a window that answers 1
 * is then sent the list. The walk stops at the first window that accepts, and that result is
 * recorded in the state.
 */
#include "HandOver.h"

#include "ListDocument.h"
#include "ShellToProgram.h"

#include <boost/algorithm/string/case_conv.hpp>

namespace ravoshell {

namespace {

// It is compared with the lower-cased title, so it must itself stay lower case.
const wchar_t kProgramTitleMark[] = L"ravo";

struct HandOverState {
    std::wstring target;
    std::wstring document;
    bool accepted = false;
};

bool TitleNamesProgram(const std::wstring& title)
{
    return boost::algorithm::to_lower_copy(title).find(kProgramTitleMark) != std::wstring::npos;
}

// The window's reply, or 0 when it did not answer within the time-out.
LRESULT SendText(HWND window, ULONG_PTR code, const std::wstring& text)
{
    COPYDATASTRUCT data = {};
    data.dwData = code;
    // The byte count includes the terminating NUL, so the receiver gets a terminated string.
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    DWORD_PTR reply = 0;
    // SMTO_ABORTIFHUNG and the time-out keep a hung window from holding the shell up. A failed or
    // timed-out send reads as 0, the same as a refusal.
    if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               kHandOverTimeoutMs, &reply))
        return 0;
    return static_cast<LRESULT>(reply);
}

BOOL CALLBACK OfferDropToWindow(HWND window, LPARAM param)
{
    auto& state = *reinterpret_cast<HandOverState*>(param);
    if (!TitleNamesProgram(GetWindowTitle(window))) return TRUE;
    if (SendText(window, WM_APP_CANADDFILES, state.target) != 1) return TRUE;
    if (SendText(window, WM_APP_FILELIST, state.document) == 0) return TRUE;
    state.accepted = true;
    // FALSE stops EnumDesktopWindows, so no other window is offered the same list.
    return FALSE;
}

} // namespace

std::wstring GetWindowTitle(HWND window)
{
    // Read without a message to the window: the window of a thread that hangs, even one of
    // this process, cannot hold the caller up.
    std::wstring title(256, L'\0');
    for (;;) {
        const int length = ::InternalGetWindowText(window, &title[0], static_cast<int>(title.size()));
        // A length that reaches the buffer's last slot may be cut short, so the buffer doubles and
        // the read repeats. With 256 slots, a length of 255 retries with 512; a length of 40 is
        // kept.
        if (length < static_cast<int>(title.size()) - 1) {
            title.resize(length > 0 ? static_cast<size_t>(length) : 0);
            return title;
        }
        title.assign(title.size() * 2, L'\0');
    }
}

bool HandOffToRunningInstance(const std::vector<std::wstring>& paths)
{
    if (paths.empty()) return false;
    HandOverState state;
    // The target archive is the list's last path, as the window expects.
    state.target = paths.back();
    state.document = ListDocument(paths, L"\n");
    ::EnumDesktopWindows(nullptr, &OfferDropToWindow, reinterpret_cast<LPARAM>(&state));
    return state.accepted;
}

} // namespace ravoshell
