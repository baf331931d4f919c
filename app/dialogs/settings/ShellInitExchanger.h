// The check box of the shell integration page that switches the shell extension.
#pragma once

#include "PageLogic.h"

class ShellInitExchanger : public IExchangeLogic {
public:
    ShellInitExchanger(IPageLogic& page, int id, bool registeredByDefault);
    ShellInitExchanger(const ShellInitExchanger&) = delete;
    ShellInitExchanger& operator=(const ShellInitExchanger&) = delete;

    // Saving a changed box registers or unregisters the extension, waits for regsvr32 and checks
    // its exit code and the class key; the user learns whether it worked.
    void Exchange(bool save) override;
    bool IsAtDefault() const;
    // Sets the box to the default; the next save switches the extension when it differs.
    void ShowDefault();

private:
    IPageLogic& page_;
    int id_;
    bool registeredByDefault_;
};
