// Creating, updating and deleting through a temporary archive, checked with the
// independent 7zz: contents, names, folders and times kept; the old archive untouched
// after every failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "ArchiveFixture.h"
#include "FileStreams.h"
#include "WriteTestSupport.h"

using namespace testsupport;
using namespace writetest;

namespace {

// Level index 3 is used for every format. Only Zip gets a method name (Deflate); the others get an
// empty one.
CompressorProperties Normal(const wchar_t* format) {
    CompressorProperties settings;
    settings.formatName = format;
    settings.levelIndex = 3;
    settings.methodName = std::wstring(format) == L"Zip" ? L"Deflate" : L"";
    return settings;
}

// One ArchiveFixture serves the whole suite and provides the source tree under Data(). Each test
// gets its own TempDir, which is created in SetUp and dropped in TearDown.
class EngineWrite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = new ArchiveFixture(); }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override { out_.reset(new TempDir()); }
    void TearDown() override {
        // The output write fault is disarmed here as well, so a test that stops between arming and
        // clearing it cannot pass the fault on to the next test. The recursive chmod gives write
        // permission back so the TempDir can be removed.
        SetOutputWriteFault(0, S_OK);
        RunUnix("chmod -R u+w " + ShellQuote(UnixPath(out_->Path())));
        out_.reset();
    }

    static std::wstring Data() { return fixture_->Path(L"data"); }
    std::wstring Out(const std::wstring& name) const { return *out_ / name; }

    // A 7z archive of the fixture's tree, made by the engine and left open.
    boost::shared_ptr<IArchiveObject> Make(const std::wstring& path, const wchar_t* format = L"7z",
                                           uint64_t volumeSize = 0) {
        // Creation is checked with EXPECT, not ASSERT, so the archive object is returned even when
        // writing failed, and the caller sees that through later checks.
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        CompressorProperties settings = Normal(format);
        settings.volumeSize = volumeSize;
        EXPECT_TRUE(archive->Create(path, FilesOf(Data(), L"data"), settings, callback)) << Utf8(callback->Trace());
        return archive;
    }

    // A failed GetItems counts as 0 items, which is why the "still open" checks ask for more than
    // 0.
    static size_t ItemCount(IArchiveObject& archive) {
        boost::shared_ptr<const ArchItemList> items;
        return archive.GetItems(items) ? items->size() : 0;
    }

    // The path must match exactly, with backslash separators; -1 means either not found or no item
    // list.
    static int IndexOf(IArchiveObject& archive, const std::wstring& path) {
        boost::shared_ptr<const ArchItemList> items;
        if (!archive.GetItems(items)) return -1;
        for (size_t i = 0; i < items->size(); ++i)
            if ((*items)[i].path == path) return static_cast<int>(i);
        return -1;
    }

    // The tree 7zz extracts from an archive.
    Tree Extracted(const std::wstring& archive, const std::wstring& folder) {
        RunResult x = Run7zz("x -y -o" + Q(Out(folder)) + " " + Q(archive));
        EXPECT_EQ(0, x.exitCode) << x.output;
        return ReadTree(Out(folder));
    }

    // Each fixture path gets a "data\" prefix, and a "data" folder entry with default values is
    // added. Tests whose sources did not include that folder erase the entry again.
    static Tree DataTree() {
        Tree tree;
        for (const auto& entry : ReadTree(Data())) tree[L"data\\" + entry.first] = entry.second;
        tree[L"data"].isFolder = true;
        return tree;
    }

    static ArchiveFixture* fixture_;
    std::unique_ptr<TempDir> out_;
};

ArchiveFixture* EngineWrite::fixture_ = nullptr;

