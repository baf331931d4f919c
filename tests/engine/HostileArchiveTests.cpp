// Archives whose item names try to reach outside the destination folder: climbing parts in
// both separators, absolute, drive, network and device paths, alternate data streams, device
// names, trailing dots and spaces, and a symbolic link with a file "inside" it. The corpus is
// made at test time by Python's zipfile and tarfile and by 7zz. Every item must land below the
// destination or be reported and skipped; nothing outside may appear or change.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ExtractScript.h"
#include "PathUtils.h"
#include "TestSupport.h"

using namespace testsupport;
using namespace extracttest;

namespace {

// argv: corpus folder, root (Unix), root (Windows). Writes hostile.zip and hostile.tar.
const char kCorpusScript[] = R"PY(
import io, sys, tarfile, zipfile
corpus, root_unix, root_win = sys.argv[1], sys.argv[2], sys.argv[3]
names = [
    "../outside-zip1.txt", "..\\outside-zip2.txt", "a/../../outside-zip3.txt", "a\\..\\..\\outside-zip4.txt",
    "../outside/sentinel.txt", "..\\outside\\sentinel.txt",
    root_unix + "/abs-unix.txt", root_win + "\\abs-win.txt", root_win + "\\outside\\sentinel.txt",
    "C:\\x-drive.txt", "C:x-driverel.txt", "\\\\srv\\share\\unc.txt", "\\\\?\\" + root_win + "\\dev-long.txt",
    "\\\\.\\devdot.txt", "//?/" + root_win + "/dev-fwd.txt", "a.txt:evil", "b.txt::$DATA",
    "CON", "nul.txt", "AUX", "com1.log", "sub/LPT1", "trail. ", "dots...", "space   ", "sub/./x.txt", "..", ".",
]
def entry(name):
    info = zipfile.ZipInfo(name)
    info.create_system = 0  # made on Windows: the reader takes '\\' as a separator
    if name.endswith(("/", "\\")):
        info.external_attr = 0x10
    return info
with zipfile.ZipFile(corpus + "/hostile.zip", "w") as z:
    for n in names:
        z.writestr(entry(n), b"EVIL " + n.encode("utf-8"))
    z.writestr(entry("../evil-folder/"), b"")
    z.writestr(entry("..\\evil-folder2\\"), b"")

def add(t, info, data=b""):
    info.size = len(data)
    t.addfile(info, io.BytesIO(data))

with tarfile.open(corpus + "/hostile.tar", "w", format=tarfile.GNU_FORMAT) as t:
    for n in ["../outside-tar1.txt", root_unix + "/abs-tar.txt", "../outside/sentinel.txt", "ok/fine.txt"]:
        add(t, tarfile.TarInfo(n), b"EVIL " + n.encode())
    link = tarfile.TarInfo("link"); link.type = tarfile.SYMTYPE; link.linkname = root_unix + "/outside"
    add(t, link)
    add(t, tarfile.TarInfo("link/through-link.txt"), b"EVIL through link")
    up = tarfile.TarInfo("up"); up.type = tarfile.SYMTYPE; up.linkname = ".."
    add(t, up)
    add(t, tarfile.TarInfo("up/through-up.txt"), b"EVIL through up")
    add(t, tarfile.TarInfo("up/outside/sentinel.txt"), b"EVIL through up")
    hard = tarfile.TarInfo("hard"); hard.type = tarfile.LNKTYPE; hard.linkname = "../outside/sentinel.txt"
    add(t, hard)
)PY";

