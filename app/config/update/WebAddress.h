// Addresses that come from the update server's reply, opened in the user's browser. The reply
// travels over plain HTTP, so its addresses are not trusted: only http: and https: addresses
// are handed to the shell, never a file, a program or a share.
#pragma once

#include <boost/function.hpp>

#include <string>

// Whether the text is an absolute http:// or https:// address (the scheme in any case) without
// blanks or control characters.
bool IsWebAddress(const std::wstring& text);

// The shell's "open" of an address, shown; failures are not reported.
void ShellOpenAddress(const std::wstring& address);

// What finally opens an address: the shell, unless a test records instead.
using AddressOpener = boost::function<void(const std::wstring&)>;

// Hands a web address to the opener on the calling thread, which gets COM for the call when it
// has none; anything else is left alone.
void OpenWebAddress(const std::wstring& address, const AddressOpener& open = &ShellOpenAddress);
