// How the main frame, which knows the application only as its owner, has the user interface
// built inside its window while the window is created, and taken down when it closes.
#pragma once

class CMainFrame;

class GUIBuilder {
public:
    // Called by the frame while it handles WM_CREATE: the archive view, the menu bar, the tool
    // bar, the rebar with its bands and the status bar are made inside it.
    virtual void BuildUI(CMainFrame& frame) = 0;
    // Called by the frame on WM_CLOSE, before it stores its placement: settles what the user
    // still has open, saves the sort state and hides the window.
    virtual void DestroyUI() = 0;
protected:
    ~GUIBuilder() = default;
};
