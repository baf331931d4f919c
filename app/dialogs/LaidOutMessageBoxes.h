// Puts the program's laid-out message box behind ShowCustomMessageBox and ShowCustomQuestion:
// the application installs it once at start. Standard boxes stay the system's.
#pragma once

#include "foundation/MessageBoxPresenter.h"

class LaidOutMessageBoxPresenter : public PlatformMessageBoxPresenter {
public:
    int ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                      const CancelHook& hook) override;
};

// Installs one process-wide LaidOutMessageBoxPresenter; returns the presenter it replaced.
IMessageBoxPresenter* UseLaidOutMessageBoxes();
