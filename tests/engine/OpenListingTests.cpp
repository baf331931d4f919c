// Opening and listing archives of every kind through the engine library's exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ArchiveFixture.h"
#include "RecordingCallback.h"
#include "SltListing.h"
#include "PathUtils.h"
#include "Tarnel.h"

using namespace testsupport;
using namespace sltlisting;

namespace {

// The suite shares one ArchiveFixture and the working folder set to BinDir. Archives made by one
// test stay in the fixture root for the tests after it.
class EngineOpen : public ::testing::Test {
protected:
    // This runs once before the suite's first test. The fixture is created only after the working
    // folder is set.
    static void SetUpTestSuite() {
        SetWorkingDir(BinDir().c_str());
        fixture_ = new ArchiveFixture();
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }

    // archive is kept even when ok is false, so a test can still query the object after a failed
    // Open.
    struct Opened {
        boost::shared_ptr<IArchiveObject> archive;
        boost::shared_ptr<RecordingCallback> callback;
        bool ok = false;
    };

    // The default argument is evaluated on each call, so every call without a callback gets its
    // own new RecordingCallback.
    static Opened OpenWith(const std::wstring& path, boost::shared_ptr<RecordingCallback> callback =
                                                         boost::shared_ptr<RecordingCallback>(new RecordingCallback)) {
        Opened result;
        result.archive = CreateArchiveObject();
        result.callback = callback;
        result.ok = result.archive->Open(path, callback);
        return result;
    }

    // This yields an empty string when GetFormatName leaves the name null; a false return already
    // fails the expectation.
    static std::wstring FormatName(IArchiveObject& archive) {
        boost::shared_ptr<std::wstring> name;
        EXPECT_TRUE(archive.GetFormatName(name));
        return name ? *name : std::wstring();
    }

    static boost::shared_ptr<const ArchItemList> Items(IArchiveObject& archive) {
        boost::shared_ptr<const ArchItemList> items;
        EXPECT_TRUE(archive.GetItems(items));
        return items;
    }

    // A linear search that returns the first item with exactly this path, or nullptr.
    static const ArchItemProperties* Find(const ArchItemList& items, const std::wstring& path) {
        for (const ArchItemProperties& item : items)
            if (item.path == path) return &item;
        return nullptr;
    }

    static ArchiveFixture* fixture_;
};

// The static pointer is shared by every test of the suite and of suites derived from it.
ArchiveFixture* EngineOpen::fixture_ = nullptr;

// The two halves are joined into one 100-nanosecond count. Example: high 1 and low 2 give
// 0x100000002.
uint64_t AsNumber(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The system time is UTC, in the same units as the FILETIME of a listed item.
uint64_t NowAsNumber() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return AsNumber(now);
}

// type is passed to 7zz as -t<type>, and formatName is what the engine must report.
struct MultiItemCase {
    const char* type;
    const wchar_t* archive;
    const wchar_t* formatName;
    bool writable;
    bool windowsAttributes;  // tar keeps only Unix modes
};

} // namespace

