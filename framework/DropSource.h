// The source side of a drag: the object DoDragDrop asks whether the drag goes on and what the
// cursor shows. The dragged files are made only when the button is released over a target that
// takes them, before the target receives their list.
#pragma once

#include <windows.h>
#include <oleidl.h>

namespace fw {

class IDragDropSourceHandler {
public:
    // Called once, when the drag ends over a target that accepts it; returns when the dragged
    // files are on disk (true) or cannot be made (false: the drag is cancelled).
    virtual bool RenderDraggedFiles() = 0;

protected:
    ~IDragDropSourceHandler() = default;
};

// E_INVALIDARG for a null out pointer, E_OUTOFMEMORY when the object cannot be made; the
// object starts with one reference, the caller's. The handler must outlive it.
HRESULT CreateDropSource(IDragDropSourceHandler& handler, IDropSource** out);

} // namespace fw
