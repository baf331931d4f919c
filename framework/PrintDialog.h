// The common print dialog (PrintDlgW). What it returns (the chosen printer's device mode and
// names, and the device context when PD_RETURNDC is asked for) is owned here and freed with
// the object.
#pragma once

#include "DeviceHandles.h"

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace fw {

class CPrintDialog {
public:
    // PD_ flags of the dialog.
    explicit CPrintDialog(DWORD flags);
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK when the user chose to print; IDCANCEL when the user cancelled or the dialog could
    // not be shown (GetError tells which: 0 for the user's cancel).
    INT_PTR DoModal(HWND owner);
    DWORD GetError() const { return error_; }

    HGLOBAL GetDevMode() const { return devMode_.Get(); }
    HGLOBAL GetDevNames() const { return devNames_.Get(); }
    HDC GetPrinterDC() const { return dc_.Get(); }
    // The chosen printer's name; empty before a successful DoModal.
    std::wstring GetDeviceName() const;
    // The user ticked "Print to file": the job's output goes to a file, not to the printer.
    bool PrintsToFile() const { return (chosenFlags_ & PD_PRINTTOFILE) != 0; }

private:
    DWORD flags_;
    DWORD chosenFlags_ = 0;   // as the dialog returned them
    GlobalBlock devMode_;
    GlobalBlock devNames_;
    DeviceContext dc_;
    DWORD error_ = 0;
};

} // namespace fw
