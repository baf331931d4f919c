// The internal viewer over a large text file:
//   bench_viewer index <file>       indexes the whole file in the background, as the viewer does,
//                                   and prints the seconds, the rate and the index's bytes a line;
//   bench_viewer read <file>        reads the file from start to end, as plainly as a program can;
//   bench_viewer first-page <file>  opens the viewer window on the file and prints the
//                                   milliseconds until its first page has been drawn.
#include "dialogs/viewer/ActiveFile.h"
#include "dialogs/viewer/InternalViewerDlg.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TimerManager.h"
#include "framework/Module.h"
#include "PathUtils.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

int Index(const std::wstring& path)
{
    const uint64_t size = GetFileSize64(path);
    LARGE_INTEGER start = Now();
    viewer::ActiveFile<char> file(path);
    file.StartIndexing();
    while (file.IsIndexing()) ::Sleep(1);
    LARGE_INTEGER end = Now();
    const double seconds = Seconds(start, end);
    const uint64_t lines = file.LineCount();
    std::printf("seconds %.4f mb-per-s %.1f lines %llu index-bytes-per-line %.3f\n", seconds,
                double(size) / (1 << 20) / seconds, static_cast<unsigned long long>(lines),
                lines ? double(file.IndexMemoryBytes()) / double(lines) : 0.0);
    return 0;
}

int Read(const std::wstring& path)
{
    const uint64_t size = GetFileSize64(path);
    LARGE_INTEGER start = Now();
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    std::vector<unsigned char> buffer(1 << 20);
    uint64_t total = 0;
    unsigned sum = 0;
    DWORD got = 0;
    while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        total += got;
        sum += buffer[got - 1];   // so the reads cannot be left out
    }
    ::CloseHandle(file);
    LARGE_INTEGER end = Now();
    const double seconds = Seconds(start, end);
    std::printf("seconds %.4f mb-per-s %.1f bytes %llu check %u\n", seconds, double(size) / (1 << 20) / seconds,
                static_cast<unsigned long long>(total), sum & 1);
    return total == size ? 0 : 3;
}

// The first page: the time from the request to open the file until the pane has been drawn
// with text. A hook sees the pane's text being set, has it drawn at once and closes the window.
LARGE_INTEGER g_start;
LARGE_INTEGER g_textSet;
LARGE_INTEGER g_drawn;
bool g_done = false;

bool IsPaneWithText(HWND window, LPARAM text)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    const wchar_t* chars = reinterpret_cast<const wchar_t*>(text);
    return std::wstring(name) == L"RavoViewerPane" && chars && std::wstring(chars).size() > 1;
}

LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && !g_done && call->message == WM_SETTEXT && IsPaneWithText(call->hwnd, call->lParam)) {
        g_done = true;
        g_textSet = Now();
        ::UpdateWindow(call->hwnd);
        g_drawn = Now();
        ::PostMessageW(::GetParent(call->hwnd), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

int FirstPage(const std::wstring& path)
{
    HMODULE lexorn = ::LoadLibraryExW((GetModuleDirectory() + L"\\..\\bin\\Lexorn.dll").c_str(), nullptr, 0);
    if (!lexorn) lexorn = ::LoadLibraryExW(L"Lexorn.dll", nullptr, 0);
    if (!lexorn) return 2;
    SetResourceModule(lexorn);
    fw::GetModule().SetResourceInstance(lexorn);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    GetTimerManager()->Create();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    // The program has its windows up when a file is viewed: a first viewer warms the window
    // system up, the second one is timed.
    LARGE_INTEGER closed{};
    for (int run = 0; run < 2; ++run) {
        g_done = false;
        g_start = Now();
        {
            InternalViewerDlg viewer(path, GetFileNamePart(path));
            viewer.DoModal(nullptr);
        }
        closed = Now();
        if (!g_done) return 3;
    }
    ::UnhookWindowsHookEx(hook);
    std::printf("first-page-ms %.2f text-ms %.2f closed-ms %.2f bytes %llu\n", Seconds(g_start, g_drawn) * 1000,
                Seconds(g_start, g_textSet) * 1000, Seconds(g_start, closed) * 1000,
                static_cast<unsigned long long>(GetFileSize64(path)));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_viewer index|read|first-page <file>\n");
        return 1;
    }
    const std::wstring mode = argv[1];
    const std::wstring path = argv[2];
    if (mode == L"index") return Index(path);
    if (mode == L"read") return Read(path);
    if (mode == L"first-page") return FirstPage(path);
    return 1;
}
