/*
 * Reads a whole file into a byte string after checking its size against a limit, opening it with
 * every sharing mode so other openers are not refused.
 */
#include "FileBytes.h"

#include "Handles.h"

#include <windows.h>

bool ReadSharedFile(const std::wstring& path, size_t limit, std::string& bytes)
{
    bytes.clear();
    handles::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = 0;
        // Each call asks for at most 1 MiB so the count fits a DWORD; a 3 MiB file takes three
        // reads.
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!::ReadFile(file.Get(), &bytes[done], wanted, &chunk, nullptr)) return false;
        if (chunk == 0) break;
        done += chunk;
    }
    // A file that shrank during the read ends the loop at a zero-byte read, and the string is cut
    // to what arrived.
    bytes.resize(done);
    return true;
}
