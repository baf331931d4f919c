// What the main window's tests share: the resource library and the GUI thread's message loop,
// set up once for the whole test program, and a window to put controls into.
#pragma once

#include "framework/MessageLoop.h"
#include "framework/WindowImpl.h"

#include <windows.h>

namespace mainwindowtest {

// The GUI thread's message loop, registered with the framework's module (the tool bars add
// themselves to it as idle handlers). Its idle handlers run through RunIdle.
fw::CMessageLoop& Loop();
void RunIdle();

// A visible top-level window to create controls in.
class TestParent : public fw::CWindowImpl<TestParent, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoMainWindowTestParent")
    FW_BEGIN_MSG_MAP(TestParent)
    FW_END_MSG_MAP()
    TestParent();
    ~TestParent() override;
};

} // namespace mainwindowtest
