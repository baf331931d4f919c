// The drop target of the main window: once registered, files dragged onto any part of the window
// reach the handler. Registered for the life of this object.
#pragma once

#include "framework/DropTarget.h"
#include "Handles.h"

#include <windows.h>

class DragDropTarget {
public:
    explicit DragDropTarget(fw::IDragDropTargetHandler& handler);
    ~DragDropTarget();
    DragDropTarget(const DragDropTarget&) = delete;
    DragDropTarget& operator=(const DragDropTarget&) = delete;

    void Register(HWND window);

private:
    handles::ComPtr<IDropTarget> target_;
    HWND window_ = nullptr;
    bool registered_ = false;
};
