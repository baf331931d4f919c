/*
 * Drives modal dialogs that the test thread shows: a Watcher, built on that thread before the
 * dialog runs, starts a script thread that finds the thread's visible dialogs by polling, posts or
 * sends commands to them, and collects failures as text that Finish returns after joining the
 * script. A WH_GETMESSAGE hook on the test thread counts what that thread takes from its queue and
 * notes marker messages, so Settle can tell when everything posted before a marker has been taken,
 * and a timed-out wait can report hidden dialogs, the thread's stack and its busiest messages.
 * After the script the watcher keeps cancelling any dialog left open until Finish signals it. Free
 * helpers read window text, class names and child rectangles and list texts too large for their
 * controls, and a global gtest environment loads the Lexorn.dll resources before the tests.
 */
#include "DialogDriver.h"

#include "framework/Module.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace dialogtest {

namespace {
// Loaded at most once and never freed here, so the resource instance stays valid for the whole
// run.
HMODULE g_lexorn = nullptr;
// One lock for the failures of every watcher; the script thread writes failures while the test
// thread reads them in Finish.
std::mutex g_failuresLock;

// How long a dialog may stay open after a script that went well before it counts as forgotten.
const DWORD kLeftOpenMs = 60000;
// How long a pressed dialog may take to handle the press, and a window to take its messages.
const UINT kPressMs = 60000;

// Settle posts a marker behind the messages it waits for; a hook on the watched thread sees
// the marker when that thread takes it from its queue, after everything posted before.
const UINT g_markerMessage = ::RegisterWindowMessageW(L"RavoDialogDriverMarker");
// g_lastMarker numbers the markers posted, and g_takenMarker holds the highest marker the hook has
// seen taken. Because numbers only grow, taken >= m means marker m and everything posted before it
// were taken.
std::atomic<LPARAM> g_lastMarker{0};
std::atomic<LPARAM> g_takenMarker{0};
// What the watched thread takes from its queue, by message (the last slot counts the rest), so
// that a dialog that never shows can tell what kept its thread busy.
const UINT kCountedMessages = 0x400;
// Slots 0 to 0x3FF count those message ids one each; the last slot counts every higher id,
// including the marker and other registered messages.
std::atomic<unsigned> g_taken[kCountedMessages + 1];

LRESULT CALLBACK WatchMarkers(int code, WPARAM removed, LPARAM message)
{
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    // Only messages removed from the queue are counted, not peeks that leave them there.
    if (code == HC_ACTION && removed == PM_REMOVE)
        ++g_taken[msg->message < kCountedMessages ? msg->message : kCountedMessages];
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message == g_markerMessage) {
        LPARAM taken = g_takenMarker.load();
        // Raises g_takenMarker to this marker only if it is larger. compare_exchange_weak reloads
        // taken on failure, so the loop ends once the store succeeds or the stored value is at
        // least as large.
        while (msg->lParam > taken && !g_takenMarker.compare_exchange_weak(taken, msg->lParam)) {
        }
    }
    return ::CallNextHookEx(nullptr, code, removed, message);
}

// State for FindDialog: the predicate, a window to pass over, and the first match, which stays
// null when nothing matches.
struct ThreadDialogs {
    const std::function<bool(HWND)>* match;
    HWND skip;
    HWND found;
};

std::vector<unsigned> TakenSoFar()
{
    std::vector<unsigned> counts(kCountedMessages + 1);
    for (UINT i = 0; i <= kCountedMessages; ++i) counts[i] = g_taken[i].load();
    return counts;
}

