#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

using namespace filetests;
using testsupport::TempDir;

namespace {

TEST(VolumeSet, GapEndsTheSet) {
    // Volumes 1, 2 and 4 exist: only 1 and 2 belong to the set.
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"a.zip", std::string(10, 'a')));
    ASSERT_TRUE(MakeFile(dir / L"a.002", std::string(20, 'b')));
    ASSERT_TRUE(MakeFile(dir / L"a.004", std::string(40, 'd')));
    ASSERT_TRUE(MakeFile(dir / L"a.zip.002", std::string(80, 'x')));   // not a follower of a.zip

    EXPECT_EQ(30u, GetVolumeSetSize(dir / L"a.zip"));
    DeleteVolumeSet(dir / L"a.zip");
    EXPECT_FALSE(Exists(dir / L"a.zip"));
    EXPECT_FALSE(Exists(dir / L"a.002"));
    EXPECT_TRUE(Exists(dir / L"a.004"));
    EXPECT_TRUE(Exists(dir / L"a.zip.002"));
}

TEST(VolumeSet, NumberedFirstVolumeContinuesWithTheSameStem) {
    TempDir dir;
    const std::wstring folder = dir / L"set.d";   // a dot in a folder name is no extension
    ASSERT_TRUE(CreateDirectoryTree(folder));
    for (int i = 1; i <= 12; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"x.7z.%03d", i);
        ASSERT_TRUE(MakeFile(folder + L"\\" + name, std::string(static_cast<size_t>(i), 'v')));
    }
    EXPECT_EQ(78u, GetVolumeSetSize(folder + L"\\x.7z.001"));   // 1 + 2 + ... + 12
    DeleteVolumeSet(folder + L"\\x.7z.001");
    EXPECT_FALSE(Exists(folder + L"\\x.7z.001"));
    EXPECT_FALSE(Exists(folder + L"\\x.7z.012"));
}

TEST(VolumeSet, MissingFirstVolumeIsAnEmptySet) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"a.002"));
    EXPECT_EQ(0u, GetVolumeSetSize(dir / L"a.001"));
    DeleteVolumeSet(dir / L"a.001");
    EXPECT_TRUE(Exists(dir / L"a.002"));
}

TEST(VolumeSet, NameWithoutExtension) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"plain", "12345"));
    ASSERT_TRUE(MakeFile(dir / L"plain.002", "678"));
    EXPECT_EQ(8u, GetVolumeSetSize(dir / L"plain"));
}

TEST(VolumeSet, UndeletableVolumeDoesNotStopTheOthers) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"b.001"));
    ASSERT_TRUE(MakeFile(dir / L"b.002", "ro", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(dir / L"b.003"));
    DeleteVolumeSet(dir / L"b.001");
    EXPECT_FALSE(Exists(dir / L"b.001"));
    EXPECT_TRUE(Exists(dir / L"b.002"));
    EXPECT_FALSE(Exists(dir / L"b.003"));
    SetFileAttributesW((dir / L"b.002").c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
