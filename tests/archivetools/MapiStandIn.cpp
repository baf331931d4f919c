// A stand-in for the system's Simple MAPI library, for the tests: it shows no window and
// writes what it was asked into the file named by the environment variable RAVO_MAPI_LOG of
// the process, one line per call. RAVO_MAPI_REFUSE_LOGON set refuses the logon. With
// RAVO_MAPI_KEEP naming a folder, every attachment is copied there as it is sent (a program
// that ends after mailing may take its file with it). Built as Mapi32.dll beside the tests
// (with wide names) and as MapiAnsiStandIn.dll (without them).
#include <windows.h>

#include <mapi.h>

#include <cstdio>
#include <string>

namespace {

const LHANDLE kSession = 0x5150;

void Log(const std::wstring& line)
{
    wchar_t path[MAX_PATH];
    if (!::GetEnvironmentVariableW(L"RAVO_MAPI_LOG", path, MAX_PATH)) return;
    HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::wstring text = line + L"\n";
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], size, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
}

// A copy of the attachment in the folder of RAVO_MAPI_KEEP, under its own file name.
void Keep(const std::wstring& path)
{
    wchar_t folder[MAX_PATH];
    if (!::GetEnvironmentVariableW(L"RAVO_MAPI_KEEP", folder, MAX_PATH)) return;
    const size_t separator = path.find_last_of(L"\\/");
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    ::CopyFileW(path.c_str(), (std::wstring(folder) + L"\\" + name).c_str(), FALSE);
}

std::wstring Hex(ULONG_PTR value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%llx", static_cast<unsigned long long>(value));
    return text;
}

std::wstring FromAnsi(const char* text)
{
    if (!text) return L"(none)";
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1) ::MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], size);
    return out;
}

struct FileW {
    ULONG reserved;
    ULONG flags;
    ULONG position;
    PWSTR pathName;
    PWSTR fileName;
    LPVOID fileType;
};

struct MessageW {
    ULONG reserved;
    PWSTR subject;
    PWSTR noteText;
    PWSTR messageType;
    PWSTR dateReceived;
    PWSTR conversationId;
    FLAGS flags;
    LPVOID originator;
    ULONG recipientCount;
    LPVOID recipients;
    ULONG fileCount;
    FileW* files;
};

} // namespace

extern "C" {

__declspec(dllexport) ULONG WINAPI MAPILogon(ULONG_PTR window, LPSTR profile, LPSTR password, FLAGS flags, ULONG,
                                             LPLHANDLE session)
{
    Log(L"logon window=" + Hex(window) + L" profile=" + FromAnsi(profile) + L" password=" + FromAnsi(password) +
        L" flags=" + Hex(flags));
    if (::GetEnvironmentVariableW(L"RAVO_MAPI_REFUSE_LOGON", nullptr, 0)) return MAPI_E_LOGIN_FAILURE;
    *session = kSession;
    return SUCCESS_SUCCESS;
}

__declspec(dllexport) ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS flags, ULONG)
{
    Log(L"logoff session=" + Hex(session) + L" flags=" + Hex(flags));
    return SUCCESS_SUCCESS;
}

__declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG)
{
    std::wstring line = L"send session=" + Hex(session) + L" flags=" + Hex(flags) + L" subject=" +
                        FromAnsi(message->lpszSubject) + L" recipients=" + Hex(message->nRecipCount) + L" files=" +
                        Hex(message->nFileCount);
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        line += L" | path=" + FromAnsi(message->lpFiles[i].lpszPathName) + L" name=" +
                FromAnsi(message->lpFiles[i].lpszFileName) + L" position=" + Hex(message->lpFiles[i].nPosition);
        if (message->lpFiles[i].lpszPathName) Keep(FromAnsi(message->lpFiles[i].lpszPathName));
    }
    Log(line);
    return SUCCESS_SUCCESS;
}

#ifndef MAPI_ANSI_ONLY
static std::wstring OrNone(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring(L"(none)");
}

__declspec(dllexport) ULONG WINAPI MAPISendMailW(LHANDLE session, ULONG_PTR, MessageW* message, FLAGS flags, ULONG)
{
    std::wstring line = L"sendW session=" + Hex(session) + L" flags=" + Hex(flags) + L" subject=" +
                        OrNone(message->subject) + L" recipients=" + Hex(message->recipientCount) + L" files=" +
                        Hex(message->fileCount);
    for (ULONG i = 0; i < message->fileCount; ++i) {
        line += L" | path=" + OrNone(message->files[i].pathName) + L" name=" + OrNone(message->files[i].fileName) +
                L" position=" + Hex(message->files[i].position);
        if (message->files[i].pathName) Keep(message->files[i].pathName);
    }
    Log(line);
    return SUCCESS_SUCCESS;
}
#endif

} // extern "C"
