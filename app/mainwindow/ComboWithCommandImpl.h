// The window of the address bar (ComboWithCommand.h): a superclass of "ComboBoxEx32" with a
// command tool bar at its right end and a subclass of its edit for the Enter key.
#pragma once

#include "CommandToolBarCtrl.h"
#include "framework/ComboBoxEx.h"
#include "framework/WindowImpl.h"

#include <boost/function.hpp>

#include <memory>

class ComboWithCommandImpl;

// The address bar's edit: Enter runs the address bar's command; every key goes on to the edit.
class CComboWithCommandEdit : public fw::CSubclassImpl<CComboWithCommandEdit> {
public:
    explicit CComboWithCommandEdit(ComboWithCommandImpl& owner) : owner_(owner) {}

    FW_BEGIN_MSG_MAP(CComboWithCommandEdit)
        FW_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    FW_END_MSG_MAP()

private:
    LRESULT OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    ComboWithCommandImpl& owner_;
};

class ComboWithCommandImpl
    : public fw::CWindowImpl<ComboWithCommandImpl, fw::CComboBoxEx, fw::WinTraits<0x56000000, 0>> {
public:
    FW_DECLARE_WND_SUPERCLASS(nullptr, WC_COMBOBOXEXW)

    ComboWithCommandImpl(HWND parent, const RECT& rect, int toolBarId, int disabledId);
    ~ComboWithCommandImpl() override;

    HWND GetInnerCombo() const { return innerCombo_; }
    CommandToolBarCtrl* GetToolBar() const { return toolBar_.get(); }
    void SetCommand(boost::function<void()> command) { command_ = std::move(command); }
    void RunCommand();
    // Sums the buttons' widths and takes the tallest height; grows the window to that height.
    void UpdateToolBarSize();
    int GetToolBarWidth() const { return toolBarWidth_; }
    int GetToolBarHeight() const { return toolBarHeight_; }

    FW_BEGIN_MSG_MAP(ComboWithCommandImpl)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        FW_MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
        FW_MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_COMMAND_CODE_HANDLER(CBN_SELCHANGE, OnSelectionChange)
    FW_END_MSG_MAP()

private:
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBackground(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnWindowPosChanging(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnWindowPosChanged(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSelectionChange(WORD notifyCode, WORD id, HWND control, BOOL& handled);
    // The width left to the combo box and its edit.
    int ReducedWidth(int width) const { return toolBar_ ? width - (toolBarWidth_ + 2) : width; }
    void PlaceToolBar(int reducedWidth);

    HWND innerCombo_ = nullptr;
    std::unique_ptr<CommandToolBarCtrl> toolBar_;
    int toolBarWidth_ = 0;
    int toolBarHeight_ = 0;
    int toolBarId_;
    int disabledId_;
    boost::function<void()> command_;
    std::unique_ptr<CComboWithCommandEdit> edit_;
};
