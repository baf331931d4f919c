// The log of a helper program: one line per event, written at once, so that a test waiting for
// a line sees it as soon as it happened.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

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
