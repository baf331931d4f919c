/*
 * Helpers for reading dialog controls: collecting a radio-button group, finding which button in it
 * is checked, and reading a control's text.
 */
#include "Exchangers.h"

namespace exchange {

std::vector<HWND> RadioGroup(HWND first)
{
    std::vector<HWND> group;
    // Walks siblings until the next window with WS_GROUP. Non-radio controls are skipped without
    // ending the group.
    for (HWND window = first; window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window != first && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_GROUP)) break;
        if (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) group.push_back(window);
    }
    return group;
}

int CheckedPosition(const std::vector<HWND>& group)
{
    int position = -1;
    for (size_t i = 0; i < group.size(); ++i)
        if (::SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) position = static_cast<int>(i);
    return position;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    // A failed read returns 0 and gives an empty string.
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

} // namespace exchange
