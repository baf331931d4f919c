// The address bar: an extended combo box that shows a path, runs one command when the user
// presses Enter in its edit or picks an entry of its list, and carries a small command tool
// bar at its right end, inside the control.
//
// The archive view creates it as a child of the main frame (the frame's rebar then holds it
// in band index 2), fills it and sets the command. GUI thread only.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CommandMenu;
class ComboWithCommandImpl;

class ComboWithCommand {
public:
    // Creates the window, disabled and empty, with its tool bar showing the images of the
    // tool-bar resource toolBarId and the disabled bitmap disabledId.
    ComboWithCommand(HWND parent, const RECT& rect, int toolBarId, int disabledId);
    ~ComboWithCommand();
    ComboWithCommand(const ComboWithCommand&) = delete;
    ComboWithCommand& operator=(const ComboWithCommand&) = delete;

    HWND GetHwnd() const;
    // Shows or hides band index 2 of the parent rebar.
    void ShowBand(bool show);
    // Enables or disables the inner combo box and the edit.
    void Enable(bool enable);
    // Empties the edit and the list, and disables the control.
    void Clear();
    // Appends an entry; with select it becomes the current one and its text fills the edit.
    // Enables the control.
    void AddString(const std::wstring& text, bool select);
    // Shows the entries, the last one current with its text in the edit, and enables or
    // disables the control; nothing happens when it shows them already (a new content lays
    // the control and its band out again).
    void Show(const std::vector<std::wstring>& entries, bool enable);
    // The control's text, at most 259 characters.
    std::wstring GetText() const;
    // Buttons of the inner tool bar, as its AddItem and AddDropDownItem take them.
    void AddButton(int id, boost::function<void()> execute, boost::function<bool()> check,
                   boost::function<bool()> enable);
    void AddDropDownButton(int id, boost::shared_ptr<CommandMenu> menu, boost::function<bool()> check,
                           boost::function<bool()> enable);
    // What Enter and a choice in the list run; empty does nothing.
    void SetCommand(boost::function<void()> command);

    // While one lives, added buttons wait: the control is laid out for its new tool bar once,
    // when the last one ends, rather than after each button.
    class ButtonBatch {
    public:
        explicit ButtonBatch(ComboWithCommand& combo);
        ~ButtonBatch();
        ButtonBatch(const ButtonBatch&) = delete;
        ButtonBatch& operator=(const ButtonBatch&) = delete;

    private:
        ComboWithCommand& combo_;
    };

private:
    void ButtonsAdded();

    std::unique_ptr<ComboWithCommandImpl> impl_;
    int batches_ = 0;
    bool sizeStale_ = false;
    // What the last Show put in, while nothing else changed the entries since.
    bool shownKnown_ = false;
    std::vector<std::wstring> shownEntries_;
    bool shownEnabled_ = false;
};
