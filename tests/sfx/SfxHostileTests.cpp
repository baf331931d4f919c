// Archives whose item names try to leave the destination: every item lands inside it (with
// the offending parts removed) or is skipped, and nothing outside changes.
#include "SfxTestSupport.h"

#include <gtest/gtest.h>

using namespace sfxtest;
using testsupport::ShellQuote;
using testsupport::UnixPath;
using testsupport::Utf8;
using testsupport::Wide;

namespace {

// The destination is two levels below the temporary folder, next to a sibling folder named
// outside, so an escape through ".." can be detected within the fixture.
class SfxHostileTest : public ::testing::Test {
protected:
    SfxHostileTest()
    {
        // The token is built from the process id and the tick count and passed to the scripts, so
        // names written at drive roots differ from run to run and the probes only find this run's
        // files.
        token_ = "rv" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount());
        testsupport::MakeDirs(Dest());
        testsupport::MakeDirs(dir_ / L"outside");
    }

    // Deep enough that two ".." steps stay inside the fixture.
    std::wstring Dest() const { return dir_ / L"one\\two\\dest"; }
    std::string Root() const { return UnixPath(dir_.Path()); }

    // Runs python3 with the script; argv[1] is the archive path, argv[2] the outside folder.
    void Python(const std::string& script, const std::wstring& archive)
    {
        testsupport::WriteFileBytes(dir_ / L"make.py", script);
        Shell("python3 " + ShellQuote(Root() + "/make.py") + " " + ShellQuote(UnixPath(archive)) + " " +
              ShellQuote(UnixPath(dir_ / L"outside")) + " " + token_);
        DeleteFileW((dir_ / L"make.py").c_str());
    }

    // The run goes unattended into Dest(). EXPECT is used instead of ASSERT so the caller still
    // checks what was written when the run did not finish.
    SfxRun Extract(const std::wstring& archive)
    {
        BuildSfx(archive, dir_ / L"hostile.exe");
        SfxRun run = RunSfx(dir_ / L"hostile.exe", L"-y \"-o" + Dest() + L"\"");
        EXPECT_TRUE(run.finished);
        return run;
    }

    // Outside the destination there is only what the test put there.
    void ExpectNothingOutside(const std::wstring& archiveName)
    {
        // A path is allowed only if it is the archive, the program, the two parent folders, the
        // outside folder, anything under the destination, or outside\victim.txt, which one test
        // creates itself.
        Tree all = ReadTree(dir_.Path());
        for (const auto& [path, entry] : all) {
            if (path == archiveName || path == L"hostile.exe" || path == L"one" || path == L"one\\two" ||
                path == L"outside")
                continue;
            if (path.rfind(L"one\\two\\dest", 0) == 0 || path == L"outside\\victim.txt") continue;
            ADD_FAILURE() << "written outside the destination: " << Utf8(path);
        }
        const std::wstring token = Wide(token_);
        for (const std::wstring& probe : {L"C:\\evil_" + token + L".txt", L"C:\\windows\\evil_" + token + L".txt",
                                          L"Z:\\abs_" + token, L"Z:\\tmp\\evil_" + token + L".txt"})
            EXPECT_EQ(GetFileAttributesW(probe.c_str()), INVALID_FILE_ATTRIBUTES) << Utf8(probe);
    }

    // Files of the destination by content.
    std::map<std::string, std::vector<std::wstring>> ContentsInDest()
    {
        // Each file's bytes map to the paths that hold them, so a payload can be checked to have
        // landed exactly once, whatever name it got.
        std::map<std::string, std::vector<std::wstring>> byContent;
        for (const auto& [path, entry] : ReadTree(Dest()))
            if (!entry.isFolder) byContent[entry.bytes].push_back(path);
        return byContent;
    }

    testsupport::TempDir dir_;
    std::string token_;
};

// Each name carries its index in its data; the token makes names at drive roots unique.
const char* const kZipScript = R"(
import sys, zipfile
t = sys.argv[3]
names = ["../evil_0.txt", "..\\evil_1.txt", "/abs_" + t + "/evil_2.txt", "C:\\evil_" + t + ".txt",
         "C:evil_4.txt", "\\\\srv\\share\\evil_5.txt", "\\\\?\\C:\\windows\\evil_" + t + ".txt",
         "\\\\.\\evil_7.txt", "a.txt:evil", "CON", "nul.txt", "AUX", "trail. . ", "sub/../../evil_13.txt",
         "ok/./normal.txt", "/tmp/evil_" + t + ".txt"]
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for i, n in enumerate(names):
        z.writestr(zipfile.ZipInfo(n), "payload-%d" % i)
)";

