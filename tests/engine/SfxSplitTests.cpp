// Self-extracting copies, run as their own process, and archives split into volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ArchiveFixture.h"
#include "ProcessStart.h"
#include "FileStreams.h"
#include "WriteTestSupport.h"

using namespace testsupport;
using namespace writetest;

namespace {

// Cuts the running executable's full path at its last slash or backslash to get its folder; with
// no separator, find_last_of gives npos and the whole path comes back.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// The engine takes the module from the running program's folder.
std::wstring ModuleCopy() {
    // The tests read this file as the bytes every self-extracting output must begin with, and move
    // it aside to see MakeSfx refuse to work without it.
    return ProgramFolder() + L"\\Ravo.sfx";
}

// Starts exe with its quoted path as the first word of the command line and waits up to 120000 ms,
// two minutes. A process that fails to start, or whose exit code cannot be read, gives 0xFFFFFFFF;
// one still running at the timeout gives STILL_ACTIVE, so a check for 0 fails either way. Both
// handles are closed before returning.
DWORD RunAndWait(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    PROCESS_INFORMATION process = {};
    if (!testsupport::StartProcess(exe, commandLine, nullptr, process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// One ArchiveFixture holding the source data is shared by the whole suite, while each test writes
// into its own fresh TempDir. TearDown clears any injected write fault and gives the owner write
// permission on everything under the output folder before out_ is reset.
class EngineSfxSplit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = new ArchiveFixture();
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override { out_.reset(new TempDir()); }
    void TearDown() override {
        SetOutputWriteFault(0, S_OK);
        RunUnix("chmod -R u+w " + ShellQuote(UnixPath(out_->Path())));
        out_.reset();
    }

    static std::wstring Data() { return fixture_->Path(L"data"); }
    std::wstring Out(const std::wstring& name) const { return *out_ / name; }

    // Compresses the whole data folder, stored under "data", into path at level index 3; a
    // volumeSize of 0 asks for one file. EXPECT rather than ASSERT reports a failed creation with
    // the callback trace and still returns the archive object, which stays open for the test's
    // next calls.
    boost::shared_ptr<IArchiveObject> Make(const std::wstring& path, const wchar_t* format, uint64_t volumeSize = 0) {
        auto archive = NewArchive();
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        CompressorProperties settings;
        settings.formatName = format;
        settings.levelIndex = 3;
        settings.volumeSize = volumeSize;
        EXPECT_TRUE(archive->Create(path, FilesOf(Data(), L"data"), settings, callback)) << Utf8(callback->Trace());
        return archive;
    }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names = testsupport::NamesIn(out_->Path());
        return names;
    }

    // Prefixes each path read from the data folder with "data\\", the names FilesOf gives the
    // items, so it compares directly with an extracted tree once that tree's own "data" folder
    // entry is erased.
    static Tree DataTree() {
        Tree tree;
        for (const auto& entry : ReadTree(Data())) tree[L"data\\" + entry.first] = entry.second;
        return tree;
    }

    static ArchiveFixture* fixture_;
    std::unique_ptr<TempDir> out_;
};

// The suite-wide fixture pointer, set in SetUpTestSuite and deleted in TearDownTestSuite.
ArchiveFixture* EngineSfxSplit::fixture_ = nullptr;

TEST_F(EngineSfxSplit, SelfExtractorReproducesTheFiles) {
    const std::string module = ReadFileBytes(ModuleCopy());
    ASSERT_FALSE(module.empty());
    struct Case {
        const wchar_t* format;
        const wchar_t* extension;
        bool oneFile;   // a single-stream format: one file of the tree
    };
    // GZip and BZip2 hold a single stream, so those cases archive only noise.bin and expect
    // exactly one extracted file.
    const Case cases[] = {{L"7z", L"7z", false},     {L"Zip", L"zip", false},  {L"Tar", L"tar", false},
                          {L"GZip", L"gz", true},    {L"BZip2", L"bz2", true}};
    const std::wstring single = Data() + L"\\noise.bin";
    for (const Case& c : cases) {
        // The module goes in front of the open archive (MakeSfx) or of a new one (Create).
        for (const bool created : {false, true}) {
            // "-made" outputs come from MakeSfx on the archive just created, "-created" ones from
            // Create with selfExtracting set; distinct stems keep all ten outputs apart in one
            // folder.
            const std::wstring stem = std::wstring(c.format) + (created ? L"-created" : L"-made");
            const std::wstring archivePath = Out(stem + L"." + c.extension);
            const std::wstring exe = Out(stem + L"-setup.exe");
            SCOPED_TRACE(Utf8(exe));
            auto archive = NewArchive();
            CompressorProperties settings;
            settings.formatName = c.format;
            settings.levelIndex = std::wstring(c.format) == L"Tar" ? 0 : 1;
            settings.selfExtracting = created;
            settings.multithreaded = true;
            const ArchiveFileList files = c.oneFile ? ArchiveFileList(1, std::make_pair(single, std::wstring(L"noise.bin")))
                                                    : FilesOf(Data(), L"data");
            boost::shared_ptr<ScriptedCallback> make(new ScriptedCallback());
            ASSERT_TRUE(archive->Create(archivePath, files, settings, make)) << Utf8(make->Trace());
            if (created) {
                // With selfExtracting set, the file Create wrote already begins with the module,
                // so copying it under an .exe name gives the program to run.
                ASSERT_TRUE(CopyFileW(archivePath.c_str(), exe.c_str(), FALSE));
            } else {
                // Read before MakeSfx so the check below can show the source archive is left byte
                // for byte as it was.
                const std::string archiveBytes = ReadFileBytes(archivePath);
                boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
                ASSERT_TRUE(archive->MakeSfx(exe, callback));
                EXPECT_EQ(L"Start Finish:1", callback->Trace());
                EXPECT_FALSE(Exists(exe + L".~rvtmp"));
                EXPECT_TRUE(archiveBytes == ReadFileBytes(archivePath)) << "the archive itself is unchanged";
            }
            const std::string written = ReadFileBytes(exe);
            ASSERT_GT(written.size(), module.size());
            // The output must be strictly longer than the module and start with its exact bytes;
            // the archive data follows them.
            EXPECT_TRUE(written.compare(0, module.size(), module) == 0) << "the module comes first";

            const std::wstring target = Out(stem + L"-out");
            // The extractor runs as its own process and must exit with 0; the target folder
            // follows -o with no space.
            ASSERT_EQ(0u, RunAndWait(exe, L"-y -o" + target));
            Tree actual = ReadTree(target);
            if (c.oneFile) {
                ASSERT_EQ(1u, actual.size());
                EXPECT_TRUE(ReadFileBytes(single) == actual.begin()->second.bytes) << "the one file, byte for byte";
            } else {
                // The extracted tree holds an entry for the data folder itself, for which DataTree
                // has no key.
                actual.erase(L"data");
                ExpectSameTree(DataTree(), actual);
            }
        }
    }
}

TEST_F(EngineSfxSplit, FailedSelfExtractorsLeaveNoFile) {
    auto archive = Make(Out(L"a.7z"), L"7z");
    const std::wstring exe = Out(L"a.exe");
    ASSERT_TRUE(WriteFileBytes(exe, "an older program"));

    // Stopped: no partial file, and what was there stays.
    boost::shared_ptr<ScriptedCallback> stopped(new ScriptedCallback());
    // As checked below, the stopped call returns false, still ends its trace with Finish:1, and
    // leaves the older a.exe and no temporary file.
    stopped->abortAfterCompleted = 0;
    EXPECT_FALSE(archive->MakeSfx(exe, stopped));
    EXPECT_EQ(L"Start Finish:1", stopped->Trace());
    EXPECT_EQ("an older program", ReadFileBytes(exe));
    EXPECT_FALSE(Exists(exe + L".~rvtmp"));

    // Without the module the result would not run: refused, with a report.
    const std::wstring aside = ModuleCopy() + L".aside";
    // The module is put back right after the one MakeSfx call and before any check, so a failing
    // expectation cannot leave later tests without it.
    ASSERT_TRUE(MoveFileW(ModuleCopy().c_str(), aside.c_str()));
    boost::shared_ptr<ScriptedCallback> noModule(new ScriptedCallback());
    const bool made = archive->MakeSfx(Out(L"b.exe"), noModule);
    MoveFileW(aside.c_str(), ModuleCopy().c_str());
    EXPECT_FALSE(made);
    // The call is refused before Start is reported, and neither the output nor its temporary name
    // appears.
    EXPECT_EQ(L"ReportError:8 Finish:0", noModule->Trace());
    EXPECT_FALSE(Exists(Out(L"b.exe")));
    EXPECT_FALSE(Exists(Out(L"b.exe.~rvtmp")));

    // The disk fills up, or writing is refused, while the module or the archive is copied.
    const uint64_t moduleSize = FileSizeOf(ModuleCopy());
    // The second offset lies 1000 bytes past the module's length, inside the archive bytes that
    // follow the module; the first is hit much earlier in the output.
    for (const uint64_t at : {uint64_t(1000), moduleSize + 1000}) {
        // Each injected HRESULT is paired with the error value the callback must report for it.
        for (const auto& fault : {std::make_pair(static_cast<HRESULT>(ERROR_DISK_FULL), ErrorDiskFull),
                                  std::make_pair(static_cast<HRESULT>(ERROR_ACCESS_DENIED), ErrorAccessDenied)}) {
            SCOPED_TRACE(at);
            boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
            // The fault is set only around the one call and cleared before any ASSERT can return;
            // TearDown clears it again in any case.
            SetOutputWriteFault(at, fault.first);
            const bool made = archive->MakeSfx(exe, callback);
            SetOutputWriteFault(0, S_OK);
            EXPECT_FALSE(made);
            ASSERT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
            // The single report names the requested exe, and the older content of that file
            // survives the failed write.
            EXPECT_EQ(std::make_pair(exe, fault.second), callback->errors[0]);
            EXPECT_EQ(L"Finish:0", callback->calls.back());
            EXPECT_EQ("an older program", ReadFileBytes(exe));
            EXPECT_FALSE(Exists(exe + L".~rvtmp"));
        }
    }
}

TEST_F(EngineSfxSplit, AFormatWithoutAWriterMakesNoCopy) {
    // An ar archive made by the host's own tool: the format library reads it but cannot write it.
    ASSERT_TRUE(WriteFileBytes(Out(L"one.txt"), std::string(5000, '1')));
    ASSERT_TRUE(WriteFileBytes(Out(L"two.txt"), std::string(7000, '2')));
    // RunUnix runs a shell command; ar rc writes lib.a holding the two text files.
    RunResult ar = RunUnix("cd " + Q(out_->Path()) + " && ar rc lib.a one.txt two.txt");
    ASSERT_EQ(0, ar.exitCode) << ar.output;
    const std::wstring path = Out(L"lib.a");
    const std::string before = ReadFileBytes(path);
    auto archive = NewArchive();
    boost::shared_ptr<ScriptedCallback> open(new ScriptedCallback());
    ASSERT_TRUE(archive->Open(path, open)) << Utf8(open->Trace());
    ASSERT_FALSE(archive->CanUpdate());
    // Snapshot of the folder, compared at the end to show that none of the refused calls left a
    // file.
    const std::vector<std::wstring> names = Names();

    boost::shared_ptr<ScriptedCallback> sfx(new ScriptedCallback());
    EXPECT_FALSE(archive->MakeSfx(Out(L"lib.exe"), sfx));
    // MakeSfx, and Split below, refuse with a report and Finish:0 but no Start.
    EXPECT_EQ(L"ReportError:8 Finish:0", sfx->Trace());
    EXPECT_EQ(Out(L"lib.exe"), sfx->errors.at(0).first);
    for (const uint64_t volumeSize : {uint64_t(0), uint64_t(3000)}) {
        boost::shared_ptr<ScriptedCallback> split(new ScriptedCallback());
        EXPECT_FALSE(archive->Split(volumeSize, Out(L"parts"), split));
        EXPECT_EQ(L"ReportError:8 Finish:0", split->Trace());
    }
    boost::shared_ptr<ScriptedCallback> deleting(new ScriptedCallback());
    // Delete and Update refuse without calling the callback at all.
    EXPECT_FALSE(archive->Delete({0}, deleting));
    EXPECT_TRUE(deleting->calls.empty()) << Utf8(deleting->Trace());
    boost::shared_ptr<ScriptedCallback> updating(new ScriptedCallback());
    const ArchiveFileList added(1, std::make_pair(Out(L"one.txt"), std::wstring(L"three.txt")));
    EXPECT_FALSE(archive->Update(added, std::vector<uint32_t>(), updating));
    EXPECT_TRUE(updating->calls.empty()) << Utf8(updating->Trace());

    EXPECT_EQ(names, Names()) << "no file was made";
    EXPECT_TRUE(before == ReadFileBytes(path));
    boost::shared_ptr<const ArchItemList> items;
    ASSERT_TRUE(archive->GetItems(items));
    // After all the refusals the archive stays open and readable with both members.
    EXPECT_EQ(2u, items->size());
}

TEST_F(EngineSfxSplit, SplitWritesVolumesAndKeepsTheArchiveOpen) {
    auto archive = Make(Out(L"x.zip"), L"Zip");
    const uint64_t archiveSize = FileSizeOf(Out(L"x.zip"));
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    ASSERT_TRUE(archive->Split(2000, Out(L"x"), callback));
    EXPECT_EQ(L"Start Finish:1", callback->Trace());
    // Ceiling division: an archive of 4500 bytes gives (4500 + 1999) / 2000 = 3 volumes of 2000,
    // 2000 and 500 bytes, the size the loop expects for the last one.
    const uint64_t volumes = (archiveSize + 1999) / 2000;
    for (uint64_t i = 1; i <= volumes; ++i) {
        wchar_t name[16];
        // Volume numbers are zero-padded to three digits: x.001, x.002 and so on.
        swprintf(name, 16, L"x.%03u", static_cast<unsigned>(i));
        EXPECT_EQ(i < volumes ? 2000u : archiveSize - 2000 * (volumes - 1), FileSizeOf(Out(name))) << Utf8(name);
    }
    EXPECT_EQ(volumes + 1, Names().size()) << "x.zip and its volumes only";
    // The independent 7zz tests the set from its first volume, so the volumes joined must form a
    // valid archive.
    EXPECT_EQ(0, Run7zz("t " + Q(Out(L"x.001"))).exitCode);
    // After the split the archive stays open on x.zip itself, not on the new volumes, and its
    // items can still be read.
    EXPECT_FALSE(archive->IsNested());
    boost::shared_ptr<const ArchItemList> items;
    EXPECT_TRUE(archive->GetItems(items));

    // Stopped: every volume written so far is deleted.
    boost::shared_ptr<ScriptedCallback> stopped(new ScriptedCallback());
    stopped->abortAfterCompleted = 0;
    EXPECT_FALSE(archive->Split(2000, Out(L"y"), stopped));
    // A stop reports Start then Finish:0, and even the first volume is removed.
    EXPECT_EQ(L"Start Finish:0", stopped->Trace());
    EXPECT_FALSE(Exists(Out(L"y.001")));

    // A volume name taken by another file: named in the report, nothing of the split stays.
    ASSERT_TRUE(WriteFileBytes(Out(L"z.002"), "someone else's"));
    boost::shared_ptr<ScriptedCallback> taken(new ScriptedCallback());
    EXPECT_FALSE(archive->Split(2000, Out(L"z"), taken));
    EXPECT_EQ(L"Start ReportError:8 Finish:0", taken->Trace());
    EXPECT_EQ(Out(L"z.002"), taken->errors[0].first);
    EXPECT_FALSE(Exists(Out(L"z.001")));
    EXPECT_EQ("someone else's", ReadFileBytes(Out(L"z.002")));
}

TEST_F(EngineSfxSplit, SplittingAVolumeSetOntoItselfReplacesTheWholeSet) {
    // Made as 3000-byte volumes, so the archive is open on a set of at least three files.
    auto archive = Make(Out(L"v.7z"), L"7z", 3000);
    ASSERT_TRUE(archive->IsNested());
    const size_t oldCount = Names().size();
    ASSERT_GE(oldCount, 3u);
    {   // A volume set is not changed item by item.
        // Both calls refuse without a single callback call and add no file to the folder.
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        EXPECT_FALSE(archive->Delete({0}, callback));
        const ArchiveFileList added(1, std::make_pair(Data() + L"\\a.txt", std::wstring(L"again.txt")));
        EXPECT_FALSE(archive->Update(added, std::vector<uint32_t>(), callback));
        EXPECT_TRUE(callback->calls.empty()) << Utf8(callback->Trace());
        EXPECT_EQ(oldCount, Names().size());
    }
    // Taken from the source data before the split, to compare with what 7zz extracts from the new
    // set.
    const Tree expected = DataTree();

    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // The target prefix is the open set's own name, so the new volumes carry the same names as the
    // old ones.
    ASSERT_TRUE(archive->Split(5000, Out(L"v.7z"), callback));
    EXPECT_EQ(L"Start Finish:1", callback->Trace());
    const std::vector<std::wstring> names = Names();
    // Every file left in the folder must be a volume of the new set; an old volume numbered past
    // the new count would fail this or the count check below.
    for (const std::wstring& name : names) EXPECT_EQ(0u, name.find(L"v.7z.0")) << Utf8(name);
    EXPECT_LT(names.size(), oldCount) << "larger volumes, fewer of them, and no old one left";
    EXPECT_EQ(5000u, FileSizeOf(Out(L"v.7z.001")));
    EXPECT_TRUE(archive->IsNested()) << "open on the new set";
    Tree actual = [&]() {
        RunResult x = Run7zz("x -y -o" + Q(Out(L"vx")) + " " + Q(Out(L"v.7z.001")));
        EXPECT_EQ(0, x.exitCode) << x.output;
        return ReadTree(Out(L"vx"));
    }();
    actual.erase(L"data");
    ExpectSameTree(expected, actual);
}

TEST_F(EngineSfxSplit, SplitIntoOneFileOrOneVolume) {
    auto archive = Make(Out(L"w.zip"), L"Zip");
    const std::string bytes = ReadFileBytes(Out(L"w.zip"));
    {   // Volumes larger than the archive: one first volume that is the whole archive.
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        // A volume size 1000 bytes above the archive's size gives one big.001 equal to the archive
        // and no big.002.
        ASSERT_TRUE(archive->Split(bytes.size() + 1000, Out(L"big"), callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        EXPECT_TRUE(bytes == ReadFileBytes(Out(L"big.001")));
        EXPECT_FALSE(Exists(Out(L"big.002")));
    }
    {   // No volume size: one file under the name given.
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        // With size 0 the output takes the given name as it is, with no .001 suffix.
        ASSERT_TRUE(archive->Split(0, Out(L"copy.zip"), callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        EXPECT_TRUE(bytes == ReadFileBytes(Out(L"copy.zip")));
    }
    {   // No volume size onto the archive itself: rewritten in place of the old file.
        boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
        // Size 0 onto the open file itself rewrites the same bytes, and the archive stays a single
        // file that can still be updated.
        ASSERT_TRUE(archive->Split(0, Out(L"w.zip"), callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        EXPECT_TRUE(bytes == ReadFileBytes(Out(L"w.zip")));
        EXPECT_FALSE(archive->IsNested());
        EXPECT_TRUE(archive->CanUpdate());
    }
    // Only the three results remain: these splits leave no temporary file or folder.
    EXPECT_EQ((std::vector<std::wstring>{L"big.001", L"copy.zip", L"w.zip"}), Names());
}

TEST_F(EngineSfxSplit, AMoveThatFailsHalfWayPutsTheOldSetBack) {
    auto archive = Make(Out(L"m.7z"), L"7z", 3000);
    ASSERT_TRUE(archive->IsNested());
    std::map<std::wstring, std::string> before;
    // Every file of the old set, kept by name with its bytes, to prove the set comes back
    // unchanged.
    for (const std::wstring& name : Names()) before[name] = ReadFileBytes(Out(name));
    ASSERT_GE(before.size(), 3u);

    // Another program opens the second new volume, without delete sharing, while it is
    // written: the first new volume moves in, the second cannot.
    HANDLE holder = INVALID_HANDLE_VALUE;
    // The test expects new volumes to be written first into a ~rvtmp folder inside the output
    // folder; this is the second of them.
    const std::wstring held = Out(L"~rvtmp\\m.7z.002");
    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // Runs on each completion report and retries the open until it succeeds once; sharing read and
    // write but not delete keeps the file from being moved or deleted while the handle is open.
    callback->onCompleted = [&]() {
        if (holder == INVALID_HANDLE_VALUE)
            holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    };
    const bool ok = archive->Split(2000, Out(L"m.7z"), callback);
    const bool heldOpen = holder != INVALID_HANDLE_VALUE;
    // The handle is closed before any ASSERT can return, so the held file does not outlive the
    // test.
    if (heldOpen) CloseHandle(holder);
    ASSERT_TRUE(heldOpen) << "the second volume was never there to hold";
    ASSERT_FALSE(ok) << "this file system moved a file that another program held open";
    // Three calls: the second must be the error report and the last Finish:0.
    ASSERT_EQ(3u, callback->calls.size()) << Utf8(callback->Trace());
    EXPECT_EQ(0u, callback->calls[1].find(L"ReportError:")) << Utf8(callback->Trace());
    EXPECT_EQ(L"Finish:0", callback->calls.back()) << Utf8(callback->Trace());
    for (const auto& file : before) EXPECT_TRUE(file.second == ReadFileBytes(Out(file.first))) << Utf8(file.first);
    // Besides the old volumes only the ~rvtmp folder may remain.
    for (const std::wstring& name : Names())
        EXPECT_TRUE(before.count(name) || name == L"~rvtmp") << Utf8(name);
    // After the failed move the archive is open on the old set again and its items can be read.
    EXPECT_TRUE(archive->IsNested()) << "the old set is open again";
    boost::shared_ptr<const ArchItemList> items;
    EXPECT_TRUE(archive->GetItems(items));
}

TEST_F(EngineSfxSplit, SplittingAFileNamedLikeAFirstVolumeMovesEveryVolume) {
    Make(Out(L"s.7z"), L"7z");
    // A plain 7z file renamed s.001 is opened as a single file whose name looks like a first
    // volume.
    ASSERT_TRUE(MoveFileW(Out(L"s.7z").c_str(), Out(L"s.001").c_str()));
    auto archive = NewArchive();
    boost::shared_ptr<ScriptedCallback> open(new ScriptedCallback());
    ASSERT_TRUE(archive->Open(Out(L"s.001"), open));
    const uint64_t size = FileSizeOf(Out(L"s.001"));

    boost::shared_ptr<ScriptedCallback> callback(new ScriptedCallback());
    // The new volumes s.001, s.002 and on take the open file's own name; afterwards only they
    // remain, one per 2000 bytes of the old size rounded up, and 7zz tests them as one archive.
    ASSERT_TRUE(archive->Split(2000, Out(L"s"), callback)) << Utf8(callback->Trace());
    const std::vector<std::wstring> names = Names();
    EXPECT_EQ((size + 1999) / 2000, names.size());
    for (const std::wstring& name : names) EXPECT_EQ(0u, name.find(L"s.0")) << Utf8(name);
    EXPECT_EQ(0, Run7zz("t " + Q(Out(L"s.001"))).exitCode);
}

} // namespace
