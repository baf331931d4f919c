// The dialog that asks for a new password twice and, for Zip archives, for the encryption
// method (template IDD_SET_PASSWORD). OK is accepted only for two equal, non-empty entries; the
// chosen method then becomes the archiver's encryption setting.
#pragma once

#include <memory>
#include <string>

class IEncryptDlgHandler {
public:
    // Validates the entries; true lets the dialog end with OK.
    virtual bool OnOk() = 0;
    virtual void ShowPasswordChars(bool mask) = 0;
    virtual ~IEncryptDlgHandler() = default;
};

class EncryptDlgImpl;

class EncryptDlg : public IEncryptDlgHandler {
public:
    explicit EncryptDlg(bool showMethod);
    ~EncryptDlg() override;
    EncryptDlg(const EncryptDlg&) = delete;
    EncryptDlg& operator=(const EncryptDlg&) = delete;

    // Runs over the active window of the calling thread; true when it ended with OK.
    bool DoModal();
    std::wstring GetPassword() const { return password_; }

    bool OnOk() override;
    void ShowPasswordChars(bool mask) override;

private:
    std::unique_ptr<EncryptDlgImpl> impl_;
    std::wstring password_;
};
