// What the settings pages and the file associations ask of the system, behind one seam: the
// administrator test, the Windows version that chooses the association road, the program's
// folder and the shell's association object. Tests put their own answers in.
#pragma once

#include "Handles.h"

#include <windows.h>
#include <shobjidl.h>

#include <string>

class IConfigPlatform {
public:
    virtual ~IConfigPlatform() = default;
    // The shell's administrator test.
    virtual bool IsAdministrator() = 0;
    // Windows Vista or later: associations through the association object, per user.
    virtual bool IsVistaOrLater() = 0;
    // The folder of Ravo.exe and its libraries, without a trailing separator.
    virtual std::wstring GetProgramFolder() = 0;
    // The shell's association object; null when it cannot be made.
    virtual handles::ComPtr<IApplicationAssociationRegistration> CreateAssociationRegistration() = 0;
};

// The system's answers. The association object is made on first use and kept.
class SystemConfigPlatform : public IConfigPlatform {
public:
    bool IsAdministrator() override;
    bool IsVistaOrLater() override;
    std::wstring GetProgramFolder() override;
    handles::ComPtr<IApplicationAssociationRegistration> CreateAssociationRegistration() override;

private:
    bool registrationTried_ = false;
    handles::ComPtr<IApplicationAssociationRegistration> registration_;
};

// The platform in force: the system's unless a test put its own in.
IConfigPlatform& GetConfigPlatform();
// Puts a platform in (null: the system's again) and returns the previous one (null for the
// system's). The platform must outlive its use; GUI thread only.
IConfigPlatform* SetConfigPlatform(IConfigPlatform* platform);
