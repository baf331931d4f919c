// A stand-in for the user's own editor in the tests of opening files with a chosen program.
// It writes the path it was given into the record file that RAVO_TEST_EDITOR_RECORD names,
// waits until the event that RAVO_TEST_EDITOR_GO names is set (the test's user "types"),
// appends a line to the file, and then writes the record file's ".done" twin: once that is
// there, the change is made.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

bool WriteAll(const std::wstring& path, const std::string& bytes, DWORD disposition)
{
    HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA | GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    if (disposition == OPEN_EXISTING) ::SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const std::wstring record = Environment(L"RAVO_TEST_EDITOR_RECORD");
    if (!arguments || count != 2 || record.empty()) return 2;
    const std::wstring path = arguments[1];
    // The record appears whole: the test reads it as soon as it is there.
    const std::wstring part = record + L".part";
    if (!WriteAll(part, Utf8(path), CREATE_ALWAYS) ||
        !::MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 3;

    HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, Environment(L"RAVO_TEST_EDITOR_GO").c_str());
    if (!go) return 4;
    const DWORD waited = ::WaitForSingleObject(go, 60000);
    ::CloseHandle(go);
    if (waited != WAIT_OBJECT_0) return 5;

    if (!WriteAll(path, "\r\nchanged by the editor", OPEN_EXISTING)) return 6;
    return WriteAll(record + L".done", "done", CREATE_ALWAYS) ? 0 : 7;
}