// Archives that hold the whole tree: every file and folder is listed with its kind,
// size, Unicode name, attributes and time, and the format is reported.
TEST_F(EngineOpen, ListsWholeTreeOfEveryMultiItemFormat) {
    // Every format in this table is expected to be updatable.
    const MultiItemCase cases[] = {
        {"7z", L"tree.7z", L"7z", true, true},
        {"zip", L"tree.zip", L"zip", true, true},
        {"tar", L"tree.tar", L"tar", true, false},
        {"wim", L"tree.wim", L"wim", true, true},
    };
    for (const MultiItemCase& c : cases) {
        SCOPED_TRACE(c.type);
        fixture_->Make7zz(std::string("a -t") + c.type + " " + ShellQuote(Utf8(c.archive)) + " data");
        Opened opened = OpenWith(fixture_->Path(c.archive));
        ASSERT_TRUE(opened.ok);
        // A successful Open records exactly Start and then Finish with success, with no password
        // or error calls in between.
        EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), opened.callback->calls);
        EXPECT_EQ(c.formatName, FormatName(*opened.archive));
        EXPECT_EQ(c.writable, opened.archive->CanUpdate());
        EXPECT_FALSE(opened.archive->IsNested());

        auto items = Items(*opened.archive);
        ASSERT_TRUE(items);
        std::set<std::wstring> listed;
        for (const ArchItemProperties& item : *items) listed.insert(item.path);
        // Expected maps each path of the fixture's tree to its kind and size. Each path must be
        // listed, and its attribute presence must match whether the format keeps Windows
        // attributes.
        for (const auto& expected : fixture_->Expected()) {
            SCOPED_TRACE(Utf8(expected.first));
            const ArchItemProperties* item = Find(*items, expected.first);
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(expected.second.isFolder, item->isFolder);
            EXPECT_EQ(expected.second.size, item->size);
            EXPECT_EQ(c.windowsAttributes, item->hasAttributes);
            if (c.windowsAttributes)
                EXPECT_EQ(expected.second.isFolder, (item->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
            // Folders carry no packed size and no checksum.
            if (item->isFolder) {
                EXPECT_EQ(0u, item->packedSize);
                EXPECT_EQ(0u, item->crc);
            }
            EXPECT_FALSE(item->isEncrypted);
            EXPECT_TRUE(item->diskPath.empty());
        }
        // Together with the lookups above, equal counts mean nothing extra is listed.
        EXPECT_EQ(fixture_->Expected().size(), items->size());

        // The read-only bit is checked only for 7z among these formats.
        if (std::string(c.type) == "7z") {
            const ArchItemProperties* readOnly = Find(*items, ArchiveFixture::kReadOnlyFile);
            ASSERT_NE(nullptr, readOnly);
            EXPECT_NE(0u, readOnly->attributes & FILE_ATTRIBUTE_READONLY);
        }
        const ArchItemProperties* timed = Find(*items, ArchiveFixture::kTimedFile);
        ASSERT_NE(nullptr, timed);
        // The item's time must equal the fixed FILETIME number the fixture gives its timed file.
        EXPECT_EQ(ArchiveFixture::kTimedFileFileTime, AsNumber(timed->modificationTime));

        // Checksums and packed sizes of files as the independent 7zz lists them.
        size_t compared = 0;
        // ListSlt yields each path with 7zz's name/value pairs. A missing or empty CRC or Packed
        // Size counts as 0, and the CRC text is parsed as hex.
        for (const auto& listed : ListSlt(fixture_->Path(c.archive))) {
            const ArchItemProperties* item = Find(*items, listed.first);
            ASSERT_NE(nullptr, item) << Utf8(listed.first);
            if (item->isFolder) continue;
            SCOPED_TRACE(Utf8(listed.first));
            const auto crc = listed.second.find("CRC");
            const auto packed = listed.second.find("Packed Size");
            const uint32_t expectedCrc =
                crc == listed.second.end() || crc->second.empty() ? 0 : std::stoul(crc->second, nullptr, 16);
            const uint64_t expectedPacked =
                packed == listed.second.end() || packed->second.empty() ? 0 : std::stoull(packed->second);
            EXPECT_EQ(expectedCrc, item->crc);
            EXPECT_EQ(expectedPacked, item->packedSize);
            // Only files with a nonzero CRC are counted, so the check below shows that real
            // checksums were compared.
            if (expectedCrc != 0) ++compared;
        }
        // Tar and wim are not checked this way, because their count may stay at zero.
        if (std::string(c.type) == "7z" || std::string(c.type) == "zip") {
            EXPECT_GT(compared, 3u);
        }
    }
}

