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

    // Records the dialog's present layout as the starting one; call during WM_INITDIALOG.
    void Init(HWND dialog, std::initializer_list<Rule> rules);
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
    std::vector<Entry> entries_;
};

} // namespace dialogs
