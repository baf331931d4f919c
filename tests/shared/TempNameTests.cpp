#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

#include <set>

using namespace filetests;
using testsupport::TempDir;

namespace {

bool IsUpperHex(const std::wstring& text) {
    if (text.empty()) return false;
    for (wchar_t ch : text)
        if (!((ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'F'))) return false;
    return true;
}

TEST(GetUniqueTempName, FolderPrefixAndTimeInHex) {
    TempDir dir;
    const std::wstring name = GetUniqueTempName(dir.Path(), L"Ravo");
    const std::wstring start = dir.Path() + L"\\Ravo";
    ASSERT_EQ(start, name.substr(0, start.size()));
    const std::wstring digits = name.substr(start.size());
    EXPECT_TRUE(IsUpperHex(digits)) << name;
    EXPECT_GE(digits.size(), 2u);    // seconds then milliseconds, no separator
    EXPECT_LE(digits.size(), 5u);    // at most "3B" and "3E7"
    EXPECT_FALSE(Exists(name));      // only chosen, not created
}

TEST(GetUniqueTempName, BurstOfCallsNeverReturnsATakenName) {
    TempDir dir;
    std::set<std::wstring> seen;
    for (int i = 0; i < 150; ++i) {
        const std::wstring name = GetUniqueTempName(dir.Path(), L"Ravo");
        ASSERT_FALSE(name.empty());
        // Taking the name at once forces the next calls of the same millisecond to count on.
        ASSERT_TRUE(CreateDirectoryW(name.c_str(), nullptr)) << name << L" was taken";
        seen.insert(name);
    }
    EXPECT_EQ(150u, seen.size());
}

TEST(GetUniqueTempName, LongFolderIsNotCut) {
    TempDir dir;
    std::wstring folder = dir.Path();
    for (int i = 0; i < 6; ++i) folder += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
    ASSERT_TRUE(CreateDirectoryTree(folder));
    ASSERT_GT(folder.size(), static_cast<size_t>(MAX_PATH));

    std::set<std::wstring> seen;
    for (int i = 0; i < 50; ++i) {
        const std::wstring name = GetUniqueTempName(folder, L"Ravo");
        ASSERT_EQ(folder + L"\\Ravo", name.substr(0, folder.size() + 5)) << name;
        EXPECT_TRUE(IsUpperHex(name.substr(folder.size() + 5))) << name;
        ASSERT_TRUE(CreateDirectoryW(ToLongPath(name).c_str(), nullptr)) << name << L" was taken";
        seen.insert(name);
    }
    EXPECT_EQ(50u, seen.size());
}

TEST(GetUniqueTempName, GivesUpWhenNoNameCanBeTested) {
    // Every candidate fails with an error other than not-found (here: an invalid name):
    // the search ends with an empty result instead of going on for ever.
    TempDir dir;
    SetLastError(0);
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((dir / L"bad<1").c_str()));
    ASSERT_NE(ERROR_FILE_NOT_FOUND, GetLastError());
    ASSERT_NE(ERROR_PATH_NOT_FOUND, GetLastError());

    const ULONGLONG started = GetTickCount64();
    EXPECT_EQ(L"", GetUniqueTempName(dir.Path(), L"bad<"));
    EXPECT_LT(GetTickCount64() - started, 5000u);
}

} // namespace
