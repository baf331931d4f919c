// Keeps a resizable dialog's controls in place as it is resized: each listed control moves with
// the right or bottom edge, grows with the width or height, or both. The dialog cannot be made
// smaller than it opened, and a size grip sits in its lower right corner.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace dialogs {

class DialogResizer {
public:
    enum EFlags : unsigned { MoveX = 1, MoveY = 2, SizeX = 4, SizeY = 8 };
    struct Rule {
        int id;
        unsigned flags;
    };

    struct Options {
        Options() : sizeGrip(true), keepMinimum(true) {}
        bool sizeGrip;      // a grip in the lower right corner
        bool keepMinimum;   // the window cannot be made smaller than it started
    };

    // Records the dialog's present layout as the starting one; call during WM_INITDIALOG.
    void Init(HWND dialog, std::initializer_list<Rule> rules, Options options = Options());
    // Changes the size the starting layout is taken to have: a layout with a starting height
    // one step smaller places the moving controls one step lower in the same window.
    void AdjustDesignSize(int dx, int dy)
    {
        startClient_.cx += dx;
        startClient_.cy += dy;
    }
    SIZE GetDesignSize() const { return startClient_; }
    // WM_SIZE: places the controls for the new client size.
    void Layout();
    // WM_GETMINMAXINFO
    void LimitTrackSize(MINMAXINFO* info) const;

private:
    struct Entry {
        int id;
        unsigned flags;
        RECT start;
    };
    HWND dialog_ = nullptr;
    HWND grip_ = nullptr;
    SIZE startClient_{};
    SIZE minimumWindow_{};
    bool keepMinimum_ = true;
    std::vector<Entry> entries_;
};

} // namespace dialogs
