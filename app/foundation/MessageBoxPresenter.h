// Where message boxes finally appear. The platform's presenter shows the system's message
// box; tests install their own to answer boxes without a window, and the program's laid-out
// box installs one that shows custom boxes.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class ICustomBoxLayout;   // the laid-out box as its parts see it

// A part of a laid-out message box (an icon, a text, space, a button).
class IControl {
public:
    // Places the part at the layout cursor, makes its window and advances the cursor; a part
    // that ends its row then closes the row.
    virtual void Create(ICustomBoxLayout& box) = 0;
    // Adjusts the part's window once its row is closed.
    virtual void Align(ICustomBoxLayout& box) = 0;
    // What a standard box shows of the part when it stands in for the laid-out box; empty for
    // a part without text.
    virtual std::wstring GetPlainText() const { return std::wstring(); }
    virtual ~IControl() = default;
};
using ControlList = std::vector<boost::shared_ptr<IControl>>;
// Asked when Cancel is pressed in a laid-out box; true lets the box end.
using CancelHook = boost::function<bool()>;

class IMessageBoxPresenter {
public:
    virtual ~IMessageBoxPresenter() = default;
    // A standard box; the id of the button that closed it.
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               unsigned style) = 0;
    // A box laid out from parts; the id of the command that closed it, or -1 when no such box
    // can be shown (the caller then falls back to a standard box).
    virtual int ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                              const CancelHook& hook) = 0;
};

// The platform's presenter: MessageBoxW, and no laid-out boxes.
class PlatformMessageBoxPresenter : public IMessageBoxPresenter {
public:
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned style) override;
    int ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                      const CancelHook& hook) override;
};

// Installs a presenter for the whole process (null: the platform's). Returns the previous one
// (null when it was the platform's). The presenter must outlive its use.
IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter);
IMessageBoxPresenter& GetMessageBoxPresenter();
