/*
 * Compares the folder, version, GUID and file queries with direct Windows API calls on files made
 * in a temporary folder. It covers how missing paths are reported: 0 for sizes and times, false
 * for existence when the name is not found, and true for unreadable folders. It also covers path
 * forms: forward slashes, other case, trailing separators and the long form from ToLongPath.
 */
#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

#include <shlobj.h>

#include <cwctype>

using namespace filetests;
using testsupport::TempDir;

namespace {

TEST(PlatformFolders, TempSystemAndModuleFolders) {
    wchar_t temp[MAX_PATH * 2];
    const DWORD n = GetTempPathW(MAX_PATH * 2, temp);
    // n excludes the terminator, so the strings compare without it.
    EXPECT_EQ(std::wstring(temp, n), GetTempFolderPath());
    EXPECT_EQ(L'\\', GetTempFolderPath().back());   // the platform's final backslash is kept

    const std::wstring system = GetSystemDirectoryPath();
    ASSERT_FALSE(system.empty());
    EXPECT_TRUE(IsFolder(system));

    // The program's own folder, without a trailing separator.
    wchar_t exe[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH * 2);
    const std::wstring program(exe, length);
    EXPECT_EQ(program.substr(0, program.find_last_of(L'\\')), GetModuleDirectory());
    EXPECT_EQ(GetModuleDirectory(), GetModuleDirectory(GetModuleHandleW(nullptr)));
    // The comparison ignores case because the two calls may spell the system folder differently.
    EXPECT_EQ(0, CompareNoCase(system, GetModuleDirectory(GetModuleHandleW(L"kernel32.dll"))));
    // A handle that names no loaded module gives an empty path rather than an error.
    EXPECT_EQ(L"", GetModuleDirectory(reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x10))));
}

TEST(PlatformFolders, SpecialFolders) {
    wchar_t desktop[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
    EXPECT_EQ(desktop, GetDesktopDirectoryPath());
    EXPECT_EQ(GetSystemDirectoryPath(), GetSpecialFolderPath(CSIDL_SYSTEM));
    EXPECT_EQ(L"", GetSpecialFolderPath(0x7F));   // no such folder id
}

TEST(PlatformQueries, VersionChecks) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    // Major version 6 or above counts as Vista or later; only 5.0 counts as Windows 2000.
    EXPECT_EQ(info.dwMajorVersion > 5, IsVistaOrLater());
    EXPECT_EQ(info.dwMajorVersion == 5 && info.dwMinorVersion == 0, IsWindows2000());
}

TEST(PlatformQueries, NewGuidStringHasTheRegistryForm) {
    const std::wstring a = NewGuidString();
    const std::wstring b = NewGuidString();
    // 38 characters are 32 hex digits, 4 dashes and 2 braces. The digits take positions 1-8,
    // 10-13, 15-18, 20-23 and 25-36, which puts the dashes at 9, 14, 19 and 24.
    ASSERT_EQ(38u, a.size());
    EXPECT_EQ(L'{', a.front());
    EXPECT_EQ(L'}', a.back());
    for (size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(L'-', a[i]) << a;
    for (wchar_t ch : a.substr(1, 36)) {
        if (ch != L'-') {
            // Hex letters must be upper case; lower case fails this check.
            EXPECT_TRUE(std::iswdigit(ch) || (ch >= L'A' && ch <= L'F')) << a;
        }
    }
    EXPECT_NE(a, b);
}

TEST(FileExists, OnlyNotFoundCountsAsMissing) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"file.txt"));
    EXPECT_TRUE(FileExists(dir / L"file.txt"));
    EXPECT_TRUE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir / L"missing.txt"));            // file not found
    EXPECT_FALSE(FileExists(dir / L"missing\\file.txt"));      // path not found
    // A name whose attributes cannot be read for another reason (an invalid name) counts as existing.
    SetLastError(0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((dir / L"bad<name").c_str()));
    const DWORD error = GetLastError();
    ASSERT_NE(ERROR_FILE_NOT_FOUND, error);
    ASSERT_NE(ERROR_PATH_NOT_FOUND, error);
    EXPECT_TRUE(FileExists(dir / L"bad<name"));
}

