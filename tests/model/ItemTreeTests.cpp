// The item classes and visitors of the archive tree.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "model/ArchiveItem.h"

namespace {

// A file's size, its packed size and the ratio expected for them.
struct RatioCase {
    uint64_t size;
    uint64_t packed;
    int32_t ratio;
};

// The ratio is the percent saved, rounded half up, never below 0, and 100 only when packed is 0: 3
// packed to 1 saves 66.7 and gives 67, 1000 packed to 995 saves 0.5 and gives 1, and 200 packed to
// 1 saves 99.5 but gives 99.
TEST(ItemTree, CompressionRatioIsTheSavingRoundedToTheNearest)
{
    const uint64_t most = 0xFFFFFFFFFFFFFFFFull;
    const RatioCase cases[] = {
        // nothing saved, or nothing to pack
        {0, 0, 0}, {0, 5, 0}, {10, 11, 0}, {100, 100, 0}, {1000, 996, 0}, {most, most - 1, 0},
        // to the nearest, a half up
        {1000, 333, 67}, {3, 1, 67}, {4, 2, 50}, {1000, 995, 1}, {15643072, 4157310, 73}, {most, most / 2, 50},
        // 100 only when nothing remains
        {100, 0, 100}, {7568, 61, 99}, {200, 1, 99}, {0xFFFFFFFFFFFFull, 1, 99}, {most, 1, 99},
    };
    // CompressionRatio takes the packed size first, then the size.
    for (const RatioCase& c : cases)
        EXPECT_EQ(c.ratio, CompressionRatio(c.packed, c.size)) << c.size << " packed to " << c.packed;
}

// A file with content but a packed size of 0 counts as having no packed size, and its ratio reads
// as 0.
TEST(ItemTree, AFileOfContentWithoutPackedSizeHasNoKnownRatio)
{
    struct Case {
        uint64_t size;
        uint64_t packed;
        bool known;
        int32_t ratio;
    };
    const Case cases[] = {
        {1000, 0, false, 0},      // listed without packed size: a later file of a solid block
        {0, 0, true, 0},          // an empty file packs to nothing
        {1000, 333, true, 67},
        {1000, 4000, true, 0},    // the first file of a solid block carries the whole block's
    };
    for (const Case& c : cases) {
        ArchiveFile file(L"f");
        file.SetSize(c.size);
        file.SetPackedSize(c.packed);
        // HasPackedSize is false only for a non-empty file packed to 0; a packed size larger than
        // the size still counts as known.
        EXPECT_EQ(c.known, file.HasPackedSize()) << c.size << " packed to " << c.packed;
        EXPECT_EQ(c.ratio, file.GetCompressionRatio()) << c.size << " packed to " << c.packed;
    }
}

// Files hand out one shared empty children set, and a folder ignores SetSize, reporting 0 and
// index -1; only a folder named with a single backslash is the root.
TEST(ItemTree, FilesShareOneEmptyChildrenSetAndFoldersHaveNoSizeOfTheirOwn)
{
    ArchiveFile first(L"a"), second(L"b");
    EXPECT_TRUE(first.GetChildren().empty());
    // Equal addresses show the set is shared, not a fresh empty set per file.
    EXPECT_EQ(&first.GetChildren(), &second.GetChildren());

    auto folder = boost::make_shared<ArchiveFolder>(L"docs");
    auto file = boost::make_shared<ArchiveFile>(L"x");
    file->SetSize(500);
    folder->AddChild(file);
    folder->SetSize(77);
    EXPECT_EQ(0u, folder->GetSize());
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_FALSE(file->IsFolder());
    EXPECT_EQ(-1, folder->GetIndex());
    EXPECT_FALSE(folder->IsRoot());
    EXPECT_TRUE(ArchiveFolder(L"\\").IsRoot());
}

// Records each visited name, marking folders with a trailing slash, and returns false at an item
// named stopAt_, which ends the walk; a folder walks its own children through VisitChildren.
class NameCollector : public ArchiveVisitor {
public:
    explicit NameCollector(const std::wstring& stopAt = std::wstring()) : stopAt_(stopAt) {}
    bool VisitFolder(ArchiveFolder& folder) override
    {
        names.push_back(folder.GetName() + L"/");
        if (folder.GetName() == stopAt_) return false;
        return folder.VisitChildren(*this);
    }
    bool VisitFile(ArchiveFile& file) override
    {
        names.push_back(file.GetName());
        return file.GetName() != stopAt_;
    }
    std::vector<std::wstring> names;
private:
    std::wstring stopAt_;
};

// Folders are visited before their content, and two children with one name are both kept and both
// visited.
TEST(ItemTree, WalksVisitEachFolderBeforeItsContentAndStopAtTheFirstFalse)
{
    auto root = boost::make_shared<ArchiveFolder>(L"\\");
    auto sub = boost::make_shared<ArchiveFolder>(L"sub");
    root->AddChild(sub);
    sub->AddChild(boost::make_shared<ArchiveFile>(L"same"));
    sub->AddChild(boost::make_shared<ArchiveFile>(L"same"));   // two children of one name

    NameCollector all;
    root->Accept(all);
    EXPECT_EQ((std::vector<std::wstring>{L"\\/", L"sub/", L"same", L"same"}), all.names);

    NameCollector stopping(L"same");
    // The walk stops at the first "same", so the second is never visited and VisitChildren passes
    // on the false.
    EXPECT_FALSE(sub->VisitChildren(stopping));
    EXPECT_EQ(1u, stopping.names.size());

    ArchiveFolder empty(L"empty");
    NameCollector none;
    // A folder without children reports true, as the walk was never stopped.
    EXPECT_TRUE(empty.VisitChildren(none));
    EXPECT_TRUE(none.names.empty());
}

// A child keeps only a weak link to its folder, and the cast helpers return null for an item of
// the other kind.
TEST(ItemTree, ParentsAreWeakAndCastsCheckTheKind)
{
    boost::shared_ptr<ArchiveFile> kept;
    {
        auto root = boost::make_shared<ArchiveFolder>(L"\\");
        kept = boost::make_shared<ArchiveFile>(L"x.txt");
        root->AddChild(kept);
        EXPECT_EQ(root, kept->GetParent());
        EXPECT_FALSE(root->GetParent());
    }
    // The root went out of scope; the held file survives it, but its parent does not.
    EXPECT_FALSE(kept->GetParent());   // the tree is gone, the held item stays

    ArchiveFolder folder(L"f");
    ArchiveItem* asItem = kept.get();
    EXPECT_EQ(kept.get(), CastToArchiveFile(asItem));
    EXPECT_EQ(nullptr, CastToArchiveFolder(asItem));
    EXPECT_EQ(&folder, CastToArchiveFolder(&folder));
    EXPECT_EQ(nullptr, CastToArchiveFile(&folder));
}

// A file's full path joins its folder path and its name; a folder's folder path already ends in
// its own name, and a leading backslash, as implicit folders have it, is dropped.
TEST(ItemTree, FullPathsAndItemFields)
{
    ArchiveFile top(L"top.txt");
    EXPECT_EQ(L"top.txt", top.GetFullPath());
    ArchiveFile inner(L"c.txt");
    inner.SetFolderPath(L"a\\b");
    EXPECT_EQ(L"a\\b\\c.txt", inner.GetFullPath());
    ArchiveFolder listed(L"b");
    listed.SetFolderPath(L"a\\b");
    EXPECT_EQ(L"a\\b", listed.GetFullPath());
    ArchiveFolder implicit(L"b");
    implicit.SetFolderPath(L"\\a\\b");
    EXPECT_EQ(L"a\\b", implicit.GetFullPath());

    EXPECT_TRUE(top.GetTypeName().empty());
    top.SetTypeName(L"Text Document");
    EXPECT_EQ(L"Text Document", top.GetTypeName());
    FILETIME time = {0x12345678, 0x01D00000};
    top.SetModifiedTime(time);
    EXPECT_EQ(time.dwLowDateTime, top.GetModifiedTime()->dwLowDateTime);
    top.SetCRC(0xCAFEBABE);
    top.SetAttributes(FILE_ATTRIBUTE_READONLY);
    top.SetEncrypted(true);
    top.SetIndex(7);
    EXPECT_EQ(0xCAFEBABEu, top.GetCRC());
    EXPECT_EQ(static_cast<uint32_t>(FILE_ATTRIBUTE_READONLY), top.GetAttributes());
    EXPECT_TRUE(top.IsEncrypted());
    EXPECT_EQ(7, top.GetIndex());
}

} // namespace
