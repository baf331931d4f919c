// The about box (template IDD_ABOUT): the product version in bold, the copyright, the engine's
// version and a link to the support address, which a click opens with the shell.
#pragma once

#include "foundation/MainWindowProvider.h"

#include <boost/function.hpp>

#include <windows.h>

#include <memory>
#include <string>

// Opens an address or file the way the shell opens it (its default verb), shown normally.
void OpenWithShell(const std::wstring& target);

class AboutDlgImpl;

class AboutDlg {
public:
    // What opens the clicked link: the shell, unless a test watches instead.
    using Opener = boost::function<void(const std::wstring&)>;

    explicit AboutDlg(const Opener& open = &OpenWithShell);
    ~AboutDlg();
    AboutDlg(const AboutDlg&) = delete;
    AboutDlg& operator=(const AboutDlg&) = delete;

    // Runs modally over the owner; the code the dialog ended with (1 OK, 2 Cancel).
    INT_PTR DoModal(HWND owner = DialogOwner(), LPARAM initParam = 0);

private:
    std::unique_ptr<AboutDlgImpl> impl_;
};
