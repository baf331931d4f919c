#include "MapiMailer.h"

#include <mapi.h>

namespace {

// The wide forms of the Simple MAPI records, declared here: the platform headers at hand have
// only the ANSI ones.
struct MapiRecipientW {
    ULONG reserved;
    ULONG recipientClass;
    PWSTR name;
    PWSTR address;
    ULONG entryIdSize;
    LPVOID entryId;
};

struct MapiFileW {
    ULONG reserved;
    ULONG flags;
    ULONG position;
    PWSTR pathName;
    PWSTR fileName;
    LPVOID fileType;
};

struct MapiMessageW {
    ULONG reserved;
    PWSTR subject;
    PWSTR noteText;
    PWSTR messageType;
    PWSTR dateReceived;
    PWSTR conversationId;
    FLAGS flags;
    MapiRecipientW* originator;
    ULONG recipientCount;
    MapiRecipientW* recipients;
    ULONG fileCount;
    MapiFileW* files;
};

using SendMailWFunction = ULONG(WINAPI*)(LHANDLE, ULONG_PTR, MapiMessageW*, FLAGS, ULONG);

const FLAGS kLogonFlags = MAPI_LOGON_UI | MAPI_NEW_SESSION;
const FLAGS kSendFlags = MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG;
const ULONG kAnywhere = static_cast<ULONG>(-1);

// The path in the ANSI code page, or empty when a character has no equivalent there.
std::string ToAnsi(const std::wstring& path)
{
    if (path.empty()) return std::string();
    BOOL lossy = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0,
                                           nullptr, &lossy);
    if (size <= 0 || lossy) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), &out[0], size, nullptr, &lossy);
    return lossy ? std::string() : out;
}

// The path as a library without wide names can take it; empty when none names the file.
std::string AnsiNameOf(const std::wstring& path)
{
    std::string ansi = ToAnsi(path);
    if (!ansi.empty()) return ansi;
    const DWORD size = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::string();
    std::wstring shortPath(size, L'\0');
    const DWORD written = ::GetShortPathNameW(path.c_str(), &shortPath[0], size);
    if (written == 0 || written >= size) return std::string();
    shortPath.resize(written);
    return ToAnsi(shortPath);
}

} // namespace

MapiMailer::MapiMailer(const std::vector<std::wstring>& attachments, const wchar_t* library)
    : attachments_(attachments), module_(::LoadLibraryW(library))
{
}

MapiMailer::~MapiMailer()
{
    if (module_) ::FreeLibrary(module_);
}

MapiMailer::Result MapiMailer::Send()
{
    if (!module_) return NoMailLibrary;
    auto logon = reinterpret_cast<LPMAPILOGON>(::GetProcAddress(module_, "MAPILogon"));
    auto logoff = reinterpret_cast<LPMAPILOGOFF>(::GetProcAddress(module_, "MAPILogoff"));
    void* sendMail = reinterpret_cast<void*>(::GetProcAddress(module_, "MAPISendMail"));
    void* sendMailW = reinterpret_cast<void*>(::GetProcAddress(module_, "MAPISendMailW"));
    if (!logon || !logoff || (!sendMail && !sendMailW)) return NoMailLibrary;

    // The paths are settled before the logon, so that a path that cannot be passed opens no
    // session for nothing.
    std::vector<std::string> ansiPaths;
    if (!sendMailW) {
        for (const std::wstring& path : attachments_) {
            ansiPaths.push_back(AnsiNameOf(path));
            if (ansiPaths.back().empty()) return PathNotNamed;
        }
    }

    LHANDLE session = 0;
    char empty[1] = {'\0'};
    if (logon(0, empty, empty, kLogonFlags, 0, &session) != SUCCESS_SUCCESS) return LogonRefused;

    // The message logs on by itself (a null session with the logon flags); what the mail
    // program answers, sent or discarded, is the user's business.
    if (sendMailW) {
        std::vector<MapiFileW> files;
        for (std::wstring& path : attachments_) files.push_back({0, 0, kAnywhere, &path[0], nullptr, nullptr});
        MapiMessageW message{};
        message.fileCount = static_cast<ULONG>(files.size());
        message.files = files.empty() ? nullptr : files.data();
        reinterpret_cast<SendMailWFunction>(sendMailW)(0, 0, &message, kSendFlags, 0);
    } else {
        std::vector<MapiFileDesc> files;
        for (std::string& path : ansiPaths) {
            MapiFileDesc file{};
            file.nPosition = kAnywhere;
            file.lpszPathName = &path[0];
            files.push_back(file);
        }
        MapiMessage message{};
        message.nFileCount = static_cast<ULONG>(files.size());
        message.lpFiles = files.empty() ? nullptr : files.data();
        reinterpret_cast<LPMAPISENDMAIL>(sendMail)(0, 0, &message, kSendFlags, 0);
    }
    logoff(session, 0, 0, 0);
    return HandedOver;
}
