// A modal message box laid out at run time from a list of parts (template IDD_CUSTOM_MESSAGE_BOX).
// It ends with the command id of the button that closed it; IDC_CUSTOM_BOX_CHECK only toggles the
// check state, and Cancel (also Escape and the close box) ends it only when the cancel check is
// empty or agrees.
#pragma once

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxPresenter.h"
#include "operations/CustomBoxParts.h"

#include <windows.h>

#include <memory>
#include <string>

class CustomMessageBoxImpl;

class CustomMessageBox {
public:
    CustomMessageBox(const std::wstring& title, const ControlList& parts, const CancelHook& cancelCheck = CancelHook());
    ~CustomMessageBox();
    CustomMessageBox(const CustomMessageBox&) = delete;
    CustomMessageBox& operator=(const CustomMessageBox&) = delete;

    // The command id that ended the box, or -1 when it cannot be created.
    INT_PTR DoModal(HWND owner = DialogOwner(), LPARAM initParam = 0);
    bool GetCheckState() const;

private:
    std::unique_ptr<CustomMessageBoxImpl> impl_;
};