TEST(IsFolderUnreadable, TrueWhenTheFolderCannotBeListed) {
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryW((dir / L"empty").c_str(), nullptr));
    ASSERT_TRUE(MakeFile(dir / L"file.txt"));
    EXPECT_FALSE(IsFolderUnreadable(dir.Path()));
    EXPECT_FALSE(IsFolderUnreadable(dir / L"empty"));
    std::wstring generic = dir / L"empty";
    for (wchar_t& ch : generic)
        if (ch == L'\\') ch = L'/';
    // The same folder path with forward slashes must be listed as it is, without conversion by the
    // caller.
    EXPECT_FALSE(IsFolderUnreadable(generic));                 // the generic form with '/' works as it stands
    EXPECT_TRUE(IsFolderUnreadable(dir / L"missing"));
    EXPECT_TRUE(IsFolderUnreadable(dir / L"file.txt"));
}

TEST(FileFacts, SizeOfSmallAndHugeFiles) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"small.bin", std::string(12345, 'x')));
    EXPECT_EQ(12345u, GetFileSize64(dir / L"small.bin"));
    ASSERT_TRUE(MakeFile(dir / L"empty.bin", ""));
    EXPECT_EQ(0u, GetFileSize64(dir / L"empty.bin"));

    // Past 4 GiB (a sparse file): the size needs all 64 bits.
    const uint64_t huge = (5ull << 30) + 7;
    {
        HANDLE h = CreateFileW((dir / L"huge.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(huge);
        // Moving the pointer and setting the end extends the file without writing any data.
        EXPECT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(h));
        CloseHandle(h);
    }
    EXPECT_EQ(huge, GetFileSize64(dir / L"huge.bin"));

    EXPECT_EQ(0u, GetFileSize64(dir / L"missing.bin"));
    // A folder gives 0 like a missing file.
    EXPECT_EQ(0u, GetFileSize64(dir.Path()));   // a folder is not opened
}

TEST(FileFacts, LastWriteTimeIsTheWholeFiletime) {
    TempDir dir;
    const std::wstring path = dir / L"dated.txt";
    ASSERT_TRUE(MakeFile(path));
    const uint64_t stamp = 0x01D9A1B2C3D4E5F0ull;   // a time in 2023, with the low bits set
    {
        HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        FILETIME ft;
        ft.dwLowDateTime = static_cast<DWORD>(stamp);
        ft.dwHighDateTime = static_cast<DWORD>(stamp >> 32);
        EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
        CloseHandle(h);
    }
    // Kept by the file system at its own precision: compare to the second.
    EXPECT_EQ(stamp / 10000000, GetFileLastWriteTime(path) / 10000000);
    // A missing file reports 0 rather than failing.
    EXPECT_EQ(0u, GetFileLastWriteTime(dir / L"missing.txt"));
}

TEST(GetFullPath, ResolvesAgainstTheCurrentFolder) {
    // The ".." cancels "sub", so the result is the current folder plus "\name.txt". The folder sub
    // need not exist.
    std::wstring path = L"sub\\..\\name.txt";
    EXPECT_TRUE(GetFullPath(path));
    EXPECT_EQ(CurrentDirectory() + L"\\name.txt", path);

    std::wstring forward = L"C:/a/b";
    EXPECT_TRUE(GetFullPath(forward));
    EXPECT_EQ(L"C:\\a\\b", forward);

    std::wstring empty;
    // Empty input fails and stays empty rather than resolving to the current folder.
    EXPECT_FALSE(GetFullPath(empty));
    EXPECT_EQ(L"", empty);
}

TEST(FileQueries, TheSameFileHoweverItsPathIsSpelt) {
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryTree(dir / L"Data"));
    ASSERT_TRUE(MakeFile(dir / L"Data\\a.7z"));
    ASSERT_TRUE(MakeFile(dir / L"Data\\b.7z"));
    // Different case and a forward slash still name the same file, since the comparison goes
    // through the file system.
    std::wstring slashed = dir / L"data/A.7Z";
    EXPECT_TRUE(IsSameFileOnDisk(dir / L"Data\\a.7z", slashed));
    EXPECT_TRUE(IsSameFileOnDisk(dir / L"Data\\a.7z", ToLongPath(dir / L"Data\\a.7z")));
    EXPECT_TRUE(IsSameFileOnDisk(dir / L"Data", dir / L"Data\\"));
    EXPECT_FALSE(IsSameFileOnDisk(dir / L"Data\\a.7z", dir / L"Data\\b.7z"));
    EXPECT_FALSE(IsSameFileOnDisk(dir / L"Data\\a.7z", dir / L"Data\\missing.7z"));
    // Even identical text gives false when the file is missing, so the answer comes from the files
    // on disk and not from the strings.
    EXPECT_FALSE(IsSameFileOnDisk(dir / L"missing", dir / L"missing"));
}

} // namespace

