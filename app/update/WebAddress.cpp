#include "WebAddress.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() > length &&
           ::CompareStringOrdinal(text.c_str(), static_cast<int>(length), prefix, static_cast<int>(length), TRUE) ==
               CSTR_EQUAL;
}

// COM for the shell's call on a thread that has none yet; a thread that has it keeps its own.
class ComForThisCall {
public:
    ComForThisCall()
        : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComForThisCall()
    {
        if (initialised_) ::CoUninitialize();
    }
    ComForThisCall(const ComForThisCall&) = delete;
    ComForThisCall& operator=(const ComForThisCall&) = delete;

private:
    bool initialised_;
};

} // namespace

bool IsWebAddress(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c <= L' ' || c == 0x7F) return false;   // no blanks or control characters inside an address
    return StartsWithNoCase(text, L"http://") || StartsWithNoCase(text, L"https://");
}

void ShellOpenAddress(HWND owner, const std::wstring& address)
{
    ::ShellExecuteW(owner, L"open", address.c_str(), nullptr, nullptr, SW_SHOW);
}

void OpenWebAddress(HWND owner, const std::wstring& address, const AddressOpener& open)
{
    if (!open || !IsWebAddress(address)) return;
    ComForThisCall com;
    open(owner, address);
}
