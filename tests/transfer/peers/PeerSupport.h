// What the helper programs share: their log, the paths of a file list and their window.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// The log of a helper program: one line per event, written at once, so that a test waiting for
// a line sees it as soon as it happened.
class PeerLog {
public:
    explicit PeerLog(const wchar_t* path) : file_(_wfopen(path, L"w")) {}
    ~PeerLog()
    {
        if (file_) std::fclose(file_);
    }
    PeerLog(const PeerLog&) = delete;
    PeerLog& operator=(const PeerLog&) = delete;

    void Line(const char* format, ...)
    {
        if (!file_) return;
        va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
        std::fputc('\n', file_);
        std::fflush(file_);
    }

    // A path as UTF-8.
    static std::string Utf8(const std::wstring& text)
    {
        if (text.empty()) return std::string();
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                               nullptr, nullptr);
        std::string out(static_cast<size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
        return out;
    }

private:
    FILE* file_;
};

// The paths of a file list, read as other programs read them.
inline std::vector<std::wstring> PathsOf(HDROP drop)
{
    std::vector<std::wstring> paths;
    const UINT count = drop ? ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        ::DragQueryFileW(drop, i, &path[0], length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    return paths;
}

// A plain window of the helper program at the place, shown.
inline HWND MakePeerWindow(const wchar_t* className, WNDPROC procedure, int x, int y, int size)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowW(className, className, WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, size, size, nullptr,
                                  nullptr, nullptr, nullptr);
    ::UpdateWindow(window);
    return window;
}
