// File streams, volume output, the copy coder, property values and the item helpers.
#include <gtest/gtest.h>

#include "CopyCoder.h"
#include "DiskInfoReader.h"
#include "FileStreams.h"
#include "ItemHelpers.h"
#include "PendingItems.h"
#include "PathUtils.h"
#include "PropVariant.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

// Byte i is seed + i % 23; as 23 divides neither 1000 nor 500, a chunk shifted across a volume
// boundary shows as a mismatch.
std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 23);
    return bytes;
}

// Write may take fewer bytes than asked, as when it stops at a volume's end, so this loops until
// all are in; a zero-byte write fails instead of looping forever, and ASSERT here returns only
// from this helper. Each accepted count is appended to chunks.
void WriteAll(IOutStream* stream, const std::string& bytes, std::vector<UInt32>* chunks = nullptr) {
    size_t done = 0;
    while (done < bytes.size()) {
        UInt32 written = 0;
        ASSERT_EQ(S_OK, stream->Write(bytes.data() + done, static_cast<UInt32>(bytes.size() - done), &written));
        ASSERT_GT(written, 0u);
        if (chunks) chunks->push_back(written);
        done += written;
    }
}

} // namespace

TEST(EngineStreams, VolumesAreCreatedAsTheWritingReachesThem) {
    TempDir dir;
    const std::wstring prefix = dir / L"a.7z.";
    TemporaryFiles created;
    // The size list {1000} makes each volume 1000 bytes; created collects the path of each volume
    // as the stream makes it.
    handles::ComPtr<COutMultiVolStream> stream(new COutMultiVolStream(prefix, {1000}, created));

    const std::string data = Pattern(2500, 'a');
    std::vector<UInt32> chunks;
    WriteAll(stream.Get(), data, &chunks);
    // Each Write stops at the end of a volume, so 2500 bytes arrive as 1000, 1000 and 500, and the
    // three volumes exist in order.
    EXPECT_EQ((std::vector<UInt32>{1000, 1000, 500}), chunks);
    EXPECT_EQ((std::vector<std::wstring>{prefix + L"001", prefix + L"002", prefix + L"003"}), created.Paths());

    // Back to the start: ten bytes overwrite the head of the first volume only.
    UInt64 position = 99;
    ASSERT_EQ(S_OK, stream->Seek(0, FILE_BEGIN, &position));
    EXPECT_EQ(0u, position);
    WriteAll(stream.Get(), std::string(10, 'Z'));

    // Cut the logical stream to 1500 bytes: the second volume shrinks, the third goes.
    ASSERT_EQ(S_OK, stream->SetSize(1500));
    ASSERT_EQ(S_OK, stream->Seek(0, FILE_END, &position));
    EXPECT_EQ(1500u, position);
    stream.Reset();

    EXPECT_EQ(std::string(10, 'Z') + data.substr(10, 990), ReadFileBytes(prefix + L"001"));
    EXPECT_EQ(data.substr(1000, 500), ReadFileBytes(prefix + L"002"));
    EXPECT_FALSE(FileExists(prefix + L"003"));

    // Numbers are padded to three digits; 1000 needs four and takes them.
    EXPECT_EQ(prefix + L"999", COutMultiVolStream::VolumeName(prefix, 999));
    EXPECT_EQ(prefix + L"1000", COutMultiVolStream::VolumeName(prefix, 1000));

    // Clearing the list deletes the files it holds, as the two checks below show.
    created.Clear();
    EXPECT_FALSE(FileExists(prefix + L"001"));
    EXPECT_FALSE(FileExists(prefix + L"002"));
}

