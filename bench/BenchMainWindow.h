// The main frame of a benchmark that runs the program's operations: a plain window, disabled
// while an operation locks it, as the program's frame is.
#pragma once

#include "foundation/MainWindowProvider.h"

#include <windows.h>

class BenchMainWindow : public IMainWindowProvider {
public:
    BenchMainWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RavoBenchMainWindow";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"Ravo", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
        ::ShowWindow(window_, SW_SHOW);
        // The window is marked as main only once it exists and is shown; the destructor clears the
        // mark before the window is destroyed.
        MarkAsMainWindow(window_);
    }
    ~BenchMainWindow() override
    {
        ClearMainWindowMark(window_);
        ::DestroyWindow(window_);
    }
    BenchMainWindow(const BenchMainWindow&) = delete;
    BenchMainWindow& operator=(const BenchMainWindow&) = delete;

    // Locks nest: only the first disables the window, and the bool argument is ignored.
    void LockMainWindow(bool) override
    {
        if (locks_++ == 0) ::EnableWindow(window_, FALSE);
    }
    void UnlockMainWindow() override
    {
        // Only the unlock that matches the last lock enables the window again; an unlock without a
        // lock changes nothing, so the count never drops below zero.
        if (locks_ > 0 && --locks_ == 0) ::EnableWindow(window_, TRUE);
    }
    HWND GetMainWindow() override { return window_; }
    // Lets a caller check that every lock was paired with an unlock.
    int Locks() const { return locks_; }

private:
    HWND window_ = nullptr;
    int locks_ = 0;
};
