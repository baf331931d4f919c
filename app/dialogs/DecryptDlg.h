// The dialog that asks for the password of an encrypted archive or item while an operation
// runs (template IDD_ENTER_PASSWORD). It ends with 1 (OK), 2 (Cancel) or 5 (skip the item),
// the last only while the skip button is offered.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class IDecryptDlgHandler {
public:
    // Takes the typed password; true lets the dialog end with OK.
    virtual bool OnOK() = 0;
    virtual void ShowPasswordChars(bool mask) = 0;
    // Called once the controls are filled.
    virtual void OnInitDialog() = 0;
    virtual ~IDecryptDlgHandler() = default;
};

class DecryptDlgImpl;

class DecryptDlg : public IDecryptDlgHandler {
public:
    enum EResult { ResultOk = IDOK, ResultCancel = IDCANCEL, ResultSkip = 5 };

    // With showName the window says the password was wrong and names the archive.
    DecryptDlg(const std::wstring& archivePath, bool showName);
    ~DecryptDlg() override;
    DecryptDlg(const DecryptDlg&) = delete;
    DecryptDlg& operator=(const DecryptDlg&) = delete;

    // Whether the dialog offers to go on without the password (by default it does). Without
    // it the skip button is gone and OK and Cancel stand in its place at the right.
    void OfferSkip(bool offer) { offerSkip_ = offer; }

    // The end code: 1, 2 or 5; -1 when the dialog cannot be created.
    INT_PTR DoModal(HWND owner);
    std::wstring GetPassword() const { return password_; }

    bool OnOK() override;
    void ShowPasswordChars(bool mask) override;
    void OnInitDialog() override;

private:
    std::unique_ptr<DecryptDlgImpl> impl_;
    std::wstring password_;
    bool showName_;
    std::wstring archivePath_;
    bool offerSkip_ = true;
};
