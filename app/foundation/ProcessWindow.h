// The job queue of the GUI thread: a hidden message-only window of class
// "ProcessWindowClass". Each queued job posts one message 0x0F3F to the window, and each such
// message runs one job, so jobs run wherever the GUI thread dispatches messages (also inside
// modal loops).
#pragma once

#include "JobQueue.h"

#include <windows.h>

class ProcessWindow : public AOTL::detail::JobQueue {
public:
    static constexpr UINT kJobMessage = 0x0F3F;

    // The process window; the first call must come from the GUI thread, which it records.
    // Throws std::runtime_error when the window cannot be made.
    static ProcessWindow& Instance();

    // Queues the job and posts its message.
    void Post(const AOTL::detail::ActiveJob<>& job);

    DWORD GuiThreadId() const { return guiThreadId_; }
    HWND Window() const { return window_; }

    ~ProcessWindow() override;

private:
    ProcessWindow();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RunOneJob();

    HWND window_ = nullptr;
    DWORD guiThreadId_ = 0;
};
