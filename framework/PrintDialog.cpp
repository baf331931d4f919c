#include "PrintDialog.h"

#include "Printer.h"

namespace fw {

CPrintDialog::CPrintDialog(DWORD flags) : flags_(flags) {}

INT_PTR CPrintDialog::DoModal(HWND owner)
{
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.Flags = flags_;
    dialog.nCopies = 1;
    const BOOL chosen = ::PrintDlgW(&dialog);
    error_ = chosen ? 0 : ::CommDlgExtendedError();
    chosenFlags_ = chosen ? dialog.Flags : 0;
    // The blocks and the context belong to the caller whatever the outcome.
    devMode_.Reset(dialog.hDevMode);
    devNames_.Reset(dialog.hDevNames);
    dc_.Reset(dialog.hDC);
    return chosen ? IDOK : IDCANCEL;
}

std::wstring CPrintDialog::GetDeviceName() const
{
    return DeviceNameOf(devNames_.Get());
}

} // namespace fw
