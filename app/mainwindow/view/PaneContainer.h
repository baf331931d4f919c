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

class PaneContainerImpl;

class PaneContainer : public IPaneContainerHandler {
public:
    PaneContainer(HWND parent, const std::wstring& caption);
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
    PaneContainerImpl* impl_;
};
