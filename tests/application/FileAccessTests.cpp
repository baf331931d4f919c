#include "application/ArchiveFileAccess.h"
#include "Handles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::WriteFileBytes;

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