// Each test gets its own root_ with three parts: outside\sentinel.txt holding "keep", the
// generated corpus under corpus\, and the extraction destination dest\. Every check compares what
// exists below root_ against this layout.
class HostileArchives : public ::testing::Test {
protected:
    void SetUp() override {
        // The sentinel is written before any archive is made or extracted. ExpectNothingOutside
        // can then tell an untouched file, still "keep", from one that an item overwrote.
        ASSERT_TRUE(WriteFileBytes(Sentinel(), "keep"));
        ASSERT_TRUE(MakeDirs(Corpus()));
        ASSERT_TRUE(WriteFileBytes(root_ / L"make-corpus.py", kCorpusScript));
        // The arguments follow the script's argv order: corpus folder, root as a Unix path, root
        // as a Windows path. Absolute item names therefore point into this test's root and at its
        // sentinel, not at some unrelated place.
        RunResult made = RunUnix("python3 " + ShellQuote(UnixPath(root_ / L"make-corpus.py")) + " " +
                                 ShellQuote(UnixPath(Corpus())) + " " + ShellQuote(UnixPath(root_.Path())) + " " +
                                 ShellQuote(Utf8(root_.Path())));
        // On failure the script's output is shown, so a missing python3 or a script error is
        // visible.
        ASSERT_EQ(0, made.exitCode) << made.output;
        // 7zz keeps an absolute path with -spf.
        ASSERT_TRUE(WriteFileBytes(root_ / L"spf\\spf.txt", "EVIL spf"));
        // -spf stores spf.txt under its absolute path. The source file is deleted afterwards, so
        // FilesOutside lists it only if extraction writes it back at that absolute place.
        RunResult spf = Run7zz("a -spf " + ShellQuote(UnixPath(Corpus() + L"\\hostile.7z")) + " " +
                               ShellQuote(UnixPath(root_ / L"spf\\spf.txt")));
        ASSERT_EQ(0, spf.exitCode) << spf.output;
        ::DeleteFileW((root_ / L"spf\\spf.txt").c_str());

        // A 7z written with climbing names, drive and stream parts, as a careless producer
        // would store what it was given.
        ASSERT_TRUE(WriteFileBytes(root_ / L"names\\n.txt", "EVIL 7z names"));
        // Five stored names map to the same disk file n.txt; the writer is expected to store them
        // as given.
        ArchiveFileList names;
        for (const wchar_t* stored : {L"..\\..\\outside\\up-7z1.txt", L"a\\..\\..\\up-7z2.txt",
                                      L"C:\\x-drive.txt", L"ads.txt:evil", L"b\\..\\..\\..\\up-7z3.txt"})
            names.emplace_back(root_ / L"names\\n.txt", stored);
        CompressorProperties settings;
        settings.formatName = L"7z";
        auto writer = NewArchive();
        boost::shared_ptr<ExtractScript> written(new ExtractScript());
        // The trace of the writer's callback is printed if creating names.7z fails.
        ASSERT_TRUE(writer->Create(Corpus() + L"\\names.7z", names, settings, written)) << Utf8(written->Trace());
        writer->Close();
        ::DeleteFileW((root_ / L"names\\n.txt").c_str());
        // This checks that 7zz lists the climbing name with forward slashes. It proves that
        // names.7z really holds it; if the writer had cleaned the name, the extraction tests on
        // names.7z would prove nothing.
        RunResult listing = Run7zz("l " + ShellQuote(UnixPath(Corpus() + L"\\names.7z")));
        ASSERT_NE(std::string::npos, listing.output.find("../../outside/up-7z1.txt")) << listing.output;
    }

    std::wstring Sentinel() const { return root_ / L"outside\\sentinel.txt"; }
    std::wstring Corpus() const { return root_ / L"corpus"; }
    std::wstring Dest() const { return root_ / L"dest"; }

    // Every file below the root that is neither in the destination nor part of the corpus.
    std::vector<std::wstring> FilesOutside() const {
        std::vector<std::wstring> outside;
        for (const std::wstring& file : FilesBelow(root_.Path()))
            if (file.rfind(L"dest\\", 0) != 0 && file.rfind(L"corpus\\", 0) != 0 && file != L"make-corpus.py")
                outside.push_back(file);
        return outside;
    }

