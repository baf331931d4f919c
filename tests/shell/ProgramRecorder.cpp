// Stands in for Ravo.exe (copied under that name into a folder the registry names as the
// program's home): writes its command line and show command into record.txt beside itself, and
// a copy of the file its command line names in quotes into list.copy (deleting the file, as the
// program does), then ends. record.txt
// appears whole, once everything is written.
#include <windows.h>

#include <string>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH * 4] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The text between the last pair of double quotes of the command line.
std::wstring LastQuoted(const std::wstring& commandLine)
{
    const size_t close = commandLine.rfind(L'"');
    if (close == std::wstring::npos || close == 0) return std::wstring();
    const size_t open = commandLine.rfind(L'"', close - 1);
    return open == std::wstring::npos ? std::wstring() : commandLine.substr(open + 1, close - open - 1);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring folder = OwnFolder();
    const std::wstring commandLine = ::GetCommandLineW();
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;

    const std::wstring listPath = LastQuoted(commandLine);
    if (!listPath.empty() && ::GetFileAttributesW(listPath.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !(::GetFileAttributesW(listPath.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
        ::CopyFileW(listPath.c_str(), (folder + L"\\list.copy").c_str(), FALSE);
    // As the program does, a list file (named by a GUID) goes once it has been read.
    const size_t nameStart = listPath.find_last_of(L"\\/");
    if (nameStart != std::wstring::npos && listPath.compare(nameStart + 1, 1, L"{") == 0) ::DeleteFileW(listPath.c_str());

    WriteBytes(folder + L"\\record.tmp", Utf8(commandLine) + "\n" + std::to_string(show) + "\n");
    ::MoveFileExW((folder + L"\\record.tmp").c_str(), (folder + L"\\record.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
