// What the update check asks of the update-available dialog; the dialog implements it.
#pragma once

#include <string>

class IUpdateDialog {
public:
    virtual ~IUpdateDialog() = default;
    // Runs the dialog to its end on the GUI thread (a caller on another thread waits for it).
    virtual void Show(const std::wstring& installUrl, const std::wstring& whatsNewUrl, bool showDontShowAgain) = 0;
    // The answers of the last Show.
    virtual bool IsDontShowAgain() = 0;
    virtual bool IsPostponed() = 0;
};
