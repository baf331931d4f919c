// The window of the add-files dialog as one resizable whole: the system's Open dialog with the
// program's option template below its own controls. It subclasses the Open dialog's window,
// lays out its file view and controls as the window is resized, and folds the option area
// away: folded, the window loses the height of the option area (or keeps its size and gives
// that height to the file view), the options are cut off at the bottom edge and disabled, and
// a size grip of its own takes the corner. The Open dialog's Help button is the toggle.
// GUI thread only.
#pragma once

#include "dialogs/DialogResizer.h"
#include "framework/MessageMap.h"
#include "framework/WindowImpl.h"

#include <windows.h>
#include <dlgs.h>

#include <functional>

// The window rectangle after folding (expand false) or unfolding (expand true) the option area
// of the given height: the bottom edge moves by the height; an unfolded window that would run
// below the work area moves up instead, and one taller than the work area starts at the top and
// is cut at the work area's bottom.
RECT FoldWindowRect(RECT window, const RECT& workArea, int foldHeight, bool expand);

// The smallest height that still shows the places bar's first (at most four) buttons: the
// window's height less the bar's, plus the bar's frame and the bottom of the last button kept.
int PlacesBarMinimumHeight(int windowHeight, int barWindowHeight, int barFrameHeight, int keptButtonBottom);

class AddFileOpenDlg : public fw::CWindowImplBaseT<fw::CWindow, fw::NullTraits> {
public:
    // child: the option template's window; childLayout: its own resize data, whose design
    // height follows the fold.
    AddFileOpenDlg(HWND child, dialogs::DialogResizer& childLayout, bool narrowAtStart);
    ~AddFileOpenDlg() override;

    // Subclasses the Open dialog's window (the child's parent) and sets the layout up.
    bool Attach();
    // Folds or unfolds the option area.
    void SetExpanded(bool expand);
    // Lays the window out for its present client size.
    void LayOut();

    int GetFoldHeight() const { return foldHeight_; }
    HWND GetGrip() const { return grip_; }
    POINT GetMinTrackSize() const { return minTrack_; }

    FW_BEGIN_MSG_MAP(AddFileOpenDlg)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_COMMAND_HANDLER(pshHelp, BN_CLICKED, OnHelpButton)
    FW_END_MSG_MAP()

    // What the Help button does, which is the fold's toggle. The click is taken here, before
    // the system's dialog, which not every version turns into its help notification.
    void SetFoldToggle(const std::function<void()>& toggle) { foldToggle_ = toggle; }

private:
    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnHelpButton(WORD, WORD, HWND, BOOL& handled);
    void Layout(int width, int height);
    void FindShellView();
    void ComputeMinTrackSize();

    HWND child_;
    dialogs::DialogResizer& childLayout_;
    dialogs::DialogResizer layout_;
    bool narrowAtStart_;
    bool shown_ = false;
    int foldHeight_ = 0;
    int childMinWidth_ = 0;
    HWND grip_ = nullptr;
    HWND shellView_ = nullptr;
    RECT shellViewBase_{0, 0, 0, 0};
    POINT minTrack_{-1, -1};
    std::function<void()> foldToggle_;
};
