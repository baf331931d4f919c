// The target side of a drop: a window registered with it takes file lists that the handler
// accepts, as copies only.
#pragma once

#include <windows.h>
#include <oleidl.h>

#include <string>
#include <vector>

namespace fw {

class IDragDropTargetHandler {
public:
    // Asked when a drag enters the window.
    virtual bool CanAcceptDrop(const std::vector<std::wstring>& paths) = 0;
    // The list dropped; called only for a drag that was accepted.
    virtual void OnDrop(const std::vector<std::wstring>& paths) = 0;

protected:
    ~IDragDropTargetHandler() = default;
};

// E_INVALIDARG for a null out pointer, E_OUTOFMEMORY when the object cannot be made; the
// object starts with one reference, the caller's. The handler must outlive it.
HRESULT CreateDropTarget(IDragDropTargetHandler& handler, IDropTarget** out);

} // namespace fw
