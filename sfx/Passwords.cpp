/*
 * Holds the archive's password between calls and asks the prompt only when none is held. It
 * remembers a refusal, so the user is never asked again.
 */
#include "Passwords.h"

namespace sfx {

PasswordKeeper::PasswordKeeper(IPasswordPrompt& prompt, std::optional<std::wstring> initial)
    : prompt_(prompt), password_(std::move(initial))
{
}

bool PasswordKeeper::Current(std::wstring& password)
{
    // Set before any check, so the opener learns that the library asked even when the request was
    // declined.
    used_ = true;
    if (declined_) return false;
    if (!password_) {
        std::wstring typed;
        if (!prompt_.AskPassword(typed, false)) {
            declined_ = true;
            return false;
        }
        password_ = typed;
    }
    password = *password_;
    return true;
}

bool PasswordKeeper::AskAgain()
{
    // The wrong password is dropped even when declined, so it is never handed out again.
    password_.reset();
    if (declined_) return false;
    std::wstring typed;
    if (!prompt_.AskPassword(typed, true)) {
        declined_ = true;
        return false;
    }
    password_ = typed;
    return true;
}

} // namespace sfx
