// Hostile depth: an item path of tens of thousands of components.
#include <gtest/gtest.h>

#include "model/TreeBuilder.h"
#include "ScriptedArchive.h"

using namespace modeltest;

namespace {

// Two paths load as files: one with 32000 folders, and one only three folders past
// kMaxFolderDepth. They are counted as two and sized as 5 + 7 = 12.
TEST(DeepTree, PathsBeyondTheDepthLimitEndInOneJoinedName)
{
    std::wstring path;
    for (int level = 0; level < 32000; ++level) path += L"a\\";
    path += L"deep.txt";
    std::wstring allowed;
    for (size_t level = 0; level < TreeBuilder::kMaxFolderDepth; ++level) allowed += L"a\\";
    allowed += L"a\\a\\a\\x.txt";   // a folder deeper than the limit, by three levels
    auto opened = OpenScripted({Record(path, false, 5), Record(allowed, false, 7)});
    Archive& archive = *opened.archive;
    EXPECT_EQ(2u, archive.GetFilesCount(nullptr));
    EXPECT_EQ(12u, archive.GetFilesSize(nullptr));
    EXPECT_TRUE(archive.HasFolders());

    // Searching the full deep path stops at the deepest folder that is kept. That folder holds
    // both files, each under a single name built from the rest of its path.
    auto deepest = archive.FindItem(path, true);
    ASSERT_TRUE(deepest);
    auto joined = archive.GetItems(deepest);
    ASSERT_EQ(2u, joined.size());
    std::set<std::wstring> names;
    for (const auto& item : joined) names.insert(item->GetName());
    std::wstring tail;
    // Every component from kMaxFolderDepth on is joined with an underscore, so the short path's
    // three extra folders give a_a_a_x.txt.
    for (int level = static_cast<int>(TreeBuilder::kMaxFolderDepth); level < 32000; ++level) tail += L"a_";
    EXPECT_EQ((std::set<std::wstring>{tail + L"deep.txt", L"a_a_a_x.txt"}), names);
}

// With exactly kMaxFolderDepth folders nothing is joined, and the relative path comes back
// unchanged.
TEST(DeepTree, PathsUpToTheLimitKeepEveryFolder)
{
    std::wstring path;
    for (size_t level = 0; level < TreeBuilder::kMaxFolderDepth; ++level) path += L"f\\";
    path += L"leaf.txt";
    auto opened = OpenScripted({Record(path, false, 1)});
    auto leaf = opened.archive->FindItem(path, false);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(L"leaf.txt", leaf->GetName());
    EXPECT_EQ(path, opened.archive->GetRelativePath(leaf, nullptr));
}

} // namespace
