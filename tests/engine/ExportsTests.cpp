// The engine library's exports: the export table, the compressor table, the extension
// lists and the excluded extensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <type_traits>

#include "PathUtils.h"
#include "Tarnel.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

// Points the engine at the build folder once for the suite; once built, the registry ignores later
// working folders, as the last test here checks.
class EngineExports : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetWorkingDir(BinDir().c_str()); }
};

bool Contains(const std::vector<std::wstring>& list, const std::wstring& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

TEST_F(EngineExports, ExportsExactlyTheSixFunctions) {
    // objdump -p prints the PE headers; the export names follow the line naming the Ordinal/Name
    // Pointer table, each line starting with a bracketed ordinal.
    auto dump = RunUnix("x86_64-w64-mingw32-objdump -p " + ShellQuote(UnixPath(BinDir() + L"\\Tarnel.dll")));
    ASSERT_EQ(0, dump.exitCode) << dump.output;
    const size_t table = dump.output.find("[Ordinal/Name Pointer] Table");
    ASSERT_NE(std::string::npos, table);
    std::istringstream lines(dump.output.substr(table));
    std::string line;
    std::getline(lines, line);
    std::set<std::string> names;
    // Stops at the first line without '['; the name starts two characters past the ']' that closes
    // the ordinal, so "[   0] SetWorkingDir" gives SetWorkingDir.
    while (std::getline(lines, line) && line.find('[') != std::string::npos)
        names.insert(line.substr(line.find(']') + 2));
    // Three plain C names and three mangled C++ names; the mangled names encode the argument list
    // and, for one of them, the cxx11 ABI tag, so a changed signature fails this test.
    const std::set<std::string> expected = {
        "SetWorkingDir", "GetSupportedExtensionsC", "IsExcludeExtension",
        "_Z19CreateArchiveObjectv", "_Z23GetAvailableCompressorsv", "_Z22GetSupportedExtensionsB5cxx11v"};
    EXPECT_EQ(expected, names);
}

// The library is loaded by path into other programs: its C++ runtime is linked in, so it
// needs no runtime DLL beside it.
TEST_F(EngineExports, ImportsOnlySystemLibraries) {
    auto dump = RunUnix("x86_64-w64-mingw32-objdump -p " + ShellQuote(UnixPath(BinDir() + L"\\Tarnel.dll")));
    ASSERT_EQ(0, dump.exitCode) << dump.output;
    std::istringstream lines(dump.output);
    std::string line;
    std::vector<std::string> imported;
    const std::string marker = "DLL Name: ";
    // Collects every imported DLL name, lowercased so the checks below ignore the case the file
    // stores.
    while (std::getline(lines, line)) {
        const size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + marker.size());
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(tolower(c)); });
        imported.push_back(name);
    }
    ASSERT_FALSE(imported.empty()) << dump.output;
    // Finding kernel32.dll shows the parse reached the imports; none of the names may then be a
    // C++ runtime, GCC support, threading or Boost library.
    EXPECT_TRUE(std::find(imported.begin(), imported.end(), "kernel32.dll") != imported.end());
    for (const std::string& name : imported) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::string::npos, name.find("libstdc++"));
        EXPECT_EQ(std::string::npos, name.find("libgcc"));
        EXPECT_EQ(std::string::npos, name.find("winpthread"));
        EXPECT_EQ(std::string::npos, name.find("boost"));
    }
}

