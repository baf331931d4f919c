/*
 * Turns an exception that escapes a message handler into a single report. The installed reporter
 * sits in a heap slot behind a mutex. ReportHandlerError copies it under the lock and calls it
 * after the lock is released. With no reporter set, it falls back to a message box owned by the
 * failing window's visible top-level window. A thread-local flag drops any report that starts
 * while another is open on the same thread.
 */
#include "HandlerErrors.h"

#include <mutex>
#include <new>
#include <vector>

namespace fw {

namespace {

struct ReporterSlot {
    std::mutex lock;
    HandlerErrorReporter reporter;
};

ReporterSlot& Slot()
{
    static ReporterSlot* slot = new ReporterSlot;   // never freed: windows may report at exit
    return *slot;
}

// Set by ReportingScope for exactly as long as one report runs on this thread.
thread_local bool t_reporting = false;

std::wstring Widen(const char* text)
{
    if (!text || !*text) return std::wstring();
    // what() texts are narrow; the system's code page is the best guess for their bytes.
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length counts the terminator, so 1 means the conversion yields no characters.
    if (length <= 1) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), length);
    return std::wstring(buffer.data());
}

void ShowPlainBox(const HandlerError& error)
{
    HWND owner = error.window && ::IsWindow(error.window) ? ::GetAncestor(error.window, GA_ROOT) : nullptr;
    // A hidden owner would keep the box out of sight, so the box then gets no owner and an empty
    // caption.
    if (owner && !::IsWindowVisible(owner)) owner = nullptr;
    wchar_t caption[256] = L"";
    if (owner) ::GetWindowTextW(owner, caption, 256);
    ::MessageBoxW(owner, error.text.c_str(), caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

class ReportingScope {
public:
    ReportingScope() { t_reporting = true; }
    ~ReportingScope() { t_reporting = false; }
};

} // namespace

HandlerErrorReporter SetHandlerErrorReporter(HandlerErrorReporter reporter)
{
    ReporterSlot& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    HandlerErrorReporter previous = std::move(slot.reporter);
    slot.reporter = std::move(reporter);
    return previous;
}

std::wstring DescribeCurrentException()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return L"Not enough memory.";
    } catch (const std::exception& e) {
        std::wstring text = Widen(e.what());
        return text.empty() ? L"Unknown error." : text;
    } catch (...) {
        return L"Unknown error.";
    }
}

namespace detail {

void ReportHandlerError(HWND window, UINT message) noexcept
{
    try {
        HandlerError error;
        error.window = window;
        error.message = message;
        error.text = DescribeCurrentException();
        if (t_reporting) return;
        ReportingScope scope;
        HandlerErrorReporter reporter;
        {
            ReporterSlot& slot = Slot();
            std::lock_guard<std::mutex> guard(slot.lock);
            // Copied so the call runs without the lock: a reporter that calls
            // SetHandlerErrorReporter would otherwise block on the same non-recursive mutex.
            reporter = slot.reporter;
        }
        if (reporter) reporter(error);
        else ShowPlainBox(error);
    } catch (...) {
        // Nothing more can be done from inside a window procedure.
    }
}

} // namespace detail
} // namespace fw
