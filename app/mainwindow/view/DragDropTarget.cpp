#include "DragDropTarget.h"

#include <ole2.h>

DragDropTarget::DragDropTarget(fw::IDragDropTargetHandler& handler)
{
    IDropTarget* target = nullptr;
    if (SUCCEEDED(fw::CreateDropTarget(handler, &target))) target_.Attach(target);
}

DragDropTarget::~DragDropTarget()
{
    if (registered_ && target_) {
        ::RevokeDragDrop(window_);
        ::CoLockObjectExternal(target_.Get(), FALSE, TRUE);
    }
}

void DragDropTarget::Register(HWND window)
{
    if (!target_ || registered_) return;
    window_ = window;
    ::CoLockObjectExternal(target_.Get(), TRUE, FALSE);
    ::RegisterDragDrop(window, target_.Get());
    // Revoked at the end whether or not the registration took: revoking what is not
    // registered does nothing.
    registered_ = true;
}
