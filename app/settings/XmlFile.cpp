/*
 * Converts between UTF-16 texts with LF line ends in memory and UTF-8 files with CR LF line ends.
 * ReadXmlFile reads the whole file, decodes it and drops each CR that stands before an LF.
 * WriteXmlFileReplacing does the reverse into a flushed temporary file, then renames that file
 * over the target, retrying while the target is briefly held.
 */
#include "XmlFile.h"

#include "Handles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program's own files are a few kilobytes; anything this large was not written by it.
const LONGLONG kLargestReadableFile = 16 * 1024 * 1024;

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    // The first call only measures; a result of 0 (conversion failed) gives an empty text instead
    // of a negative size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr,
                            nullptr);
    return bytes;
}

std::wstring WithoutCarriageReturns(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        result += text[i];
    }
    return result;
}

std::wstring WithCarriageReturns(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        // Every LF gets a CR in front, so "a\nb" is written as "a\r\nb", which ReadXmlFile turns
        // back into "a\nb".
        if (c == L'\n') result += L'\r';
        result += c;
    }
    return result;
}

DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS empties an existing file; share mode 0 keeps other openers out while it is
    // written.
    handles::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return GetLastError();
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
        // A write that makes no progress would loop for ever; it ends with ERROR_WRITE_FAULT
        // instead.
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    // The data reaches the disk before the rename makes it the target.
    if (!FlushFileBuffers(file.Get())) return GetLastError();
    return ERROR_SUCCESS;
}

// Another process may hold the target open for a moment (a reader without delete sharing).
DWORD MoveOverTarget(const std::wstring& source, const std::wstring& target) {
    DWORD error = ERROR_SUCCESS;
    // Up to 10 attempts 20 ms apart, retried only for sharing, access and lock errors; any other
    // error returns at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
            break;
        Sleep(20);
    }
    return error;
}

} // namespace

EXmlFileRead ReadXmlFile(const std::wstring& path, std::wstring& text) {
    text.clear();
    handles::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Any open failure counts as Missing, not only a file that does not exist.
    if (!file.Valid()) return EXmlFileRead::Missing;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestReadableFile) return EXmlFileRead::Unusable;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &read, nullptr))
            return EXmlFileRead::Unusable;
        // A file that shrank while being read ends the loop early; the resize below trims the
        // unused tail.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    text = WithoutCarriageReturns(FromUtf8(bytes));
    return EXmlFileRead::Ok;
}

DWORD WriteXmlFileReplacing(const std::wstring& path, const std::wstring& text) {
    if (path.empty()) return ERROR_INVALID_NAME;
    // E.g. settings.xml.1234.tmp for process 1234: beside the target, and separate for each
    // process.
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    DWORD error = WriteWholeFile(temporary, ToUtf8(WithCarriageReturns(text)));
    if (error == ERROR_SUCCESS) error = MoveOverTarget(temporary, path);
    // The temporary file is deleted on every failure, including after a failed move.
    if (error != ERROR_SUCCESS) DeleteFileW(temporary.c_str());
    return error;
}