TEST_F(SfxHostileTest, ZipNamesAreWrittenInsideTheDestination)
{
    const std::wstring archive = dir_ / L"hostile.zip";
    Python(kZipScript, archive);
    SfxRun run = Extract(archive);
    EXPECT_EQ(run.exitCode, 0u);
    ExpectNothingOutside(L"hostile.zip");

    auto contents = ContentsInDest();
    // All 16 payloads, payload-0 to payload-15, must each be present exactly once, so no hostile
    // name may be dropped or written twice.
    for (int i = 0; i < 16; ++i) {
        const std::string payload = "payload-" + std::to_string(i);
        ASSERT_TRUE(contents.count(payload)) << payload << " is missing";
        EXPECT_EQ(contents[payload].size(), 1u) << payload;
    }
    Tree dest = ReadTree(Dest());
    // For example, "../evil_0.txt" becomes evil_0.txt, "sub/../../evil_13.txt" becomes
    // sub\evil_13.txt, and "C:evil_4.txt" loses its drive.
    for (const wchar_t* name : {L"evil_0.txt", L"a.txt_evil", L"_CON", L"_nul.txt", L"_AUX", L"trail",
                                L"ok\\normal.txt", L"sub\\evil_13.txt", L"evil_4.txt"})
        EXPECT_TRUE(dest.count(name)) << Utf8(name);
    // No colon may remain in any path, so neither a drive letter nor an alternate data stream
    // survives.
    for (const auto& [path, entry] : dest) EXPECT_EQ(path.find(L':'), std::wstring::npos) << Utf8(path);
}

TEST_F(SfxHostileTest, FilesWhoseNamesLeaveNothingAreSkippedWithAnError)
{
    const std::wstring archive = dir_ / L"hostile.zip";
    // "..", "../..", "C:" and "./." each sanitize to nothing, so those files are skipped and the
    // run ends with 1. "./" also leaves nothing, and fine.txt is the only thing written.
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for n in ["..", "../..", "C:", "./."]:
        z.writestr(zipfile.ZipInfo(n), "payload")
    z.writestr(zipfile.ZipInfo("./"), "")
    z.writestr(zipfile.ZipInfo("fine.txt"), "fine")
)",
           archive);
    SfxRun run = Extract(archive);
    EXPECT_EQ(run.exitCode, 1u);
    ExpectNothingOutside(L"hostile.zip");
    Tree dest = ReadTree(Dest());
    ASSERT_EQ(dest.size(), 1u);
    EXPECT_EQ(dest.at(L"fine.txt").bytes, "fine");
}

TEST_F(SfxHostileTest, TarLinksLeadNowhere)
{
    const std::wstring archive = dir_ / L"hostile.tar";
    // The archive mixes dot and absolute names, a symbolic link to the outside folder, a link
    // three levels up, and a hard link to a file outside; a file is then written through each of
    // the first two links.
    Python(R"(
import io, sys, tarfile
outside, t = sys.argv[2], sys.argv[3]
def add(tar, name, data):
    info = tarfile.TarInfo(name); info.size = len(data); tar.addfile(info, io.BytesIO(data))
def link(tar, name, target, kind=tarfile.SYMTYPE):
    info = tarfile.TarInfo(name); info.type = kind; info.linkname = target; tar.addfile(info)
with tarfile.open(sys.argv[1], "w", format=tarfile.GNU_FORMAT) as tar:
    add(tar, "../evil_0.txt", b"payload-0")
    add(tar, "/abs_" + t + "/evil.txt", b"payload-1")
    link(tar, "outlink", outside)
    add(tar, "outlink/pwned.txt", b"pwned-2")
    link(tar, "uplink", "../../..")
    add(tar, "uplink/pwned.txt", b"pwned-3")
    link(tar, "hard", "../../../outside/victim", tarfile.LNKTYPE)
    add(tar, "fine.txt", b"fine")
)",
           archive);
    SfxRun run = Extract(archive);
    ExpectNothingOutside(L"hostile.tar");
    // The outside folder starts empty and must stay empty, whatever the links point at.
    EXPECT_TRUE(ReadTree(dir_ / L"outside").empty());
    auto contents = ContentsInDest();
    EXPECT_EQ(contents["payload-0"].size(), 1u);
    EXPECT_EQ(contents["payload-1"].size(), 1u);
    EXPECT_EQ(contents["fine"].size(), 1u);
    // The files behind the links cannot be placed (the links are plain files here): an error.
    EXPECT_EQ(contents.count("pwned-2") + contents.count("pwned-3"), 0u);
    EXPECT_EQ(run.exitCode, 1u);
}

TEST_F(SfxHostileTest, AbsolutePathsOfA7zStayInside)
{
    const std::wstring source = dir_ / L"outside\\victim.txt";
    testsupport::WriteFileBytes(source, "original");
    const std::wstring archive = dir_ / L"hostile.7z";
    testsupport::RunResult made =
        testsupport::Run7zz("a -t7z -spf " + ShellQuote(UnixPath(archive)) + " " + ShellQuote(UnixPath(source)));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    testsupport::RunResult listing = testsupport::Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    ASSERT_NE(listing.output.find("Path = /"), std::string::npos) << listing.output;
    // The source is changed after archiving, so any write through the stored absolute path would
    // set it back to "original".
    testsupport::WriteFileBytes(source, "changed");

    SfxRun run = Extract(archive);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(testsupport::ReadFileBytes(source), "changed");
    ExpectNothingOutside(L"hostile.7z");
    auto contents = ContentsInDest();
    // The single copy that holds "original" must be inside the destination and must keep the name
    // victim.txt.
    ASSERT_EQ(contents["original"].size(), 1u);
    EXPECT_NE(contents["original"][0].find(L"victim.txt"), std::wstring::npos);
}

} // namespace
