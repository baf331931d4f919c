// A printer opened by name, and a device mode (a printer's settings) kept in a movable global
// block, as the print dialog hands them over.
#pragma once

#include "DeviceHandles.h"

#include <windows.h>

#include <string>

namespace fw {

class CPrinter {
public:
    // The system's default printer: the "device" entry of the profile's "windows" section, up
    // to its first comma. False when there is none or it cannot be opened.
    bool OpenDefaultPrinter();
    // Opens the named printer with the given settings (null: the printer's own); the printer
    // open before is closed first.
    bool OpenPrinter(const std::wstring& name, const DEVMODEW* devMode = nullptr);
    // The printer that a DEVNAMES block of the print dialog names.
    bool OpenPrinter(HGLOBAL devNames, const DEVMODEW* devMode = nullptr);
    void ClosePrinter();

    bool IsOpen() const { return handle_.Valid(); }
    HANDLE Get() const { return handle_.Get(); }
    const std::wstring& GetName() const { return name_; }

    // A device context of the open printer with the given settings (null: the printer's
    // own); empty when none can be made.
    DeviceContext CreatePrinterDC(const DEVMODEW* devMode = nullptr) const;

private:
    PrinterHandle handle_;
    std::wstring name_;
};

class CDevMode {
public:
    // The settings of an open printer as its driver gives them.
    bool CopyFromPrinter(const CPrinter& printer);
    // A copy of a device-mode block (the print dialog's); false for an empty or bad block.
    bool CopyFromHDEVMODE(HGLOBAL devMode);

    bool IsEmpty() const { return !block_.Valid(); }
    HGLOBAL Get() const { return block_.Get(); }

private:
    GlobalBlock block_;
};

// The device name a DEVNAMES block holds; empty when the block is missing.
std::wstring DeviceNameOf(HGLOBAL devNames);

} // namespace fw
