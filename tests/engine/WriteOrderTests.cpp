// The order of the new items in a written archive: by their paths in the archive, whatever
// order the caller gave them in, with every item's content, time and report unchanged.
#include <gtest/gtest.h>

#include <algorithm>

#include "Handles.h"
#include "WriteTestSupport.h"

using namespace testsupport;
using namespace writetest;

namespace {

struct Source {
    const wchar_t* disk;     // below the sources' folder; empty: the stored path
    const wchar_t* stored;
    bool isFolder;
};

// Given in this order: contents before their folders, a name's case against its order, and two
// paths that differ in case only (from two files on disk).
const Source kScrambled[] = {
    {L"", L"b\\x.txt", false},
    {L"", L"B.TXT", false},
    {L"note-lower.txt", L"note.txt", false},
    {L"", L"a.txt", false},
    {L"", L"a\\sub\\deep.txt", false},
    {L"", L"a", true},
    {L"", L"a\\z.txt", false},
    {L"note-upper.txt", L"Note.txt", false},
    {L"", L"a\\sub", true},
    {L"", L"a\\Y.txt", false},
    {L"", L"b", true},
};

void SetModified(const std::wstring& path, uint64_t time) {
    handles::FileHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const FILETIME modified{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    ASSERT_TRUE(file && ::SetFileTime(file.Get(), nullptr, nullptr, &modified)) << Utf8(path);
}

CompressorProperties Normal(const wchar_t* format) {
    CompressorProperties settings;
    settings.formatName = format;
    settings.levelIndex = 3;
    settings.multithreaded = true;
    return settings;
}

} // namespace

TEST(EngineWriteOrder, NewItemsAreWrittenInTheOrderOfTheirStoredPathsAfterTheKeptOnes) {
    struct Case {
        const wchar_t* format;
        const char* type;      // as 7zz names it
        const wchar_t* extension;
        bool update;           // into an archive that 7zz made of two files, kept as they are
        std::vector<std::string> listed;
    };
    // By their paths in the archive, part by part (a folder right before what it holds), without
    // regard to case, then exactly; after the kept items. A zip holds the items in the order the
    // format library was given them; a 7z archive lists its folders ahead of its files.
    const Case cases[] = {
        {L"Zip", "zip", L"zip", false,
         {"a", "a/sub", "a/sub/deep.txt", "a/Y.txt", "a/z.txt", "a.txt", "b", "b/x.txt", "B.TXT", "Note.txt",
          "note.txt"}},
        {L"Zip", "zip", L"zip", true,
         {"0-kept.txt", "zz-kept.txt", "a", "a/sub", "a/sub/deep.txt", "a/Y.txt", "a/z.txt", "a.txt", "b", "b/x.txt",
          "B.TXT", "Note.txt", "note.txt"}},
        {L"7z", "7z", L"7z", false,
         {"a", "a/sub", "b", "a/sub/deep.txt", "a/Y.txt", "a/z.txt", "a.txt", "b/x.txt", "B.TXT", "Note.txt",
          "note.txt"}},
        {L"7z", "7z", L"7z", true,
         {"a", "a/sub", "b", "0-kept.txt", "zz-kept.txt", "a/sub/deep.txt", "a/Y.txt", "a/z.txt", "a.txt", "b/x.txt",
          "B.TXT", "Note.txt", "note.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(std::wstring(c.extension) + (c.update ? L" update" : L" create")));
        TempDir dir;
        const std::wstring archivePath = dir / (std::wstring(L"ordered.") + c.extension);

        // Each file with a content and a day of its own, so that no two items could pass for each other.
        Tree expected;
        uint64_t day = 0;
        auto make = [&](const std::wstring& disk, const std::wstring& stored, bool isFolder) {
            TreeEntry& entry = expected[stored];
            entry.isFolder = isFolder;
            if (isFolder) {
                ASSERT_TRUE(MakeDirs(disk));
                return;
            }
            entry.bytes = "the content of " + Utf8(stored) + std::string(1000 * ++day, 'x');
            entry.modified = 130000000000000000ull + day * 864000000000ull;
            ASSERT_TRUE(WriteFileBytes(disk, entry.bytes));
            SetModified(disk, entry.modified);
        };
        ArchiveFileList files;
        for (const Source& source : kScrambled) {
            files.emplace_back(dir / (std::wstring(L"sources\\") + (*source.disk ? source.disk : source.stored)),
                               source.stored);
            make(files.back().first, source.stored, source.isFolder);
        }

        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        if (c.update) {
            for (const wchar_t* kept : {L"zz-kept.txt", L"0-kept.txt"})
                make(dir / (std::wstring(L"old\\") + kept), kept, false);
            ASSERT_EQ(0, Run7zzIn(dir / L"old", std::string("a -t") + c.type + " " + Q(archivePath) +
                                                    " zz-kept.txt 0-kept.txt").exitCode);
            ASSERT_TRUE(archive->Open(archivePath, callback));
            ASSERT_TRUE(archive->SetCompressionSettings(Normal(c.format)));
            callback.reset(new ScriptedCallback());
            ASSERT_TRUE(archive->Update(files, std::vector<uint32_t>(), callback));
        } else {
            ASSERT_TRUE(archive->Create(archivePath, files, Normal(c.format), callback));
        }
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        archive->Close();

        EXPECT_EQ(c.listed, ListedPaths(archivePath));

        // Every source reported done once, by its own path on disk.
        std::vector<std::wstring> done = callback->itemsDone, given;
        for (const auto& file : files) given.push_back(file.first);
        std::sort(done.begin(), done.end());
        std::sort(given.begin(), given.end());
        EXPECT_EQ(given, done);

        const std::wstring extracted = dir / L"extracted";
        RunResult x = Run7zz("x -y -o" + Q(extracted) + " " + Q(archivePath));
        ASSERT_EQ(0, x.exitCode) << x.output;
        ExpectSameTree(expected, ReadTree(extracted));
    }
}
