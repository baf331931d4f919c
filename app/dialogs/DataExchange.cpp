/*
 * Moves text, check and radio values between variables and a dialog's controls, the direction
 * chosen by EExchange.
 */
#include "DataExchange.h"

#include <vector>

namespace dialogs {

void ExchangeText(HWND dialog, int id, std::wstring& value, EExchange direction)
{
    HWND control = ::GetDlgItem(dialog, id);
    // A missing control leaves the value unchanged in both directions.
    if (!control) return;
    if (direction == EExchange::ToControls) {
        ::SetWindowTextW(control, value.c_str());
        return;
    }
    int length = ::GetWindowTextLengthW(control);
    // One more than the length for the terminating NUL; the value then takes only the characters
    // actually copied.
    std::vector<wchar_t> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    int copied = ::GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
    // The buffer is wiped after the copy, so the text, a password in the password dialog, does not
    // stay behind in freed memory.
    value.assign(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
    ::SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
}

void ExchangeCheck(HWND dialog, int id, bool& value, EExchange direction)
{
    if (direction == EExchange::ToControls)
        ::CheckDlgButton(dialog, id, value ? BST_CHECKED : BST_UNCHECKED);
    else
        value = ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void ExchangeCheck(HWND dialog, int id, int& value, EExchange direction)
{
    // Nonzero counts as checked; reading stores exactly 1 or 0.
    bool checked = value != 0;
    ExchangeCheck(dialog, id, checked, direction);
    if (direction == EExchange::FromControls) value = checked ? 1 : 0;
}

void ExchangeRadio(HWND dialog, int firstId, int& value, EExchange direction)
{
    HWND button = ::GetDlgItem(dialog, firstId);
    if (direction == EExchange::FromControls) value = -1;
    for (int index = 0; button; ++index) {
        // Buttons follow in window order, and the next control with WS_GROUP ends the group. With
        // three buttons and the second checked, reading gives 1; writing -1 unchecks all.
        if (index > 0 && (::GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP)) break;
        if (direction == EExchange::ToControls)
            ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        else if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            value = index;
        button = ::GetWindow(button, GW_HWNDNEXT);
    }
}

} // namespace dialogs
