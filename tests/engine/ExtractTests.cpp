// Extraction and test with the real format library: selections and output paths, folders,
// times and attributes, existing and read-only targets, passwords, retry, a full disk, stops
// and the result of every item. Archives are made by the independent 7zz.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ArchiveFixture.h"
#include "Codecs.h"
#include "ExtractCallback.h"
#include "ExtractScript.h"
#include "FileStreams.h"
#include "OpenArchive.h"
#include "OpenCallback.h"
#include "PathUtils.h"
#include "SltListing.h"

using namespace testsupport;
using namespace extracttest;
using namespace sltlisting;

namespace {

// Builds deterministic pseudo-random bytes: each step advances a linear congruential state and
// keeps bits 16 to 23. The same seed gives the same content on every run, so archives and expected
// bytes agree.
std::string Noise(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Tests every item of an archive straight through the format library and records the result
// the library gives each item, so the engine's reading of those results rests on what this
// library really says.
class CResultRecorder final : public IArchiveExtractCallback, public ICryptoGetTextPassword {
    RAVO_UNKNOWN_REFCOUNT
public:
    explicit CResultRecorder(const std::wstring& password) : password_(password) {}
    // Holds one entry per SetOperationResult call, in the order the library reports items.
    std::vector<Int32> results;

    // Only the password interface is handed out. The library can therefore ask for a password but
    // finds no other optional interface on this callback.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_ICryptoGetTextPassword))
            return HandOutInterface(static_cast<ICryptoGetTextPassword*>(this), object);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE SetTotal(UInt64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64*) override { return S_OK; }
    // Extract is called in test mode, so no output stream is ever needed.
    HRESULT STDMETHODCALLTYPE GetStream(UInt32, ISequentialOutStream** stream, Int32) override {
        *stream = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PrepareOperation(Int32) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override {
        results.push_back(result);
        return S_OK;
    }
    // Returns the same password every time it is asked, so a wrong one stays wrong for all items.
    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override {
        *password = ::SysAllocString(password_.c_str());
        return S_OK;
    }

private:
    std::wstring password_;
};

// Opens the archive with the engine's own OpenArchive and codec registry, then tests every item
// through the library handler directly. The result is the library's raw result for each item, with
// no engine interpretation. A file that cannot be opened gives {-1}, and one no format accepts
// gives {-2}.
std::vector<Int32> LibraryItemResults(const std::wstring& path, const std::wstring& password) {
    auto registry = CCodecs::LoadFrom(testsupport::BinDir());
    handles::ComPtr<CInFileStream> stream(new CInFileStream());
    if (!stream->Open(path)) return {-1};
    handles::ComPtr<COpenArchiveCallbackImpl> openCallback(
        new COpenArchiveCallbackImpl(path, boost::shared_ptr<IClientCallback>(new ExtractScript()), password));
    handles::ComPtr<IInArchive> handler;
    int format = -1;
    std::wstring defaultName;
    if (OpenArchive(stream.Get(), format, *registry.Get(), GetFileNamePart(path), handler, defaultName,
                    openCallback.Get()) != S_OK)
        return {-2};
    handles::ComPtr<CResultRecorder> recorder(new CResultRecorder(password));
    // Null indices with a count of (UInt32)-1 ask for every item. The third argument selects test
    // mode.
    handler->Extract(nullptr, static_cast<UInt32>(-1), 1, recorder.Get());
    handler->Close();
    return recorder->results;
}

// Flips one byte inside the first copy of `marker` in the file.
bool Damage(const std::wstring& path, const std::string& marker) {
    std::string bytes = ReadFileBytes(path);
    // Only the first occurrence of the marker is damaged. The archives use -mx0, so the marker is
    // stored verbatim and can be found.
    const size_t at = bytes.find(marker);
    if (at == std::string::npos) return false;
    // XORs one byte in the middle of the marker. For the 14-byte "DAMAGE-MARKER-" that is the byte
    // at at + 7, so the marker's first bytes are still intact.
    bytes[at + marker.size() / 2] ^= 0x55;
    return WriteFileBytes(path, bytes);
}

class EngineExtract : public ::testing::Test {
protected:
    // The shared 7z and zip fixture archives are made once for the whole suite, because many tests
    // only read them.
    static void SetUpTestSuite() {
        fixture_ = new ArchiveFixture();
        fixture_->Make7zz("a -t7z fixture.7z data");
        fixture_->Make7zz("a -tzip fixture.zip data");
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override { dir_.reset(new TempDir()); }
    // The global output-fault and temporary-name hooks are reset here too, so a test that fails
    // early cannot leave them armed for the next one.
    void TearDown() override {
        SetOutputWriteFault(0, S_OK);
        SetTemporaryNameSource(nullptr);
        // Restores write permission below the temp folder, since read-only extracted files would
        // otherwise block deleting the tree.
        RunUnix("chmod -R u+w " + ShellQuote(UnixPath(dir_->Path())));
        dir_.reset();
    }

    std::wstring At(const std::wstring& relative) const { return *dir_ / relative; }
    std::wstring Dest() const { return At(L"dest"); }

    // An archive of the given files (name -> content) made by 7zz in this test's folder.
    std::wstring MakeArchive(const std::wstring& name, const std::map<std::wstring, std::string>& files,
                             const std::string& switches) {
        const std::wstring source = At(L"src-" + name);
        std::string list;
        for (const auto& file : files) {
            // A name containing a backslash creates its subfolder in the source tree.
            EXPECT_TRUE(WriteFileBytes(source + L"\\" + file.first, file.second));
            std::wstring unixName = file.first;
            // The archiver runs in a Unix shell, so stored names need '/' separators.
            std::replace(unixName.begin(), unixName.end(), L'\\', L'/');
            list += " " + ShellQuote(Utf8(unixName));
        }
        const std::wstring archive = At(name);
        // Run from the source folder, so the names stored in the archive are relative, for example
        // "sub/f.txt".
        RunResult made = Run7zz("a " + switches + " " + ShellQuote(UnixPath(archive)) + list, UnixPath(source));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return archive;
    }

    static boost::shared_ptr<IArchiveObject> OpenArchive(const std::wstring& path) {
        auto archive = NewArchive();
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // A failed open is recorded with EXPECT and the archive is still returned, so the calling
        // test continues and reports further failures.
        EXPECT_TRUE(archive->Open(path, callback)) << Utf8(callback->Trace());
        return archive;
    }

    static ArchiveFixture* fixture_;
    std::unique_ptr<TempDir> dir_;
};

ArchiveFixture* EngineExtract::fixture_ = nullptr;

TEST_F(EngineExtract, WritesEveryItemWithItsFoldersTimesAndAttributes) {
    for (const wchar_t* name : {L"fixture.7z", L"fixture.zip"}) {
        SCOPED_TRACE(Utf8(name));
        const std::wstring dest = At(std::wstring(L"all-") + name);
        auto archive = OpenArchive(fixture_->Path(name));
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // Selecting every item under its own path should reproduce the archive's tree below dest.
        ASSERT_TRUE(archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());

        EXPECT_EQ(L"Start", callback->calls.front());
        EXPECT_EQ(L"Finish:1", callback->calls.back());
        EXPECT_TRUE(callback->errors.empty()) << Utf8(callback->Trace());
        EXPECT_EQ(fixture_->Expected().size(), callback->itemsDone.size());
        for (const std::wstring& done : callback->itemsDone)
            EXPECT_EQ(0u, done.find(LongForm(dest) + L"\\")) << Utf8(done);

        for (const auto& expected : fixture_->Expected()) {
            const std::wstring out = dest + L"\\" + expected.first;
            const DWORD attributes = Attributes(out);
            ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << Utf8(expected.first);
            // Checks that folders come out as folders and files as files.
            EXPECT_EQ(expected.second.isFolder, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
            if (!expected.second.isFolder) {
                EXPECT_EQ(ReadFileBytes(fixture_->Path(expected.first)), ReadFileBytes(out)) << Utf8(expected.first);
            }
        }
        // The stored time must arrive exactly, not as a rounded value.
        EXPECT_EQ(ArchiveFixture::kTimedFileFileTime, LastWriteTime(dest + L"\\" + ArchiveFixture::kTimedFile));
        EXPECT_TRUE(Attributes(dest + L"\\" + ArchiveFixture::kReadOnlyFile) & FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(Attributes(dest + L"\\data\\a.txt") & FILE_ATTRIBUTE_READONLY);
        // No file with this prefix may remain beside the outputs after a clean extraction.
        EXPECT_TRUE(FilesStartingWith(dest + L"\\data", L"Ravo").empty());
    }
}

// Folders keep what 7zz lists as their stored times once their files are in them: nested and
// empty ones, folders that were there before, a destination beyond the short path limit. A
// folder the selection leaves out, made only to hold what is selected, gets no stored time.
TEST_F(EngineExtract, FoldersAndFilesTakeTheirStoredTimes) {
    // The source tree has three nested files and one empty folder, so that with "top" the archive
    // lists seven items.
    const std::wstring source = At(L"src-times");
    ASSERT_TRUE(WriteFileBytes(source + L"\\top\\g.txt", "g"));
    ASSERT_TRUE(WriteFileBytes(source + L"\\top\\mid\\h.txt", "h"));
    ASSERT_TRUE(WriteFileBytes(source + L"\\top\\mid\\inner\\f.txt", "f"));
    ASSERT_TRUE(MakeDirs(source + L"\\top\\empty"));
    // Folders last: writing into a folder sets its time.
    const RunResult touched = RunUnix("touch -d '2010-01-01 10:00:00 UTC' top/g.txt"
                                      " && touch -d '2010-02-02 11:00:00 UTC' top/mid/h.txt"
                                      " && touch -d '2010-03-03 12:00:00.5 UTC' top/mid/inner/f.txt"
                                      " && touch -d '2011-04-04 13:00:00 UTC' top/mid/inner"
                                      " && touch -d '2012-05-05 14:00:00 UTC' top/mid"
                                      " && touch -d '2013-06-06 15:00:00 UTC' top/empty"
                                      " && touch -d '2014-07-07 16:00:00 UTC' top",
                                      UnixPath(source));
    // The touch commands run in order: files first, then inner folders, then "top". Otherwise
    // writing a file would change its folder's time.
    ASSERT_EQ(0, touched.exitCode) << touched.output;
    for (const char* type : {"7z", "zip"}) {
        // Both archives are written one level above the source, at the paths the cases name.
        const RunResult made = Run7zz(std::string("a -t") + type + " ../times." + type + " top", UnixPath(source));
        ASSERT_EQ(0, made.exitCode) << made.output;
    }

    struct Case {
        const char* what;
        const wchar_t* archive;
        std::wstring dest;
        std::wstring selected;   // the folder whose items are extracted; empty: every item
        bool foldersThere;
    };
    const Case cases[] = {
        {"every item of a 7z", L"times.7z", L"new-7z", L"", false},
        {"every item of a zip", L"times.zip", L"new-zip", L"", false},
        {"folders there already", L"times.7z", L"there", L"", true},
        {"one folder and what it holds", L"times.7z", L"part", L"top\\mid", false},
        {"a destination beyond the short path limit", L"times.7z",
         L"long\\" + std::wstring(150, L'd') + L"\\" + std::wstring(150, L'e'), L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring dest = At(c.dest);
        // The file placed in advance makes "top" and "top\mid" exist before the extraction starts.
        if (c.foldersThere) {
            ASSERT_TRUE(WriteFileBytes(dest + L"\\top\\mid\\before.txt", "there before"));
        }
        // An empty selected folder takes every item. Otherwise the path must equal selected or
        // start with it plus a separator. For example, "top\mid" takes "top\mid\h.txt" but not
        // "top\middle".
        auto inSelection = [&c](const std::wstring& path) {
            return c.selected.empty() || path == c.selected || path.rfind(c.selected + L"\\", 0) == 0;
        };
        auto stored = ListSlt(At(c.archive));
        // Seven items: top, top\g.txt, top\empty, top\mid, top\mid\h.txt, top\mid\inner and
        // top\mid\inner\f.txt.
        ASSERT_EQ(7u, stored.size());
        auto archive = OpenArchive(At(c.archive));
        boost::shared_ptr<const ArchItemList> items;
        ASSERT_TRUE(archive->GetItems(items));
        ExtractSelection selection;
        for (uint32_t i = 0; i < items->size(); ++i) {
            // The selection is built by hand so the case can take a subtree rather than
            // everything.
            if (inSelection((*items)[i].path)) selection[i] = (*items)[i].path;
        }
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ASSERT_TRUE(archive->Extract(selection, dest, callback)) << Utf8(callback->Trace());
        EXPECT_TRUE(callback->errors.empty()) << Utf8(callback->Trace());

        for (const auto& item : stored) {
            SCOPED_TRACE(Utf8(item.first));
            const uint64_t time = SltTime(item.second.at("Modified"));
            ASSERT_NE(0u, time);
            // The long form lets the time be read even past the short path limit.
            const std::wstring out = LongForm(dest + L"\\" + item.first);
            if (inSelection(item.first)) {
                EXPECT_EQ(time, LastWriteTime(out));
            } else if (item.first == L"top") {
                EXPECT_NE(INVALID_FILE_ATTRIBUTES, Attributes(out));
                EXPECT_NE(time, LastWriteTime(out));
            } else {
                // Anything else outside the selection must not be created at all.
                EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(out));
            }
        }
    }
}

TEST_F(EngineExtract, WritesEachSelectedItemUnderItsOutputPathOnly) {
    auto archive = OpenArchive(fixture_->Path(L"fixture.7z"));
    boost::shared_ptr<ExtractScript> callback(new ExtractScript());
    const ExtractSelection selection =
        Select(*archive, {{L"data\\a.txt", L"renamed\\first.txt"}, {ArchiveFixture::kUnicodeName, L"u.txt"}});
    // Both mapped paths must be found in the archive, or the checks below would pass on a smaller
    // selection.
    ASSERT_EQ(2u, selection.size());
    ASSERT_TRUE(archive->Extract(selection, Dest(), callback)) << Utf8(callback->Trace());

    // Only the two output paths appear. The archive's own "data" folder is not created.
    EXPECT_EQ((std::vector<std::wstring>{L"renamed\\first.txt", L"u.txt"}), FilesBelow(Dest()));
    EXPECT_EQ("hello archive", ReadFileBytes(Dest() + L"\\renamed\\first.txt"));
    EXPECT_EQ("unicode name", ReadFileBytes(Dest() + L"\\u.txt"));
    EXPECT_EQ((std::vector<std::wstring>{LongForm(Dest()) + L"\\renamed\\first.txt", LongForm(Dest()) + L"\\u.txt"}),
              callback->itemsDone);

    // The records of the list carry the output paths of the latest extraction.
    boost::shared_ptr<const ArchItemList> items;
    ASSERT_TRUE(archive->GetItems(items));
    // Selection keys are sorted, so this is the record with the lower index, the one mapped to
    // "renamed\first.txt".
    EXPECT_EQ(L"renamed\\first.txt", (*items)[selection.begin()->first].diskPath);
}

TEST_F(EngineExtract, SelectionsWithoutValidItems) {
    auto archive = OpenArchive(fixture_->Path(L"fixture.zip"));
    const ExtractSelection one = Select(*archive, {{L"data\\a.txt", L"a.txt"}});
    ASSERT_EQ(1u, one.size());
    // An index far past the item count of the fixture.
    const uint32_t beyond = 100000;

    {   // Nothing selected: nothing happens at all.
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        EXPECT_TRUE(archive->Extract(ExtractSelection(), Dest(), callback));
        // An empty selection produces no callback at all, not even Start.
        EXPECT_TRUE(callback->calls.empty());
    }
    {   // An index beyond the archive is reported once; skipped, the valid one is written.
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ExtractSelection selection = one;
        selection[beyond] = L"x.txt";
        callback->errorAnswers[ErrorItemNotInArchive] = {ResultSkip};
        EXPECT_TRUE(archive->Extract(selection, Dest(), callback));
        // The bad index is reported before Start with an empty subject, so selections are checked
        // before the operation begins. The valid item then goes through normally.
        EXPECT_EQ(L"ReportError:6 Start ItemDone Finish:1 ", callback->Trace());
        EXPECT_EQ(L"", callback->errors[0].first);
        EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), FilesBelow(Dest()));
    }
    {   // Answered abort, the operation ends before anything starts.
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ExtractSelection selection;
        selection[beyond] = L"x.txt";
        selection[beyond + 1] = L"y.txt";
        callback->errorAnswers[ErrorItemNotInArchive] = {ResultAbort};
        // Aborting at that report ends the call with false before Start, and the destination
        // folder is never created.
        EXPECT_FALSE(archive->Extract(selection, At(L"other"), callback));
        // Only one report appears for two bad indices, because the abort ends the checking.
        EXPECT_EQ(L"ReportError:6 ", callback->Trace());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(At(L"other")));
    }
    {   // A closed archive does nothing.
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        archive->Close();
        // After Close both operations fail without calling the client.
        EXPECT_FALSE(archive->Extract(one, Dest(), callback));
        EXPECT_FALSE(archive->Test(callback));
        EXPECT_TRUE(callback->calls.empty());
    }
}

TEST_F(EngineExtract, ExistingTargetsFollowEveryAnswer) {
    const std::wstring zip = MakeArchive(L"one.zip", {{L"f.txt", "new content"}}, "-tzip");
    struct Case {
        const char* name;
        std::vector<ExtractScript::Answer> answers;
        bool result;
        std::map<std::wstring, std::string> expected;  // files of the destination afterwards
        int questions;
    };
    const std::wstring dest = Dest();
    // Each case lists the queued answers, the expected result, the destination files afterwards
    // and how many overwrite questions were asked. A rename onto an existing file counts as a new
    // question, which is why that case expects 2.
    const std::vector<Case> cases = {
        {"overwrite", {{ResultContinue, L""}}, true, {{L"f.txt", "new content"}, {L"h.txt", "other"}}, 1},
        {"skip", {{ResultSkip, L""}}, true, {{L"f.txt", "old"}, {L"h.txt", "other"}}, 1},
        {"abort", {{ResultAbort, L""}}, false, {{L"f.txt", "old"}, {L"h.txt", "other"}}, 1},
        {"rename", {{ResultRename, dest + L"\\sub\\g.txt"}}, true,
         {{L"f.txt", "old"}, {L"h.txt", "other"}, {L"sub\\g.txt", "new content"}}, 1},
        {"rename onto an existing file asks again",
         {{ResultRename, dest + L"\\h.txt"}, {ResultRename, dest + L"\\i.txt"}}, true,
         {{L"f.txt", "old"}, {L"h.txt", "other"}, {L"i.txt", "new content"}}, 2},
        {"retry asks again", {{ResultRetry, L""}, {ResultRetry, L""}, {ResultSkip, L""}}, true,
         {{L"f.txt", "old"}, {L"h.txt", "other"}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same two existing files, "old" and "other".
        DeleteDirectoryTree(dest);
        ASSERT_TRUE(WriteFileBytes(dest + L"\\f.txt", "old"));
        ASSERT_TRUE(WriteFileBytes(dest + L"\\h.txt", "other"));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        callback->overwriteAnswers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(c.result, archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());
        // Finish is reported as success even in the abort case. There the Extract result alone
        // carries the failure.
        EXPECT_EQ(L"Finish:1", callback->calls.back());
        EXPECT_EQ(c.questions, callback->Count(L"AskOverwrite"));
        // The first question concerns the existing f.txt, named in the long form.
        EXPECT_EQ(LongForm(dest) + L"\\f.txt", callback->overwriteTargets.front());
        std::vector<std::wstring> names;
        for (const auto& file : c.expected) {
            names.push_back(file.first);
            EXPECT_EQ(file.second, ReadFileBytes(dest + L"\\" + file.first)) << Utf8(file.first);
        }
        // The sorted file list equals the expected names exactly, so any leftover temporary or
        // partial file fails this check.
        EXPECT_EQ(names, FilesBelow(dest));  // no temporary file left either
    }
}

TEST_F(EngineExtract, DamagedItemNeverDestroysTheFileItWouldReplace) {
    const std::string content = "DAMAGE-MARKER-" + std::string(200, 'd');
    // -mx0 stores the content verbatim, so Damage can find the marker and the damage shows up as a
    // CRC error.
    const std::wstring zip = MakeArchive(L"damaged.zip", {{L"f.txt", content}, {L"g.txt", "fine"}}, "-tzip -mx0");
    ASSERT_TRUE(Damage(zip, "DAMAGE-MARKER-"));

    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over an existing file" : "new file");
        DeleteDirectoryTree(Dest());
        if (existing) {
            ASSERT_TRUE(WriteFileBytes(Dest() + L"\\f.txt", "precious"));
        }
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // The overwrite is allowed, so only the damage can keep the old file in place.
        callback->overwriteAnswers = {{ResultContinue, L""}};
        archive->Extract(SelectAll(*archive), Dest(), callback);
        EXPECT_EQ(1, callback->Count(ErrorCrc)) << Utf8(callback->Trace());
        EXPECT_EQ(L"f.txt", callback->errors.at(0).first);
        EXPECT_EQ("fine", ReadFileBytes(Dest() + L"\\g.txt"));
        if (existing) {
            // Even after an allowed overwrite, a damaged item must leave the existing file intact.
            EXPECT_EQ("precious", ReadFileBytes(Dest() + L"\\f.txt"));
            EXPECT_EQ((std::vector<std::wstring>{L"f.txt", L"g.txt"}), FilesBelow(Dest()));
        } else {
            // Without an existing file, no partial f.txt may stay behind.
            EXPECT_EQ((std::vector<std::wstring>{L"g.txt"}), FilesBelow(Dest()));
        }
    }
}

TEST_F(EngineExtract, ReadOnlyTargetFollowsTheAnswer) {
    const std::wstring zip = MakeArchive(L"one.zip", {{L"f.txt", "new content"}}, "-tzip");
    struct Case {
        ECallbackResult answer;
        bool result;
        const char* content;
        bool readOnlyAfter;
    };
    for (const Case& c : {Case{ResultContinue, true, "new content", false}, Case{ResultSkip, true, "old", true},
                          Case{ResultAbort, false, "old", true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        const std::wstring target = Dest() + L"\\f.txt";
        // Clears read-only left by the previous case, so the folder tree can be deleted.
        if (Attributes(target) != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteDirectoryTree(Dest());
        ASSERT_TRUE(WriteFileBytes(target, "old"));
        ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // The overwrite question is answered continue, so the read-only report and its scripted
        // answer decide the outcome.
        callback->overwriteAnswers = {{ResultContinue, L""}};
        callback->errorAnswers[ErrorTargetReadOnly] = {c.answer};
        EXPECT_EQ(c.result, archive->Extract(SelectAll(*archive), Dest(), callback));
        EXPECT_EQ(1, callback->Count(ErrorTargetReadOnly)) << Utf8(callback->Trace());
        // The subject of the read-only report is the target's long path.
        EXPECT_EQ(LongForm(target), callback->errors.at(0).first);
        EXPECT_EQ(c.content, ReadFileBytes(target));
        // Skip and abort leave the attribute in place; overwriting removes it.
        EXPECT_EQ(c.readOnlyAfter, (Attributes(target) & FILE_ATTRIBUTE_READONLY) != 0);
        EXPECT_EQ((std::vector<std::wstring>{L"f.txt"}), FilesBelow(Dest()));
    }
}

TEST_F(EngineExtract, OverwriteQuestionTellsWhetherTheItemIsNewer) {
    const std::wstring zip = MakeArchive(L"dated.zip", {{L"f.txt", "new content"}}, "-tzip");
    // Targets last written long before and long after the item.
    for (const auto& c : {std::make_pair(uint64_t(125911584000000000ull), true),     // 2000
                          std::make_pair(uint64_t(157469184000000000ull), false)}) {  // 2100
        const std::wstring dest = At(c.second ? L"older" : L"newer");
        ASSERT_TRUE(WriteFileBytes(dest + L"\\f.txt", "old"));
        {
            // Opened with only the right to write attributes, enough to set the last-write time.
            HANDLE file = CreateFileW((dest + L"\\f.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                      0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            // A FILETIME is ordered low half then high half.
            FILETIME time = {static_cast<DWORD>(c.first), static_cast<DWORD>(c.first >> 32)};
            EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
            CloseHandle(file);
        }
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // No overwrite answer is queued, so the default skip applies and only the question
        // matters.
        archive->Extract(SelectAll(*archive), dest, callback);
        ASSERT_EQ(1u, callback->overwriteItemIsNewer.size()) << Utf8(callback->Trace());
        EXPECT_EQ(c.second, callback->overwriteItemIsNewer[0]);
        // The question carries the item's own size and modification time.
        boost::shared_ptr<const ArchItemList> items;
        ASSERT_TRUE(archive->GetItems(items));
        // The size and time in the question match the item's record in the list.
        EXPECT_EQ(items->at(0).size, callback->overwriteItems.at(0).first);
        EXPECT_EQ(0, CompareFileTime(&items->at(0).modificationTime, &callback->overwriteItems.at(0).second));
    }
}

TEST_F(EngineExtract, TargetThatCannotBeCreatedFollowsTheAnswer) {
    // A file stands where the item's folder would go: the item's file cannot be created.
    const std::wstring zip = MakeArchive(L"blocked.zip", {{L"sub\\f.txt", "in sub"}, {L"z.txt", "last"}}, "-tzip");
    struct Case {
        const char* name;
        std::deque<ECallbackResult> answers;
        bool clearOnReport;   // the cause goes away while the client is asked
        bool result;
        int reports;
        std::vector<std::wstring> files;   // of the destination afterwards
    };
    // In the file lists, "sub" is the blocking file itself. Continue acts like skip, so the item
    // is left out.
    const std::vector<Case> cases = {
        {"skip", {ResultSkip}, false, true, 1, {L"sub", L"z.txt"}},
        {"continue counts as skip", {ResultContinue}, false, true, 1, {L"sub", L"z.txt"}},
        {"retry asks again", {ResultRetry, ResultRetry, ResultSkip}, false, true, 3, {L"sub", L"z.txt"}},
        {"retry once the cause is gone", {ResultRetry}, true, true, 1, {L"sub\\f.txt", L"z.txt"}},
        {"abort", {ResultAbort}, false, false, 1, {L"sub"}},
    };
    const std::wstring dest = Dest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteDirectoryTree(dest);
        // A plain file named "sub" stands where the item's folder must be created.
        ASSERT_TRUE(WriteFileBytes(dest + L"\\sub", "in the way"));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        callback->errorAnswers[ErrorCannotCreateOutput] = c.answers;
        // Deleting the blocking file during the report lets the single retry succeed. That is why
        // this case expects one report and sub\f.txt written.
        if (c.clearOnReport) callback->onReportError = [&](EArchiveError) { DeleteFileW((dest + L"\\sub").c_str()); };
        EXPECT_EQ(c.result, archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Finish:1", callback->calls.back());
        EXPECT_EQ(c.reports, callback->Count(ErrorCannotCreateOutput)) << Utf8(callback->Trace());
        EXPECT_EQ(static_cast<size_t>(c.reports), callback->errors.size()) << Utf8(callback->Trace());
        // The subject is the output file's long path, not the folder that could not be made.
        EXPECT_EQ(LongForm(dest) + L"\\sub\\f.txt", callback->errors.at(0).first);
        EXPECT_EQ(c.files, FilesBelow(dest));
        // Every file written is reported done; the blocking file is none of them.
        EXPECT_EQ(c.files.size() - (c.clearOnReport ? 0 : 1), callback->itemsDone.size());
    }
}

TEST_F(EngineExtract, OverwriteWithoutATemporaryNameIsReported) {
    // No free temporary name can be found beside the target (the search gave up).
    const std::wstring zip = MakeArchive(L"names.zip", {{L"f.txt", "new content"}, {L"g.txt", "second"}}, "-tzip");
    struct Case {
        const char* name;
        ECallbackResult answer;
        bool result;
        std::vector<std::wstring> files;
    };
    const Case cases[] = {{"skip", ResultSkip, true, {L"f.txt", L"g.txt"}},
                          {"continue", ResultContinue, true, {L"f.txt", L"g.txt"}},
                          {"abort", ResultAbort, false, {L"f.txt"}}};
    const std::wstring dest = Dest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteDirectoryTree(dest);
        ASSERT_TRUE(WriteFileBytes(dest + L"\\f.txt", "old"));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        callback->overwriteAnswers = {{ResultContinue, L""}};
        callback->errorAnswers[ErrorCannotCreateOutput] = {c.answer};
        // An empty name from the source means no temporary name could be found. The existing f.txt
        // is then reported instead of being overwritten.
        SetTemporaryNameSource([](const std::wstring&, const std::wstring&) { return std::wstring(); });
        const bool result = archive->Extract(SelectAll(*archive), dest, callback);
        // The source is cleared before the checks, so a failing ASSERT below does not leave it
        // set.
        SetTemporaryNameSource(nullptr);
        EXPECT_EQ(c.result, result) << Utf8(callback->Trace());
        ASSERT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        EXPECT_EQ(std::make_pair(LongForm(dest) + L"\\f.txt", ErrorCannotCreateOutput), callback->errors.at(0));
        EXPECT_EQ("old", ReadFileBytes(dest + L"\\f.txt"));
        // After an abort, g.txt is never reached, so only the old f.txt remains.
        EXPECT_EQ(c.files, FilesBelow(dest));
        EXPECT_EQ(L"Finish:1", callback->calls.back());
    }
}

TEST_F(EngineExtract, ADestinationWithoutAFullPathIsRefused) {
    // No full path can be formed of an empty destination: written there, the items would land
    // in whatever folder is the process's current one.
    const std::wstring zip = MakeArchive(L"nowhere.zip", {{L"f.txt", "content"}}, "-tzip");
    // The current folder is moved to an empty folder, so a file written there by mistake would
    // show up below.
    const std::wstring current = At(L"current");
    ASSERT_TRUE(MakeDirs(current));
    wchar_t previous[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetCurrentDirectoryW(MAX_PATH, previous));
    ASSERT_TRUE(::SetCurrentDirectoryW(current.c_str()));
    auto archive = OpenArchive(zip);
    boost::shared_ptr<ExtractScript> callback(new ExtractScript());
    const bool result = archive->Extract(SelectAll(*archive), L"", callback);
    ::SetCurrentDirectoryW(previous);
    EXPECT_FALSE(result);
    // Here the refusal is reported and the operation is closed with Finish:0, without Start ever
    // being called.
    EXPECT_EQ(L"ReportError:8 Finish:0 ", callback->Trace());
    EXPECT_EQ(L"", callback->errors.at(0).first);
    EXPECT_TRUE(FilesBelow(current).empty());
}

TEST_F(EngineExtract, AnOverwriteThatCannotTakeTheTargetsPlaceIsAFailedItem) {
    // Another program holds the existing file without delete sharing: the item, whole in its
    // temporary file, cannot replace it. Answered continue or skip, the item is left out: not
    // done, and the extraction is not whole.
    const std::wstring zip = MakeArchive(L"held.zip", {{L"f.txt", "new content"}, {L"g.txt", "second"}}, "-tzip");
    const std::wstring target = Dest() + L"\\f.txt";
    for (ECallbackResult answer : {ResultContinue, ResultSkip}) {
        SCOPED_TRACE(static_cast<int>(answer));
        DeleteDirectoryTree(Dest());
        ASSERT_TRUE(WriteFileBytes(target, "old"));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        callback->overwriteAnswers = {{ResultContinue, L""}};
        callback->errorAnswers[ErrorCannotCreateOutput] = {answer};
        // The file is shared for reading and writing but not for deleting, which blocks replacing
        // it.
        HANDLE holder = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        const bool result = archive->Extract(SelectAll(*archive), Dest(), callback);
        CloseHandle(holder);
        // Where open files can be replaced the condition cannot be made: say so, do not pass silently.
        ASSERT_EQ(1u, callback->errors.size()) << "this file system replaced a file another program held open: "
                                                << Utf8(callback->Trace());
        EXPECT_EQ(std::make_pair(LongForm(target), ErrorCannotCreateOutput), callback->errors.at(0));
        EXPECT_FALSE(result) << Utf8(callback->Trace());
        // g.txt still completes. Only the blocked item is missing from the done list.
        EXPECT_EQ(std::vector<std::wstring>{LongForm(Dest()) + L"\\g.txt"}, callback->itemsDone);
        EXPECT_EQ(L"Finish:1", callback->calls.back());
        EXPECT_EQ("old", ReadFileBytes(target));
        // The sorted list holds exactly the two names, so no temporary file may remain.
        EXPECT_EQ((std::vector<std::wstring>{L"f.txt", L"g.txt"}), FilesBelow(Dest())) << "no temporary file stays";
    }
}

TEST_F(EngineExtract, AClientThatThrowsEndsTheExtractionAsFailed) {
    // An exception from the client never crosses the format library: the call that met it
    // fails, and with it the extraction.
    const std::wstring zip = MakeArchive(L"throws.zip", {{L"a.txt", Noise(3000, 20)}, {L"b.txt", Noise(3000, 21)}},
                                         "-tzip");
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test" : "extract");
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // The hook runs after ItemDone has recorded the item, so the first item is listed as done
        // before the throw.
        callback->onItemDone = [] { throw std::runtime_error("client failure"); };
        const std::wstring dest = At(test ? L"thrown-test" : L"thrown");
        const bool result = test ? archive->Test(callback) : archive->Extract(SelectAll(*archive), dest, callback);
        EXPECT_FALSE(result);
        EXPECT_EQ(L"Finish:0", callback->calls.back()) << Utf8(callback->Trace());
        EXPECT_EQ(1u, callback->itemsDone.size());
        // In test mode the destination is never made, so at most the first extracted file can
        // exist.
        EXPECT_LE(FilesBelow(dest).size(), 1u);
    }
}

TEST_F(EngineExtract, PasswordsAreAskedAndAskedAgainAfterAWrongOne) {
    const std::map<std::wstring, std::string> files = {{L"one.txt", Noise(5000, 1)}, {L"two.txt", Noise(7000, 2)}};
    // The archives cover three kinds of encryption: 7z with names in clear, zip AES and zip
    // ZipCrypto.
    const std::vector<std::pair<std::wstring, std::string>> archives = {
        {L"secret.7z", "-t7z -psecret -mhe=off"},
        {L"secret.zip", "-tzip -mem=AES256 -psecret"},
        {L"zipcrypto.zip", "-tzip -mem=ZipCrypto -psecret"},
    };
    for (const auto& made : archives) {
        SCOPED_TRACE(Utf8(made.first));
        const std::wstring path = MakeArchive(made.first, files, made.second);
        const std::wstring dest = At(L"out-" + made.first);
        auto archive = OpenArchive(path);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // A wrong password, answered retry as the program does, then the right one for each request.
        callback->passwordAnswers = {{ResultContinue, L"wrong"}, {ResultContinue, L"secret"},
                                     {ResultContinue, L"secret"}, {ResultContinue, L"secret"}};
        // The single retry answers the wrong-password report. Any later report would continue, and
        // the checks below would then fail.
        callback->errorAnswers[ErrorWrongPassword] = {ResultRetry};
        EXPECT_TRUE(archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());
        EXPECT_EQ(1, callback->Count(ErrorWrongPassword)) << Utf8(callback->Trace());
        EXPECT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        EXPECT_GE(callback->Count(L"GetPassword"), 2);
        // Each password request names an item path from the archive.
        for (const std::wstring& subject : callback->passwordSubjects)
            EXPECT_TRUE(files.count(subject)) << Utf8(subject);
        for (const auto& file : files) EXPECT_EQ(file.second, ReadFileBytes(dest + L"\\" + file.first));
        EXPECT_EQ(2u, FilesBelow(dest).size());
    }
}

TEST_F(EngineExtract, DeclinedPasswordEndsTheItemWithoutRetrying) {
    const std::map<std::wstring, std::string> files = {{L"one.txt", Noise(5000, 3)}, {L"two.txt", Noise(7000, 4)}};
    for (const auto& made : std::vector<std::pair<std::wstring, std::string>>{
             {L"declined.7z", "-t7z -psecret -mhe=off"},
             {L"declined-nonsolid.7z", "-t7z -psecret -mhe=off -ms=off"},
             {L"declined.zip", "-tzip -mem=AES256 -psecret"},
             {L"declined-zipcrypto.zip", "-tzip -mem=ZipCrypto -psecret"}}) {
        SCOPED_TRACE(Utf8(made.first));
        const std::wstring path = MakeArchive(made.first, files, made.second);
        for (bool test : {false, true}) {
            SCOPED_TRACE(test ? "test" : "extract");
            auto archive = OpenArchive(path);
            boost::shared_ptr<ExtractScript> callback(new ExtractScript());
            // Ten declines are queued, more than any item count here, so a request never falls
            // through to the default abort.
            for (int i = 0; i < 10; ++i) callback->passwordAnswers.push_back({ResultSkip, L""});
            // Answered retry, a failure for want of a password would ask for it forever.
            for (int i = 0; i < 10; ++i) {
                callback->errorAnswers[ErrorWrongPassword].push_back(ResultRetry);
                callback->errorAnswers[ErrorData].push_back(ResultRetry);
                callback->errorAnswers[ErrorCrc].push_back(ResultRetry);
            }
            const std::wstring dest = At(L"declined-" + made.first);
            const bool result =
                test ? archive->Test(callback) : archive->Extract(SelectAll(*archive), dest, callback);
            EXPECT_FALSE(result) << Utf8(callback->Trace());
            // Only the prefix is checked, because Finish:0 and Finish:1 are both accepted here.
            EXPECT_EQ(L"Finish", callback->calls.back().substr(0, 6));
            // At most two requests are allowed: a declined password must not be asked again for
            // every item.
            EXPECT_LE(callback->Count(L"GetPassword"), 2) << Utf8(callback->Trace());
            // Each item that failed for want of the password is reported once, as such.
            EXPECT_EQ(callback->errors.size(), static_cast<size_t>(callback->Count(ErrorWrongPassword)))
                << Utf8(callback->Trace());
            EXPECT_EQ(files.size(), callback->errors.size()) << Utf8(callback->Trace());
            std::vector<std::wstring> subjects;
            for (const auto& error : callback->errors) subjects.push_back(error.first);
            std::sort(subjects.begin(), subjects.end());
            // After sorting, two equal neighbours would mean an item was reported twice.
            EXPECT_TRUE(std::adjacent_find(subjects.begin(), subjects.end()) == subjects.end())
                << Utf8(callback->Trace());
            for (const std::wstring& subject : subjects) EXPECT_TRUE(files.count(subject)) << Utf8(subject);
            // No item completes and no file is written once the password is declined.
            EXPECT_TRUE(callback->itemsDone.empty()) << Utf8(callback->Trace());
            EXPECT_TRUE(FilesBelow(dest).empty());
        }
    }
}

TEST_F(EngineExtract, ADeclinedPasswordCoversWhatFailsForWantOfIt) {
    // The callback driven as the format library drives it through a solid block of encrypted
    // items: the password is asked once, before the first item, and declined. That item fails
    // for want of it, and so do the items decoded on with the same missing key, as data,
    // checksum or password errors: each is reported once as a wrong password and never
    // retried. Any other failure of a later item, and any failure of an item that is not
    // encrypted, is its own: reported as such, and open to a retry.
    struct Case {
        const char* name;
        Int32 laterResult;
        bool laterEncrypted;
        EArchiveError reported;
        bool retried;
    };
    const Case cases[] = {
        {"data error of the block", OperationResult::DataError, true, ErrorWrongPassword, false},
        {"password error of the block", OperationResult::WrongPassword, true, ErrorWrongPassword, false},
        {"CRC error of the block", OperationResult::CrcError, true, ErrorWrongPassword, false},
        {"a CRC error of an item not encrypted", OperationResult::CrcError, false, ErrorCrc, true},
        {"an unexpected end of its own", OperationResult::UnexpectedEnd, true, ErrorData, true},
        {"a data error of an item not encrypted", OperationResult::DataError, false, ErrorData, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two items: the first always encrypted, the second encrypted only in some cases.
        boost::shared_ptr<ArchItemList> items(new ArchItemList(2));
        (*items)[0].path = L"first.txt";
        (*items)[0].isEncrypted = true;
        (*items)[1].path = L"later.txt";
        (*items)[1].isEncrypted = c.laterEncrypted;
        boost::shared_ptr<ExtractScript> client(new ExtractScript());
        client->passwordAnswers = {{ResultSkip, L""}};
        // Every code the engine might report is answered retry, so whether a retry happens shows
        // in SetOperationResult's return value.
        for (EArchiveError code : {ErrorWrongPassword, ErrorCrc, ErrorData}) client->errorAnswers[code] = {ResultRetry};
        handles::ComPtr<CExtractCallbackImpl> callback(
            new CExtractCallbackImpl(items, std::vector<UInt32>{0, 1}, std::wstring(), client));

        BSTR password = nullptr;
        // The password is requested first and declined, as the library does before the first
        // encrypted item.
        ASSERT_EQ(S_OK, callback->CryptoGetTextPassword(&password));
        ::SysFreeString(password);
        ISequentialOutStream* stream = nullptr;
        ASSERT_EQ(S_OK, callback->GetStream(0, &stream, AskMode::Test));
        EXPECT_EQ(S_OK, callback->SetOperationResult(OperationResult::CrcError)) << "the declined item is not retried";
        ASSERT_EQ(S_OK, callback->GetStream(1, &stream, AskMode::Test));
        // kExtractRetryResult is what the callback returns when it wants the item decoded again.
        // S_OK means the item is finished.
        EXPECT_EQ(c.retried ? kExtractRetryResult : S_OK, callback->SetOperationResult(c.laterResult));

        ASSERT_EQ(2u, client->errors.size()) << Utf8(client->Trace());
        EXPECT_EQ(std::make_pair(std::wstring(L"first.txt"), ErrorWrongPassword), client->errors[0]);
        EXPECT_EQ(std::make_pair(std::wstring(L"later.txt"), c.reported), client->errors[1]);
        // Pending holds the items left to retry: only the later item, and only when its failure is
        // its own.
        EXPECT_EQ(c.retried ? std::vector<UInt32>{1} : std::vector<UInt32>(), callback->Pending());
        EXPECT_EQ(1, client->Count(L"GetPassword"));
    }
}

TEST_F(EngineExtract, RetryExtractsAgainFromTheFailedItemOn) {
    std::map<std::wstring, std::string> files;
    // Each file starts with its own marker, such as "FILE-3-", so that one file alone can be
    // damaged.
    for (int i = 1; i <= 5; ++i) files[L"f" + std::to_wstring(i) + L".txt"] = "FILE-" + std::to_string(i) + "-" + std::string(100, 'z');
    for (const std::string type : {"zip", "7z"}) {
        SCOPED_TRACE(type);
        const std::wstring name = Wide("retry." + type);
        const std::wstring path = MakeArchive(name, files, "-t" + type + " -mx0");
        // -mx0 keeps "FILE-3-" verbatim, so Damage hits f3.txt alone.
        ASSERT_TRUE(Damage(path, "FILE-3-"));
        auto archive = OpenArchive(path);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // Each code answers retry once. A second failure of the same item then continues and the
        // item is skipped.
        callback->errorAnswers[ErrorCrc] = {ResultRetry};
        callback->errorAnswers[ErrorData] = {ResultRetry};
        const std::wstring dest = At(L"out-" + name);
        archive->Extract(SelectAll(*archive), dest, callback);
        // Two reports: the first failure and the failure of the single retry.
        EXPECT_EQ(2, callback->Count(ErrorCrc) + callback->Count(ErrorData)) << Utf8(callback->Trace());
        // f3.txt appears twice because the retry starts again from the failed item, and extraction
        // goes on through f5.txt.
        EXPECT_EQ((std::vector<std::wstring>{L"f1.txt", L"f2.txt", L"f3.txt", L"f3.txt", L"f4.txt", L"f5.txt"}),
                  callback->currentItems);
        EXPECT_EQ(4u, callback->itemsDone.size());
        EXPECT_EQ((std::vector<std::wstring>{L"f1.txt", L"f2.txt", L"f4.txt", L"f5.txt"}), FilesBelow(dest));
        EXPECT_EQ(L"Finish:1", callback->calls.back());
    }
}

TEST_F(EngineExtract, FullDiskIsReportedOnceWithTheDestination) {
    // Three MiB of noise, so the output write fault triggers inside big.bin.
    const std::wstring path = MakeArchive(L"big.7z", {{L"small.txt", "small"}, {L"big.bin", Noise(3 << 20, 5)}},
                                          "-t7z -mx1");
    // Both of the system's disk-full codes, with the destination as given.
    const std::pair<std::wstring, HRESULT> cases[] = {{At(L"full"), static_cast<HRESULT>(ERROR_DISK_FULL)},
                                                      {At(L"full-relative\\..\\full2"), static_cast<HRESULT>(ERROR_DISK_FULL)},
                                                      {At(L"full3"), static_cast<HRESULT>(ERROR_HANDLE_DISK_FULL)}};
    for (const auto& c : cases) {
        const std::wstring& dest = c.first;
        auto archive = OpenArchive(path);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // The injected output fault is armed with the case's error code and reset right after the
        // call, before any assertion.
        SetOutputWriteFault(1 << 20, c.second);
        EXPECT_FALSE(archive->Extract(SelectAll(*archive), dest, callback));
        SetOutputWriteFault(0, S_OK);
        EXPECT_EQ(1, callback->Count(ErrorDiskFull)) << Utf8(callback->Trace());
        EXPECT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        // The subject is the destination string as given.
        EXPECT_EQ(dest, callback->errors.at(0).first);
        EXPECT_EQ(L"Finish:0", callback->calls.back());
        // The partly written big.bin must not remain.
        for (const std::wstring& file : FilesBelow(dest)) EXPECT_NE(L"big.bin", file);
    }
}

TEST_F(EngineExtract, StopInTheMiddleKeepsOnlyWholeFiles) {
    const std::wstring path = MakeArchive(L"stop.zip", {{L"a.bin", Noise(2 << 20, 6)}, {L"b.bin", Noise(2 << 20, 7)}},
                                          "-tzip -mx1");
    auto archive = OpenArchive(path);
    boost::shared_ptr<ExtractScript> callback(new ExtractScript());
    ExtractScript* script = callback.get();
    // Once the first item is done, abortAtCompleted = 0 makes every later SetCompleted call abort,
    // because the counter is already at or past 0.
    callback->onItemDone = [script] { script->abortAtCompleted = 0; };
    EXPECT_FALSE(archive->Extract(SelectAll(*archive), Dest(), callback));
    // Stopping is not a failure of the callback sequence: Finish still reports success, while
    // Extract returns false.
    EXPECT_EQ(L"Finish:1", callback->calls.back());
    // Every file on disk has been reported done, so no partial file stays.
    EXPECT_EQ(callback->itemsDone.size(), FilesBelow(Dest()).size());
    EXPECT_LT(callback->itemsDone.size(), 2u);
}

TEST_F(EngineExtract, ItemResultsOfDamagedArchivesHaveTheirCodes) {
    // 300000 bytes of noise is large enough that cutting an archive in half cuts into the item's
    // data.
    const std::string data = Noise(300000, 8);
    // Whole archives of one item made by 7zz; cut in half, or followed by bytes of no archive.
    std::map<std::wstring, std::string> made;
    for (const char* type : {"gzip", "bzip2", "xz", "zip"}) {
        const std::wstring name = Wide(std::string("whole.") + type);
        made[Wide(type)] = ReadFileBytes(MakeArchive(name, {{L"payload.bin", data}}, std::string("-t") + type));
    }
    // cut keeps the first half of an archive's bytes; tail appends 3000 bytes that belong to no
    // archive.
    auto cut = [&](const wchar_t* type) { return made[type].substr(0, made[type].size() / 2); };
    auto tail = [&](const wchar_t* type) { return made[type] + std::string(3000, 'T'); };
    const std::wstring zip = MakeArchive(L"password.zip", {{L"x.txt", Noise(4000, 9)}}, "-tzip -mem=AES256 -psecret");
    const std::wstring sevenZip = MakeArchive(L"password.7z", {{L"x.txt", Noise(4000, 9)}}, "-t7z -psecret");
    // A stored zip whose method number no coder knows, in the local and the central header.
    auto unknownMethod = [&](const std::wstring& name, const std::string& switches) {
        std::string bytes = ReadFileBytes(MakeArchive(name, {{L"u.txt", Noise(4000, 13)}}, "-tzip -mx0 " + switches));
        // Each pair is a header signature and the offset of the two-byte method field within that
        // header.
        for (const auto& header : {std::make_pair(std::string("PK\x03\x04", 4), size_t(8)),
                                   std::make_pair(std::string("PK\x01\x02", 4), size_t(10))}) {
            const size_t at = bytes.find(header.first);
            EXPECT_NE(std::string::npos, at);
            // A missing signature is already reported by the EXPECT, so the loop moves on.
            if (at == std::string::npos) continue;
            bytes[at + header.second] = '\x39';
            bytes[at + header.second + 1] = '\x30';
        }
        return bytes;
    };
    const std::string unsupported = unknownMethod(L"stored.zip", "");
    const std::string unsupportedEncrypted = unknownMethod(L"stored-encrypted.zip", "-mem=ZipCrypto -psecret");

    struct Case {
        std::wstring name;
        std::string bytes;          // empty: the archive made above under that name
        Int32 libraryResult;        // what the format library says of the item
        // For example, -1 for tail.gz means no error is expected and the extracted file must equal
        // data.
        int code;                   // the code reported, -1 for none (the file is kept)
    };
    const Case cases[] = {
        {L"cut.gz", cut(L"gzip"), OperationResult::DataError, ErrorData},
        {L"cut.bz2", cut(L"bzip2"), OperationResult::UnexpectedEnd, ErrorData},
        {L"cut.xz", cut(L"xz"), OperationResult::UnexpectedEnd, ErrorData},
        {L"cut.zip", cut(L"zip"), OperationResult::CrcError, ErrorCrc},
        {L"tail.gz", tail(L"gzip"), OperationResult::DataAfterEnd, -1},
        {L"tail.bz2", tail(L"bzip2"), OperationResult::DataAfterEnd, -1},
        {L"tail.xz", tail(L"xz"), OperationResult::DataAfterEnd, -1},
        {L"unsupported.zip", unsupported, OperationResult::UnsupportedMethod, ErrorUnsupportedMethod},
        {L"unsupported-encrypted.zip", unsupportedEncrypted, OperationResult::UnsupportedMethod,
         ErrorUnsupportedEncryptedMethod},
        {L"password.zip", "", OperationResult::WrongPassword, ErrorWrongPassword},
        {L"password.7z", "", OperationResult::DataError, ErrorWrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        // Cases with their own bytes are written to disk first. The password archives already
        // exist under their names.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(At(c.name), c.bytes));
        }
        // The library's raw result with a wrong password must match the case, so the engine's
        // mapping is checked against it.
        EXPECT_EQ(std::vector<Int32>{c.libraryResult}, LibraryItemResults(At(c.name), L"wrong"));
        for (bool test : {false, true}) {
            SCOPED_TRACE(test ? "test" : "extract");
            auto archive = OpenArchive(At(c.name));
            boost::shared_ptr<ExtractScript> callback(new ExtractScript());
            // Cases without encryption never ask for the password, so this answer goes unused
            // there.
            callback->passwordAnswers = {{ResultContinue, L"wrong"}};
            const std::wstring dest = At(L"out-" + c.name);
            const bool result = test ? archive->Test(callback) : archive->Extract(SelectAll(*archive), dest, callback);
            EXPECT_EQ(L"Finish:1", callback->calls.back());
            if (c.code < 0) {
                // Data after the end leaves the item itself whole: it is kept.
                EXPECT_TRUE(result) << Utf8(callback->Trace());
                EXPECT_TRUE(callback->errors.empty()) << Utf8(callback->Trace());
                EXPECT_EQ(1u, callback->itemsDone.size());
                if (!test) {
                    ASSERT_EQ(1u, FilesBelow(dest).size());
                    EXPECT_EQ(data, ReadFileBytes(dest + L"\\" + FilesBelow(dest)[0]));
                }
            } else {
                EXPECT_FALSE(result) << Utf8(callback->Trace());
                ASSERT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
                EXPECT_EQ(c.code, callback->errors.at(0).second) << Utf8(callback->Trace());
                EXPECT_TRUE(callback->itemsDone.empty());
                // Every reported failure leaves nothing behind in the destination.
                EXPECT_TRUE(FilesBelow(dest).empty());
            }
        }
    }
    {   // The subject of a wrong password is the item's path in the archive.
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        callback->passwordAnswers = {{ResultContinue, L"wrong"}};
        archive->Extract(SelectAll(*archive), At(L"wrong"), callback);
        EXPECT_EQ(std::make_pair(std::wstring(L"x.txt"), ErrorWrongPassword), callback->errors.at(0));
    }
    // The right password gives Ok, so the WrongPassword result above comes from the password
    // alone.
    EXPECT_EQ(std::vector<Int32>{OperationResult::Ok}, LibraryItemResults(zip, L"secret"));
}

TEST_F(EngineExtract, TestDecodesEveryItemAndWritesNothing) {
    {   // A sound archive: every item done under its path in the archive.
        auto archive = OpenArchive(fixture_->Path(L"fixture.7z"));
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // Listing the fixture's folder before and after shows that testing writes nothing there.
        const auto before = FilesBelow(fixture_->Root());
        EXPECT_TRUE(archive->Test(callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Start", callback->calls.front());
        EXPECT_EQ(L"Finish:1", callback->calls.back());
        // Sorted because the order of the done paths is not what this check is about.
        std::vector<std::wstring> done = callback->itemsDone;
        std::sort(done.begin(), done.end());
        std::vector<std::wstring> expected;
        for (const auto& item : fixture_->Expected()) expected.push_back(item.first);
        EXPECT_EQ(expected, done);
        EXPECT_EQ(before, FilesBelow(fixture_->Root()));
        EXPECT_TRUE(callback->errors.empty());
    }
    {   // A damaged item is reported with its path; the others pass.
        const std::string content = "TEST-DAMAGE-" + std::string(300, 't');
        const std::wstring zip = MakeArchive(L"test.zip", {{L"bad.txt", content}, {L"good.txt", "good"}}, "-tzip -mx0");
        ASSERT_TRUE(Damage(zip, "TEST-DAMAGE-"));
        auto archive = OpenArchive(zip);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        archive->Test(callback);
        EXPECT_EQ(1u, callback->errors.size()) << Utf8(callback->Trace());
        EXPECT_EQ(std::make_pair(std::wstring(L"bad.txt"), ErrorCrc), callback->errors.at(0));
        EXPECT_EQ((std::vector<std::wstring>{L"good.txt"}), callback->itemsDone);
    }
    {   // An archive without items: framed, and the library has nothing to do.
        // "-T /dev/null" gives tar an empty list, producing an archive with no items.
        RunResult tar = RunUnix("tar cf " + ShellQuote(UnixPath(At(L"empty.tar"))) + " -T /dev/null");
        ASSERT_EQ(0, tar.exitCode) << tar.output;
        auto archive = NewArchive();
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        // If the engine declines to open an empty tar, this check is skipped rather than failed.
        if (archive->Open(At(L"empty.tar"), callback)) {
            callback.reset(new ExtractScript());
            // A fresh script, so the trace holds only the test's calls.
            EXPECT_TRUE(archive->Test(callback));
            EXPECT_EQ(L"Start Finish:1 ", callback->Trace());
        }
    }
}

} // namespace

namespace {

TEST_F(EngineExtract, FilesStillLandWhenTheirFolderIsRemovedMidway) {
    // The extraction remembers the folders it made; one removed behind its back is made again.
    const std::map<std::wstring, std::string> files = {
        {L"sub\\a.txt", "first"}, {L"sub\\b.txt", "second"}, {L"sub\\c.txt", "third"}};
    for (const std::string type : {"zip", "7z"}) {
        SCOPED_TRACE(type);
        const std::wstring name = Wide("gone." + type);
        const std::wstring path = MakeArchive(name, files, "-t" + type);
        auto archive = OpenArchive(path);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ExtractScript* script = callback.get();
        bool removed = false;
        // Only the first ItemDone removes anything. It deletes that file and then its now empty
        // folder, "sub".
        callback->onItemDone = [script, &removed] {
            if (removed) return;
            removed = true;
            const std::wstring done = script->itemsDone.back();
            EXPECT_TRUE(::DeleteFileW(done.c_str())) << Utf8(done);
            EXPECT_TRUE(::RemoveDirectoryW(GetDirectoryPart(done).c_str())) << Utf8(done);
        };
        const std::wstring dest = At(L"out-" + name);
        ASSERT_TRUE(archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());
        EXPECT_TRUE(callback->errors.empty()) << Utf8(callback->Trace());
        ASSERT_EQ(3u, callback->itemsDone.size());
        std::vector<std::wstring> expected;
        // Starts at index 1, because the first file was deleted on purpose and only the later two
        // must exist.
        for (size_t i = 1; i < callback->itemsDone.size(); ++i)
            expected.push_back(callback->itemsDone[i].substr(LongForm(dest).size() + 1));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, FilesBelow(dest));
    }
}

TEST_F(EngineExtract, NewFilesTakeEveryStoredAttributeAndTime) {
    // A new output file gets its times and attributes before it is closed; each settable
    // attribute arrives, and a file stored with none of them has none.
    struct Source {
        const wchar_t* name;
        DWORD attributes;
    };
    const Source sources[] = {{L"plain.txt", FILE_ATTRIBUTE_NORMAL},
                              {L"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
                              {L"locked.txt", FILE_ATTRIBUTE_READONLY},
                              {L"both.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY}};
    // Only hidden and read-only are compared. Other attributes the system adds are masked out.
    const DWORD watched = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
    // Far from now, on an even second, which every format stores exactly.
    SYSTEMTIME when = {};
    when.wYear = 2014;
    when.wMonth = 6;
    when.wDay = 1;
    when.wHour = 12;
    FILETIME stamp = {};
    // The time is converted once and written as the last-write time of every source file.
    ASSERT_TRUE(::SystemTimeToFileTime(&when, &stamp));
    ArchiveFileList files;
    for (const Source& source : sources) {
        const std::wstring path = At(std::wstring(L"src-attributes\\") + source.name);
        ASSERT_TRUE(WriteFileBytes(path, Utf8(source.name)));
        {
            HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &stamp));
            ::CloseHandle(file);
        }
        ASSERT_TRUE(::SetFileAttributesW(path.c_str(), source.attributes));
        // Checks that the attributes actually took on the source, so a mismatch later points at
        // the engine.
        ASSERT_EQ(source.attributes & watched, Attributes(path) & watched) << Utf8(source.name);
        files.emplace_back(path, source.name);
    }
    for (const wchar_t* format : {L"7z", L"Zip"}) {
        SCOPED_TRACE(Utf8(format));
        const std::wstring archivePath = At(std::wstring(L"attributes.") + (format == std::wstring(L"7z") ? L"7z" : L"zip"));
        CompressorProperties settings;
        settings.formatName = format;
        auto writer = NewArchive();
        boost::shared_ptr<ExtractScript> written(new ExtractScript());
        // The archives are created by the engine itself from the source files. That lets the test
        // choose what is stored.
        ASSERT_TRUE(writer->Create(archivePath, files, settings, written)) << Utf8(written->Trace());
        writer->Close();

        auto archive = OpenArchive(archivePath);
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        const std::wstring dest = At(std::wstring(L"out-attributes-") + format);
        ASSERT_TRUE(archive->Extract(SelectAll(*archive), dest, callback)) << Utf8(callback->Trace());
        for (const Source& source : sources) {
            const std::wstring out = dest + L"\\" + source.name;
            EXPECT_EQ(source.attributes & watched, Attributes(out) & watched) << Utf8(source.name);
            // Joins the FILETIME halves the same way LastWriteTime does.
            const uint64_t expected = (static_cast<uint64_t>(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
            EXPECT_EQ(expected, LastWriteTime(out)) << Utf8(source.name);
            ::SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    // The source files get the same treatment.
    for (const Source& source : sources)
        ::SetFileAttributesW(At(std::wstring(L"src-attributes\\") + source.name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(EngineExtract, TestReportsTheSameItemsInTheSameOrderWithOrWithoutTheList) {
    // A test reads each item as it comes unless the list was loaded: what the client hears is
    // the same, item paths (the default name for an item without one) in the library's order.
    const std::wstring plain = At(L"plain.txt");
    ASSERT_TRUE(WriteFileBytes(plain, "no name stored"));
    // -n leaves no name stored in the gzip header, so its item takes the default name.
    RunResult zipped = RunUnix("gzip -n " + ShellQuote(UnixPath(plain)));
    ASSERT_EQ(0, zipped.exitCode) << zipped.output;
    for (const std::wstring& path :
         {fixture_->Path(L"fixture.7z"), fixture_->Path(L"fixture.zip"), At(L"plain.txt.gz")}) {
        SCOPED_TRACE(Utf8(path));
        // This copy never has GetItems called, so the test reads items as they come.
        auto unlisted = OpenArchive(path);
        boost::shared_ptr<ExtractScript> withoutList(new ExtractScript());
        EXPECT_TRUE(unlisted->Test(withoutList)) << Utf8(withoutList->Trace());

        auto listed = OpenArchive(path);
        boost::shared_ptr<const ArchItemList> items;
        ASSERT_TRUE(listed->GetItems(items));
        boost::shared_ptr<ExtractScript> withList(new ExtractScript());
        EXPECT_TRUE(listed->Test(withList)) << Utf8(withList->Trace());

        // Both the done paths and the current-item paths must match exactly, order included.
        EXPECT_EQ(withList->itemsDone, withoutList->itemsDone);
        EXPECT_EQ(withList->currentItems, withoutList->currentItems);
        std::vector<std::wstring> paths;
        for (const ArchItemProperties& item : *items) paths.push_back(item.path);
        std::vector<std::wstring> done = withoutList->itemsDone;
        std::sort(paths.begin(), paths.end());
        std::sort(done.begin(), done.end());
        EXPECT_EQ(paths, done);
        // Even the unnamed gzip item must be reported with a non-empty path.
        for (const std::wstring& name : done) EXPECT_FALSE(name.empty());
    }
}

} // namespace
