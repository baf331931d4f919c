// Driving real dialogs from a second thread while the test's thread runs them modally: the
// watcher finds the dialog window of the test's thread, types into it and presses its buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dialogtest {

// Loads Lexorn.dll from the program folder as the resource module for the whole test program.
void UseLexornResources();
HMODULE LexornModule();

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
// Visible child windows with this control id (a dialog may hold hidden twins).
std::vector<HWND> VisibleChildren(HWND dialog, int id);
HWND VisibleChild(HWND dialog, int id);
// Texts of the static controls of a window (a message box's message among them).
std::vector<std::wstring> StaticTexts(HWND dialog);
// The child's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, HWND child);
// The shown texts of the dialog that their controls cut off, measured in each control's own
// font: static texts wrapped within their rectangle, push-button captions, and the captions of
// check boxes and radio buttons beside their box. Each as "control <id>: <text>".
std::vector<std::string> TextsCutOff(HWND dialog);

// Runs a script on a thread of its own; the script finds and drives the windows of the thread
// that constructed the watcher. Failures are collected and reported by the constructing thread.
//
// A test's thread that waits in a dialog the script failed to end would wait until the test
// program is killed. So once the script has failed, the watcher ends every dialog of that
// thread until the test calls Finish; and a dialog still open a minute after a script that went
// well (its click was lost, or a question came that the script did not expect) is a failure
// that ends it too.
class Watcher {
public:
    explicit Watcher(std::function<void(Watcher&)> script);
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // A visible dialog of the watched thread for which match is true, other than skip; null
    // (and a failure) after the timeout.
    HWND WaitForDialog(const std::function<bool(HWND)>& match, HWND skip = nullptr, DWORD timeoutMs = 30000);
    HWND WaitForDialogWithControl(int id, HWND skip = nullptr);
    // Returns once the watched thread has taken every message posted to the window before (or
    // the window is gone); false when it is gone.
    bool Settle(HWND window);
    // Whether the window is still there and visible once what was posted to it is handled.
    bool StillOpen(HWND window);
    // Waits until the window is gone; a failure when it stays.
    void WaitUntilGone(HWND window);

    void Click(HWND dialog, int id);         // the visible button with this id
    // The visible button with this id, returning once the dialog has handled the press; for
    // buttons whose handler opens no window of its own.
    void Press(HWND dialog, int id);
    void Command(HWND dialog, int id);       // posts the command as a button would
    void Type(HWND dialog, int id, const std::wstring& text);

    void Fail(const std::string& what);
    bool Failed();
    // Joins the script and returns what failed (empty when all went well).
    std::string Finish();

private:
    // Ends the dialogs of the watched thread until the test calls Finish.
    void GuardAfterScript();

    DWORD threadId_;
    HANDLE finishing_;
    HHOOK markerHook_;
    std::string failures_;
    std::thread thread_;
};

} // namespace dialogtest