TEST_F(EngineWrite, CreatedArchivesHoldTheTreeExactly) {
    const Tree expected = DataTree();
    for (const wchar_t* format : {L"7z", L"Zip", L"Tar"}) {
        // The file extension is chosen from the format name: "Zip" gives zip, "Tar" gives tar, and
        // anything else gives 7z.
        const std::wstring name = std::wstring(L"tree.") + (std::wstring(format) == L"Zip" ? L"zip"
                                                            : std::wstring(format) == L"Tar" ? L"tar" : L"7z");
        SCOPED_TRACE(Utf8(name));
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        const ArchiveFileList files = FilesOf(Data(), L"data");
        ASSERT_TRUE(archive->Create(Out(name), files, Normal(format), callback));
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        // After Create the object is open on the new archive, so its item count must equal the
        // number of sources, folders included.
        EXPECT_EQ(files.size(), ItemCount(*archive)) << "open on the new archive";
        // ".~rvtmp" is the name of the temporary file beside the target; once the write succeeds
        // it must be gone.
        EXPECT_FALSE(Exists(Out(name + L".~rvtmp")));
        EXPECT_EQ(0, Run7zz("t " + Q(Out(name))).exitCode);
        // The whole tree but the folder "data" itself, which was not among the files.
        Tree fromArchive = Extracted(Out(name), name + L"-x");
        fromArchive.erase(L"data");
        Tree wanted = expected;
        wanted.erase(L"data");
        ExpectSameTree(wanted, fromArchive);
        // Every source file was reported done, and nothing else.
        for (const auto& file : files) {
            const bool done = std::count(callback->itemsDone.begin(), callback->itemsDone.end(), file.first) > 0;
            // Only files must be reported done; a folder source may or may not be reported.
            if (!(GetFileAttributesW(file.first.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
                EXPECT_TRUE(done) << Utf8(file.first);
        }
        // Each reported path must match exactly one source disk path, so nothing outside the list
        // can be reported.
        for (const std::wstring& done : callback->itemsDone)
            EXPECT_TRUE(std::count_if(files.begin(), files.end(), [&](const std::pair<std::wstring, std::wstring>& f) {
                return f.first == done;
            }) == 1) << Utf8(done);
    }
}

TEST_F(EngineWrite, CreateNeverDamagesAFileAlreadyThere) {
    const std::wstring path = Out(L"old.7z");
    ASSERT_TRUE(WriteFileBytes(path, "precious"));
    // Stopped in the middle: the file that was there stays as it was.
    auto archive = NewArchive();
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // The third SetCompleted aborts: the count becomes 3, and 3 > 2.
    callback->abortAfterCompleted = 2;
    EXPECT_FALSE(archive->Create(path, FilesOf(Data(), L"data"), Normal(L"7z"), callback));
    // An abort by the client leads to Finish:0 without any ReportError.
    EXPECT_EQ(L"Start Finish:0", callback->Trace());
    EXPECT_EQ("precious", ReadFileBytes(path));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    // A finished archive replaces it.
    Make(path);
    EXPECT_EQ(0, Run7zz("t " + Q(path)).exitCode);
}

TEST_F(EngineWrite, CreateWithNothingToWriteFails) {
    auto archive = NewArchive();
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    EXPECT_FALSE(archive->Create(Out(L"empty.7z"), ArchiveFileList(), Normal(L"7z"), callback));
    // Code 12 is reported before Start, so no Start appears in the trace.
    EXPECT_EQ(L"ReportError:12 Finish:0", callback->Trace());
    EXPECT_FALSE(Exists(Out(L"empty.7z")));
    // No format for the extension: nothing at all.
    boost::shared_ptr<ScriptedCallback> none(new ScriptedCallback());
    // With no format for ".abc", the callback is never called, not even with Finish.
    EXPECT_FALSE(archive->Create(Out(L"x.abc"), FilesOf(Data(), L"data"), Normal(L"7z"), none));
    EXPECT_TRUE(none->calls.empty());
}

TEST_F(EngineWrite, CreateWritesVolumes) {
    // Several volumes: reported with the first, each no larger than asked, a whole archive together.
    {
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        CompressorProperties settings = Normal(L"7z");
        // With volumes of 4000 bytes the first volume must be exactly 4000 bytes. Code 16 is
        // reported naming v.7z.001, and Create still succeeds with Finish:1.
        settings.volumeSize = 4000;
        ASSERT_TRUE(archive->Create(Out(L"v.7z"), FilesOf(Data(), L"data"), settings, callback));
        EXPECT_EQ(L"Start ReportError:16 Finish:1", callback->Trace());
        EXPECT_EQ(Out(L"v.7z.001"), callback->errors[0].first);
        EXPECT_FALSE(Exists(Out(L"v.7z")));
        EXPECT_EQ(4000u, FileSizeOf(Out(L"v.7z.001")));
        EXPECT_TRUE(Exists(Out(L"v.7z.002")));
        EXPECT_TRUE(archive->IsNested()) << "open on the first volume";
        EXPECT_EQ(0, Run7zz("t " + Q(Out(L"v.7z.001"))).exitCode);
    }
    // One volume is the archive itself.
    {
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        CompressorProperties settings = Normal(L"7z");
        // 10u << 20 is 10485760 bytes, more than the whole archive needs, so the archive is
        // written under its own name with no ".001" suffix.
        settings.volumeSize = 10u << 20;
        ASSERT_TRUE(archive->Create(Out(L"one.7z"), FilesOf(Data(), L"data"), settings, callback));
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        EXPECT_TRUE(Exists(Out(L"one.7z")));
        EXPECT_FALSE(Exists(Out(L"one.7z.001")));
        EXPECT_FALSE(archive->IsNested());
        EXPECT_GT(ItemCount(*archive), 0u);
    }
    // A volume that exists already is named, and nothing the write made stays.
    {
        // This volume name is already taken. Code 8 names it, the first volume that was written is
        // removed, and the stranger's file keeps its content.
        ASSERT_TRUE(WriteFileBytes(Out(L"w.7z.002"), "someone else's"));
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        CompressorProperties settings = Normal(L"7z");
        settings.volumeSize = 4000;
        EXPECT_FALSE(archive->Create(Out(L"w.7z"), FilesOf(Data(), L"data"), settings, callback));
        EXPECT_EQ(L"Start ReportError:8 Finish:0", callback->Trace());
        EXPECT_EQ(Out(L"w.7z.002"), callback->errors[0].first);
        EXPECT_FALSE(Exists(Out(L"w.7z.001")));
        EXPECT_EQ("someone else's", ReadFileBytes(Out(L"w.7z.002")));
    }
}

TEST_F(EngineWrite, UpdateAddsRemovesAndKeepsTheAttributes) {
    const std::wstring path = Out(L"u.7z");
    auto archive = Make(path);
    // These attributes are set before the update and checked after it, so the replacement must
    // carry them over.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(WriteFileBytes(Out(L"new\\added.txt"), "added later"));
    const int removed = IndexOf(*archive, L"data\\a.txt");
    ASSERT_GE(removed, 0);

    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // The stored path is given with forward slashes, yet the reopened archive is searched for it
    // with backslashes.
    const ArchiveFileList files(1, std::make_pair(Out(L"new\\added.txt"), std::wstring(L"data/more/added.txt")));
    ASSERT_TRUE(archive->Update(files, std::vector<uint32_t>(1, removed), callback));
    EXPECT_EQ(L"Start Finish:1", callback->Trace());
    EXPECT_EQ(std::vector<std::wstring>(1, Out(L"new\\added.txt")), callback->itemsDone);
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM), GetFileAttributesW(path.c_str()));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    EXPECT_EQ(-1, IndexOf(*archive, L"data\\a.txt")) << "reopened on the new archive";
    EXPECT_GE(IndexOf(*archive, L"data\\more\\added.txt"), 0);

    Tree expected = DataTree();
    expected.erase(L"data");
    expected.erase(L"data\\a.txt");
    Tree tree = Extracted(path, L"x");
    EXPECT_EQ("added later", tree[L"data\\more\\added.txt"].bytes);
    tree.erase(L"data\\more\\added.txt");
    tree.erase(L"data\\more");
    tree.erase(L"data");
    ExpectSameTree(expected, tree);
}

TEST_F(EngineWrite, FailedUpdatesLeaveTheArchiveAsItWas) {
    const std::wstring path = Out(L"keep.7z");
    auto archive = Make(path);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), std::string(100000, 'e')));
    const ArchiveFileList files(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));

    // Stopped by the client.
    boost::shared_ptr<ScriptedCallback> stopped(new ScriptedCallback());
    // The second SetCompleted aborts, during the update.
    stopped->abortAfterCompleted = 1;
    EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), stopped));
    EXPECT_EQ(L"Start Finish:0", stopped->Trace());
    EXPECT_TRUE(before == ReadFileBytes(path));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    EXPECT_GT(ItemCount(*archive), 0u) << "still open";

    // Locked by another program.
    {
        // Read access with FILE_SHARE_READ alone refuses other writers. Code 11 comes before any
        // Start, so the refusal happens before writing begins.
        HANDLE locked = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, locked);
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), callback));
        EXPECT_EQ(L"ReportError:11 Finish:0", callback->Trace());
        CloseHandle(locked);
    }
    // Nothing to write.
    {
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        EXPECT_FALSE(archive->Update(ArchiveFileList(), std::vector<uint32_t>(), callback));
        // Unlike an empty Create, which ends with Finish:0, an empty Update ends with Finish:1 but
        // still returns false.
        EXPECT_EQ(L"ReportError:12 Finish:1", callback->Trace());
    }
    EXPECT_TRUE(before == ReadFileBytes(path));
    std::vector<std::wstring> names = testsupport::NamesIn(out_->Path());
    // Only the test's own two files may remain in the output folder.
    EXPECT_EQ((std::vector<std::wstring>{L"extra.txt", L"keep.7z"}), names) << "no temporary file stays";
}

