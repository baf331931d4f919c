#include "ArchiveFileAccess.h"
#include "Handles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::WriteFileBytes;

struct VolumeCase {
    const wchar_t* given;
    std::vector<const wchar_t*> existing;   // files made beside it
    const wchar_t* expected;                 // what the path becomes
};

TEST(FirstVolume, AnyVolumeOfASetLeadsToTheFirstWhenItExists)
{
    const std::vector<VolumeCase> cases = {
        {L"x.7z.003", {L"x.7z.001"}, L"x.7z.001"},
        {L"x.7z.003", {}, L"x.7z.003"},
        {L"x.007", {L"x.001"}, L"x.001"},
        {L"b.0004", {L"b.001"}, L"b.001"},
        {L"x.r07", {L"x.rar"}, L"x.rar"},
        {L"x.R07", {L"x.rar"}, L"x.rar"},
        {L"x.part3.rar", {L"x.part1.rar"}, L"x.part1.rar"},
        {L"x.part3.rar", {}, L"x.part3.rar"},
        {L"x.part03.rar", {L"x.part01.rar"}, L"x.part01.rar"},
        {L"x.part007.rar", {L"x.part001.rar"}, L"x.part001.rar"},
        {L"x.Part03.rar", {L"x.Part01.rar", L"x.part01.rar"}, L"x.Part03.rar"},
        {L"x.rar", {}, L"x.rar"},
        {L"x.partAB.rar", {L"x.part01.rar"}, L"x.partAB.rar"},
        {L"x.zip", {L"x.001", L"x.rar"}, L"x.zip"},
        {L"x.tar", {L"x.001", L"x.rar"}, L"x.tar"},
        {L"x.rev", {L"x.rar"}, L"x.rev"},
        {L"x.7z", {L"x.001"}, L"x.7z"},
        {L"x.r1", {L"x.rar"}, L"x.r1"},
        {L"x.12", {L"x.001"}, L"x.12"},
        {L"noextension", {}, L"noextension"},
    };
    for (const VolumeCase& c : cases) {
        TempDir dir;
        for (const wchar_t* name : c.existing) ASSERT_TRUE(WriteFileBytes(dir / name, "v"));
        std::wstring path = dir / c.given;
        GetFirstVolumePath(path);
        EXPECT_EQ(dir / c.expected, path) << testsupport::Utf8(c.given);
    }
}

TEST(FirstVolume, OnlyTheLastElementOfThePathCountsAndTheResultUsesBackslashes)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / L"set.001\\data", "v"));   // a folder named like a volume
    std::wstring inside = dir / L"set.001\\data";
    GetFirstVolumePath(inside);
    EXPECT_EQ(dir / L"set.001\\data", inside);

    ASSERT_TRUE(WriteFileBytes(dir / L"v.7z.001", "v"));
    std::wstring forward = dir.Path() + L"/v.7z.002";
    GetFirstVolumePath(forward);
    EXPECT_EQ(dir / L"v.7z.001", forward);
}

TEST(FileAccess, EachKindOfFailureHasItsCode)
{
    TempDir dir;
    const std::wstring file = dir / L"a.7z";
    ASSERT_TRUE(WriteFileBytes(file, "data"));
    EXPECT_EQ(FileAccessible, CheckArchiveFileAccess(file, false));
    EXPECT_EQ(FileAccessible, CheckArchiveFileAccess(file, true));
    EXPECT_EQ(FileMissing, CheckArchiveFileAccess(dir / L"missing.7z", false));
    EXPECT_EQ(FileMissing, CheckArchiveFileAccess(dir / L"no folder\\a.7z", false));

    {
        // Held by another opener that shares nothing.
        handles::FileHandle holder(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder.Valid());
        EXPECT_EQ(FileInUse, CheckArchiveFileAccess(file, false));
    }
    {
        // Written by another opener that shares reading only: the file cannot be opened
        // shared for reading while a writer holds it.
        handles::FileHandle writer(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(writer.Valid());
        EXPECT_EQ(FileInUse, CheckArchiveFileAccess(file, false));
    }

    const std::wstring readOnly = dir / L"r.7z";
    ASSERT_TRUE(WriteFileBytes(readOnly, "data"));
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FileAccessible, CheckArchiveFileAccess(readOnly, false));
    EXPECT_EQ(FileAccessDenied, CheckArchiveFileAccess(readOnly, true));
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A name the file system refuses is neither missing nor in use.
    EXPECT_EQ(FileAccessOtherError, CheckArchiveFileAccess(dir / L"bad\"name.7z", false));
}

} // namespace
