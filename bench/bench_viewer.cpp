// The internal viewer over a large text file:
//   bench_viewer index <file>       indexes the whole file in the background, as the viewer does,
//                                   and prints the seconds, the rate and the index's bytes a line;
//   bench_viewer read <file>        reads the file from start to end, as plainly as a program can;
//   bench_viewer first-page <file>  opens the viewer window on the file and prints the
//                                   milliseconds until its first page has been drawn.
#include "ActiveFile.h"
#include <boost/make_shared.hpp>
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
    if (mode == L"direct") {
        LARGE_INTEGER a = Now();
        auto d = boost::make_shared<viewer::Descriptor>();
        viewer::FileReader<char> r(path, d);
        LARGE_INTEGER b = Now();
        r.BuildIndex();
        LARGE_INTEGER c = Now();
        std::printf("open %.4f index %.4f lines %llu\n", Seconds(a, b), Seconds(b, c), (unsigned long long)d->LineCount());
        return 0;
    }
    return 1;
}
