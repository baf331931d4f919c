// Message boxes built from string-table texts, shown from any thread.
//
// With direct true the box appears on the calling thread. With direct false it appears on the
// GUI thread (through the message factory) while the caller waits for the button id; a
// worker therefore must not ask this way while the GUI thread waits synchronously on it.
// A null owner means the main window. Style: the platform's button set and flags; the styled
// forms add their icon.
#pragma once

#include "MessageBoxPresenter.h"
#include "MessageFormat.h"

#include <windows.h>

int ShowMessage(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner = nullptr,
                bool direct = false);
int ShowError(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner = nullptr,
              bool direct = false);
int ShowQuestion(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner = nullptr,
                 bool direct = false);
int ShowWarning(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner = nullptr,
                bool direct = false);
int ShowInformation(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner = nullptr,
                    bool direct = false);

// The GUI thread's side of ShowMessage with direct false.
class MessageFactory {
public:
    unsigned Show(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner);
};

// Made by the application on the GUI thread when it starts, released when it ends.
void CreateMessageFactory();
void ReleaseMessageFactory();

// A box laid out from parts, over the active window, on the calling thread: the id of the
// control that closed it.
int ShowCustomMessageBox(const ControlList& controls, const MessageFormat& caption, const CancelHook& hook);

// Answers of ShowCustomQuestion.
enum ECustomAnswer {
    AnswerYes = 0,
    AnswerNo = 1,
    AnswerCancel = 2,
    AnswerYesToAll = 3,     // command IDC_ANSWER_YES_TO_ALL
    AnswerNoToAll = 4,      // command IDC_ANSWER_NO_TO_ALL
    AnswerNewerOnly = 5,    // command IDC_ANSWER_NEWER_ONLY
};
// As ShowCustomMessageBox, with the closing id turned into an answer (any other id: cancel).
int ShowCustomQuestion(const ControlList& controls, const MessageFormat& caption, const CancelHook& hook);
int CustomQuestionAnswer(int closingId);
