// What the framework does with an exception that a message handler lets out: it never
// unwinds through the system's window code. The window procedure catches it, reports it once
// through the reporter that the program installs (a plain message box until then) and lets the
// message have its default processing.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace fw {

// Told of one failed handler: the window and message it was handling and the exception's
// text. Runs on the window's thread, from inside the window procedure.
struct HandlerError {
    HWND window = nullptr;
    UINT message = 0;
    std::wstring text;
};
using HandlerErrorReporter = std::function<void(const HandlerError&)>;

// Installs the reporter; an empty one brings back the plain box. Returns the previous one.
// Set it while no window of the program handles messages (at start-up and at the end).
HandlerErrorReporter SetHandlerErrorReporter(HandlerErrorReporter reporter);

// The text of the exception being handled (call inside a catch block).
std::wstring DescribeCurrentException();

namespace detail {

// Called inside the window procedures' catch blocks. Reports the current exception unless a
// report is already open on this thread (a box's own message loop may meet the same fault
// again); a reporter that throws is silenced.
void ReportHandlerError(HWND window, UINT message) noexcept;

} // namespace detail
} // namespace fw
