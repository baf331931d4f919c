// Addresses that come from the update server's reply, opened in the user's browser. The reply
// travels over plain HTTP, so its addresses are not trusted: only http: and https: addresses
// are handed to the shell, never a file, a program or a share.
#pragma once

#include <boost/function.hpp>

#include <windows.h>

#include <string>

// Whether the text is an absolute http:// or https:// address (the scheme in any case) without
// blanks or control characters.
bool IsWebAddress(const std::wstring& text);

// The shell's "open" of an address, shown; what the shell says of a failure belongs to the
// owner (null: to no window).
void ShellOpenAddress(HWND owner, const std::wstring& address);

// What finally opens an address: the shell, unless a test records instead.
using AddressOpener = boost::function<void(HWND owner, const std::wstring&)>;

// Hands a web address to the opener on the calling thread, which gets COM for the call when it
// has none; anything else is left alone.
void OpenWebAddress(HWND owner, const std::wstring& address, const AddressOpener& open = &ShellOpenAddress);