TEST_F(EngineExports, CompressorTableHasFiveRowsWithExtensionsOfWritableFormats) {
    auto table = GetAvailableCompressors();
    ASSERT_TRUE(table);
    // Rows come in a fixed order: 7z, Zip, GZip, BZip2, Tar; the level index the other tests pass
    // counts into each row's levels.
    ASSERT_EQ(5u, table->size());
    const CompressorInfo& sevenZip = (*table)[0];
    EXPECT_EQ(L"7z", sevenZip.name);
    EXPECT_EQ((std::vector<std::wstring>{L"LZMA", L"PPMd", L"BZip2"}), sevenZip.methods);
    EXPECT_EQ((std::vector<std::wstring>{L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"}),
              sevenZip.levels);
    // defaultLevel is an index into levels: 3 is Normal here.
    EXPECT_EQ(3, sevenZip.defaultLevel);
    EXPECT_TRUE(sevenZip.canEncrypt && sevenZip.capability3 && sevenZip.capability4);
    EXPECT_FALSE(sevenZip.singleFile);
    EXPECT_EQ(std::vector<std::wstring>{L"7z"}, sevenZip.extensions);

    EXPECT_EQ(L"Zip", (*table)[1].name);
    EXPECT_TRUE(Contains((*table)[1].extensions, L"zip"));
    EXPECT_FALSE((*table)[1].capability3);
    const CompressorInfo& gzip = (*table)[2];
    EXPECT_EQ(L"GZip", gzip.name);
    EXPECT_EQ((std::vector<std::wstring>{L"Normal", L"Maximum", L"Ultra"}), gzip.levels);
    EXPECT_TRUE(gzip.singleFile);
    EXPECT_FALSE(gzip.canEncrypt);
    EXPECT_TRUE(Contains(gzip.extensions, L"gz"));
    const CompressorInfo& bzip2 = (*table)[3];
    EXPECT_EQ(L"BZip2", bzip2.name);
    EXPECT_EQ(2, bzip2.defaultLevel);
    EXPECT_TRUE(Contains(bzip2.extensions, L"bz2"));
    const CompressorInfo& tar = (*table)[4];
    EXPECT_EQ(L"Tar", tar.name);
    // Tar has no methods, which is why the write tests give it an empty method name.
    EXPECT_TRUE(tar.methods.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"Store"}, tar.levels);
    EXPECT_TRUE(Contains(tar.extensions, L"tar"));
}

TEST_F(EngineExports, SupportedExtensionsListEveryFormatAndMatchTheFlatForm) {
    auto list = GetSupportedExtensions();
    ASSERT_TRUE(list);
    for (const wchar_t* extension : {L"7z", L"zip", L"tar", L"gz", L"bz2", L"xz", L"001", L"iso", L"cab"})
        EXPECT_TRUE(Contains(*list, extension)) << Utf8(extension);

    std::wstring joined;
    for (const std::wstring& extension : *list) joined += extension + L";";
    // needed is in bytes and counts the terminating null: "7z;zip;" has 7 characters, so it needs
    // 8 wide characters, or 16 bytes.
    const int needed = static_cast<int>((joined.size() + 1) * sizeof(wchar_t));

    int size = 0;
    // A null buffer only reports the size in bytes and returns false.
    EXPECT_FALSE(GetSupportedExtensionsC(nullptr, &size));
    EXPECT_EQ(needed, size);

    // Four spare characters, all '#', show any write past the string.
    std::vector<wchar_t> buffer(needed / 2 + 4, L'#');
    // One byte short: the call must refuse, write nothing and give back the needed size.
    size = needed - 1;
    EXPECT_FALSE(GetSupportedExtensionsC(buffer.data(), &size));
    EXPECT_EQ(needed, size);
    EXPECT_EQ(L'#', buffer[0]);

    // size now holds needed, so the copy succeeds; index needed / 2 is just past the terminating
    // null and must still be '#'.
    EXPECT_TRUE(GetSupportedExtensionsC(buffer.data(), &size));
    EXPECT_EQ(joined, std::wstring(buffer.data()));
    EXPECT_EQ(L'#', buffer[needed / 2]);

    // A null size pointer fails even with a buffer.
    EXPECT_FALSE(GetSupportedExtensionsC(buffer.data(), nullptr));
}

TEST_F(EngineExports, ExcludedExtensionsIgnoreCaseButNothingElse) {
    // Matching ignores case but compares the whole text, so a trailing space, a leading dot, a
    // longer extension or an empty string is not excluded.
    for (const wchar_t* yes : {L"exe", L"EXE", L"Msi", L"doc", L"ppt", L"chm", L"hxr"})
        EXPECT_TRUE(IsExcludeExtension(yes)) << Utf8(yes);
    for (const wchar_t* no : {L"exe ", L".exe", L"docx", L"zip", L""})
        EXPECT_FALSE(IsExcludeExtension(no)) << Utf8(no);
    EXPECT_FALSE(IsExcludeExtension(nullptr));
}

// The count stays the same after pointing at an empty folder; the last line restores the build
// folder for any later test.
TEST_F(EngineExports, WorkingFolderSetAfterTheRegistryIsBuiltChangesNothing) {
    const size_t before = GetSupportedExtensions()->size();
    ASSERT_GT(before, 0u);
    TempDir empty;
    SetWorkingDir(empty.Path().c_str());
    EXPECT_EQ(before, GetSupportedExtensions()->size());
    SetWorkingDir(BinDir().c_str());
}

// A client is written from the interface's description alone: each operation's argument
// types, value or reference, are part of the contract between the program and the library.
// Only strings go by const reference; the time goes by value.
TEST(ClientCallbackInterface, OperationsTakeTheArgumentTypesOfTheContract) {
    // OutText, a non-const reference to a shared pointer, is the one argument type through which
    // the callee can hand back a text.
    typedef boost::shared_ptr<std::wstring>& OutText;
    static_assert(std::is_same<decltype(&IClientCallback::Start), ECallbackResult (IClientCallback::*)()>::value,
                  "Start");
    static_assert(std::is_same<decltype(&IClientCallback::Finish), ECallbackResult (IClientCallback::*)(bool)>::value,
                  "Finish");
    static_assert(std::is_same<decltype(&IClientCallback::SetTotal),
                               ECallbackResult (IClientCallback::*)(uint64_t)>::value, "SetTotal");
    static_assert(std::is_same<decltype(&IClientCallback::SetCompleted),
                               ECallbackResult (IClientCallback::*)(uint64_t)>::value, "SetCompleted");
    static_assert(std::is_same<decltype(&IClientCallback::SetCurrentItem),
                               ECallbackResult (IClientCallback::*)(const std::wstring&)>::value, "SetCurrentItem");
    static_assert(std::is_same<decltype(&IClientCallback::ReportError),
                               ECallbackResult (IClientCallback::*)(const std::wstring&, EArchiveError)>::value,
                  "ReportError");
    static_assert(std::is_same<decltype(&IClientCallback::AskOverwrite),
                               ECallbackResult (IClientCallback::*)(const std::wstring&, bool, OutText, uint64_t,
                                                                    FILETIME)>::value,
                  "AskOverwrite takes the modification time by value");
    static_assert(std::is_same<decltype(&IClientCallback::ItemDone),
                               ECallbackResult (IClientCallback::*)(const std::wstring&)>::value, "ItemDone");
    static_assert(std::is_same<decltype(&IClientCallback::GetPassword),
                               ECallbackResult (IClientCallback::*)(const std::wstring&, OutText)>::value,
                  "GetPassword");
    static_assert(std::is_same<decltype(&IClientCallback::RequestText),
                               ECallbackResult (IClientCallback::*)(const std::wstring&, OutText)>::value,
                  "RequestText");
    // Both enumerations must be 4 bytes wide.
    static_assert(sizeof(ECallbackResult) == 4 && sizeof(EArchiveError) == 4, "32-bit enumerations");
    // Every check is made at compile time; SUCCEED only records that the test ran.
    SUCCEED();
}
