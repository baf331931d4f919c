// Which formats let the user choose how their new items are encrypted.
#pragma once

#include <string>

// Zip encrypts with its own standard method or with AES-256, as the user chooses; the other
// formats that encrypt have one method (7z: AES-256), so none is offered for them.
bool OffersEncryptionMethodChoice(const std::wstring& formatName);