TEST_F(EngineWrite, AReplacementThatFailsIsReportedAsAFailure) {
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    const ArchiveFileList files(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));
    // Another program opens the archive, without delete sharing, while the new one is written:
    // the replacement fails, for an update and for a deletion alike.
    for (const bool deleteItems : {false, true}) {
        const std::wstring path = Out(deleteItems ? L"busy-delete.7z" : L"busy.7z");
        SCOPED_TRACE(Utf8(path));
        auto archive = Make(path);
        const std::string before = ReadFileBytes(path);
        const size_t count = ItemCount(*archive);
        HANDLE holder = INVALID_HANDLE_VALUE;
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        // The file is opened only once writing has begun, and without delete sharing, so the new
        // archive is complete but cannot replace the old one.
        callback->onStart = [&]() {
            holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        };
        const std::vector<uint32_t> gone(1, static_cast<uint32_t>(IndexOf(*archive, L"data\\a.txt")));
        const bool ok = deleteItems ? archive->Delete(gone, callback)
                                    : archive->Update(files, std::vector<uint32_t>(), callback);
        ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        CloseHandle(holder);
        // Where open files can be replaced the condition cannot be made: say so, do not pass silently.
        ASSERT_FALSE(ok) << "this file system replaced a file that another program held open";
        // Named as locked (11) or as not writable (10), depending on how the system refuses.
        EXPECT_TRUE(callback->Trace() == L"Start ReportError:11 Finish:0" ||
                    callback->Trace() == L"Start ReportError:10 Finish:0") << Utf8(callback->Trace());
        EXPECT_EQ(path, callback->errors.at(0).first);
        EXPECT_TRUE(before == ReadFileBytes(path));
        EXPECT_FALSE(Exists(path + L".~rvtmp"));
        // After the failed replacement the object must be open on the old archive again, with the
        // same item count.
        EXPECT_EQ(count, ItemCount(*archive)) << "the old archive is open again";
    }
}

TEST_F(EngineWrite, AFullDiskOrDeniedWriteLeavesEverythingAsItWas) {
    ASSERT_TRUE(WriteFileBytes(Out(L"big.bin"), std::string(300000, 'b')));
    const ArchiveFileList added(1, std::make_pair(Out(L"big.bin"), std::wstring(L"big.bin")));
    struct Fault {
        HRESULT code;
        EArchiveError reported;
    };
    // Win32 error values are cast to HRESULT. Both disk-full codes must be reported as
    // ErrorDiskFull.
    for (const Fault& fault : {Fault{static_cast<HRESULT>(ERROR_DISK_FULL), ErrorDiskFull},
                               Fault{static_cast<HRESULT>(ERROR_HANDLE_DISK_FULL), ErrorDiskFull},
                               Fault{static_cast<HRESULT>(ERROR_ACCESS_DENIED), ErrorAccessDenied}}) {
        SCOPED_TRACE(fault.reported);
        TempDir folder;
        const std::wstring path = folder / L"a.7z";
        auto archive = Make(path);
        const std::string before = ReadFileBytes(path);
        const std::vector<std::wstring> names = testsupport::NamesIn(folder.Path());
        struct Operation {
            const char* name;
            std::function<bool(boost::shared_ptr<ScriptedCallback>)> run;
        };
        CompressorProperties settings = Normal(L"7z");
        // With level 0 the data reaches the output while items are read, so a write fault strikes
        // in the middle of the work.
        settings.levelIndex = 0;   // stored: the writes come as the items are read
        const Operation operations[] = {
            {"create", [&](boost::shared_ptr<ScriptedCallback> c) {
                 return NewArchive()->Create(folder / L"new.7z", FilesOf(Data(), L"data"), settings, c);
             }},
            {"update", [&](boost::shared_ptr<ScriptedCallback> c) {
                 return archive->Update(added, std::vector<uint32_t>(), c);
             }},
            {"split", [&](boost::shared_ptr<ScriptedCallback> c) { return archive->Split(3000, folder / L"parts", c); }},
        };
        for (const Operation& operation : operations) {
            SCOPED_TRACE(operation.name);
            boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
            // The fault is armed just before each operation and disarmed just after it, so Make
            // and the checks that follow run without it.
            SetOutputWriteFault(1000, fault.code);
            const bool ok = operation.run(callback);
            SetOutputWriteFault(0, S_OK);
            EXPECT_FALSE(ok);
            // A fault must produce exactly one error, whatever else the operation tries
            // afterwards.
            EXPECT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
            EXPECT_TRUE(callback->Reported(fault.reported)) << Utf8(callback->Trace());
            EXPECT_EQ(L"Finish:0", callback->calls.back()) << Utf8(callback->Trace());
            EXPECT_TRUE(before == ReadFileBytes(path));
            // The folder must hold the same names as before, so no temporary file or volume may
            // stay.
            EXPECT_EQ(names, testsupport::NamesIn(folder.Path())) << "nothing written stays";
        }
        EXPECT_GT(ItemCount(*archive), 0u) << "still open";
    }
}

