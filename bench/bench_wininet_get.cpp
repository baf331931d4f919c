// The least a program does to ask the same server the same question: one WinINet GET of the
// update path on 127.0.0.1, port 80, its body read whole. The reference of the update check's
// figure; prints "check-ms" from the first WinINet call until the body is read.
//
//   bench_wininet_get <object path and query>
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <string>

#include "Timing.h"

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* object = argc > 1 ? argv[1] : L"/update/check";
    const double start = Now();
    HINTERNET root = ::InternetOpenW(L"bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection = ::InternetConnectW(root, L"127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = ::HttpOpenRequestW(connection, L"GET", object, nullptr, nullptr, nullptr,
                                           INTERNET_FLAG_NO_CACHE_WRITE, 0);
    std::string body;
    if (request && ::HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
        char buffer[4096];
        DWORD read = 0;
        while (::InternetReadFile(request, buffer, sizeof(buffer), &read) && read > 0) body.append(buffer, read);
    }
    const double elapsed = MillisecondsSince(start);
    ::InternetCloseHandle(request);
    ::InternetCloseHandle(connection);
    ::InternetCloseHandle(root);
    if (body.empty()) {
        std::fprintf(stderr, "no answer from 127.0.0.1:80\n");
        return 1;
    }
    std::printf("check-ms %.2f\n", elapsed);
    return 0;
}
