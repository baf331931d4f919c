// Files of the tree read their name and values from the engine's records, and the files of
// one folder share one place (their folder, its path, the records kept alive).
#include <gtest/gtest.h>

#include "ScriptedArchive.h"

using namespace modeltest;

namespace {

// Builds a file record whose every field the tests read back differs from the defaults: size,
// packed size, the low word of the time, CRC and the archive attribute.
ArchItemProperties Detailed(const std::wstring& path, uint64_t size, uint64_t packed, DWORD time, uint32_t crc)
{
    ArchItemProperties record = Record(path, false, size, packed);
    // The high word is the same for every record, so the low word alone tells times apart, and the
    // tests compare only dwLowDateTime.
    record.modificationTime = FILETIME{time, 0x01D00000};
    record.crc = crc;
    record.attributes = FILE_ATTRIBUTE_ARCHIVE;
    return record;
}

// Ownership check: a file taken out of the tree holds the engine's record list alive on its own,
// and reads its values from that list even after refresh, archive and engine are gone.
TEST(ItemRecords, AHeldFileKeepsItsRecordsAfterTheTreeTheArchiveAndTheEngineAreGone)
{
    auto opened = OpenScripted({Detailed(L"docs\\a.txt", 5000, 1000, 42, 0xCAFE), Record(L"b.txt", false, 7)});
    // A weak pointer watches the first list without keeping it alive, so its expiry shows when the
    // last owner lets go.
    boost::weak_ptr<ArchItemList> firstList = opened.engine->items;
    boost::shared_ptr<ArchiveItem> held = Child(SubFolder(opened.archive->GetRootFolder(), L"docs"), L"a.txt");
    ASSERT_TRUE(held);

    // A refresh over a new list, then nothing else of the archive is left.
    opened.engine->items = Records({Record(L"other.txt")});
    // The refresh builds the tree from the new list, so from here the first list is owned only
    // through the held file.
    ASSERT_TRUE(opened.archive->Refresh());
    opened.archive.reset();
    opened.engine.reset();
    ASSERT_FALSE(firstList.expired()) << "the held file keeps the list it points into";

    auto file = boost::dynamic_pointer_cast<ArchiveFile>(held);
    ASSERT_TRUE(file);
    EXPECT_EQ(L"a.txt", std::wstring(file->GetName()));
    EXPECT_EQ(L"docs", file->GetFolderPath());
    EXPECT_EQ(L"docs\\a.txt", file->GetFullPath());
    EXPECT_EQ(5000u, file->GetSize());
    EXPECT_EQ(1000u, file->GetPackedSize());
    // The ratio is the saving rounded: (5000 - 1000) / 5000 = 80 percent.
    EXPECT_EQ(80, file->GetCompressionRatio());
    EXPECT_EQ(0xCAFEu, file->GetCRC());
    EXPECT_EQ(static_cast<uint32_t>(FILE_ATTRIBUTE_ARCHIVE), file->GetAttributes());
    EXPECT_EQ(42u, file->GetModifiedTime()->dwLowDateTime);
    // The index is the record's position in the list it was opened with, 0 for the first record.
    EXPECT_EQ(0, file->GetIndex());
    // The parent link is weak, so once the tree is released the file no longer finds its folder.
    EXPECT_FALSE(file->GetParent()) << "its folder went with the tree";

    file.reset();
    held.reset();
    // Dropping both pointers to the file releases the last owner of the first list.
    EXPECT_TRUE(firstList.expired()) << "the last file lets the list go";
}

// A file's setters change only the tree's copy of its values; the record in the engine's list and
// the other file of the folder keep theirs.
TEST(ItemRecords, ChangingAFileOfTheTreeLeavesTheEnginesListAsItWas)
{
    auto opened = OpenScripted({Detailed(L"docs\\a.txt", 5000, 1000, 42, 0xCAFE), Record(L"docs\\b.txt", false, 7)});
    auto docs = SubFolder(opened.archive->GetRootFolder(), L"docs");
    auto a = boost::dynamic_pointer_cast<ArchiveFile>(Child(docs, L"a.txt"));
    auto b = boost::dynamic_pointer_cast<ArchiveFile>(Child(docs, L"b.txt"));
    ASSERT_TRUE(a && b);

    a->SetSize(9);
    a->SetPackedSize(3);
    a->SetCRC(0xBEEF);
    a->SetAttributes(FILE_ATTRIBUTE_READONLY);
    a->SetEncrypted(true);
    a->SetModifiedTime(FILETIME{77, 0x01D00000});
    EXPECT_EQ(9u, a->GetSize());
    EXPECT_EQ(3u, a->GetPackedSize());
    EXPECT_EQ(0xBEEFu, a->GetCRC());
    EXPECT_EQ(static_cast<uint32_t>(FILE_ATTRIBUTE_READONLY), a->GetAttributes());
    EXPECT_TRUE(a->IsEncrypted());
    EXPECT_EQ(77u, a->GetModifiedTime()->dwLowDateTime);
    EXPECT_EQ(L"a.txt", std::wstring(a->GetName()));
    EXPECT_EQ(L"docs", a->GetFolderPath());
    EXPECT_EQ(docs, a->GetParent());

    // Record 0 is the one a.txt was built from; it must still hold the values given to Detailed.
    const ArchItemProperties& record = (*opened.engine->items)[0];
    EXPECT_EQ(L"docs\\a.txt", record.path);
    EXPECT_EQ(5000u, record.size);
    EXPECT_EQ(1000u, record.packedSize);
    EXPECT_EQ(0xCAFEu, record.crc);
    EXPECT_EQ(static_cast<uint32_t>(FILE_ATTRIBUTE_ARCHIVE), record.attributes);
    EXPECT_FALSE(record.isEncrypted);
    EXPECT_EQ(42u, record.modificationTime.dwLowDateTime);
    EXPECT_EQ(7u, b->GetSize());
    EXPECT_EQ(docs, b->GetParent());
}

TEST(ItemRecords, FilesShareAPlaceOnlyWithTheFilesOfTheirOwnFolder)
{
    // The place is held per folder, not per folder path: a and y both have an empty folder path
    // but lie in different folders.
    auto opened = OpenScripted({
        Record(L"a.txt"),          // the root; its folder path is empty
        Record(L"x/y.txt"),        // in x, and its folder path is empty too: "/" does not count there
        Record(L"z.txt"),
        Record(L"docs\\1.txt"),
        Record(L"docs\\2.txt"),
    });
    auto root = opened.archive->GetRootFolder();
    auto x = SubFolder(root, L"x");
    auto docs = SubFolder(root, L"docs");
    auto a = Child(root, L"a.txt"), y = Child(x, L"y.txt"), z = Child(root, L"z.txt");
    auto one = Child(docs, L"1.txt"), two = Child(docs, L"2.txt");
    ASSERT_TRUE(a && y && z && one && two);

    EXPECT_EQ(root, a->GetParent());
    EXPECT_EQ(x, y->GetParent());
    EXPECT_EQ(root, z->GetParent());
    EXPECT_EQ(L"", y->GetFolderPath());
    // Different folders, so different places, though the path strings are equal.
    EXPECT_NE(a->GetPlace(), y->GetPlace());
    // Both files of docs point to one shared place.
    EXPECT_EQ(one->GetPlace(), two->GetPlace());
    EXPECT_EQ(docs, two->GetParent());

    // A file taken into another folder moves alone.
    x->AddChild(a);
    // Taking a into x changes only a's parent; z, which shared a's place in the root, stays there.
    EXPECT_EQ(x, a->GetParent());
    EXPECT_EQ(L"", a->GetFolderPath());
    EXPECT_EQ(root, z->GetParent());
    docs->AddChild(z);
    EXPECT_EQ(docs, z->GetParent());
    // z joining docs leaves the parent of the files already in docs unchanged.
    EXPECT_EQ(docs, one->GetParent());
}

} // namespace