TEST(EngineStreams, AVolumeSizeOfZeroSetsNoLimit) {
    // Read as a limit, a size of 0 would make every write move on to a new, empty volume
    // without end; a volume that exists already stops that run here, as a failed write.
    struct Case {
        std::vector<UInt64> sizes;
        std::vector<size_t> volumeBytes;
    };
    // {0} must give one volume of all 2500 bytes; {1000, 0} gives 1000 bytes and then a second
    // volume, sized 0, that takes the remaining 1500.
    for (const Case& c : {Case{{0}, {2500}}, Case{{1000, 0}, {1000, 1500}}}) {
        SCOPED_TRACE(c.sizes.size());
        TempDir dir;
        const std::wstring prefix = dir / L"a.7z.";
        // Named like the volume after the expected last one, a.7z.002 in the first case and
        // a.7z.003 in the second, so it is reached only if 0 were read as a limit.
        const std::wstring bystander = COutMultiVolStream::VolumeName(prefix, static_cast<int>(c.volumeBytes.size()) + 1);
        ASSERT_TRUE(WriteFileBytes(bystander, "not a volume of this set"));
        TemporaryFiles created;
        handles::ComPtr<COutMultiVolStream> stream(new COutMultiVolStream(prefix, c.sizes, created));
        const std::string data = Pattern(2500, 'k');
        WriteAll(stream.Get(), data);
        stream.Reset();
        ASSERT_EQ(c.volumeBytes.size(), created.Paths().size());
        size_t offset = 0;
        for (size_t i = 0; i < c.volumeBytes.size(); ++i) {
            EXPECT_EQ(data.substr(offset, c.volumeBytes[i]), ReadFileBytes(created.Paths()[i]));
            offset += c.volumeBytes[i];
        }
        EXPECT_EQ("not a volume of this set", ReadFileBytes(bystander));
        created.Forget();
    }
}

TEST(EngineStreams, ExistingVolumeIsNotOverwritten) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / L"x.001", "keep"));
    TemporaryFiles created;
    handles::ComPtr<COutMultiVolStream> stream(new COutMultiVolStream(dir / L"x.", {100}, created));
    UInt32 written = 0;
    // The first Write finds x.001 already there and fails with ERROR_FILE_EXISTS cast to an
    // HRESULT; no path is recorded and the file keeps "keep".
    EXPECT_EQ(static_cast<HRESULT>(ERROR_FILE_EXISTS), stream->Write("data", 4, &written));
    EXPECT_TRUE(created.Paths().empty());
    EXPECT_EQ("keep", ReadFileBytes(dir / L"x.001"));
}

TEST(EngineStreams, FileStreamsReadInChunksAndReportSystemErrors) {
    TempDir dir;
    const std::string data = Pattern(5u << 20, 'k');
    ASSERT_TRUE(WriteFileBytes(dir / L"big.bin", data));

    handles::ComPtr<CInFileStream> in(new CInFileStream());
    ASSERT_TRUE(in->Open(dir / L"big.bin"));
    UInt64 size = 0;
    ASSERT_EQ(S_OK, in->GetSize(&size));
    EXPECT_EQ(data.size(), size);
    std::string buffer(data.size(), '\0');
    UInt32 read = 0;
    ASSERT_EQ(S_OK, in->Read(&buffer[0], static_cast<UInt32>(buffer.size()), &read));
    // One Read returns 4 MiB although 5 MiB were asked for.
    EXPECT_EQ(4u << 20, read);
    UInt64 position = 0;
    // Origin 3 is none of FILE_BEGIN, FILE_CURRENT or FILE_END.
    EXPECT_EQ(STG_E_INVALIDFUNCTION, in->Seek(0, 3, &position));
    ASSERT_EQ(S_OK, in->Seek(-10, FILE_END, &position));
    EXPECT_EQ(data.size() - 10, position);

    handles::ComPtr<IStreamGetSize> getSize;
    // The size interface is reached by QueryInterface through an IInStream pointer.
    EXPECT_EQ(S_OK, handles::ComPtr<IInStream>(in.Get()).QueryInterface(IID_IStreamGetSize, getSize));

    // A file that exists is not replaced without being asked to.
    handles::ComPtr<COutFileStream> out(new COutFileStream());
    // With false, Create refuses an existing file and leaves ERROR_FILE_EXISTS for GetLastError;
    // the later call passes true and replaces copy.bin.
    EXPECT_FALSE(out->Create(dir / L"big.bin", false));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), ::GetLastError());
    ASSERT_TRUE(out->Create(dir / L"copy.bin", false));
    in->Seek(0, FILE_BEGIN, nullptr);
    // Copies 5 MiB although each Read gives at most 4 MiB, so CopyWholeStream must keep reading
    // until the input ends.
    EXPECT_EQ(S_OK, CopyWholeStream(in.Get(), out.Get()));
    EXPECT_EQ(data.size(), out->Written());
    ASSERT_TRUE(out->Close());
    EXPECT_EQ(data, ReadFileBytes(dir / L"copy.bin"));

    // An empty module copies nothing and succeeds.
    ASSERT_TRUE(WriteFileBytes(dir / L"empty.sfx", ""));
    // The same stream object reopens on another file.
    ASSERT_TRUE(in->Open(dir / L"empty.sfx"));
    ASSERT_TRUE(out->Create(dir / L"copy.bin", true));
    EXPECT_EQ(S_OK, CopyWholeStream(in.Get(), out.Get()));
    EXPECT_EQ(0u, out->Written());
}