// An ar archive made by the host's own tool: a format the library reads but cannot write.
TEST_F(EngineOpen, ListsAnArchiveOfAFormatWithoutAWriter) {
    // The archive is made from the fixture root with GNU ar, whose U modifier keeps the files'
    // real times. The member names lose their data/ folder, so items are found by bare name.
    auto ar = RunUnix("ar rcU lib.a data/a.txt data/timed.txt", UnixPath(fixture_->Root()));
    ASSERT_EQ(0, ar.exitCode) << ar.output;
    Opened opened = OpenWith(fixture_->Path(L"lib.a"));
    ASSERT_TRUE(opened.ok);
    EXPECT_FALSE(opened.archive->CanUpdate());
    EXPECT_FALSE(opened.archive->IsNested());
    auto items = Items(*opened.archive);
    // Exactly two items, one for each file given to ar.
    ASSERT_EQ(2u, items->size());
    const ArchItemProperties* a = Find(*items, L"a.txt");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(fixture_->Expected().at(L"data\\a.txt").size, a->size);
    const ArchItemProperties* timed = Find(*items, L"timed.txt");
    ASSERT_NE(nullptr, timed);
    EXPECT_EQ(ArchiveFixture::kTimedFileFileTime, AsNumber(timed->modificationTime));
}

// Archives of four producers, each listed as the independent 7zz lists the same file. The
// library gives numbers in the type the format suggests (a Cab item's size as 32 bits, an Arj
// item's packed size too), so this covers every type a listing meets.
TEST_F(EngineOpen, ListsEveryItemAs7zzListsTheSameArchive) {
    // The deep path is data/level1/…/level12/deep.bin, twelve folders deep.
    std::string deep = "data";
    for (int level = 1; level <= 12; ++level) deep += "/level" + std::to_string(level);
    const std::string files = "data/a.txt data/timed.txt data/noise.bin " + deep + "/deep.bin";
    struct Case {
        const char* producer;
        const wchar_t* archive;
        std::string command;
    };
    const Case cases[] = {
        {"gcab", L"items.cab", "gcab -c items.cab " + files},
        {"arj", L"items.arj", "arj a items.arj " + files},
        {"7zz zip", L"items.zip", "7zz a -tzip items.zip data"},
        {"7zz 7z", L"items.7z", "7zz a -t7z items.7z data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.producer);
        // Each producer runs in the fixture root, so the relative paths in files resolve.
        const RunResult made = RunUnix(c.command, UnixPath(fixture_->Root()));
        ASSERT_EQ(0, made.exitCode) << made.output;
        Opened opened = OpenWith(fixture_->Path(c.archive));
        ASSERT_TRUE(opened.ok);
        auto items = Items(*opened.archive);
        ASSERT_TRUE(items);
        const auto listed = ListSlt(fixture_->Path(c.archive));
        ASSERT_FALSE(listed.empty());
        // Equal counts, together with the per-entry lookups, mean the library lists neither more
        // nor fewer items than 7zz.
        EXPECT_EQ(listed.size(), items->size());
        for (const auto& entry : listed) {
            SCOPED_TRACE(Utf8(entry.first));
            const ArchItemProperties* item = Find(*items, entry.first);
            ASSERT_NE(nullptr, item);
            // A value 7zz lists, or null where it lists none.
            auto given = [&entry](const char* name) -> const std::string* {
                const auto found = entry.second.find(name);
                return found == entry.second.end() || found->second.empty() ? nullptr : &found->second;
            };
            // 7zz tells a folder by its own line where the format has one, else by its attributes.
            const std::string* folder = given("Folder");
            const std::string* attributes = given("Attributes");
            // An item is a folder when Folder is "+" or the listed attributes start with 'D'.
            EXPECT_EQ((folder && *folder == "+") || (attributes && attributes->front() == 'D'), item->isFolder);
            if (!item->isFolder) {
                // Every file must have a size in the listing, or the size comparison below would
                // be skipped.
                ASSERT_NE(nullptr, given("Size"));
            }
            if (const std::string* size = given("Size")) {
                EXPECT_EQ(std::stoull(*size), item->size);
            }
            if (const std::string* packed = given("Packed Size")) {
                EXPECT_EQ(std::stoull(*packed), item->packedSize);
            }
            if (const std::string* crc = given("CRC")) {
                // CRC text is hex; Size and Packed Size are decimal.
                EXPECT_EQ(std::stoul(*crc, nullptr, 16), item->crc);
            }
            if (const std::string* modified = given("Modified")) {
                // SltTime turns the listed text into the same 100-nanosecond number as AsNumber.
                EXPECT_EQ(SltTime(*modified), AsNumber(item->modificationTime)) << *modified;
            }
        }
    }
}

// Numbered parts of a plain file: no archive inside, so the parts themselves are the
// archive, listed as one item and kept open as such.
TEST_F(EngineOpen, SplitPlainFileStaysOpenAsItsParts) {
    // 5000 bytes split into 2000-byte parts with three-digit suffixes from 1 gives t.txt.001 and
    // t.txt.002 of 2000 bytes each and t.txt.003 of 1000 bytes.
    std::string text;
    while (text.size() < 5000) text += "Plain text, parts of no archive: ";
    text.resize(5000);
    ASSERT_TRUE(WriteFileBytes(fixture_->Path(L"parts\\t.txt"), text));
    auto split = RunUnix("split -b 2000 -a 3 --numeric-suffixes=1 t.txt t.txt.", UnixPath(fixture_->Path(L"parts")));
    ASSERT_EQ(0, split.exitCode) << split.output;
    ASSERT_TRUE(FileExists(fixture_->Path(L"parts\\t.txt.003")));
    // Opening the first part must join all parts: one item named t.txt, 5000 bytes long.
    Opened opened = OpenWith(fixture_->Path(L"parts\\t.txt.001"));
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), opened.callback->calls);
    EXPECT_FALSE(opened.archive->IsNested());
    EXPECT_EQ(L"Split", FormatName(*opened.archive));
    auto items = Items(*opened.archive);
    ASSERT_EQ(1u, items->size());
    EXPECT_EQ(L"t.txt", items->front().path);
    EXPECT_EQ(5000u, items->front().size);
}

