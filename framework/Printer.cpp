/*
 * Opens printers by name and copies device modes into global blocks of their own. A name from the
 * profile or from a DEVNAMES block reaches OpenPrinter, which closes any printer open before.
 * CDevMode fills its block either from an open printer's driver or from a block the print dialog
 * returned.
 */
#include "Printer.h"

#include <commdlg.h>

#include <cstring>
#include <vector>

namespace fw {

bool CPrinter::OpenDefaultPrinter()
{
    wchar_t entry[1024] = L"";
    ::GetProfileStringW(L"windows", L"device", L"", entry, static_cast<DWORD>(std::size(entry)));
    std::wstring name(entry);
    // An entry such as "Name,winspool,Ne00:" gives "Name". With no comma, npos keeps the whole
    // entry.
    name = name.substr(0, name.find(L','));
    if (name.empty()) {
        ClosePrinter();
        return false;
    }
    return OpenPrinter(name);
}

bool CPrinter::OpenPrinter(const std::wstring& name, const DEVMODEW* devMode)
{
    ClosePrinter();
    PRINTER_DEFAULTSW defaults{nullptr, const_cast<DEVMODEW*>(devMode), PRINTER_ACCESS_USE};
    // OpenPrinterW takes a writable name, so a NUL-ended copy is made.
    std::vector<wchar_t> writable(name.begin(), name.end());
    writable.push_back(L'\0');
    if (!::OpenPrinterW(writable.data(), handle_.Put(), &defaults)) {
        handle_.Release();   // a failed open leaves nothing to close
        return false;
    }
    // The name is recorded only after a successful open, so a failure leaves name_ empty from the
    // earlier ClosePrinter.
    name_ = name;
    return true;
}

bool CPrinter::OpenPrinter(HGLOBAL devNames, const DEVMODEW* devMode)
{
    const std::wstring name = DeviceNameOf(devNames);
    if (name.empty()) {
        ClosePrinter();
        return false;
    }
    return OpenPrinter(name, devMode);
}

void CPrinter::ClosePrinter()
{
    handle_.Reset();
    name_.clear();
}

DeviceContext CPrinter::CreatePrinterDC(const DEVMODEW* devMode) const
{
    if (!IsOpen()) return DeviceContext();
    return DeviceContext(::CreateDCW(nullptr, name_.c_str(), nullptr, devMode));
}

bool CDevMode::CopyFromPrinter(const CPrinter& printer)
{
    if (!printer.IsOpen()) return false;
    std::vector<wchar_t> name(printer.GetName().begin(), printer.GetName().end());
    name.push_back(L'\0');
    // Mode 0 asks only for the size of the driver's full device mode, private data included.
    const LONG size = ::DocumentPropertiesW(nullptr, printer.Get(), name.data(), nullptr, nullptr, 0);
    if (size <= 0) return false;
    GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(size)));
    {
        GlobalLock<DEVMODEW> mode(block.Get());
        if (!mode.Get()) return false;
        if (::DocumentPropertiesW(nullptr, printer.Get(), name.data(), mode.Get(), nullptr, DM_OUT_BUFFER) != IDOK)
            return false;
    }
    block_ = std::move(block);
    return true;
}

bool CDevMode::CopyFromHDEVMODE(HGLOBAL devMode)
{
    GlobalLock<DEVMODEW> source(devMode);
    if (!source.Get()) return false;
    // The public part plus the driver's private bytes. The total must reach at least dmFields and
    // fit inside the source block.
    const size_t size = static_cast<size_t>(source->dmSize) + source->dmDriverExtra;
    if (size < offsetof(DEVMODEW, dmFields) || size > ::GlobalSize(devMode)) return false;
    GlobalBlock copy = CopyToGlobal(source.Get(), size);
    if (!copy) return false;
    block_ = std::move(copy);
    return true;
}

std::wstring DeviceNameOf(HGLOBAL devNames)
{
    GlobalLock<DEVNAMES> names(devNames);
    if (!names.Get()) return std::wstring();
    // The offsets in DEVNAMES count characters. A 64-byte block gives 32 units, and the scan stops
    // at a NUL or at the end of the block.
    const size_t units = ::GlobalSize(devNames) / sizeof(wchar_t);
    const wchar_t* text = reinterpret_cast<const wchar_t*>(names.Get());
    const size_t start = names->wDeviceOffset;
    if (start >= units) return std::wstring();
    size_t end = start;
    while (end < units && text[end]) ++end;
    return std::wstring(text + start, end - start);
}

} // namespace fw