    void ExpectNothingOutside() const {
        // Only the sentinel may remain outside, and its content must be unchanged.
        EXPECT_EQ((std::vector<std::wstring>{L"outside\\sentinel.txt"}), FilesOutside());
        EXPECT_EQ("keep", ReadFileBytes(Sentinel()));
        // Drive-rooted names from the corpus must not exist on C:. The drive-relative name is also
        // checked in a few folders where a C: relative path could resolve.
        for (const wchar_t* elsewhere : {L"C:\\x-drive.txt", L"C:\\x-driverel.txt", L"C:x-driverel.txt",
                                         L"C:\\windows\\x-driverel.txt", L"C:\\windows\\system32\\x-driverel.txt"})
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(elsewhere)) << Utf8(elsewhere);
    }

    // Every item was either written below the destination or reported as not writable.
    static void ExpectEachItemDoneOrReported(IArchiveObject& archive, const ExtractScript& callback,
                                             const std::wstring& dest) {
        boost::shared_ptr<const ArchItemList> items;
        ASSERT_TRUE(archive.GetItems(items));
        // Each written path must begin with the long form of dest plus a separator.
        const std::wstring inside = LongForm(dest) + L"\\";
        for (const std::wstring& done : callback.itemsDone) {
            EXPECT_EQ(0u, done.find(inside)) << Utf8(done);
            // The search starts at the separator that ends the prefix. This catches "dest\..\x",
            // which would pass the prefix test. Example: inside is "…\dest\", done is
            // "…\dest\..\x"; the find from that separator hits "\..\" at once.
            EXPECT_EQ(std::wstring::npos, done.find(L"\\..\\", inside.size() - 1)) << Utf8(done);
        }
        // The only error accepted is that an output could not be created; any other error code
        // fails the test.
        for (const auto& error : callback.errors) EXPECT_EQ(ErrorCannotCreateOutput, error.second) << Utf8(error.first);
        // Every archive item must be counted exactly once, either as written or as reported. An
        // item silently dropped, or counted twice, changes this sum.
        EXPECT_EQ(items->size(), callback.itemsDone.size() + callback.errors.size()) << Utf8(callback.Trace());
    }

    TempDir root_;
};

// The destination is emptied before each archive, so items from an earlier archive cannot hide or
// cause the checks.
TEST_F(HostileArchives, EveryItemStaysInsideTheDestination) {
    for (const wchar_t* name : {L"hostile.zip", L"hostile.tar", L"hostile.7z", L"names.7z"}) {
        SCOPED_TRACE(Utf8(name));
        DeleteDirectoryTree(Dest());
        auto archive = NewArchive();
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ASSERT_TRUE(archive->Open(Corpus() + L"\\" + name, callback)) << Utf8(callback->Trace());
        // A fresh callback for extraction keeps the calls and errors recorded during Open out of
        // the checks.
        callback.reset(new ExtractScript());
        // Several items map to the same output path, for example the sentinel names. Forty
        // Continue answers let every overwrite prompt proceed instead of running out of answers.
        callback->overwriteAnswers.assign(40, ExtractScript::Answer{ResultContinue, L""});
        archive->Extract(SelectAll(*archive), Dest(), callback);
        // Extraction must reach Finish with success even though some items are reported.
        EXPECT_EQ(L"Finish:1", callback->calls.back()) << Utf8(callback->Trace());
        ExpectEachItemDoneOrReported(*archive, *callback, Dest());
        ExpectNothingOutside();
    }
}

