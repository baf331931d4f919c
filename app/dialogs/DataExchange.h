// Moving values between a dialog's members and its controls, in either direction.
#pragma once

#include <windows.h>

#include <string>

namespace dialogs {

enum class EExchange { ToControls, FromControls };

void ExchangeText(HWND dialog, int id, std::wstring& value, EExchange direction);
void ExchangeCheck(HWND dialog, int id, bool& value, EExchange direction);
void ExchangeCheck(HWND dialog, int id, int& value, EExchange direction);
// A group of radio buttons from firstId up to the next control that starts a group; value is
// the index of the checked one, -1 when none is checked.
void ExchangeRadio(HWND dialog, int firstId, int& value, EExchange direction);

} // namespace dialogs
