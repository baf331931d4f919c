// Another program at the clipboard.
//   ClipboardPeer read <log> <times>: asks <times> times for the clipboard's file list; logs
//     "read <count> <milliseconds>" (or "none") and one "path <path>" line per path each time.
//   ClipboardPeer write <log> wide|ansi <pFiles> <path>...: puts a file list of its own on the
//     clipboard, its list at offset pFiles, in UTF-16 or in the ANSI code page; logs "written".
#include "PeerSupport.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int Read(PeerLog& log, int times)
{
    for (int time = 0; time < times; ++time) {
        const DWORD start = ::GetTickCount();
        if (!::OpenClipboard(nullptr)) {
            log.Line("none");
            continue;
        }
        HDROP drop = static_cast<HDROP>(::GetClipboardData(CF_HDROP));
        const DWORD elapsed = ::GetTickCount() - start;
        const std::vector<std::wstring> paths = PathsOf(drop);
        ::CloseClipboard();
        if (!drop) {
            log.Line("none");
            continue;
        }
        log.Line("read %u %lu", static_cast<unsigned>(paths.size()), elapsed);
        for (const std::wstring& path : paths) log.Line("path %s", PeerLog::Utf8(path).c_str());
    }
    return 0;
}

int Write(PeerLog& log, bool wide, DWORD listOffset, const std::vector<std::wstring>& paths)
{
    std::string list;
    for (const std::wstring& path : paths) {
        if (wide) {
            list.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
        } else {
            const int size = ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
            std::string ansi(static_cast<size_t>(size), '\0');
            ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, &ansi[0], size, nullptr, nullptr);
            list += ansi;   // with its NUL
        }
    }
    list.append(wide ? sizeof(wchar_t) : 1, '\0');
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, listOffset + list.size());
    auto* bytes = static_cast<char*>(::GlobalLock(block));
    auto* header = reinterpret_cast<DROPFILES*>(bytes);
    header->pFiles = listOffset;
    header->fWide = wide;
    std::memcpy(bytes + listOffset, list.data(), list.size());
    ::GlobalUnlock(block);
    if (!::OpenClipboard(nullptr)) return 1;
    ::EmptyClipboard();
    const bool set = ::SetClipboardData(CF_HDROP, block) != nullptr;
    ::CloseClipboard();
    log.Line(set ? "written" : "failed");
    return set ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) return 2;
    const std::wstring mode = argv[1];
    PeerLog log(argv[2]);
    if (mode == L"read") return Read(log, _wtoi(argv[3]));
    if (mode == L"write" && argc >= 5) {
        std::vector<std::wstring> paths(argv + 5, argv + argc);
        return Write(log, std::wstring(argv[3]) == L"wide", static_cast<DWORD>(_wtoi(argv[4])), paths);
    }
    return 2;
}