// Formats that hold one stream: the item gets its stored name or the default name
// made from the archive's name; a missing time is the time of the listing.
TEST_F(EngineOpen, ListsSingleStreamFormatsUnderTheirDefaultName) {
    struct Case {
        const char* type;
        const wchar_t* archive;
        const wchar_t* formatName;
        const wchar_t* itemName;
    };
    const Case cases[] = {
        {"bzip2", L"a.txt.bz2", L"bzip2", L"a.txt"},
        {"xz", L"a.txt.xz", L"xz", L"a.txt"},
        {"gzip", L"a.txt.gz", L"gzip", L"a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        fixture_->Make7zz(std::string("a -t") + c.type + " " + ShellQuote(Utf8(c.archive)) + " data/a.txt");
        // before is taken ahead of Open, so the listing time lies between it and the next reading
        // of the clock.
        const uint64_t before = NowAsNumber();
        Opened opened = OpenWith(fixture_->Path(c.archive));
        ASSERT_TRUE(opened.ok);
        EXPECT_EQ(c.formatName, FormatName(*opened.archive));
        auto items = Items(*opened.archive);
        ASSERT_EQ(1u, items->size());
        const ArchItemProperties& item = items->front();
        EXPECT_EQ(c.itemName, item.path);
        EXPECT_FALSE(item.isFolder);
        if (std::string(c.type) == "bzip2") {
            // bzip2 stores no time: the item carries the time of the listing (UTC)
            const uint64_t listed = AsNumber(item.modificationTime);
            // 10000000 units of 100 ns make one second of slack on each side.
            EXPECT_GE(listed + 10000000ull, before);
            EXPECT_LE(listed, NowAsNumber() + 10000000ull);
        }
    }
}

TEST_F(EngineOpen, VolumeSetOpensTheArchiveInsideAsNested) {
    // -v2k writes 2 KiB volumes. The check for .002 proves the set has more than one part.
    fixture_->Make7zz("a -t7z -v2k vol.7z data");
    ASSERT_TRUE(FileExists(fixture_->Path(L"vol.7z.002")));
    Opened opened = OpenWith(fixture_->Path(L"vol.7z.001"));
    ASSERT_TRUE(opened.ok);
    // Opened through .001, the 7z inside the volume set counts as nested and cannot be updated.
    EXPECT_TRUE(opened.archive->IsNested());
    EXPECT_FALSE(opened.archive->CanUpdate());
    EXPECT_EQ(L"7z", FormatName(*opened.archive));
    auto items = Items(*opened.archive);
    EXPECT_EQ(fixture_->Expected().size(), items->size());
    EXPECT_NE(nullptr, Find(*items, L"data\\noise.bin"));

    // After Close the object is no longer nested or updatable, but it still reports the last
    // format name.
    opened.archive->Close();
    EXPECT_FALSE(opened.archive->IsNested());
    EXPECT_FALSE(opened.archive->CanUpdate());
    EXPECT_EQ(L"7z", FormatName(*opened.archive));
}

// A tar whose first item is an archive is listed as the tar: only volume sets are
// opened through their first item.
TEST_F(EngineOpen, TarWhoseFirstItemIsAnArchiveOpensAsTheTar) {
    fixture_->Make7zz("a -t7z inner.7z data/a.txt");
    auto tar = RunUnix("tar cf outer.tar inner.7z data/timed.txt", UnixPath(fixture_->Root()));
    ASSERT_EQ(0, tar.exitCode) << tar.output;
    Opened opened = OpenWith(fixture_->Path(L"outer.tar"));
    ASSERT_TRUE(opened.ok);
    EXPECT_FALSE(opened.archive->IsNested());
    EXPECT_TRUE(opened.archive->CanUpdate());
    EXPECT_EQ(L"tar", FormatName(*opened.archive));
    auto items = Items(*opened.archive);
    // Both tar members are listed in stored order; the inner archive is not opened.
    ASSERT_EQ(2u, items->size());
    EXPECT_EQ(L"inner.7z", (*items)[0].path);
    EXPECT_EQ(ArchiveFixture::kTimedFile, (*items)[1].path);
}

// Each case must record Start, one ReportError with its code, and Finish with failure. The single
// error names the file that was opened.
TEST_F(EngineOpen, MissingAndNonArchiveFilesAreReportedInOrder) {
    std::string text;
    for (int line = 0; line < 200; ++line) text += "plain text, not an archive!\r\n";
    ASSERT_TRUE(WriteFileBytes(fixture_->Path(L"plain.txt"), text));
    struct Case {
        const wchar_t* file;
        EArchiveError code;
    };
    // A 7z whose headers at the end are damaged or cut away: its handler fails without ever
    // asking for a password.
    fixture_->Make7zz("a -t7z whole.7z data");
    const std::string whole = ReadFileBytes(fixture_->Path(L"whole.7z"));
    std::string damaged = whole;
    // The 30 bytes from 40 to 10 before the end are changed by XOR with 0x5A. This needs the
    // archive to hold at least 40 bytes.
    for (size_t i = damaged.size() - 40; i < damaged.size() - 10; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    ASSERT_TRUE(WriteFileBytes(fixture_->Path(L"damaged.7z"), damaged));
    // cut.7z keeps only the first half of the archive.
    ASSERT_TRUE(WriteFileBytes(fixture_->Path(L"cut.7z"), whole.substr(0, whole.size() / 2)));
    const Case cases[] = {{L"missing.7z", ErrorCannotOpenForReading},
                          {L"plain.txt", ErrorNotAnArchive},
                          {L"damaged.7z", ErrorNotAnArchive},
                          {L"cut.7z", ErrorNotAnArchive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.file));
        Opened opened = OpenWith(fixture_->Path(c.file));
        EXPECT_FALSE(opened.ok) << Utf8(FormatName(*opened.archive));
        EXPECT_EQ((std::vector<std::wstring>{L"Start", L"ReportError:" + std::to_wstring(c.code), L"Finish:0"}),
                  opened.callback->calls);
        ASSERT_EQ(1u, opened.callback->errors.size());
        EXPECT_EQ(fixture_->Path(c.file), opened.callback->errors[0].first);

        // A failed GetItems must leave the caller's pointer as it was. The test compares against a
        // sentinel list, not against null.
        boost::shared_ptr<const ArchItemList> untouched(new ArchItemList(1));
        boost::shared_ptr<const ArchItemList> out = untouched;
        EXPECT_FALSE(opened.archive->GetItems(out));
        EXPECT_EQ(untouched, out);
    }
}

// Text of letters, digits and spaces would pass for Base64, which the format library offers only
// for files named as Base64 (as the console 7zz does: "Is not archive"); real archives are found
// by their signature whatever their name.
TEST_F(EngineOpen, OnlyRealArchivesOpenWhateverTheirName) {
    std::string noise;
    unsigned seed = 12345;
    // A fixed seed makes the 4096 noise bytes the same on every run; each byte is taken from bits
    // 16 and up of the state.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    fixture_->Make7zz("a -tzip real.zip data/a.txt");
    fixture_->Make7zz("a -t7z real.7z data/a.txt");
    auto base64 = RunUnix("base64 data/a.txt > real.b64", UnixPath(fixture_->Root()));
    ASSERT_EQ(0, base64.exitCode) << base64.output;
    struct Case {
        const wchar_t* file;
        std::string bytes;          // empty with a source: a copy of that file
        const wchar_t* copyOf;
        const wchar_t* format;      // null: not opened, code 14
    };
    const std::string text = "this is not an archive";
    const Case cases[] = {
        {L"fake.zip", text, nullptr, nullptr},
        {L"fake.7z", text, nullptr, nullptr},
        {L"fake.txt", text, nullptr, nullptr},
        {L"fake", text, nullptr, nullptr},
        {L"empty.zip", "", nullptr, nullptr},
        {L"noise.bin", noise, nullptr, nullptr},
        {L"zip-named.7z", "", L"real.zip", L"zip"},
        {L"7z-named.dat", "", L"real.7z", L"7z"},
        {L"real.b64", "", L"real.b64", L"Base64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.file));
        // A case without a source writes its bytes. A case whose source is another file gets a
        // copy of it, and real.b64 is used as it is.
        if (!c.copyOf)
            ASSERT_TRUE(WriteFileBytes(fixture_->Path(c.file), c.bytes));
        else if (std::wstring(c.copyOf) != c.file)
            ASSERT_TRUE(WriteFileBytes(fixture_->Path(c.file), ReadFileBytes(fixture_->Path(c.copyOf))));
        Opened opened = OpenWith(fixture_->Path(c.file));
        if (!c.format) {
            EXPECT_FALSE(opened.ok) << Utf8(FormatName(*opened.archive));
            EXPECT_EQ((std::vector<std::wstring>{L"Start", L"ReportError:14", L"Finish:0"}), opened.callback->calls);
            continue;
        }
        // Every file that should open holds a copy of a.txt, so the one item has that file's size.
        ASSERT_TRUE(opened.ok);
        EXPECT_EQ(c.format, FormatName(*opened.archive));
        auto items = Items(*opened.archive);
        ASSERT_EQ(1u, items->size());
        EXPECT_EQ(ReadFileBytes(fixture_->Path(L"data\\a.txt")).size(), (*items)[0].size);
    }
}

// This suite makes enc.7z once with encrypted headers (-mhe=on) and the password "secret". Listing
// it therefore needs the password already at Open.
class EngineEncryptedOpen : public EngineOpen {
protected:
    static void SetUpTestSuite() {
        // The base setup runs first, so the fixture exists before enc.7z is made.
        EngineOpen::SetUpTestSuite();
        fixture_->Make7zz("a -t7z -mhe=on -psecret enc.7z data");
    }
    static std::wstring Encrypted() { return fixture_->Path(L"enc.7z"); }
    // Answers are consumed in order, one for each GetPassword call.
    static boost::shared_ptr<RecordingCallback> Answering(std::initializer_list<RecordingCallback::PasswordAnswer> answers) {
        boost::shared_ptr<RecordingCallback> callback(new RecordingCallback);
        callback->passwordAnswers.assign(answers.begin(), answers.end());
        return callback;
    }
};

TEST_F(EngineEncryptedOpen, AsksForThePasswordOfEncryptedHeaders) {
    Opened opened = OpenWith(Encrypted(), Answering({{ResultContinue, L"secret"}}));
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"GetPassword", L"Finish:1"}), opened.callback->calls);
    // The password is asked once, and the subject is the archive's path.
    EXPECT_EQ(std::vector<std::wstring>{Encrypted()}, opened.callback->passwordSubjects);
    auto items = Items(*opened.archive);
    EXPECT_EQ(fixture_->Expected().size(), items->size());
    const ArchItemProperties* file = Find(*items, L"data\\a.txt");
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(file->isEncrypted);

    // The object keeps the password: opening the same archive again asks nothing.
    boost::shared_ptr<RecordingCallback> again(new RecordingCallback);
    // Reopening with a callback that has no answers succeeds without GetPassword, because the
    // object keeps the password.
    ASSERT_TRUE(opened.archive->Open(Encrypted(), again));
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), again->calls);
}

