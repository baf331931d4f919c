// Dragging files out of the window: the drag loop over a file list whose files the handler
// makes only when the drag ends over a target that takes them.
#pragma once

#include "framework/DropSource.h"

#include <string>
#include <vector>

class DragDropSource {
public:
    explicit DragDropSource(fw::IDragDropSourceHandler& handler) : handler_(handler) {}
    DragDropSource(const DragDropSource&) = delete;
    DragDropSource& operator=(const DragDropSource&) = delete;

    // Runs the drag of the paths (copy or move allowed) and returns when it has ended.
    void DoDrag(const std::vector<std::wstring>& paths);
    // True only while DoDrag runs.
    bool IsDragging() const { return dragging_; }

private:
    fw::IDragDropSourceHandler& handler_;
    bool dragging_ = false;
};
