// The module of RavoShell.dll: its one class, its application id and the file type that gets
// the drop handler, for the registry scripts.
#pragma once

#include "framework/ComModule.h"

namespace ravoshell {

class CRavoShellModule final : public fw::ComModule {
public:
    CRavoShellModule();

    // APPID, and FILETYPE: the program id of the archive types the program is associated with
    // (string 135 and ".file"), which gets the drop handler. Fails when the resource library
    // gives no program name.
    HRESULT AddCommonRGSReplacements(fw::Registrar& registrar) override;
};

CRavoShellModule& TheModule();

} // namespace ravoshell