TEST_F(EngineEncryptedOpen, AsksAgainAfterAWrongPassword) {
    Opened opened = OpenWith(Encrypted(), Answering({{ResultContinue, L"wrong"}, {ResultContinue, L"also wrong"},
                                                     {ResultContinue, L"secret"}}));
    ASSERT_TRUE(opened.ok);
    // Two wrong answers and then the right one give three requests, and a wrong password is not
    // reported as an error.
    EXPECT_EQ(3u, opened.callback->passwordSubjects.size());
    EXPECT_TRUE(opened.callback->errors.empty());
    EXPECT_EQ(fixture_->Expected().size(), Items(*opened.archive)->size());
}

TEST_F(EngineEncryptedOpen, DeclinedPasswordEndsSilently) {
    // Both Abort and Skip after one wrong answer end the open with failure, without a ReportError
    // call.
    for (ECallbackResult answer : {ResultAbort, ResultSkip}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Opened opened = OpenWith(Encrypted(), Answering({{ResultContinue, L"wrong"}, {answer, L""}}));
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ((std::vector<std::wstring>{L"Start", L"GetPassword", L"GetPassword", L"Finish:0"}),
                  opened.callback->calls);
        boost::shared_ptr<const ArchItemList> items;
        EXPECT_FALSE(opened.archive->GetItems(items));
    }
}

