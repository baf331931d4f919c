// The class factory that a COM module keeps for each of its classes. The module's own
// reference does not keep the module loaded; every other one does (a count of 2 locks the
// module, falling back to 1 unlocks it), and so does LockServer.
#pragma once

#include "ComModule.h"
#include "Handles.h"

#include <windows.h>
#include <unknwn.h>

namespace fw {

// Makes the factory of one class and hands the module's reference to it in out.
HRESULT MakeCachedClassFactory(ComModule& module, ObjectCreator create, handles::ComPtr<IClassFactory>& out);

} // namespace fw
