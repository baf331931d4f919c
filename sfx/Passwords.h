// The password of the archive: the one given on the command line, or asked for when the
// format library needs one, and asked for again after a wrong one.
#pragma once

#include <optional>
#include <string>

namespace sfx {

class IPasswordPrompt {
public:
    // False when the user declined (or nobody can be asked).
    virtual bool AskPassword(std::wstring& password, bool afterWrongOne) = 0;
protected:
    ~IPasswordPrompt() = default;
};

class PasswordKeeper {
public:
    PasswordKeeper(IPasswordPrompt& prompt, std::optional<std::wstring> initial);

    // The password to use, asking for it the first time; false when declined.
    bool Current(std::wstring& password);
    // Forgets a password that proved wrong and asks for another; false when declined.
    bool AskAgain();

    bool WasUsed() const { return used_; }
    bool Declined() const { return declined_; }
    void ResetUse() { used_ = false; }

private:
    IPasswordPrompt& prompt_;
    std::optional<std::wstring> password_;
    bool used_ = false;
    bool declined_ = false;
};

} // namespace sfx
