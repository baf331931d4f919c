// A settings page as the settings dialog and the exchangers see it, and one exchanger: the tie
// between one control (or group of controls) of a page and one setting or piece of system state.
#pragma once

#include "foundation/MessageFormat.h"

#include <boost/optional.hpp>

#include <windows.h>

#include <string>

class IExchangeLogic {
public:
    // false loads the control from its home, true writes the control's state back.
    virtual void Exchange(bool save) = 0;
    virtual ~IExchangeLogic() = default;
};

class IPageLogic {
public:
    // Runs once the page's window is made and the dialog's loop runs: loads the controls.
    virtual void OnInit() = 0;
    // The tab's text.
    virtual std::wstring GetTitle() = 0;
    virtual void Move(const RECT& rect) = 0;
    virtual void Show(bool visible) = 0;
    // Every exchanger, in the order they were added.
    virtual void LoadAll() = 0;
    // Why the controls cannot be saved as they are, in the user's words; none when they can.
    virtual boost::optional<MessageFormat> CheckBeforeSave() = 0;
    virtual void SaveAll() = 0;
    virtual HWND GetItem(int id) = 0;
    // Called by every exchanger from its constructor; the page does not own it.
    virtual void AddExchanger(IExchangeLogic* exchanger) = 0;
    // Whether the state the page keeps outside the settings file (shortcuts, the shell
    // extension, file types) is at its default, and bringing it back there.
    virtual bool IsAtDefaults() = 0;
    virtual void RestoreDefaults() = 0;
    virtual ~IPageLogic() = default;
};
