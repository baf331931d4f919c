// A pane with a caption and a close button above its content (the folder tree). Closing it
// switches the view to the style without the tree.
#pragma once

#include <windows.h>

#include <string>

class IPaneContainerHandler {
public:
    virtual void OnClose() = 0;
    virtual ~IPaneContainerHandler() {}
};

class ICommandDispatcher;
class PaneContainerImpl;

class PaneContainer : public IPaneContainerHandler {
public:
    // The close button runs the dispatcher's command; the dispatcher outlives the pane.
    PaneContainer(HWND parent, const std::wstring& caption, ICommandDispatcher& commands);
    ~PaneContainer() override;
    PaneContainer(const PaneContainer&) = delete;
    PaneContainer& operator=(const PaneContainer&) = delete;

    HWND GetHwnd() const;
    // The window becomes the pane's content, below the caption.
    void SetClient(HWND client);
    // The close button's window.
    HWND GetCloseButton() const;

    // Runs the command that shows the view without the folder tree.
    void OnClose() override;

private:
    ICommandDispatcher& commands_;
    PaneContainerImpl* impl_;
};
