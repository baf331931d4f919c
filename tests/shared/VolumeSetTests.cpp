/*
 * Tests the helpers for archives split into volumes. GetVolumeSetSize adds up the sizes of the
 * first volume and of the volumes numbered after it until the first missing number, and
 * DeleteVolumeSet removes that same run. GetFirstVolumePath rewrites a path in place to the set's
 * first volume, but only when that file exists. Each test builds its files in a fresh TempDir.
 */
#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

#include <vector>

using namespace filetests;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(VolumeSet, GapEndsTheSet) {
    // Volumes 1, 2 and 4 exist: only 1 and 2 belong to the set.
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"a.zip", std::string(10, 'a')));
    ASSERT_TRUE(MakeFile(dir / L"a.002", std::string(20, 'b')));
    ASSERT_TRUE(MakeFile(dir / L"a.004", std::string(40, 'd')));
    ASSERT_TRUE(MakeFile(dir / L"a.zip.002", std::string(80, 'x')));   // not a follower of a.zip

    // 10 + 20 = 30: a.004 is left out because .003 is missing, and a.zip.002 is left out because
    // the followers of a.zip replace its extension rather than extend it.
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
    // The stem "x.7z" continues from .001 through .012, so the sizes 1 + 2 + ... + 12 add up to
    // 78.
    EXPECT_EQ(78u, GetVolumeSetSize(folder + L"\\x.7z.001"));   // 1 + 2 + ... + 12
    DeleteVolumeSet(folder + L"\\x.7z.001");
    EXPECT_FALSE(Exists(folder + L"\\x.7z.001"));
    EXPECT_FALSE(Exists(folder + L"\\x.7z.012"));
}

// Without the first volume the set is empty, so nothing is deleted even though a.002 exists.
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
    // For a name without an extension, ".002" is appended, so the total is 5 + 3 = 8.
    EXPECT_EQ(8u, GetVolumeSetSize(dir / L"plain"));
}

TEST(VolumeSet, UndeletableVolumeDoesNotStopTheOthers) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"b.001"));
    ASSERT_TRUE(MakeFile(dir / L"b.002", "ro", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(dir / L"b.003"));
    // The read-only b.002 is not deleted, yet b.003 after it still is.
    DeleteVolumeSet(dir / L"b.001");
    EXPECT_FALSE(Exists(dir / L"b.001"));
    EXPECT_TRUE(Exists(dir / L"b.002"));
    EXPECT_FALSE(Exists(dir / L"b.003"));
    // Clears read-only so that TempDir can delete the file when it cleans up.
    SetFileAttributesW((dir / L"b.002").c_str(), FILE_ATTRIBUTE_NORMAL);
}

struct VolumeCase {
    const wchar_t* given;
    std::vector<const wchar_t*> existing;   // files made beside it
    const wchar_t* expected;                 // what the path becomes
};

TEST(FirstVolume, AnyVolumeOfASetLeadsToTheFirstWhenItExists) {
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
    // A fresh folder for each case keeps the files of one case from reaching another. The table
    // also shows cases that stay unchanged: a non-numeric part, a missing first volume, and
    // extensions that are not volume names.
    for (const VolumeCase& c : cases) {
        TempDir dir;
        for (const wchar_t* name : c.existing) ASSERT_TRUE(WriteFileBytes(dir / name, "v"));
        std::wstring path = dir / c.given;
        // The path is changed in place; it stays as given when no first volume is found.
        GetFirstVolumePath(path);
        EXPECT_EQ(dir / c.expected, path) << testsupport::Utf8(c.given);
    }
}

TEST(FirstVolume, OnlyTheLastElementOfThePathCountsAndTheResultUsesBackslashes) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / L"set.001\\data", "v"));   // a folder named like a volume
    std::wstring inside = dir / L"set.001\\data";
    // Only the file name is examined, so "data" inside a folder named like a volume keeps its
    // path.
    GetFirstVolumePath(inside);
    EXPECT_EQ(dir / L"set.001\\data", inside);

    ASSERT_TRUE(WriteFileBytes(dir / L"v.7z.001", "v"));
    std::wstring forward = dir.Path() + L"/v.7z.002";
    // A path given with a forward slash comes back as the first volume's path written with
    // backslashes.
    GetFirstVolumePath(forward);
    EXPECT_EQ(dir / L"v.7z.001", forward);
}

} // namespace