TEST(EngineStreams, StringValuesAreCopiedDeeply) {
    PropVariant copy;
    {
        PropVariant original;
        original.SetString(L"a value that must survive its original");
        // Assignment and the copy constructor each give the copy a BSTR of its own, so the value
        // outlives original leaving scope.
        copy = original;
        PropVariant second(original);
        EXPECT_EQ(original.String(), second.String());
        EXPECT_NE(original.bstrVal, copy.bstrVal);
    }
    EXPECT_EQ(L"a value that must survive its original", copy.String());
    PROPVARIANT out;
    PropVariantInit(&out);
    // Detach hands the BSTR to out and leaves copy empty; PropVariantClear then frees it.
    ASSERT_EQ(S_OK, copy.Detach(&out));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(VT_BSTR, out.vt);
    PropVariantClear(&out);
}

TEST(EngineItemHelpers, ItemPathsAreNormalised) {
    // Slashes become backslashes, runs of separators collapse to one, and leading and trailing
    // separators go; a path of separators only becomes empty.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a/b//c/", L"a\\b\\c"}, {L"/x", L"x"}, {L"dir\\\\sub/", L"dir\\sub"}, {L"//\\", L""}, {L"plain", L"plain"},
        {L"a\\b\\c", L"a\\b\\c"}, {L"a\\b\\", L"a\\b"}, {L"\\a", L"a"}, {L"\\", L""}, {L"", L""}};
    for (const auto& c : cases) {
        ArchItemProperties record;
        record.path = c.first;
        NormalizeItemPath(record);
        EXPECT_EQ(c.second, record.path) << Utf8(c.first);
    }
}