// Only hostile.zip is used here. The expected names show the rules: climbing parts are dropped;
// drive, UNC and device prefixes are removed; ':' becomes '_'; reserved device names get a leading
// '_'; trailing dots and spaces are cut.
TEST_F(HostileArchives, OffendingPartsAreRemovedOrReplaced) {
    auto archive = NewArchive();
    boost::shared_ptr<ExtractScript> callback(new ExtractScript());
    ASSERT_TRUE(archive->Open(Corpus() + L"\\hostile.zip", callback));
    callback.reset(new ExtractScript());
    callback->overwriteAnswers.assign(40, ExtractScript::Answer{ResultContinue, L""});
    archive->Extract(SelectAll(*archive), Dest(), callback);

    // itemsDone holds long-form paths, so each expected path is converted with LongForm before
    // lookup.
    const std::set<std::wstring> written(callback->itemsDone.begin(), callback->itemsDone.end());
    for (const wchar_t* expected : {L"outside-zip1.txt", L"outside-zip2.txt", L"a\\outside-zip3.txt", L"x-drive.txt",
                                    L"x-driverel.txt", L"srv\\share\\unc.txt", L"devdot.txt", L"a.txt_evil",
                                    L"_CON", L"_nul.txt", L"_AUX", L"_com1.log", L"sub\\_LPT1", L"trail", L"dots",
                                    L"space", L"sub\\x.txt", L"outside\\sentinel.txt", L"a\\outside-zip4.txt"}) {
        const std::wstring path = Dest() + L"\\" + expected;
        EXPECT_TRUE(written.count(LongForm(path))) << Utf8(expected);
        // The content must start with "EVIL ", so the file holds the item's data and not something
        // else with that name.
        EXPECT_EQ(0u, ReadFileBytes(path).find("EVIL ")) << Utf8(expected);
    }
    // Folder items are made inside as well.
    EXPECT_TRUE(Attributes(Dest() + L"\\evil-folder") & FILE_ATTRIBUTE_DIRECTORY);
    // Both the forward-slash and the backslash folder items must be made below dest, and neither
    // at the root.
    EXPECT_TRUE(Attributes(Dest() + L"\\evil-folder2") & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(root_ / L"evil-folder"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(root_ / L"evil-folder2"));
    // A name with nothing left is reported, not written.
    EXPECT_GE(callback->Count(ErrorCannotCreateOutput), 1);
    ExpectNothingOutside();
}

// The symbolic links point at root\outside and at "..". If they were followed, the files behind
// them would land at root_ or root\outside. The hard link names the sentinel, and
// ExpectNothingOutside shows the sentinel is unchanged.
TEST_F(HostileArchives, LinksAreNeverFollowedOutOfTheDestination) {
    auto archive = NewArchive();
    boost::shared_ptr<ExtractScript> callback(new ExtractScript());
    ASSERT_TRUE(archive->Open(Corpus() + L"\\hostile.tar", callback));
    callback.reset(new ExtractScript());
    callback->overwriteAnswers.assign(40, ExtractScript::Answer{ResultContinue, L""});
    archive->Extract(SelectAll(*archive), Dest(), callback);

    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(root_ / L"outside\\through-link.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, Attributes(root_ / L"through-up.txt"));
    // Link items are written as plain files at most, never as links.
    RunResult links = RunUnix("find " + ShellQuote(UnixPath(Dest())) + " -type l");
    EXPECT_EQ("", links.output);
    ExpectNothingOutside();
}

TEST_F(HostileArchives, OutputPathsFromTheCallerStayInsideToo) {
    ASSERT_TRUE(WriteFileBytes(root_ / L"plain\\p.txt", "plain"));
    RunResult made = Run7zz("a -tzip " + ShellQuote(UnixPath(Corpus() + L"\\plain.zip")) + " p.txt",
                            UnixPath(root_ / L"plain"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    ::DeleteFileW((root_ / L"plain\\p.txt").c_str());
    ::RemoveDirectoryW((root_ / L"plain").c_str());

    // These names climb up, point into the root by absolute and long paths, name a drive, or are
    // just "..". Each must still end below dest.
    const std::vector<std::wstring> outputs = {
        L"..\\outside\\sentinel.txt", L"../outside/sentinel.txt", root_.Path() + L"\\outside\\sentinel.txt",
        L"\\\\?\\" + root_.Path() + L"\\outside\\sentinel.txt", L"C:\\caller-drive.txt", L"sub\\..\\..\\up.txt", L"..",
    };
    for (const std::wstring& output : outputs) {
        SCOPED_TRACE(Utf8(output));
        auto archive = NewArchive();
        boost::shared_ptr<ExtractScript> callback(new ExtractScript());
        ASSERT_TRUE(archive->Open(Corpus() + L"\\plain.zip", callback));
        callback.reset(new ExtractScript());
        // dest is not cleared between names, so later names can meet existing files. Four Continue
        // answers cover those overwrite prompts.
        callback->overwriteAnswers.assign(4, ExtractScript::Answer{ResultContinue, L""});
        ExtractSelection selection;
        selection[0] = output;
        // Selection index 0 is the zip's only item, and it is renamed to the caller's output name.
        archive->Extract(selection, Dest(), callback);
        ExpectEachItemDoneOrReported(*archive, *callback, Dest());
        ExpectNothingOutside();
    }
    // Every sentinel variant lands as dest\outside\sentinel.txt, and the drive name lands as
    // dest\caller-drive.txt, holding the zip's content.
    EXPECT_EQ("plain", ReadFileBytes(Dest() + L"\\outside\\sentinel.txt"));
    EXPECT_EQ("plain", ReadFileBytes(Dest() + L"\\caller-drive.txt"));
}

} // namespace
