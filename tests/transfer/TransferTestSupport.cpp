/*
 * Low-level helpers for driving other processes and the desktop. They poll a condition under a
 * time limit, read a helper program's log line by line, start helper programs from the test
 * executable's folder and find their visible window, and feed the system synthetic mouse and key
 * input. A Peer owns its process handle, and its destructor closes a helper that is still running,
 * ending it by force after ten seconds. Each mouse move waits until the cursor has arrived, so
 * moves made one after another land in order.
 */
#include "TransferTestSupport.h"

#include "ProcessStart.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace transfertest {

bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        // Unsigned subtraction still measures correctly when the tick count wraps. A condition
        // already true returns at once, without sleeping.
        if (::GetTickCount() - start > limitMs) return false;
        ::Sleep(10);   // paces the next look only
    }
    return true;
}

std::vector<std::string> PeerLogFile::Lines() const
{
    std::vector<std::string> lines;
    // The whole file is read again on every call. A missing file gives no lines.
    std::ifstream file(path_.c_str());
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

int PeerLogFile::WaitFor(const std::string& start, size_t from, DWORD limitMs) const
{
    int found = -1;
    WaitUntil(
        [&] {
            const std::vector<std::string> lines = Lines();
            for (size_t i = from; i < lines.size(); ++i) {
                // A prefix match: "result" also finds "result 0 1". The result is -1 when the
                // limit passes first.
                if (lines[i].compare(0, start.size(), start) == 0) {
                    found = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return found;
}

namespace {

std::wstring TestsFolder()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The folder without its trailing backslash.
    return folder.substr(0, folder.find_last_of(L'\\'));
}

} // namespace

Peer::Peer(const std::wstring& program, const std::vector<std::wstring>& arguments)
{
    const std::wstring path = TestsFolder() + L"\\" + program + L".exe";
    std::wstring line = L"\"" + path + L"\"";
    for (const std::wstring& argument : arguments) line += L" \"" + argument + L"\"";
    PROCESS_INFORMATION info{};
    if (testsupport::StartProcess(path, line, nullptr, info)) {
        process_.Reset(info.hProcess);
        ::CloseHandle(info.hThread);
        processId_ = info.dwProcessId;
    } else {
        // Kept so WaitUntilReady can report why the helper never came up.
        startError_ = ::GetLastError();
    }
}

bool Peer::WaitUntilReady(const PeerLogFile& log) const
{
    if (log.WaitFor("ready") >= 0) return true;
    std::string state = "running";
    DWORD code = 0;
    if (!process_.Valid()) state = "not started (error " + std::to_string(startError_) + ")";
    else if (::WaitForSingleObject(process_.Get(), 0) != WAIT_TIMEOUT && ::GetExitCodeProcess(process_.Get(), &code))
        state = "ended with exit code " + std::to_string(code);
    ADD_FAILURE() << "the helper program did not come up: " << state << ", its log "
                  << testing::PrintToString(log.Lines());
    return false;
}

Peer::~Peer()
{
    // A helper that never started or has already ended needs nothing.
    if (!process_.Valid() || ::WaitForSingleObject(process_.Get(), 0) != WAIT_TIMEOUT) return;
    if (HWND window = Window()) ::PostMessageW(window, WM_CLOSE, 0, 0);
    // A helper still running after ten seconds is ended with exit code 99.
    if (::WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(process_.Get(), 99);
}

DWORD Peer::WaitForExit(DWORD limitMs)
{
    // STILL_ACTIVE stands both for "never started" and for "still running at the limit".
    if (!process_.Valid() || ::WaitForSingleObject(process_.Get(), limitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

HWND Peer::Window() const
{
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId_, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // The first visible top-level window of the process, in EnumWindows order, is taken.
            if (owner != s->processId || !::IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD RunPeer(const std::wstring& program, const std::vector<std::wstring>& arguments)
{
    Peer peer(program, arguments);
    // The peer is destroyed on return, so a helper still running at the limit is closed by the
    // destructor.
    return peer.WaitForExit();
}

namespace {

void SendMouse(DWORD flags, POINT point)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input spans 0..65535 across the screen. On a 1920-wide screen, x = 959 gives 959 *
    // 65535 / 1919 = 32750.
    input.mi.dx = static_cast<LONG>(point.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(point.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

POINT CursorNow()
{
    POINT point{};
    ::GetCursorPos(&point);
    return point;
}

} // namespace

void MoveMouse(POINT point)
{
    SendMouse(0, point);
    WaitUntil([&] {
        const POINT now = CursorNow();
        return now.x == point.x && now.y == point.y;
    }, 5000);
}

void GlideMouse(POINT from, POINT to)
{
    const int steps = 12;
    // Twelve equal steps with integer division, and the last step lands exactly on to. From x 0 to
    // 100, the first step is x 8.
    for (int step = 1; step <= steps; ++step)
        MoveMouse(POINT{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
}

void PressLeftButton()
{
    // Pressed where the cursor already is, so pressing does not move it.
    SendMouse(MOUSEEVENTF_LEFTDOWN, CursorNow());
}

void ReleaseLeftButton()
{
    SendMouse(MOUSEEVENTF_LEFTUP, CursorNow());
}

void PressKey(WORD key)
{
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    // The key-up event is a copy of the key-down event with only the flag added.
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

POINT Center(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

HWND CaptureOfThreadOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Null when the window has no thread, the query fails, or nothing holds the capture.
    return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndCapture : nullptr;
}

} // namespace transfertest