BOOL CALLBACK CollectHiddenDialog(HWND window, LPARAM context)
{
    // "#32770" is the system dialog class; only dialogs the thread holds hidden are collected.
    if (!::IsWindowVisible(window) && ClassName(window) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Where the thread stands now: module and offset of each frame of its stack.
std::string StackOf(DWORD threadId)
{
    // Access to suspend the thread and read its registers, which is what the stack walk needs.
    HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE,
                                 threadId);
    if (!thread) return " (no stack)";
    std::string text;
    // The thread is suspended so its registers do not change during the walk; it is resumed
    // whatever the outcome.
    if (::SuspendThread(thread) != static_cast<DWORD>(-1)) {
        CONTEXT context{};
        context.ContextFlags = CONTEXT_FULL;
        if (::GetThreadContext(thread, &context)) {
            // The walk uses the x64 registers Rip and Rsp, goes up to 40 frames, and stops once
            // Rip is 0.
            for (int frame = 0; frame < 40 && context.Rip; ++frame) {
                HMODULE module = nullptr;
                wchar_t name[MAX_PATH] = L"?";
                // For an address in no module, the name stays "?" and module stays null, so the
                // offset printed is the absolute address.
                if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                         reinterpret_cast<LPCWSTR>(context.Rip), &module))
                    ::GetModuleFileNameW(module, name, MAX_PATH);
                std::wstring file = name;
                // Keeps only the file name; with no slash, npos + 1 wraps to 0 and the whole
                // string is kept.
                file = file.substr(file.find_last_of(L"\\/") + 1);
                char entry[64];
                std::snprintf(entry, sizeof(entry), "+0x%llx",
                              static_cast<unsigned long long>(context.Rip - reinterpret_cast<DWORD64>(module)));
                text += " " + testsupport::Utf8(file) + entry;
                DWORD64 base = 0;
                PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &base, nullptr);
                // A function with no unwind entry is treated as a leaf whose return address sits
                // at Rsp, so that address is popped into Rip.
                if (!function) {
                    context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                    context.Rsp += 8;
                    continue;
                }
                // RtlVirtualUnwind rewrites context in place to the caller's frame, which the next
                // pass then names.
                void* handlerData = nullptr;
                DWORD64 establisher = 0;
                ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData,
                                   &establisher, nullptr);
            }
        }
        ::ResumeThread(thread);
    }
    ::CloseHandle(thread);
    return text;
}

// The hidden dialogs of the thread and the messages it took most since `before`.
std::string WhatTheThreadDid(DWORD threadId, const std::vector<unsigned>& before)
{
    std::vector<HWND> hidden;
    ::EnumThreadWindows(threadId, &CollectHiddenDialog, reinterpret_cast<LPARAM>(&hidden));
    std::string text = "; hidden dialogs: " + std::to_string(hidden.size());
    for (HWND dialog : hidden) text += " \"" + testsupport::Utf8(WindowText(dialog)) + "\"";
    const std::vector<unsigned> after = TakenSoFar();
    std::vector<std::pair<unsigned, UINT>> taken;
    for (UINT i = 0; i <= kCountedMessages; ++i)
        if (after[i] != before[i]) taken.emplace_back(after[i] - before[i], i);
    std::sort(taken.rbegin(), taken.rend());
    text += "; stack:" + StackOf(threadId);
    text += "; messages taken meanwhile:";
    for (size_t i = 0; i < taken.size() && i < 6; ++i) {
        char entry[48];
        // A message 0x0113 taken 5 times shows as " 0x0113 x5".
        std::snprintf(entry, sizeof(entry), " 0x%04X x%u", taken[i].second, taken[i].first);
        text += entry;
    }
    return text;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<ThreadDialogs*>(context);
    // Returning TRUE passes over the skipped window, hidden windows and anything that is not a
    // dialog, and the enumeration goes on.
    if (window == search->skip || !::IsWindowVisible(window) || ClassName(window) != L"#32770") return TRUE;
    if (!(*search->match)(window)) return TRUE;
    search->found = window;
    // FALSE stops the enumeration at the first match.
    return FALSE;
}

struct ChildSearch {
    int id;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<ChildSearch*>(context);
    // EnumChildWindows visits descendants at every depth, so a nested control with the id is
    // collected too.
    if (::GetDlgCtrlID(window) == search->id && (!search->visibleOnly || ::IsWindowVisible(window)))
        search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectStatic(HWND window, LPARAM context)
{
    if (ClassName(window) == L"Static")
        reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(WindowText(window));
    return TRUE;
}

BOOL CALLBACK CollectVisible(HWND window, LPARAM context)
{
    if (::IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// How a control lays out its text: the width it leaves the text and the DrawText format that
// measures it; false for a control whose text is not measured here.
bool TextLayout(HWND control, HDC dc, int& width, UINT& format)
{
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    const std::wstring kind = ClassName(control);
    RECT client{};
    ::GetClientRect(control, &client);
    // The client rectangle starts at 0, so its right edge is the control's inner width.
    width = client.right;
    format = DT_CALCRECT;
    if (kind == L"Static") {
        const LONG type = style & SS_TYPEMASK;
        // Only the plain text types are measured; icons, bitmaps, frames and owner-drawn statics
        // return false.
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return false;
        if (style & SS_ELLIPSISMASK) return false;   // shortened on purpose
        // SS_LEFTNOWORDWRAP draws a single line, and the other text types wrap at words.
        format |= type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;   // breaks inside a word too long for a line
        return true;
    }
    if (kind != L"Button") return false;
    // Push buttons and check or radio buttons lose their frame or box from the width; other button
    // types are not measured.
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        width -= 2 * ::GetSystemMetrics(SM_CXEDGE);   // the button's frame
        return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        // The box, and the gap of half a digit's width that separates the caption from it.
        int digit = 0;
        ::GetCharWidth32W(dc, L'0', L'0', &digit);
        width -= ::GetSystemMetrics(SM_CXMENUCHECK) + digit / 2;
        return true;
    }
    default:
        return false;
    }
}
} // namespace