TEST_F(EngineWrite, AFailedWriteNamesTheFileAskedForNeverItsTemporaryName) {
    // Every write goes through a hidden file beside its target first; whatever stops it, the
    // user is told about the archive (or copy) asked for, by the name it will have.
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    const ArchiveFileList added(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));
    CompressorProperties stored = Normal(L"7z");
    stored.levelIndex = 0;   // the writes come as the items are read
    using Block = std::function<void()>;
    struct Case {
        const char* what;
        const wchar_t* target;   // the name the user asked for
        // A folder under the temporary name makes creating the file fail. Otherwise an
        // access-denied write fault is armed and strikes partway through.
        bool refusedAtCreation;  // a folder holds the temporary name; else writing is denied midway
        // Prepares what the operation needs, blocks the write, and runs the operation.
        std::function<bool(const std::wstring&, const Block&, boost::shared_ptr<ScriptedCallback>)> run;
    };
    const Case cases[] = {
        {"a new archive", L"new.7z", true,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             block();
             return NewArchive()->Create(target, FilesOf(Data(), L"data"), stored, c);
         }},
        {"files added, refused at once", L"grown.7z", true,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(target);
             block();
             return archive->Update(added, std::vector<uint32_t>(), c);
         }},
        {"files added, denied while written", L"denied.7z", false,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(target);
             // The stored settings make the denied write come while items are being read, not only
             // at the end.
             EXPECT_TRUE(archive->SetCompressionSettings(stored));
             block();
             return archive->Update(added, std::vector<uint32_t>(), c);
         }},
        {"items deleted, refused at once", L"shrunk.7z", true,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(target);
             block();
             return archive->Delete({0}, c);
         }},
        {"items deleted, denied while written", L"cut.7z", false,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(target);
             block();
             return archive->Delete({0}, c);
         }},
        {"a self-extracting copy", L"copy.exe", true,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(Out(L"sfx source.7z"));
             block();
             return archive->MakeSfx(target, c);
         }},
        {"a merged copy", L"merged.7z", true,
         [&](const std::wstring& target, const Block& block, boost::shared_ptr<ScriptedCallback> c) {
             auto archive = Make(Out(L"merge source.7z"));
             block();
             return archive->Split(0, target, c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring target = Out(c.target);
        // Block runs inside each case after that case's own setup, so the Make calls that prepare
        // the sources are not hit by the fault.
        const Block block = [&] {
            if (c.refusedAtCreation)
                ASSERT_TRUE(MakeDirs(target + L".~rvtmp"));
            else
                SetOutputWriteFault(1000, static_cast<HRESULT>(ERROR_ACCESS_DENIED));
        };
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        const bool ok = c.run(target, block, callback);
        // The fault is cleared after every case, including cases that did not arm it.
        SetOutputWriteFault(0, S_OK);
        EXPECT_FALSE(ok);
        ASSERT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        // The error must name the target as the user asked for it, never the ".~rvtmp" name.
        EXPECT_EQ(target, callback->errors[0].first);
        // ErrorAccessDenied is accepted in every case. ErrorCannotCreateOutput is accepted only
        // when a folder blocked the temporary name.
        EXPECT_TRUE(callback->errors[0].second == ErrorAccessDenied ||
                    (c.refusedAtCreation && callback->errors[0].second == ErrorCannotCreateOutput))
            << Utf8(callback->Trace());
        EXPECT_EQ(L"Finish:0", callback->calls.back()) << Utf8(callback->Trace());
    }
}

TEST_F(EngineWrite, AReadOnlyArchiveIsNotUpdated) {
    const std::wstring path = Out(L"ro.7z");
    auto archive = Make(path);
    const std::string before = ReadFileBytes(path);
    // The attribute set is replaced by READONLY alone; ARCHIVE is cleared as well.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    const ArchiveFileList files(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), callback));
    // Code 10 comes before Start, so the refusal happens before anything is written.
    EXPECT_EQ(L"ReportError:10 Finish:0", callback->Trace());
    EXPECT_EQ(path, callback->errors.at(0).first);
    boost::shared_ptr<ScriptedCallback> deleting(new ScriptedCallback());
    EXPECT_FALSE(archive->Delete({0}, deleting));
    // For Delete the trace holds the error alone, with no Start and no Finish.
    EXPECT_EQ(L"ReportError:10", deleting->Trace());
    EXPECT_TRUE(before == ReadFileBytes(path));
    // A refused write must keep the read-only attribute.
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    EXPECT_GT(ItemCount(*archive), 0u) << "still open";
    // Read-only is cleared so that the test folder can be removed.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(EngineWrite, CreateWhoseFinalRenameFailsKeepsWhatIsThere) {
    // A folder holds the archive's name: the new archive is written, but cannot take the name.
    const std::wstring path = Out(L"taken.7z");
    // The file written here creates a folder named taken.7z, which then holds the archive's name.
    ASSERT_TRUE(WriteFileBytes(path + L"\\inside.txt", "precious"));
    auto archive = NewArchive();
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    EXPECT_FALSE(archive->Create(path, FilesOf(Data(), L"data"), Normal(L"7z"), callback));
    ASSERT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
    EXPECT_EQ(path, callback->errors.at(0).first);
    EXPECT_TRUE(callback->errors.at(0).second == ErrorCannotCreateOutput ||
                callback->errors.at(0).second == ErrorAccessDenied) << Utf8(callback->Trace());
    EXPECT_EQ(L"Finish:0", callback->calls.back());
    EXPECT_EQ("precious", ReadFileBytes(path + L"\\inside.txt"));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    // After the failed rename the object is not open on an archive it could update.
    EXPECT_FALSE(archive->CanUpdate());
}

TEST_F(EngineWrite, UpdateWithVolumesReplacesTheArchiveByAVolumeSet) {
    const std::wstring path = Out(L"grow.7z");
    auto archive = Make(path);
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    CompressorProperties settings = Normal(L"7z");
    // Volume size set through SetCompressionSettings applies to the next Update, which replaces
    // the single file with a set of volumes.
    settings.volumeSize = 3000;
    ASSERT_TRUE(archive->SetCompressionSettings(settings));
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    const ArchiveFileList files(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));
    ASSERT_TRUE(archive->Update(files, std::vector<uint32_t>(), callback));
    // As with Create, code 16 names the first volume on success.
    EXPECT_EQ(L"Start ReportError:16 Finish:1", callback->Trace());
    EXPECT_EQ(Out(L"grow.7z.001"), callback->errors[0].first);
    EXPECT_FALSE(Exists(path));
    std::vector<std::wstring> names = testsupport::NamesIn(out_->Path());
    names.erase(std::remove(names.begin(), names.end(), std::wstring(L"extra.txt")), names.end());
    // Apart from the source file, every name left in the folder must begin with "grow.7z.0".
    for (const std::wstring& name : names) EXPECT_EQ(0u, name.find(L"grow.7z.0")) << Utf8(name);
    EXPECT_GE(names.size(), 2u);
    EXPECT_TRUE(archive->IsNested());
    auto items = ListSlt(Out(L"grow.7z.001"));
    EXPECT_TRUE(items.count("extra.txt"));
    // Both the added item and an item kept from the old archive appear in the listing of the new
    // volume set.
    EXPECT_TRUE(items.count("data/noise.bin"));
    EXPECT_EQ(0, Run7zz("t " + Q(Out(L"grow.7z.001"))).exitCode);
}

