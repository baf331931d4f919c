// Drives a popup menu's modal loop from the test's thread: a subclass of the menu's owner
// runs the next step each time the loop has nothing to do (WM_ENTERIDLE) and closes the menu
// when the steps have run out, so a failing test cannot hang in the loop.
#pragma once

#include "framework/WindowImpl.h"

#include <functional>
#include <vector>

namespace mainwindowtest {

class MenuScript : public fw::CSubclassImpl<MenuScript> {
public:
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    std::vector<HMENU> opened;

    void Reset(std::vector<std::function<void()>> script)
    {
        steps = std::move(script);
        next = 0;
        opened.clear();
    }

    FW_BEGIN_MSG_MAP(MenuScript)
        FW_MESSAGE_HANDLER(WM_ENTERIDLE, OnEnterIdle)
        FW_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
    FW_END_MSG_MAP()

private:
    LRESULT OnEnterIdle(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam == MSGF_MENU) {
            if (next < steps.size()) steps[next++]();
            else ::EndMenu();
        }
        handled = FALSE;
        return 0;
    }
    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        opened.push_back(reinterpret_cast<HMENU>(wParam));
        handled = FALSE;
        return 0;
    }
};

} // namespace mainwindowtest