TEST(EngineItemHelpers, DefaultItemNamesFollowTheArchiveName) {
    struct Case {
        const wchar_t* file;
        const wchar_t* extension;
        const wchar_t* add;
        const wchar_t* expected;
    };
    // The given extension comes off whatever its case (DATA.GZ) and add is appended (data.tgz
    // gives data.tar); README under gz and .hidden under none give "[Content]", while x.gz with no
    // extension given still loses .gz and notes.bz loses .bz under bz2.
    const Case cases[] = {
        {L"data.tar.gz", L"gz", L"", L"data.tar"},  {L"data.tgz", L"tgz", L".tar", L"data.tar"},
        {L"DATA.GZ", L"gz", L"", L"DATA"},           {L"README", L"gz", L"", L"[Content]"},
        {L".hidden", L"", L"", L"[Content]"},        {L"notes.bz", L"bz2", L"", L"notes"},
        {L"x.gz", L"", L"", L"x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetDefaultItemName(c.file, c.extension, c.add)) << Utf8(c.file);
}

TEST(EngineItemHelpers, VolumeSetsMoveUpToTheFirstGap) {
    TempDir dir;
    // a.003 is absent, so the move stops after a.002 and a.004 stays where it is.
    for (const wchar_t* name : {L"a.001", L"a.002", L"a.004"}) ASSERT_TRUE(WriteFileBytes(dir / name, "v"));
    ASSERT_TRUE(MakeDirs(dir / L"target"));
    EXPECT_TRUE(MoveVolumeSet(dir / L"target", dir / L"a.001"));
    EXPECT_TRUE(FileExists(dir / L"target\\a.001"));
    EXPECT_TRUE(FileExists(dir / L"target\\a.002"));
    EXPECT_TRUE(FileExists(dir / L"a.004"));
    EXPECT_FALSE(FileExists(dir / L"target\\a.004"));
    // The number of the first volume is replaced by the one given, padded to three digits.
    EXPECT_EQ(dir / L"x.7z.002", GetFollowingVolumeName(dir / L"x.7z.001", 2));
}

TEST(EngineItemHelpers, FolderChainsAndDiskInformation) {
    TempDir dir;
    // A trailing backslash is accepted and an existing chain succeeds again; a file in the way, as
    // the last part or a middle one, makes it fail.
    EXPECT_TRUE(CreateComplexFolder(dir / L"one\\two\\three\\"));
    EXPECT_TRUE(CreateComplexFolder(dir / L"one\\two"));
    ASSERT_TRUE(WriteFileBytes(dir / L"one\\file", "12345"));
    EXPECT_FALSE(CreateComplexFolder(dir / L"one\\file"));
    EXPECT_FALSE(CreateComplexFolder(dir / L"one\\file\\below"));

    ArchItemProperties file;
    ASSERT_TRUE(ReadDiskFileInfo(file, dir / L"one\\file"));
    EXPECT_FALSE(file.isFolder);
    EXPECT_EQ(5u, file.size);
    EXPECT_EQ(dir / L"one\\file", file.diskPath);
    ArchItemProperties folder;
    ASSERT_TRUE(ReadDiskFileInfo(folder, dir / L"one\\two\\three"));
    EXPECT_TRUE(folder.isFolder);
    EXPECT_FALSE(ReadDiskFileInfo(folder, dir / L"missing"));

    ArchItemProperties stored;
    stored.hasAttributes = true;
    stored.attributes = FILE_ATTRIBUTE_HIDDEN;
    // FILETIME takes the low word first, then the high one.
    stored.modificationTime = FILETIME{0x12345678, 0x01C00000};
    ASSERT_TRUE(ApplyDiskFileInfo(stored, dir / L"one\\file"));
    ArchItemProperties after;
    ASSERT_TRUE(ReadDiskFileInfo(after, dir / L"one\\file"));
    // Only the hidden bit is checked, since the file may carry other attributes as well.
    EXPECT_NE(0u, after.attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(stored.modificationTime.dwLowDateTime, after.modificationTime.dwLowDateTime);
    EXPECT_EQ(stored.modificationTime.dwHighDateTime, after.modificationTime.dwHighDateTime);
}

// The reader answers every source as a query of its own would, whether it lists the folder
// (many sources in it, also when those of a subfolder come between them), gives the listing up
// (many more entries than sources), or queries on its own (few sources; a source made after the
// folder was listed; a source named in another case than the listing's).
TEST(EngineItemHelpers, SourcesReadAFolderAtATimeAsEachOnItsOwn) {
    TempDir dir;
    struct Case {
        const char* name;
        int sources;      // files of the folder that are sources
        int others;       // further files of the folder that are not
        int inSubfolder;  // sources in its subfolder, read one after each of the folder's first ones
    };
    const Case cases[] = {
        {"many sources: the folder is listed", 40, 3, 0},
        {"few sources: each is queried", 3, 3, 0},
        {"far more entries than sources: the listing is given up", 20, 200, 0},
        {"many sources, a subfolder's between them: both folders are listed", 40, 3, 30},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = dir / (L"case" + std::to_wstring(++number));
        ASSERT_TRUE(MakeDirs(folder + L"\\sub"));
        // The subfolder itself is the first source, so a folder entry is read too.
        std::vector<std::pair<std::wstring, std::wstring>> sources{{folder + L"\\sub", L"sub"}};
        for (int n = 0; n < c.sources + c.others; ++n) {
            const std::wstring path = folder + L"\\f" + std::to_wstring(n) + L".txt";
            // The last source is made only once the reader has begun with the folder.
            if (n != c.sources - 1) ASSERT_TRUE(WriteFileBytes(path, std::string(static_cast<size_t>(n), 'x')));
            if (n < c.sources) sources.emplace_back(path, L"f" + std::to_wstring(n));
        }
        for (int n = 0; n < c.inSubfolder; ++n) {
            const std::wstring path = folder + L"\\sub\\g" + std::to_wstring(n) + L".txt";
            ASSERT_TRUE(WriteFileBytes(path, std::string(static_cast<size_t>(n), 'g')));
            // Inserting at 2n + 2 interleaves the subfolder's files: n = 0 puts g0 after sub and
            // f0, n = 1 puts g1 after f1, giving sub, f0, g0, f1, g1, f2 and so on.
            sources.emplace(sources.begin() + 2 * n + 2, path, L"sub\\g" + std::to_wstring(n));
        }
        // sources[1] is f0, an empty file, made read-only so the attribute comparison covers a
        // value other than the default; it is reset at the end of the case.
        ASSERT_TRUE(::SetFileAttributesW(sources[1].first.c_str(), FILE_ATTRIBUTE_READONLY));
        DiskInfoReader reader(sources);
        for (size_t n = 0; n < sources.size(); ++n) {
            const std::wstring& path = sources[n].first;
            if (n + 1 == sources.size()) ASSERT_TRUE(WriteFileBytes(path, "made after the reader began"));
            ArchItemProperties expected, read;
            // Each answer of the reader is compared with a direct ReadDiskFileInfo of the same
            // path.
            ASSERT_TRUE(ReadDiskFileInfo(expected, path));
            ASSERT_TRUE(reader.Read(read, path)) << Utf8(path);
            EXPECT_EQ(expected.isFolder, read.isFolder) << Utf8(path);
            EXPECT_EQ(expected.size, read.size) << Utf8(path);
            EXPECT_EQ(expected.attributes, read.attributes) << Utf8(path);
            EXPECT_TRUE(read.hasAttributes);
            EXPECT_EQ(path, read.diskPath);
            EXPECT_EQ(0, ::CompareFileTime(&expected.modificationTime, &read.modificationTime)) << Utf8(path);
            EXPECT_EQ(0, ::CompareFileTime(&expected.creationTime, &read.creationTime)) << Utf8(path);
        }
        ArchItemProperties upper;
        // F0.TXT matches f0.txt of the listing, so its size is 0, since n = 0 wrote no bytes.
        ASSERT_TRUE(reader.Read(upper, folder + L"\\F0.TXT")) << "another case of a listed name";
        EXPECT_EQ(0u, upper.size);
        // A name that is neither listed nor on disk fails.
        EXPECT_FALSE(reader.Read(upper, folder + L"\\missing.txt"));
        ::SetFileAttributesW(sources[1].first.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(EnginePendingItems, ItemsComeOffInAnyOrderAndTheRestStaysAscending) {
    struct Case {
        std::vector<UInt32> indices;
        std::vector<UInt32> removed;     // in this order; some not pending at all
        std::vector<UInt32> remaining;
    };
    // Remaining is ascending whatever the order of indices; removing an index that is not pending
    // changes nothing; a repeated index needs one Remove per copy; Front is the smallest
    // remaining.
    const Case cases[] = {
        {{4, 2, 9, 7}, {}, {2, 4, 7, 9}},
        {{4, 2, 9, 7}, {2, 4}, {7, 9}},                    // from the front, as the library goes
        {{4, 2, 9, 7}, {7, 3, 10}, {2, 4, 9}},             // from the middle; unknown ones ignored
        {{4, 2, 9, 7}, {9, 2, 7, 4}, {}},
        {{5, 5, 1}, {5}, {1, 5}},                          // a repeated index comes off once each time
        {{5, 5, 1}, {5, 5, 5, 1}, {}},
        {{}, {0}, {}},
    };
    for (const Case& c : cases) {
        PendingItems pending(c.indices);
        for (UInt32 index : c.removed) pending.Remove(index);
        EXPECT_EQ(c.remaining, pending.Remaining());
        EXPECT_EQ(c.remaining.empty(), pending.Empty());
        if (!c.remaining.empty()) {
            EXPECT_EQ(c.remaining.front(), pending.Front());
        }
    }
    // Many items taken off from the front stay cheap and exact.
    std::vector<UInt32> many(200000);
    for (UInt32 i = 0; i < many.size(); ++i) many[i] = i;
    PendingItems pending(many);
    // Removes all but the last of 200000 ascending indices from the front, leaving only 199999.
    for (UInt32 i = 0; i + 1 < many.size(); ++i) pending.Remove(i);
    EXPECT_EQ(std::vector<UInt32>{199999}, pending.Remaining());
    EXPECT_EQ(199999u, pending.Front());
}