// A password kept from an earlier archive must not stop the object from opening an
// unencrypted archive whose extension belongs to another format.
TEST_F(EngineEncryptedOpen, KeptPasswordDoesNotSpoilTheNextOpen) {
    Opened opened = OpenWith(Encrypted(), Answering({{ResultContinue, L"secret"}}));
    ASSERT_TRUE(opened.ok);
    // misnamed.zip is a 7z under a zip name. It must open as 7z without asking for a password.
    fixture_->Make7zz("a -t7z misnamed.zip data/a.txt");
    boost::shared_ptr<RecordingCallback> next(new RecordingCallback);
    ASSERT_TRUE(opened.archive->Open(fixture_->Path(L"misnamed.zip"), next));
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), next->calls);
    EXPECT_EQ(L"7z", FormatName(*opened.archive));
}

TEST_F(EngineOpen, ItemListIsBuiltOncePerOpenAndOutlivesTheObject) {
    fixture_->Make7zz("a -tzip list.zip data");
    Opened opened = OpenWith(fixture_->Path(L"list.zip"));
    ASSERT_TRUE(opened.ok);
    auto first = Items(*opened.archive);
    auto second = Items(*opened.archive);
    // Two calls on one open return the same list object.
    EXPECT_EQ(first.get(), second.get());

    ASSERT_TRUE(opened.archive->Open(fixture_->Path(L"list.zip"), opened.callback));
    auto reopened = Items(*opened.archive);
    // A new Open builds a new list.
    EXPECT_NE(first.get(), reopened.get());

    opened.archive->Close();
    boost::shared_ptr<const ArchItemList> afterClose = reopened;
    // After Close, GetItems fails and leaves the pointer it was given as it was.
    EXPECT_FALSE(opened.archive->GetItems(afterClose));
    opened.archive.reset();
    // Both lists were handed out as shared pointers, so they stay valid after the object is
    // released.
    EXPECT_EQ(fixture_->Expected().size(), reopened->size());
    EXPECT_EQ(fixture_->Expected().size(), first->size());
}
