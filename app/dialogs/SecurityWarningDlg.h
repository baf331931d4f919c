// The warning before files of types that can run code (programs, scripts, shortcuts, installer
// packages and the like) are opened from the archive: it lists the dangerous files of the
// whole archive and asks whether to open; the answer can be remembered.
#pragma once

#include "IViewHost.h"

#include <windows.h>

#include <memory>
#include <string>

// The extension with its dot, as the dangerous types are listed; empty for a name without a dot.
std::wstring DotExtension(const std::wstring& name);
// Whether an extension (with its dot, in any case) is of a type that can run code.
bool IsDangerousExtension(const std::wstring& extension);

class ISecurityWarningDlgHandler {
public:
    // The more-information button was pressed.
    virtual void OnMoreInfo() = 0;
    virtual ~ISecurityWarningDlgHandler() = default;
};

class SecurityWarningDlgImpl;

class SecurityWarningDlg : public ISecurityWarningDlgHandler {
public:
    explicit SecurityWarningDlg(IViewHost& host);
    ~SecurityWarningDlg() override;
    SecurityWarningDlg(const SecurityWarningDlg&) = delete;
    SecurityWarningDlg& operator=(const SecurityWarningDlg&) = delete;

    // Whether any selected item is of a dangerous type.
    bool IsDangerousSelection();
    // Shows the warning over the active window; true when the user chose to open. Yes or No
    // is remembered in the settings (whether to ask again, and the answer); Cancel changes nothing.
    bool Run();

    // The warning's text: the dangerous files among the given ones, ten at most, then a note
    // that there are more.
    static std::wstring BuildMessage(const ViewItems& files);

    void OnMoreInfo() override;

private:
    IViewHost& host_;
    std::unique_ptr<SecurityWarningDlgImpl> impl_;
};

// The check before files of the selection are run or handed to the system: true when none is
// of a dangerous type, or when the user allows them (asked, or by the remembered answer).
bool AllowsSelectedFiles(IViewHost& host);
