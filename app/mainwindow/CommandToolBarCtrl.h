// A tool bar whose buttons are bound to commands like the items of a command menu: each button
// runs its execute callback, and optional enable and check callbacks decide its states, which
// are refreshed whenever the GUI thread's message loop falls idle. Buttons show images of a
// tool-bar resource, labels when asked to, and tool tips from their command strings
// ("tool tip\nlabel"); a button can drop down a command menu.
//
// It owns two windows: the visible tool bar, a child of the given parent, and a hidden
// message-only window that receives the tool bar's commands and notifications in place of
// the parent. GUI thread only; the thread's message loop must exist.
#pragma once

#include "framework/MessageLoop.h"
#include "framework/UpdateUI.h"
#include "framework/WindowImpl.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

class CommandMenu;

class CommandToolBarCtrl
    : public fw::CWindowImpl<CommandToolBarCtrl, fw::CWindow,
                             fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public fw::IIdleHandler,
      public fw::CDynamicUpdateUI<CommandToolBarCtrl> {
public:
    struct Item {
        boost::function<void()> execute;   // empty for a separator and a drop-down button
        BYTE style = 0;
        boost::function<bool()> enable;    // empty: the enabled state is never changed
        boost::function<bool()> check;     // empty: the checked state is never changed
    };
    // Runs with the button's rectangle in screen coordinates and returns when its menu closes.
    using DropDownHandler = boost::function<void(const RECT&)>;

    // The tool bar with the images of tool-bar resource resourceId and of the disabled bitmap
    // disabledId (0: none), and with or without button labels.
    CommandToolBarCtrl(HWND parent, int resourceId, int disabledId, bool showTexts);
    ~CommandToolBarCtrl() override;
    CommandToolBarCtrl(const CommandToolBarCtrl&) = delete;
    CommandToolBarCtrl& operator=(const CommandToolBarCtrl&) = delete;

    // Appends a command button, or a separator when execute is empty.
    void AddItem(int id, boost::function<void()> execute, boost::function<bool()> check,
                 boost::function<bool()> enable);
    // Appends a button that drops down the first submenu of the command menu under itself.
    void AddDropDownItem(int id, boost::shared_ptr<CommandMenu> menu, boost::function<bool()> check,
                         boost::function<bool()> enable);
    // Loads sizes, images and labels anew; a disabledId of 0 keeps the disabled images.
    void LoadImages(int resourceId, int disabledId);
    // Takes effect at the next RebuildButtons.
    void SetShowText(bool show) { showTexts_ = show; }
    // Removes every button and adds them again in the order they were first added.
    void RebuildButtons();
    // The visible tool bar: the window that callers measure and place.
    HWND GetHwnd() const { return toolBar_; }

    // Evaluates the callbacks and writes the changed states into the buttons.
    BOOL OnIdle() override;

    // The label of a command: the part of its string after the last line feed; empty when
    // the string has none.
    static std::wstring LoadButtonText(int id);
    // The tool tip: the part before the last line feed, or the whole string.
    static std::wstring LoadToolTipText(int id);

    FW_BEGIN_MSG_MAP(CommandToolBarCtrl)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommandMessage)
        FW_NOTIFY_CODE_HANDLER(TBN_DROPDOWN, OnDropDown)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnGetToolTipText)
    FW_END_MSG_MAP()

private:
    LRESULT OnCommandMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDropDown(int controlId, NMHDR* header, BOOL& handled);
    LRESULT OnGetToolTipText(int controlId, NMHDR* header, BOOL& handled);
    void OnCommand(int id);
    // The application value of the button id, after the checks of a dispatch: 0 when the id is
    // 0, the tool bar has no such button, or the value is none of this tool bar's.
    LPARAM DispatchValue(HWND toolBar, int id) const;
    void AppendButton(int id, const Item& item, LPARAM value);

    HWND toolBar_ = nullptr;
    std::vector<int> order_;
    std::map<int, boost::shared_ptr<Item>> items_;
    std::map<int, int> imagePositions_;
    std::vector<boost::shared_ptr<DropDownHandler>> dropDowns_;
    std::map<int, LPARAM> values_;   // the application value each button was first given
    bool showTexts_ = false;
    std::wstring buttonTexts_;       // each text followed by a NUL
    HIMAGELIST images_ = nullptr;
    HIMAGELIST disabledImages_ = nullptr;
    fw::CMessageLoop* loop_ = nullptr;
};
