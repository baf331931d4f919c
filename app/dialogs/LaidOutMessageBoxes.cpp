/*
 * Routes custom message boxes to a new CustomMessageBox on each call, and installs that presenter
 * for the whole process.
 */
#include "LaidOutMessageBoxes.h"

#include "CustomMessageBox.h"

int LaidOutMessageBoxPresenter::ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                                              const CancelHook& hook)
{
    CustomMessageBox box(caption, controls, hook);
    return static_cast<int>(box.DoModal(owner));
}

IMessageBoxPresenter* UseLaidOutMessageBoxes()
{
    // Constructed on the first call and kept for the life of the process, so the installed pointer
    // stays valid.
    static LaidOutMessageBoxPresenter presenter;
    return SetMessageBoxPresenter(&presenter);
}