void UseLexornResources()
{
    // A later call after a failed load tries again, and the resource instance is changed only when
    // the load succeeds.
    if (g_lexorn) return;
    std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
    g_lexorn = ::LoadLibraryExW(path.c_str(), nullptr, 0);
    if (g_lexorn) fw::GetModule().SetResourceInstance(g_lexorn);
}

HMODULE LexornModule() { return g_lexorn; }

std::wstring WindowText(HWND window)
{
    // WM_GETTEXT copies at most 4095 characters and a terminator, so longer texts come back cut.
    wchar_t buffer[4096] = {};
    ::SendMessageW(window, WM_GETTEXT, sizeof(buffer) / sizeof(buffer[0]), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::wstring ClassName(HWND window)
{
    wchar_t buffer[256] = {};
    ::GetClassNameW(window, buffer, static_cast<int>(sizeof(buffer) / sizeof(buffer[0])));
    return buffer;
}

std::vector<HWND> VisibleChildren(HWND dialog, int id)
{
    ChildSearch search{id, true, {}};
    ::EnumChildWindows(dialog, &CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND VisibleChild(HWND dialog, int id)
{
    // Returns the first match in enumeration order, or null when no visible child has the id.
    auto found = VisibleChildren(dialog, id);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::wstring> StaticTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    ::EnumChildWindows(dialog, &CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

RECT ClientRectOf(HWND dialog, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<std::string> TextsCutOff(HWND dialog)
{
    std::vector<HWND> controls;
    ::EnumChildWindows(dialog, &CollectVisible, reinterpret_cast<LPARAM>(&controls));
    std::vector<std::string> cut;
    HDC dc = ::GetDC(dialog);
    for (HWND control : controls) {
        const std::wstring text = WindowText(control);
        if (text.empty()) continue;
        // The control's own font is selected so that the measurement matches how the control
        // draws; the previous font is put back after each control.
        HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
        int width = 0;
        UINT format = 0;
        if (TextLayout(control, dc, width, format)) {
            // With DT_CALCRECT, DrawText sets right and bottom to the extent it needs; a right
            // edge beyond width means a word or single line wider than the control.
            RECT needed{0, 0, width, 0};
            ::DrawTextW(dc, text.c_str(), -1, &needed, format);
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(dc, &metrics);
            RECT client{};
            ::GetClientRect(control, &client);
            // As many lines as the control holds, and one at least.
            const LONG line = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
            // For a client height of 40 and a line height of 13, the control holds 3 lines; a text
            // needing 52 gives 52 / 13 = 4 > 3 and is listed.
            const LONG linesHeld = std::max<LONG>(client.bottom / line, 1);
            if (needed.right > width || needed.bottom / line > linesHeld)
                cut.push_back("control " + std::to_string(::GetDlgCtrlID(control)) + ": " + testsupport::Utf8(text));
        }
        ::SelectObject(dc, previous);
    }
    ::ReleaseDC(dialog, dc);
    return cut;
}

// Runs on the thread that will show the dialog: records its id, creates an unsignalled
// manual-reset event, and hooks only that thread's queue. The script thread starts at once and
// finds the dialog by polling.
Watcher::Watcher(std::function<void(Watcher&)> script)
    : threadId_(::GetCurrentThreadId()),
      finishing_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      markerHook_(::SetWindowsHookExW(WH_GETMESSAGE, &WatchMarkers, nullptr, threadId_))
{
    thread_ = std::thread([this, script] {
        script(*this);
        // Once the script has returned, the thread keeps guarding until Finish signals it.
        GuardAfterScript();
    });
}

void Watcher::GuardAfterScript()
{
    for (;;) {
        // While no failure is recorded, the guard looks every 60 seconds; after one it looks every
        // 20 ms, so dialogs left behind by a broken script are closed quickly. It returns as soon
        // as Finish sets the event.
        if (::WaitForSingleObject(finishing_, Failed() ? 20 : kLeftOpenMs) == WAIT_OBJECT_0) return;
        std::function<bool(HWND)> any = [](HWND) { return true; };
        ThreadDialogs search{&any, nullptr, nullptr};
        ::EnumThreadWindows(threadId_, &FindDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) continue;
        // Only the first dialog left open is reported; later ones are just closed.
        if (!Failed())
            Fail("a dialog was left open after the script: \"" + testsupport::Utf8(WindowText(search.found)) + "\"");
        ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    }
}

bool Watcher::Failed()
{
    std::lock_guard<std::mutex> lock(g_failuresLock);
    return !failures_.empty();
}

Watcher::~Watcher()
{
    // Finish joins the script thread before the hook is removed. Calling it again after an
    // explicit Finish only sets the event again, because the thread is no longer joinable.
    Finish();
    if (markerHook_) ::UnhookWindowsHookEx(markerHook_);
    ::CloseHandle(finishing_);
}

HWND Watcher::WaitForDialog(const std::function<bool(HWND)>& match, HWND skip, DWORD timeoutMs)
{
    // Polls every 20 ms until the timeout. The unsigned tick difference stays right across a
    // tick-count wrap, and before lets a timeout report what the thread did while waiting.
    DWORD start = ::GetTickCount();
    const std::vector<unsigned> before = TakenSoFar();
    for (;;) {
        ThreadDialogs search{&match, skip, nullptr};
        ::EnumThreadWindows(threadId_, &FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::GetTickCount() - start > timeoutMs) {
            Fail("no matching dialog appeared" + WhatTheThreadDid(threadId_, before));
            return nullptr;
        }
        ::Sleep(20);
    }
}

HWND Watcher::WaitForDialogWithControl(int id, HWND skip)
{
    return WaitForDialog([id](HWND dialog) { return ::GetDlgItem(dialog, id) != nullptr; }, skip);
}

bool Watcher::Settle(HWND window)
{
    if (!markerHook_) {
        Fail("no hook to see the dialog's messages");
        return false;
    }
    // Each Settle gets a new, larger marker, so an older marker already taken cannot satisfy this
    // wait.
    const LPARAM marker = ++g_lastMarker;
    // Posted messages to one thread are taken in the order they were posted, so seeing this marker
    // taken means every earlier post to the thread was taken first.
    if (!::PostMessageW(window, g_markerMessage, 0, marker)) return false;
    const DWORD start = ::GetTickCount();
    while (g_takenMarker.load() < marker) {
        // Returns false if the window is destroyed or hidden while waiting, which covers a dialog
        // that closed in response to the earlier messages.
        if (!::IsWindow(window) || !::IsWindowVisible(window)) return false;
        if (::GetTickCount() - start > kPressMs) {
            Fail("the dialog did not take its messages");
            return false;
        }
        ::Sleep(5);
    }
    return true;
}

bool Watcher::StillOpen(HWND window)
{
    return Settle(window) && ::IsWindow(window) && ::IsWindowVisible(window);
}

void Watcher::WaitUntilGone(HWND window)
{
    const DWORD start = ::GetTickCount();
    while (::IsWindow(window)) {
        if (::GetTickCount() - start > kPressMs) {
            Fail("the window stayed: \"" + testsupport::Utf8(WindowText(window)) + "\"");
            return;
        }
        ::Sleep(10);
    }
}

void Watcher::Click(HWND dialog, int id)
{
    // Posting, rather than sending, keeps the script from blocking while the dialog handles the
    // command on its own thread.
    HWND button = VisibleChild(dialog, id);
    // Without a visible button the failure is recorded, but the command is still posted without a
    // handle so the dialog can end and the test does not hang.
    if (!button) {
        Fail("no visible button " + std::to_string(id));
        Command(dialog, id);
        return;
    }
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Watcher::Press(HWND dialog, int id)
{
    HWND button = VisibleChild(dialog, id);
    if (!button) Fail("no visible button " + std::to_string(id));
    DWORD_PTR result = 0;
    // Unlike Click, this waits up to kPressMs for the dialog to handle the command and records a
    // failure if it does not.
    if (!::SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                               SMTO_NORMAL, kPressMs, &result))
        Fail("the dialog did not handle the press of " + std::to_string(id));
}

void Watcher::Command(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void Watcher::Type(HWND dialog, int id, const std::wstring& text)
{
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Watcher::Fail(const std::string& what)
{
    std::lock_guard<std::mutex> lock(g_failuresLock);
    failures_ += what + "\n";
}

std::string Watcher::Finish()
{
    ::SetEvent(finishing_);
    // Joining waits for the script and for the guard, which the event just released; call it after
    // the dialog has run, on the test thread.
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(g_failuresLock);
    return failures_;
}

namespace {
class LexornEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseLexornResources(); }
};
// Registered during static initialisation; gtest calls SetUp once before any test runs, so every
// dialog loads its resources from Lexorn.dll.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new LexornEnvironment);
} // namespace

} // namespace dialogtest
