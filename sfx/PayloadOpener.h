// Opens the archive behind the program's image with the first format that accepts it.
#pragma once

#include "LibraryInterfaces.h"
#include "Handles.h"
#include "Passwords.h"

#include <string>

namespace sfx {

enum class EOpenResult { Opened, NotAnArchive, WrongPassword, PasswordDeclined };

struct OpenedArchive {
    handles::ComPtr<IInArchive> archive;
    std::wstring format;
};

// Asks the keeper for a password when the archive's headers are encrypted. After
// WrongPassword the caller may ask for another password and call again.
EOpenResult OpenPayload(IInStream* stream, PasswordKeeper& passwords, OpenedArchive& opened);

} // namespace sfx
