#include "ProcessWindow.h"

#include <stdexcept>

namespace {

const wchar_t kClassName[] = L"ProcessWindowClass";

} // namespace

ProcessWindow& ProcessWindow::Instance()
{
    static ProcessWindow window;
    return window;
}

ProcessWindow::ProcessWindow() : guiThreadId_(::GetCurrentThreadId())
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &ProcessWindow::WindowProc;
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The process window class cannot be registered");
    window_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, HWND_MESSAGE,
                                nullptr, nullptr, nullptr);
    if (!window_) throw std::runtime_error("The process window cannot be created");
}

ProcessWindow::~ProcessWindow()
{
    ::DestroyWindow(window_);
}

void ProcessWindow::Post(const AOTL::detail::ActiveJob<>& job)
{
    Enqueue(job);
    ::PostMessageW(window_, kJobMessage, 0, 0);
}

LRESULT CALLBACK ProcessWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The message's parameters are never trusted: any process may post this message. At
    // worst a stray message runs the next job a little early; the job's own message then
    // finds the queue empty.
    if (msg == kJobMessage) Instance().RunOneJob();
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void ProcessWindow::RunOneJob()
{
    AOTL::detail::ActiveJob<> job;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (!TakeFrontLocked(job)) return;
    }
    job.Run();
}
