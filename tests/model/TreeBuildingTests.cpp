// Building the item tree from the engine's list: implied folders, merging, folder paths.
#include <gtest/gtest.h>

#include "ScriptedArchive.h"

using namespace modeltest;

namespace {

// Only the low part varies, and tests tell records apart by dwLowDateTime alone.
FILETIME Time(DWORD low) { return FILETIME{low, 0x01D00000}; }

// Takes the record by value and returns the changed copy.
ArchItemProperties Timed(ArchItemProperties record, DWORD low)
{
    record.modificationTime = Time(low);
    return record;
}

TEST(TreeBuilding, DeepFileFirstThenItsFolderRecord)
{
    // Record 0 is the file, and record 1 names folder a\b after that folder has already been
    // implied by the file's path.
    auto opened = OpenScripted({Record(L"a\\b\\c.txt", false, 10, 4), Timed(Record(L"a\\b", true), 99)});
    auto root = opened.archive->GetRootFolder();
    auto a = SubFolder(root, L"a");
    ASSERT_TRUE(a);
    EXPECT_EQ(-1, a->GetIndex());
    // An implied folder's path is its parent's path "", then "\", then its name.
    EXPECT_EQ(L"\\a", a->GetFolderPath());
    auto b = SubFolder(a, L"b");
    ASSERT_TRUE(b);
    EXPECT_EQ(1, b->GetIndex());                    // the later record names the implicit folder
    // A folder with a record takes the record's own path text.
    EXPECT_EQ(L"a\\b", b->GetFolderPath());
    EXPECT_EQ(99u, b->GetModifiedTime()->dwLowDateTime);
    auto c = Child(b, L"c.txt", 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(0, c->GetIndex());
    // A file's folder path is the text of its record before the last backslash.
    EXPECT_EQ(L"a\\b", c->GetFolderPath());
    EXPECT_EQ(b, c->GetParent());
    EXPECT_EQ(1u, root->GetChildren().size());
    // The root has no record here, so its index is -1.
    EXPECT_EQ(-1, root->GetIndex());
}

TEST(TreeBuilding, RecordsAreMatchedComponentByComponentCaseSensitively)
{
    auto opened = OpenScripted({
        Record(L"A\\1"),            // 0
        Record(L"a\\2"),            // 1: a second folder, a
        Record(L"dup.txt", false, 1),  // 2
        Record(L"dup.txt", false, 2),  // 3: files are never merged
        Record(L"x/y.txt"),         // 4: the slash separates, but the folder path ignores it
        Timed(Record(L"d", true), 5),  // 5
        Timed(Record(L"d", false), 6), // 6: a file record for an existing folder updates it
        Record(L"f"),               // 7
        Record(L"f", true),         // 8: a folder beside the file of that name
        Timed(Record(L""), 9),      // 9: no component: the root itself
        Record(L"\\\\lead\\\\x.txt"), // 10: empty components are dropped
    });
    auto root = opened.archive->GetRootFolder();
    ASSERT_TRUE(SubFolder(root, L"A"));
    ASSERT_TRUE(SubFolder(root, L"a"));
    EXPECT_TRUE(Child(SubFolder(root, L"A"), L"1"));
    EXPECT_TRUE(Child(SubFolder(root, L"a"), L"2"));

    int dups = 0;
    for (const auto& child : root->GetChildren())
        if (child->GetName() == L"dup.txt") ++dups;
    EXPECT_EQ(2, dups);

    auto y = Child(SubFolder(root, L"x"), L"y.txt");
    ASSERT_TRUE(y);
    // "x/y.txt" contains no backslash, so the file's folder path is empty even though the slash
    // still put it under x.
    EXPECT_EQ(L"", y->GetFolderPath());

    auto d = SubFolder(root, L"d");
    ASSERT_TRUE(d);
    // File record 6 updated folder d's index and time instead of adding a file named d.
    EXPECT_EQ(6, d->GetIndex());
    EXPECT_EQ(6u, d->GetModifiedTime()->dwLowDateTime);
    EXPECT_FALSE(Child(root, L"d", 0));

    EXPECT_TRUE(Child(root, L"f", 0));
    EXPECT_TRUE(Child(root, L"f", 1));

    // Record 9 has an empty path, so it became the root's record.
    EXPECT_EQ(9, root->GetIndex());
    EXPECT_EQ(9u, root->GetModifiedTime()->dwLowDateTime);

    auto lead = SubFolder(root, L"lead");
    ASSERT_TRUE(lead);
    EXPECT_EQ(L"\\lead", lead->GetFolderPath());
    auto x = Child(lead, L"x.txt");
    ASSERT_TRUE(x);
    // The text before the last backslash keeps the empty components: "\\lead\".
    EXPECT_EQ(L"\\\\lead\\", x->GetFolderPath());
}

TEST(TreeBuilding, FileRecordsCarryTheirValues)
{
    ArchItemProperties record = Record(L"docs\\old\\r.bin", false, 1000, 333);
    record.crc = 0x1234;
    record.attributes = FILE_ATTRIBUTE_HIDDEN;
    record.isEncrypted = true;
    record.modificationTime = Time(42);
    auto opened = OpenScripted({record});
    auto old = SubFolder(SubFolder(opened.archive->GetRootFolder(), L"docs"), L"old");
    ASSERT_TRUE(old);
    EXPECT_EQ(L"\\docs\\old", old->GetFolderPath());   // implicit: parent's path, "\" and name
    auto file = boost::dynamic_pointer_cast<ArchiveFile>(Child(old, L"r.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(1000u, file->GetSize());
    EXPECT_EQ(333u, file->GetPackedSize());
    EXPECT_EQ(0x1234u, file->GetCRC());
    EXPECT_EQ(static_cast<uint32_t>(FILE_ATTRIBUTE_HIDDEN), file->GetAttributes());
    EXPECT_TRUE(file->IsEncrypted());
    EXPECT_EQ(42u, file->GetModifiedTime()->dwLowDateTime);
    // 1000 bytes packed to 333 saves 66.7 percent, reported as 67.
    EXPECT_EQ(67, file->GetCompressionRatio());
}

TEST(TreeBuilding, RefreshReloadsFlagsAndFindsTheCurrentFolderAgain)
{
    auto opened = OpenScripted({Record(L"a\\b\\c.txt"), Record(L"gone\\x.txt")});
    Archive& archive = *opened.archive;
    EXPECT_EQ(L"zip", archive.GetFormatName());
    EXPECT_TRUE(archive.CanUpdate());
    EXPECT_FALSE(archive.IsNested());
    EXPECT_TRUE(archive.IsCreated());

    // The implicit folder \a\b is current; the new listing names a\b itself.
    ASSERT_TRUE(archive.SetCurrentFolder(SubFolder(SubFolder(archive.GetRootFolder(), L"a"), L"b")));
    // The new listing names a\b with record 1. After Refresh the current folder is found again by
    // path and now carries that index.
    opened.engine->items = Records({Record(L"a\\b\\c.txt"), Record(L"a\\b", true)});
    opened.engine->canUpdate = false;
    opened.engine->nested = true;
    // Update, nested and format flags are read from the engine again at each refresh.
    opened.engine->formatName.clear();
    EXPECT_TRUE(archive.Refresh());
    auto current = archive.GetCurrentFolder();
    EXPECT_EQ(L"b", current->GetName());
    EXPECT_EQ(1, current->GetIndex());
    EXPECT_EQ(SubFolder(SubFolder(archive.GetRootFolder(), L"a"), L"b"), current);
    EXPECT_FALSE(archive.CanUpdate());
    EXPECT_TRUE(archive.IsNested());
    EXPECT_EQ(L"", archive.GetFormatName());

    // The current folder is gone after the next refresh: the root becomes current.
    ASSERT_TRUE(archive.SetCurrentFolder(archive.GetRootFolder()));
    // The folder path is resolved from the root, which was made current just before.
    ASSERT_TRUE(archive.SetCurrentFolder(L"a"));
    opened.engine->items = Records({Record(L"other.txt")});
    EXPECT_TRUE(archive.Refresh());
    EXPECT_EQ(archive.GetRootFolder(), archive.GetCurrentFolder());

    // No list: false, a new empty root, the current folder stays as it was.
    auto before = archive.GetCurrentFolder();
    opened.engine->items.reset();
    // A null list makes Refresh fail and leaves an empty root. The current folder still points
    // into the old tree.
    EXPECT_FALSE(archive.Refresh());
    EXPECT_TRUE(archive.IsEmpty());
    EXPECT_EQ(before, archive.GetCurrentFolder());
}

TEST(TreeBuilding, MarkAsVolumeSetNamesTheFirstVolumeAndForbidsChanges)
{
    auto opened = OpenScripted({Record(L"x.txt")}, L"C:\\data\\big.7z");
    opened.archive->MarkAsVolumeSet();
    // ".001" is appended to both the name and the full path.
    EXPECT_EQ(L"big.7z.001", opened.archive->GetFileName());
    EXPECT_EQ(L"C:\\data\\big.7z.001", opened.archive->GetPath());
    EXPECT_TRUE(opened.archive->IsNested());
    EXPECT_FALSE(opened.archive->CanUpdate());
}

TEST(TreeBuilding, ASynchronousOpenThatTheEngineRefusesThrows)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    engine->answer = false;
    auto callback = boost::make_shared<RecordingCallback>();
    // A synchronous open that the engine refuses throws from the constructor.
    EXPECT_THROW(Archive(engine, L"C:\\bad.zip", callback, false), ArchiveWrongException);
    auto asyncEngine = boost::make_shared<ScriptedEngine>();
    asyncEngine->answer = false;
    Archive posted(asyncEngine, L"C:\\bad.zip", callback, true);   // the failure arrives through the callback
    // Two finishes in all are awaited because this callback also served the refused synchronous
    // open above.
    ASSERT_TRUE(callback->WaitForFinish(2));
    EXPECT_EQ(L"Finish:0", callback->Calls().back());
}

} // namespace
