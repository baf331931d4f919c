/*
 * Turns settings-save failures into a message box that names the file and gives the reason. The
 * start and end wrappers catch any std::exception and report it on the calling thread, but only
 * when the auto-save helper's TakeFailureReport allows it. For automatic saves,
 * ReportAutoSaveFailures creates a GUI-thread proxy and installs QueueReport as the helper's error
 * handler. QueueReport then posts the described failure, so the box comes up on the GUI thread.
 * g_boxLock guards only the proxy pointer, and every post or release happens outside it.
 */
#include "SettingsSaveReports.h"

#include "AutoSaveHelper.h"
#include "foundation/ActiveObject.h"
#include "foundation/MessageBoxes.h"
#include "resource.h"
#include "SettingManager.h"
#include "SettingsWriteError.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <mutex>

namespace {

// What the box says: the file and the system's text for the failure.
struct FailureText {
    std::wstring path;
    std::wstring reason;
};

std::wstring SystemMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    // When FormatMessageW fails, the buffer stays null and the length is 0, so the text comes out
    // empty; Describe then falls back to what().
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring Widen(const char* text) {
    std::wstring wide;
    // Widens byte by byte, each char keeping its value from 0 to 255; a null pointer gives an
    // empty string.
    for (const char* c = text; c && *c; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

FailureText Describe(const std::exception& error) {
    FailureText text;
    // Only SettingsWriteError carries a path; for other exceptions the path stays empty.
    if (auto* write = dynamic_cast<const SettingsWriteError*>(&error)) {
        text.path = write->Path();
        if (write->ErrorCode() != 0) text.reason = SystemMessage(write->ErrorCode());
    }
    if (text.reason.empty()) text.reason = Widen(error.what());
    return text;
}

void ShowNow(const FailureText& text) {
    ShowError(MessageFormat(IDS_SETTINGS_NOT_SAVED) % text.path % text.reason, MessageFormat(IDS_PROGRAM_NAME), MB_OK,
              nullptr, true);
}

// Shows the reports of automatic saves on the GUI thread.
class SaveFailureBox {
public:
    void Show(const FailureText& text) { ShowNow(text); }
};
using SaveFailureBoxProxy =
    AOTL::ActiveObjectProxy<SaveFailureBox, AOTL::GUIThread<SaveFailureBox, std::exception>>;

std::mutex g_boxLock;
boost::shared_ptr<SaveFailureBoxProxy> g_box;

void QueueReport(const std::exception& error) {
    boost::shared_ptr<SaveFailureBoxProxy> box;
    {
        std::lock_guard<std::mutex> lock(g_boxLock);
        // The proxy is copied under the lock and posted to outside it, so a concurrent stop cannot
        // destroy it during Post.
        box = g_box;
    }
    // The failure is dropped when no box is installed.
    if (box) box->Post(&SaveFailureBox::Show, Describe(error));
}

void Report(const std::exception& error) {
    // When TakeFailureReport declines, nothing is shown, and the caller still gets false.
    if (!GetAutoSaveHelperObject().TakeFailureReport()) return;
    try {
        ShowSettingsSaveFailure(error);
    } catch (...) {
        // A report that cannot be shown must not end the run either.
    }
}

} // namespace

void ShowSettingsSaveFailure(const std::exception& error) {
    ShowNow(Describe(error));
}

bool LoadSettingsAtStart(const std::wstring& path) {
    try {
        GetSettingManager()->Load(path);
        return true;
    } catch (const std::exception& error) {
        Report(error);
        return false;
    }
}

bool SaveSettingsAtEnd() {
    try {
        GetSettingManager()->Save();
        // Told only after a save has succeeded.
        GetAutoSaveHelperObject().NoteSaved();
        return true;
    } catch (const std::exception& error) {
        Report(error);
        return false;
    }
}

void ReportAutoSaveFailures() {
    // The box is installed before the handler, so QueueReport finds it from its first call.
    auto box = boost::make_shared<SaveFailureBoxProxy>();
    {
        std::lock_guard<std::mutex> lock(g_boxLock);
        g_box = box;
    }
    GetAutoSaveHelperObject().SetErrorHandler(&QueueReport);
}

void StopReportingAutoSaveFailures() {
    // The handler is cleared first, so no new post can arrive for the box being released.
    GetAutoSaveHelperObject().SetErrorHandler(AutoSaveErrorHandler());
    boost::shared_ptr<SaveFailureBoxProxy> released;
    {
        std::lock_guard<std::mutex> lock(g_boxLock);
        // The proxy is released at the end of the scope, outside g_boxLock.
        released.swap(g_box);
    }
}