TEST_F(EngineWrite, DeleteLeavesItemsOut) {
    const std::wstring path = Out(L"d.zip");
    auto archive = Make(path, L"Zip");
    const size_t count = ItemCount(*archive);
    const std::string before = ReadFileBytes(path);
    std::vector<uint32_t> gone = {static_cast<uint32_t>(IndexOf(*archive, L"data\\a.txt")),
                                  static_cast<uint32_t>(IndexOf(*archive, L"data\\noise.bin"))};

    boost::shared_ptr<ScriptedCallback> stopped(new ScriptedCallback());
    // With 0, the very first SetCompleted aborts, yet the expectation is success with Finish:1 and
    // an archive that is unchanged byte for byte.
    stopped->abortAfterCompleted = 0;
    EXPECT_TRUE(archive->Delete(gone, stopped));
    EXPECT_EQ(L"Start Finish:1", stopped->Trace());
    EXPECT_TRUE(before == ReadFileBytes(path));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));

    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    EXPECT_TRUE(archive->Delete(gone, callback));
    EXPECT_EQ(L"Start Finish:1", callback->Trace());
    // Removing items must not ask for a password.
    EXPECT_EQ(0, callback->passwordRequests);
    EXPECT_EQ(count - 2, ItemCount(*archive));
    auto items = ListSlt(path);
    EXPECT_FALSE(items.count("data/a.txt"));
    EXPECT_FALSE(items.count("data/noise.bin"));
    EXPECT_TRUE(items.count("data/timed.txt"));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    EXPECT_EQ(0, Run7zz("t " + Q(path)).exitCode);
}

TEST_F(EngineWrite, DeleteThatTheFormatCannotDoIsRefused) {
    // A single-file format cannot be left without its one item.
    ASSERT_TRUE(WriteFileBytes(Out(L"one.txt"), "one"));
    for (const char* type : {"gzip", "bzip2"}) {
        const std::wstring path = Out(Wide(std::string("one.") + type));
        SCOPED_TRACE(type);
        // 7zz builds the single-file archive inside the output folder, so the stored name is just
        // one.txt.
        ASSERT_EQ(0, Run7zzIn(out_->Path(), std::string("a -t") + type + " " + Q(path) + " one.txt").exitCode);
        const std::string before = ReadFileBytes(path);
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> open(new ScriptedCallback());
        ASSERT_TRUE(archive->Open(path, open));
        // The format says it can be updated, yet deleting its only item must be refused with code
        // 4 after Start.
        ASSERT_TRUE(archive->CanUpdate());
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        EXPECT_FALSE(archive->Delete({0}, callback));
        EXPECT_EQ(L"Start ReportError:4 Finish:0", callback->Trace());
        EXPECT_EQ(path, callback->errors.at(0).first);
        EXPECT_TRUE(before == ReadFileBytes(path));
        EXPECT_FALSE(Exists(path + L".~rvtmp"));
        EXPECT_EQ(1u, ItemCount(*archive)) << "still open";
    }
}

