// The switch of the shell extension: RavoShell.dll in the program folder, registered and
// unregistered by the system's regsvr32. Whether it is on is read from its class key.
#pragma once

#include "PageLogic.h"

#include <string>

// The class key of the shell extension's object, below HKEY_CLASSES_ROOT.
extern const wchar_t kShellExtensionClassKey[];

// How a run of regsvr32 went.
struct RegServerRun {
    enum Outcome { Finished, NotStarted, NotFinished } outcome = NotStarted;
    unsigned long code = 0;   // the exit code when finished, else the system error
};

// Starts regsvr32 with the parameters and waits for it, at most waitMs.
RegServerRun RunRegServer(const std::wstring& parameters, unsigned long waitMs);

class ShellInitExchanger : public IExchangeLogic {
public:
    ShellInitExchanger(IPageLogic& page, int id, bool registeredByDefault);
    ShellInitExchanger(const ShellInitExchanger&) = delete;
    ShellInitExchanger& operator=(const ShellInitExchanger&) = delete;

    // Saving a changed box registers or unregisters the extension, waits for regsvr32 and checks
    // its exit code and the class key; the user learns whether it worked.
    void Exchange(bool save) override;
    static bool IsRegistered();
    bool IsAtDefault() const;
    void RestoreDefault();

private:
    IPageLogic& page_;
    int id_;
    bool registeredByDefault_;
};
