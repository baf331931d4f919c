// Another program waits for this thread's answer: the files behind its paste or its drop. While
// the answer is awaited, a window that an operation closes is taken down once the answer is
// given, from the thread's queue: taking a window down may wait for the window system (under a
// window system without a window manager, up to 2 s), and the other program would wait too.
#pragma once

#include <windows.h>

// Stands for one awaited answer on the GUI thread, for its lifetime.
class AnswerAwaited {
public:
    AnswerAwaited();
    ~AnswerAwaited();
    AnswerAwaited(const AnswerAwaited&) = delete;
    AnswerAwaited& operator=(const AnswerAwaited&) = delete;

    // An answer is awaited on the calling thread.
    static bool Stands();
};

// While an answer is awaited: disables the window and destroys it from the GUI thread's queue,
// once the thread is back from answering. The window must belong to no object any more.
void DestroyAfterTheAnswer(HWND window);