TEST_F(EngineWrite, AClientThatThrowsLeavesTheArchiveAsItWas) {
    const std::wstring path = Out(L"throws.7z");
    auto archive = Make(path);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    ASSERT_TRUE(WriteFileBytes(Out(L"more.txt"), "more"));
    ArchiveFileList files;
    files.emplace_back(Out(L"extra.txt"), L"extra.txt");
    files.emplace_back(Out(L"more.txt"), L"more.txt");
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // The first ItemDone throws. The engine must still end with Finish:0 and leave the old archive
    // as it was, open and unchanged.
    callback->onFirstItemDone = [] { throw std::runtime_error("client failure"); };
    EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), callback));
    EXPECT_EQ(L"Finish:0", callback->calls.back()) << Utf8(callback->Trace());
    EXPECT_TRUE(before == ReadFileBytes(path));
    EXPECT_FALSE(Exists(path + L".~rvtmp"));
    EXPECT_GT(ItemCount(*archive), 0u) << "still open";
}

TEST_F(EngineWrite, ASourceThatCannotBeReadIsNeverReportedDone) {
    ASSERT_TRUE(WriteFileBytes(Out(L"src\\readable.txt"), "readable"));
    ASSERT_TRUE(WriteFileBytes(Out(L"src\\locked.txt"), "locked"));
    // Share mode 0 keeps everyone else from opening the file, so the engine cannot read it.
    HANDLE locked = CreateFileW(Out(L"src\\locked.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    // Whether the client skips or continues, only the readable file may be reported done. The
    // result of Create is not checked here.
    for (ECallbackResult answer : {ResultSkip, ResultContinue}) {
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        // The answer is scripted only for ErrorFileLocked; any other code gets ResultContinue.
        callback->errorAnswers[ErrorFileLocked] = answer;
        const std::wstring name = Out(answer == ResultSkip ? L"skip.7z" : L"continue.7z");
        archive->Create(name, FilesOf(Out(L"src"), L""), Normal(L"7z"), callback);
        EXPECT_TRUE(callback->Reported(ErrorFileLocked));
        EXPECT_EQ(std::vector<std::wstring>(1, Out(L"src\\readable.txt")), callback->itemsDone);
    }
    {   // Retry once the other program has let go: the file is stored whole.
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        callback->errorAnswers[ErrorFileLocked] = ResultRetry;
        // The lock is released inside the report, before ResultRetry is returned, so the retry
        // finds the file free.
        callback->onReportError = [&](EArchiveError) {
            CloseHandle(locked);
            locked = INVALID_HANDLE_VALUE;
        };
        const std::wstring name = Out(L"retry.7z");
        ASSERT_TRUE(archive->Create(name, FilesOf(Out(L"src"), L""), Normal(L"7z"), callback))
            << Utf8(callback->Trace());
        EXPECT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        EXPECT_EQ(2u, callback->itemsDone.size());
        const std::wstring extracted = Out(L"retry-x");
        ASSERT_EQ(0, Run7zz("x -y -o" + Q(extracted) + " " + Q(name)).exitCode);
        EXPECT_EQ("locked", ReadFileBytes(extracted + L"\\locked.txt"));
    }
    // The handle is closed only if the retry case did not already close it.
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
}

TEST_F(EngineWrite, EverySourceStoredIsReportedDoneEmptyOnesIncluded) {
    // Moving a folder into an archive deletes the sources reported done: a folder that holds
    // an empty file (whose data no handler asks for) and an empty folder must go whole.
    struct Case {
        const wchar_t* format;
        const wchar_t* extension;
        bool update;   // added to an archive that exists, else a new one
    };
    for (const Case& c : {Case{L"7z", L"7z", false}, Case{L"Zip", L"zip", false}, Case{L"Tar", L"tar", false},
                          Case{L"7z", L"7z", true}}) {
        const std::wstring name = std::wstring(L"moved") + (c.update ? L"-update." : L".") + c.extension;
        SCOPED_TRACE(Utf8(name));
        const std::wstring moved = Out(name + L"-source");
        ASSERT_TRUE(WriteFileBytes(moved + L"\\empty.txt", ""));
        ASSERT_TRUE(WriteFileBytes(moved + L"\\full.txt", "full"));
        ASSERT_TRUE(WriteFileBytes(moved + L"\\sub\\also-empty.bin", ""));
        ASSERT_TRUE(MakeDirs(moved + L"\\sub\\nothing-inside"));
        // The folder itself comes first, then everything FilesOf finds in it, so the folders are
        // sources too.
        ArchiveFileList files(1, std::make_pair(moved, std::wstring(L"moved")));
        for (const auto& file : FilesOf(moved, L"moved")) files.push_back(file);

        auto archive = c.update ? Make(Out(name), c.format) : NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        const bool written = c.update ? archive->Update(files, std::vector<uint32_t>(), callback)
                                      : archive->Create(Out(name), files, Normal(c.format), callback);
        ASSERT_TRUE(written) << Utf8(callback->Trace());
        std::vector<std::wstring> expected, done = callback->itemsDone;
        for (const auto& file : files) expected.push_back(file.first);
        std::sort(expected.begin(), expected.end());
        std::sort(done.begin(), done.end());
        EXPECT_EQ(expected, done) << "each source once";
        // The empty file must still be stored, as an item of size 0.
        EXPECT_EQ("0", ListSlt(Out(name))["moved/empty.txt"]["Size"]);

        // What a move then does: the files reported done go, then the folders, deepest first.
        std::sort(done.begin(), done.end(), [](const std::wstring& a, const std::wstring& b) {
            return a.size() > b.size();
        });
        for (const std::wstring& path : done)
            if (!(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) EXPECT_TRUE(DeleteFileW(path.c_str()));
        // Folders are removed last, after their files. Any reported path that was missed leaves a
        // folder that cannot be removed.
        for (const std::wstring& path : done)
            if (Exists(path)) EXPECT_TRUE(RemoveDirectoryW(path.c_str())) << Utf8(path);
        EXPECT_FALSE(Exists(moved)) << "the moved folder is gone whole";
    }
}

TEST_F(EngineWrite, AnUpdateWrittenAsOneVolumeLeavesNoVolumeBehind) {
    // A volume size larger than the archive gives one volume, which replaces the archive like
    // a single file: moved straight over it, and deleted when that fails.
    ASSERT_TRUE(WriteFileBytes(Out(L"extra.txt"), "extra"));
    const ArchiveFileList files(1, std::make_pair(Out(L"extra.txt"), std::wstring(L"extra.txt")));
    enum Beside { Nothing, ReadOnlyFile, Folder };   // what stands under the temporary archive's name
    struct Case {
        const wchar_t* name;
        Beside beside;
        bool holdArchive;   // another program holds the archive without delete sharing
    };
    for (const Case& c : {Case{L"stale.7z", ReadOnlyFile, false}, Case{L"folder.7z", Folder, false},
                          Case{L"held.7z", Nothing, true}}) {
        SCOPED_TRACE(Utf8(c.name));
        const std::wstring path = Out(c.name);
        auto archive = Make(path);
        const std::string before = ReadFileBytes(path);
        const size_t count = ItemCount(*archive);
        // For Folder, a file inside a folder named like the temporary archive; otherwise a file
        // named like the temporary archive itself.
        const std::wstring leftOver = c.beside == Folder ? path + L".~rvtmp\\left over.txt" : path + L".~rvtmp";
        if (c.beside != Nothing) ASSERT_TRUE(WriteFileBytes(leftOver, "left over"));
        // A read-only, hidden file under the temporary name must not stop the update, and must not
        // be removed.
        if (c.beside == ReadOnlyFile)
            ASSERT_TRUE(SetFileAttributesW(leftOver.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
        CompressorProperties settings = Normal(L"7z");
        // 1ull << 30 is 1073741824 bytes, far more than the archive needs, so exactly one volume
        // is written.
        settings.volumeSize = 1ull << 30;
        ASSERT_TRUE(archive->SetCompressionSettings(settings));
        HANDLE holder = INVALID_HANDLE_VALUE;
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        if (c.holdArchive)
            callback->onStart = [&]() {
                holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            };
        const bool ok = archive->Update(files, std::vector<uint32_t>(), callback);
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

        // Whether the update succeeds or fails, no ".001" volume may stay, and the archive must
        // not be opened as a volume set.
        EXPECT_FALSE(Exists(path + L".~rvtmp.001")) << "no volume stays";
        EXPECT_FALSE(archive->IsNested());
        if (c.holdArchive) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(callback->Trace() == L"Start ReportError:11 Finish:0" ||
                        callback->Trace() == L"Start ReportError:10 Finish:0") << Utf8(callback->Trace());
            EXPECT_EQ(path, callback->errors.at(0).first);
            EXPECT_TRUE(before == ReadFileBytes(path));
            EXPECT_EQ(count, ItemCount(*archive)) << "the old archive is open again";
        } else {
            EXPECT_TRUE(ok) << Utf8(callback->Trace());
            EXPECT_EQ(L"Start Finish:1", callback->Trace());
            EXPECT_EQ(count + 1, ItemCount(*archive));
            EXPECT_EQ(0, Run7zz("t " + Q(path)).exitCode);
            EXPECT_TRUE(ListSlt(path).count("extra.txt"));
            // The engine must not touch or remove a file it did not make, even one under its own
            // temporary name.
            EXPECT_EQ("left over", ReadFileBytes(leftOver)) << "what is not the engine's stays";
            // Read-only is cleared so the folder can be removed.
            SetFileAttributesW(leftOver.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

TEST_F(EngineWrite, MaskedAttributesAreNotStored) {
    ASSERT_TRUE(WriteFileBytes(Out(L"src\\marked.txt"), "marked"));
    ASSERT_TRUE(SetFileAttributesW(Out(L"src\\marked.txt").c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    // The first run excludes nothing; the second excludes the ARCHIVE attribute.
    for (const uint32_t mask : {0u, static_cast<uint32_t>(FILE_ATTRIBUTE_ARCHIVE)}) {
        SCOPED_TRACE(mask);
        CompressorProperties settings = Normal(L"7z");
        settings.excludedAttributes = mask;
        const std::wstring name = Out(mask ? L"masked.7z" : L"unmasked.7z");
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        ASSERT_TRUE(archive->Create(name, FilesOf(Out(L"src"), L""), settings, callback)) << Utf8(callback->Trace());
        const std::string attributes = ListSlt(name)["marked.txt"]["Attributes"];
        // 'A' must appear only in the unmasked archive, and 'H', which was never excluded, must
        // appear in both.
        EXPECT_EQ(mask == 0, attributes.find('A') != std::string::npos) << attributes;
        EXPECT_NE(std::string::npos, attributes.find('H')) << attributes;
    }
}

} // namespace

namespace {

TEST_F(EngineWrite, EncryptionSurvivesEveryRewrite) {
    const std::wstring path = Out(L"secret.7z");
    auto archive = NewArchive();
    CompressorProperties settings = Normal(L"7z");
    // Contents and item names are both encrypted, so listing the archive needs the password.
    settings.encrypt = settings.encryptHeaders = true;
    boost::shared_ptr<ScriptedCallback> create(new ScriptedCallback());
    create->password = L"pw";
    ASSERT_TRUE(archive->Create(path, FilesOf(Data(), L"data"), settings, create));
    const size_t count = ItemCount(*archive);
    // The object reopens the new archive with the password it was written with, so it can count
    // the items without asking.
    EXPECT_GT(count, 0u) << "reopened with the password it was written with";

    // Deleting asks nothing, and the names stay hidden.
    boost::shared_ptr<ScriptedCallback> remove(new ScriptedCallback());
    ASSERT_TRUE(archive->Delete(std::vector<uint32_t>(1, IndexOf(*archive, L"data\\a.txt")), remove));
    EXPECT_EQ(0, remove->passwordRequests);
    EXPECT_EQ(count - 1, ItemCount(*archive));
    // A wrong password must make even the listing fail, which shows the names are still encrypted
    // after the rewrite.
    EXPECT_NE(0, Run7zz("l -pwrong " + Q(path)).exitCode) << "names readable without the password";
    EXPECT_EQ(0, Run7zz("t -ppw " + Q(path)).exitCode);

    // Added items are encrypted too.
    ASSERT_TRUE(WriteFileBytes(Out(L"late.txt"), "added with a password"));
    // The settings are given again before adding, and the add callback supplies the same password.
    ASSERT_TRUE(archive->SetCompressionSettings(settings));
    boost::shared_ptr<ScriptedCallback> add(new ScriptedCallback());
    add->password = L"pw";
    const ArchiveFileList files(1, std::make_pair(Out(L"late.txt"), std::wstring(L"late.txt")));
    ASSERT_TRUE(archive->Update(files, std::vector<uint32_t>(), add));
    // One item was removed and one added, so the count is back to its first value.
    EXPECT_EQ(count, ItemCount(*archive));
    EXPECT_NE(0, Run7zz("l -pwrong " + Q(path)).exitCode);
    EXPECT_EQ("+", ListSlt(path, "-ppw")["late.txt"]["Encrypted"]);
    EXPECT_EQ(0, Run7zz("t -ppw " + Q(path)).exitCode);
}

TEST_F(EngineWrite, EncryptionWithoutAPasswordWritesNothing) {
    // A client that gives no password must never get the new items stored in the clear.
    struct Case {
        const char* name;
        std::wstring password;
        ECallbackResult answer;
    };
    // An empty password with ResultContinue and a real password with ResultSkip must both count as
    // no password given.
    const Case answers[] = {{"an empty password", L"", ResultContinue}, {"a skip", L"pw", ResultSkip}};
    ASSERT_TRUE(WriteFileBytes(Out(L"late.txt"), "must not be stored in the clear"));
    const ArchiveFileList files(1, std::make_pair(Out(L"late.txt"), std::wstring(L"late.txt")));
    for (const wchar_t* format : {L"7z", L"Zip"}) {
        for (const Case& c : answers) {
            SCOPED_TRACE(Utf8(format) + " answered with " + c.name);
            CompressorProperties settings = Normal(format);
            settings.encrypt = true;

            const std::wstring created = Out(std::wstring(L"new.") + (std::wstring(format) == L"7z" ? L"7z" : L"zip"));
            boost::shared_ptr<ScriptedCallback> create(new ScriptedCallback());
            create->password = c.password;
            create->passwordAnswer = c.answer;
            EXPECT_FALSE(NewArchive()->Create(created, files, settings, create));
            // The password is asked for after Start; refusing it is reported as code 5, and no
            // output file is made.
            EXPECT_EQ(L"Start GetPassword ReportError:5 Finish:0", create->Trace());
            EXPECT_EQ(created, create->errors.at(0).first);
            EXPECT_FALSE(Exists(created));
            EXPECT_FALSE(Exists(created + L".~rvtmp"));

            const std::wstring path = Out(std::wstring(L"old.") + (std::wstring(format) == L"7z" ? L"7z" : L"zip"));
            auto archive = Make(path, format);
            const std::string before = ReadFileBytes(path);
            ASSERT_TRUE(archive->SetCompressionSettings(settings));
            boost::shared_ptr<ScriptedCallback> add(new ScriptedCallback());
            add->password = c.password;
            add->passwordAnswer = c.answer;
            EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), add));
            EXPECT_EQ(L"Start GetPassword ReportError:5 Finish:0", add->Trace());
            EXPECT_EQ(path, add->errors.at(0).first);
            EXPECT_TRUE(before == ReadFileBytes(path));
            EXPECT_FALSE(Exists(path + L".~rvtmp"));
            // The archive is closed and deleted so that the next case makes the same name fresh.
            archive->Close();
            ::DeleteFileW(path.c_str());
        }
    }
}

TEST_F(EngineWrite, UpdateAfterRefusedSettingsWritesNothing) {
    struct Case {
        const wchar_t* name;
        const wchar_t* format;
        bool encryptHeaders;
    };
    // Header encryption asked of zip, and any encryption asked of tar: neither can do it.
    for (const Case& c : {Case{L"plain.zip", L"Zip", true}, Case{L"plain.tar", L"Tar", false}}) {
        SCOPED_TRACE(Utf8(c.name));
        const std::wstring path = Out(c.name);
        auto archive = Make(path, c.format);
        const std::string before = ReadFileBytes(path);
        CompressorProperties settings = Normal(c.format);
        settings.encrypt = true;
        settings.encryptHeaders = c.encryptHeaders;
        // Zip with header encryption and Tar with any encryption must both be refused at settings
        // time.
        EXPECT_FALSE(archive->SetCompressionSettings(settings));
        ASSERT_TRUE(WriteFileBytes(Out(L"late.txt"), "late"));
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        callback->password = L"pw";
        const ArchiveFileList files(1, std::make_pair(Out(L"late.txt"), std::wstring(L"late.txt")));
        EXPECT_FALSE(archive->Update(files, std::vector<uint32_t>(), callback));
        // After refused settings, Update fails with code 4 before Start and writes nothing.
        EXPECT_EQ(L"ReportError:4 Finish:0", callback->Trace());
        EXPECT_TRUE(before == ReadFileBytes(path));

        // Opened again, the archive has a new handler that was asked nothing and refused nothing.
        boost::shared_ptr<ScriptedCallback> open(new ScriptedCallback());
        // Reopening gives a fresh handler, so the same update now succeeds with the default
        // settings.
        ASSERT_TRUE(archive->Open(path, open));
        boost::shared_ptr<ScriptedCallback> again(new ScriptedCallback());
        EXPECT_TRUE(archive->Update(files, std::vector<uint32_t>(), again)) << Utf8(again->Trace());
        EXPECT_GE(IndexOf(*archive, L"late.txt"), 0);
    }
}

} // namespace
