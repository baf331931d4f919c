// The one-letter syntax without running anything: patterns, list files, dates, absolute
// paths, the letters applied to their record, and the operation that the letters and the
// plain arguments decide, with the files that an add finds on disk.
#include "cmdline/CmdLineErrors.h"
#include "cmdline/FileSelection.h"
#include "cmdline/FilesToAdd.h"
#include "cmdline/ShortOperation.h"
#include "cmdline/ShortOptions.h"
#include "PathUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>

namespace {

using testsupport::TempDir;
using testsupport::Utf8;

// Gives the UTC calendar fields of a FILETIME; if the conversion fails, the zeroed structure comes
// back, so checks fail on year 0 instead of on leftover data.
SYSTEMTIME ToSystemTime(const FILETIME& time)
{
    SYSTEMTIME day = {};
    FileTimeToSystemTime(&time, &day);
    return day;
}

// Builds the UTC FILETIME of a day at midnight, or at the given hour; minutes, seconds and
// milliseconds are always zero.
FILETIME Day(WORD year, WORD month, WORD day, WORD hour = 0)
{
    SYSTEMTIME system = {};
    system.wYear = year;
    system.wMonth = month;
    system.wDay = day;
    system.wHour = hour;
    FILETIME time = {};
    SystemTimeToFileTime(&system, &time);
    return time;
}

void SetWriteTime(const std::wstring& path, const FILETIME& time)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets the same call open folders as well as files;
    // FILE_WRITE_ATTRIBUTES is the access that SetFileTime needs.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // An ASSERT here only leaves the helper, so the calling test keeps running with the file's old
    // time.
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

ShortOptions Letters(const std::vector<std::pair<std::wstring, std::wstring>>& letters)
{
    ShortOptions options;
    // Letters are applied in the order given, as the parser would report them, so a later letter
    // can override an earlier one.
    for (const auto& letter : letters) ApplyShortOption(options, letter.first, letter.second);
    return options;
}

// A writable table of two formats, as the engine would give it.
void FakeCompressors(const std::wstring& path, CompressorInfo& out)
{
    // The ending is compared in lower case, so "X.ZIP" counts as a zip archive.
    const std::wstring lower = LowerCase(path);
    auto endsWith = [&](const std::wstring& ending) {
        return lower.size() >= ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0;
    };
    // Any other ending leaves out untouched, which is how ".rar" and ".arj" end up refused as
    // unknown formats in the tests below.
    if (endsWith(L".zip")) {
        out.name = L"Zip";
        // The l letter picks indexes into these lists; for example "e3" selects index 1,
        // Deflate64, at level 3.
        out.methods = {L"Deflate", L"Deflate64", L"BZip2"};
        out.levels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};
    } else if (endsWith(L".7z")) {
        out.name = L"7z";
        out.methods = {L"LZMA", L"PPMd"};
        out.levels = {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"};
    }
}

ShortOperation Plan(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                    const std::wstring& startFolder)
{
    // Planning uses the fake table, so no compression engine is involved.
    return PlanShortOperation(options, arguments, startFolder, &FakeCompressors);
}

// Maps each entry's path, made relative to base, to its name in the archive. For example, base
// C:\t\Base and entry C:\t\Base\sub\c.txt give the key "sub\c.txt".
std::map<std::wstring, std::wstring> NamesByPath(const std::vector<FileEntry>& entries, const std::wstring& base)
{
    std::map<std::wstring, std::wstring> names;
    for (const FileEntry& entry : entries) {
        EXPECT_EQ(0u, entry.first.find(base)) << Utf8(entry.first);
        // The +1 skips the backslash that follows base.
        names[entry.first.substr(base.size() + 1)] = entry.second;
    }
    return names;
}

TEST(Patterns, WildcardsSearchAndPlainPatternsAreSubstrings)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"*.txt", L"a.txt", true},
        {L"*.txt", L".txt", false},        // "*" takes at least one character
        {L"*.txt", L"docs\\a.txt.bak", true},   // a search, not anchored at either end
        {L"*.TXT", L"a.txt", true},        // wildcard letters compare in any case
        {L"a?c", L"abc", true},
        {L"a?c", L"xabcx", true},
        {L"a?c", L"ac", false},
        {L"abc", L"xxabcxx", true},        // plain: a substring
        {L"ABC", L"abc", false},           // plain: exact letters
        {L"", L"anything", true},
        {L"c:\\work\\*.txt", L"c:\\work\\sub\\deep\\a.txt", true},   // "*" spans folders
    };
    // The pattern comes first and the name second.
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, MatchesPattern(c.pattern, c.name)) << Utf8(c.pattern) << " " << Utf8(c.name);
}

// "*.*" matches dotless names only when it is the last path element; anywhere else, and in "a*.*"
// or "*.*.*", the dot must really be there.
TEST(Patterns, StarDotStarAsTheLastElementTakesEveryNameDottedOrNot)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"*.*", L"readme", true},
        {L"*.*", L"docs\\readme", true},
        {L"*.*", L"docs.d\\readme", true},
        {L"*.*", L".profile", true},
        {L"*.*", L"a.txt", true},
        {L"c:\\work\\*.*", L"c:\\work\\noext", true},
        {L"c:\\work\\*.*", L"c:\\work\\sub\\noext", true},
        {L"c:\\work\\*.*", L"c:\\other\\noext", false},
        {L"docs/*.*", L"docs/readme", true},
        // Every other pattern keeps its meaning.
        {L"a*.*", L"abc", false},
        {L"a*.*", L"abc.d", true},
        {L"*.*.*", L"a.b", false},
        {L"*.*.*", L"a.b.c", true},
        {L"*.*\\x", L"a\\x", false},
        {L"*.*\\x", L"a.b\\x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, MatchesPattern(c.pattern, c.name)) << Utf8(c.pattern) << " " << Utf8(c.name);
}

TEST(Patterns, ExclusionsWinAndKeepTheirCase)
{
    NamePatterns patterns;
    patterns.include = {L"*.*"};
    patterns.exclude = {L"*.tmp", L"Cache"};
    // An exclusion beats an inclusion: "*.*" takes Report.TMP, but "*.tmp" removes it, because the
    // name is lower-cased before it is compared.
    EXPECT_TRUE(MatchesPatterns(patterns, L"C:\\Work\\Report.DOC"));
    EXPECT_FALSE(MatchesPatterns(patterns, L"C:\\Work\\Report.TMP"));
    // Names are compared in lower case and plain exclusions as written: "Cache" never matches.
    EXPECT_TRUE(MatchesPatterns(patterns, L"C:\\Cache\\a.txt"));
    patterns.exclude = {L"cache"};
    EXPECT_FALSE(MatchesPatterns(patterns, L"C:\\Cache\\a.txt"));
    // An empty exclusion excludes everything; no include matches nothing.
    patterns.exclude = {L""};
    EXPECT_FALSE(MatchesPatterns(patterns, L"a.txt"));
    // A default NamePatterns has no inclusion, so it selects nothing.
    EXPECT_FALSE(MatchesPatterns(NamePatterns(), L"a.txt"));
    // Letters beyond ASCII are lower-cased too.
    patterns.include = {L"\x00e9t\x00e9"};
    patterns.exclude.clear();
    // The plain inclusion is lower-case, and the name É T É is lower-cased before the substring
    // search, so it is found.
    EXPECT_TRUE(MatchesPatterns(patterns, L"\x00c9T\x00c9.txt"));
}

TEST(ListFiles, OneEntryPerLineWithoutBlanksAndComments)
{
    TempDir dir;
    const std::wstring list = dir / L"list.txt";
    // This covers trimmed spaces and tabs, text after ';' dropped, a comment-only line and a blank
    // line skipped, CRLF and bare LF both ending a line, and a last line with no ending.
    ASSERT_TRUE(testsupport::WriteFileBytes(list, "  one.txt  \r\ntwo.txt ; the second\r\n; only a comment\r\n\r\n"
                                                  "\t\xe9t\xe9.doc\nlast"));
    std::vector<std::wstring> entries = {L"kept"};
    ReadListFile(list, entries);
    // Entries are appended after whatever the vector already holds; the byte 0xE9 is expected back
    // as U+00E9.
    EXPECT_EQ((std::vector<std::wstring>{L"kept", L"one.txt", L"two.txt", L"\x00e9t\x00e9.doc", L"last"}), entries);
    // Reading leaves the list file on disk.
    EXPECT_TRUE(FileExists(list));

    std::vector<std::wstring> none;
    // A missing list adds nothing and throws nothing.
    ReadListFile(dir / L"missing.txt", none);
    EXPECT_TRUE(none.empty());
}

TEST(Dates, DaysAtMidnightInUniversalTime)
{
    struct Case {
        const wchar_t* value;
        WORD year, month, day;
    } cases[] = {
        {L"991231", 1999, 12, 31}, {L"810101", 1981, 1, 1}, {L"800101", 2080, 1, 1}, {L"000315", 2000, 3, 15},
        {L"20240229", 2024, 2, 29}, {L"19990704", 1999, 7, 4},
    };
    for (const Case& c : cases) {
        const SYSTEMTIME day = ToSystemTime(ParseDate(c.value));
        EXPECT_EQ(c.year, day.wYear) << Utf8(c.value);
        EXPECT_EQ(c.month, day.wMonth) << Utf8(c.value);
        EXPECT_EQ(c.day, day.wDay) << Utf8(c.value);
        EXPECT_EQ(0, day.wHour + day.wMinute + day.wSecond + day.wMilliseconds) << Utf8(c.value);
    }

    SYSTEMTIME now = {};
    GetSystemTime(&now);
    // An empty value means today, at UTC midnight.
    const SYSTEMTIME today = ToSystemTime(ParseDate(L""));
    EXPECT_EQ(now.wYear, today.wYear);
    EXPECT_EQ(now.wMonth, today.wMonth);
    EXPECT_EQ(now.wDay, today.wDay);
    EXPECT_EQ(0, today.wHour + today.wMinute + today.wSecond + today.wMilliseconds);

    // These are refused: lengths other than six or eight, 29 February of 2023, month 13, day 00,
    // day 32, and year 1600.
    for (const wchar_t* bad : {L"1", L"99123", L"9912311", L"199912311", L"20230229", L"991301", L"990100", L"991232", L"16001231"})
        EXPECT_THROW(ParseDate(bad), CBadDateParam) << Utf8(bad);
}

TEST(Paths, MakeAbsoluteFromTheStartFolder)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* start;
        const wchar_t* absolute;
    } cases[] = {
        {L"a.txt", L"C:\\work\\start", L"C:\\work\\start\\a.txt"},
        {L"sub/x.txt", L"C:\\work\\start", L"C:\\work\\start\\sub\\x.txt"},
        {L"sub\\..\\b.txt", L"C:\\work\\start", L"C:\\work\\start\\b.txt"},
        {L".\\c", L"C:\\work\\start", L"C:\\work\\start\\c"},
        {L"..\\..\\..\\d", L"C:\\work\\start", L"C:\\d"},
        {L"*.txt", L"C:\\", L"C:\\*.txt"},
        {L"\\dir\\x", L"C:\\work\\start", L"C:\\dir\\x"},   // from the root of the start folder's drive
        {L"\\x", L"\\\\srv\\share\\dir", L"\\\\srv\\share\\x"},
        {L"y", L"\\\\srv\\share\\dir", L"\\\\srv\\share\\dir\\y"},
        {L"D:\\x\\..\\y", L"C:\\work", L"D:\\x\\..\\y"},     // with a drive: as it stands
        {L"D:y", L"C:\\work", L"D:y"},
        {L"\\\\srv\\share\\x", L"C:\\work", L"\\\\srv\\share\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.absolute, MakeAbsolute(c.path, c.start)) << Utf8(c.path);
}

TEST(Letters, EachLetterSetsItsPartOfTheRecord)
{
    // "e" with "d" extracts and keeps folders; it neither tests nor adds, and overwrite stays Ask.
    ShortOptions e = Letters({{L"e", L"d"}});
    EXPECT_TRUE(e.extractFiles && e.extractWithFolders && !e.testInsteadOfExtract && !e.addFiles);
    EXPECT_EQ(ExtractOverwrite::Ask, e.overwrite);
    EXPECT_TRUE(Letters({{L"e", L"t"}}).testInsteadOfExtract);
    EXPECT_EQ(ExtractOverwrite::Overwrite, Letters({{L"e", L"o"}}).overwrite);
    EXPECT_EQ(ExtractOverwrite::OverwriteOlder, Letters({{L"e", L"s"}}).overwrite);
    EXPECT_EQ(ExtractOverwrite::Never, Letters({{L"e", L"-"}}).overwrite);
    // "oo" is not one of the single-character values, so overwrite stays Ask.
    EXPECT_EQ(ExtractOverwrite::Ask, Letters({{L"e", L"oo"}}).overwrite);

    EXPECT_TRUE(Letters({{L"a", L"+"}}).clearArchiveBits);
    // Only "+" sets clearArchiveBits; an empty value leaves it false.
    EXPECT_FALSE(Letters({{L"a", L""}}).clearArchiveBits);
    ShortOptions s = Letters({{L"s", L"pw"}});
    // s turns on adding and encryption, and its value becomes the password.
    EXPECT_TRUE(s.addFiles && s.encrypt);
    EXPECT_EQ(L"pw", s.password);
    ShortOptions i = Letters({{L"i", L"-"}});
    // i with "-" turns on adding, archive-bit-only selection and keeping the bits.
    EXPECT_TRUE(i.addFiles && i.archiveBitOnly && i.keepArchiveBits);
    ShortOptions r = Letters({{L"r", L""}});
    // r only turns on recursion; it does not switch to adding.
    EXPECT_TRUE(r.recurseFolders && !r.addFiles);
    ShortOptions P = Letters({{L"P", L""}});
    EXPECT_TRUE(P.addFiles && P.storeFolderNames && P.storeBaseFolderName);
    EXPECT_TRUE(Letters({{L"d", L""}}).deleteFiles);
    EXPECT_TRUE(Letters({{L"k", L""}}).keepArchiveTimes);

    // W before w as the parser reports them: w is applied last.
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_HIDDEN), Letters({{L"W", L"s"}, {L"w", L"s"}}).excludedAttributes);
    // Hidden and system are excluded by default: w with "hs" clears both, and in the first case
    // hidden stays set although only s was named.
    EXPECT_EQ(DWORD(0), Letters({{L"w", L"hs"}}).excludedAttributes);
    // j adds attributes that are not stored and J removes them again: "rsh" minus "r" leaves
    // system and hidden.
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN),
              Letters({{L"j", L"rsh"}, {L"J", L"r"}}).unstoredAttributes);
    // W reads its letters in either case: "SH" sets both bits before w removes s.
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_HIDDEN), Letters({{L"W", L"SH"}, {L"w", L"s"}}).excludedAttributes);

    ShortOptions x = Letters({{L"x", L"*.tmp"}, {L"x", L"Cache"}});
    // Each x value is appended in order, and x alone does not switch to adding.
    EXPECT_EQ((std::vector<std::wstring>{L"*.tmp", L"Cache"}), x.excludePatterns);
    EXPECT_FALSE(x.addFiles);

    ShortOptions t = Letters({{L"t", L"20200101"}, {L"T", L"991231"}});
    // t fills newerThan and T fills notNewerThan, each with its own flag; neither switches to
    // adding.
    EXPECT_TRUE(t.newerThanGiven && t.notNewerThanGiven && !t.addFiles);
    EXPECT_EQ(2020, ToSystemTime(t.newerThan).wYear);
    EXPECT_EQ(1999, ToSystemTime(t.notNewerThan).wYear);
    // A bad date throws from ApplyShortOption itself, before any planning.
    EXPECT_THROW(Letters({{L"t", L"1234567"}}), CBadDateParam);
    EXPECT_THROW(Letters({{L"T", L"1"}}), CBadDateParam);

    TempDir dir;
    EXPECT_EQ(dir.Path(), Letters({{L"b", dir.Path()}}).temporaryFolder);
    // b keeps a folder that exists; a missing folder yields an empty temporary folder.
    EXPECT_EQ(L"", Letters({{L"b", dir / L"missing"}}).temporaryFolder);

    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"excluded.lst", "*.bak\r\n*.tmp ; temporary\r\n"));
    // An x value starting with "@" reads that list file, comments dropped, instead of being taken
    // as a pattern.
    EXPECT_EQ((std::vector<std::wstring>{L"*.bak", L"*.tmp"}),
              Letters({{L"x", L"@" + (dir / L"excluded.lst")}}).excludePatterns);
}

TEST(Letters, CompressionTakesExactlyTwoCharacters)
{
    struct Case {
        const wchar_t* value;
        bool given;
        unsigned method, level;
    } cases[] = {
        {L"e3", true, 1, 3}, {L"d0", true, 0, 0}, {L"b5", true, 2, 5}, {L"x4", true, 0, 4}, {L"ez", true, 1, 0},
        {L"e", false, 0, 0}, {L"e33", false, 0, 0}, {L"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const ShortOptions options = Letters({{L"l", c.value}});
        EXPECT_EQ(c.given, options.compressionGiven) << Utf8(c.value);
        EXPECT_EQ(c.given, options.addFiles) << Utf8(c.value);
        EXPECT_EQ(c.method, options.methodIndex) << Utf8(c.value);
        EXPECT_EQ(c.level, options.levelIndex) << Utf8(c.value);
    }
}

TEST(Letters, AddModes)
{
    struct Case {
        std::vector<std::pair<std::wstring, std::wstring>> letters;
        int mode;
    } cases[] = {
        {{{L"a", L""}}, 0},
        {{{L"m", L""}}, 1},
        {{{L"f", L""}}, 2},
        {{{L"u", L""}}, 3},
        {{{L"m", L"f"}}, 4},
        {{{L"m", L"u"}}, 5},
        {{{L"m", L""}, {L"u", L""}}, 5},
        {{{L"m", L"u"}, {L"f", L""}}, 4},
        {{{L"u", L""}, {L"f", L""}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mode, AddModeOf(Letters(c.letters)));
}

TEST(Operation, ModesAndTheirErrors)
{
    const std::wstring start = L"C:\\start";
    // The errors checked are: two operations at once; r or t with no operation; extract with no
    // archive; add or delete with no arguments; and add or delete on a format the table cannot
    // write.
    EXPECT_THROW(Plan(Letters({{L"e", L""}, {L"a", L""}}), {L"a.zip"}, start), CManyParams);
    EXPECT_THROW(Plan(Letters({{L"e", L""}, {L"d", L""}}), {L"a.zip"}, start), CManyParams);
    EXPECT_THROW(Plan(Letters({{L"r", L""}}), {L"a.zip"}, start), CBadParam);
    EXPECT_THROW(Plan(Letters({{L"t", L""}}), {L"a.zip"}, start), CBadParam);
    EXPECT_THROW(Plan(Letters({{L"e", L""}}), {}, start), CBadExtractParam);
    EXPECT_THROW(Plan(Letters({{L"a", L""}}), {}, start), CBadFilesParam);
    EXPECT_THROW(Plan(Letters({{L"d", L""}}), {}, start), CBadFilesParam);
    EXPECT_THROW(Plan(Letters({{L"a", L""}}), {L"x.rar", L"f"}, start), CUnknownArchiveFormat);
    EXPECT_THROW(Plan(Letters({{L"d", L""}}), {L"x.arj"}, start), CUnknownArchiveFormat);
    // Extraction and test need no writable format.
    EXPECT_EQ(ShortMode::Test, Plan(Letters({{L"e", L"t"}}), {L"x.rar"}, start).mode);
}

TEST(Operation, ExtractTakesArchiveListDestinationAndPatterns)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"out"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"names.lst", "Docs\\*.TXT\r\nreadme\r\n"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"empty.lst", "; nothing\r\n"));

    // The archive is made absolute from the start folder; the destination defaults to that folder,
    // the patterns default to "*.*", and folders are dropped without "d".
    ShortOperation only = Plan(Letters({{L"e", L""}}), {L"a.zip"}, dir.Path());
    EXPECT_EQ(ShortMode::Extract, only.mode);
    EXPECT_EQ(dir / L"a.zip", only.archivePath);
    EXPECT_EQ(dir.Path(), only.destinationFolder);
    EXPECT_EQ(std::vector<std::wstring>{L"*.*"}, only.patterns.include);
    EXPECT_FALSE(only.keepPaths);

    // A list after the archive does not end the search for a destination, so " out " is still
    // taken, trimmed; patterns, including those read from the list, are lower-cased and take
    // backslashes.
    ShortOperation full =
        Plan(Letters({{L"e", L"d"}, {L"x", L"*.bak"}}),
             {dir / L"a.zip", L"@" + (dir / L"names.lst"), L" " + (dir / L"out") + L" ", L"Notes/*.DOC"}, L"C:\\elsewhere");
    EXPECT_EQ(dir / L"a.zip", full.archivePath);
    EXPECT_EQ(dir / L"out", full.destinationFolder);
    EXPECT_EQ((std::vector<std::wstring>{L"docs\\*.txt", L"readme", L"notes\\*.doc"}), full.patterns.include);
    EXPECT_EQ(std::vector<std::wstring>{L"*.bak"}, full.patterns.exclude);
    EXPECT_TRUE(full.keepPaths);

    // A pattern before the folder ends the search for a destination.
    ShortOperation late = Plan(Letters({{L"e", L""}}), {L"a.zip", L"*.txt", L"out"}, dir.Path());
    // Once "*.txt" is a pattern, "out" is only another pattern, and the destination stays the
    // start folder.
    EXPECT_EQ(dir.Path(), late.destinationFolder);
    EXPECT_EQ((std::vector<std::wstring>{L"*.txt", L"out"}), late.patterns.include);

    // A list file that names nothing selects nothing.
    ShortOperation empty = Plan(Letters({{L"e", L""}}), {L"a.zip", L"@" + (dir / L"empty.lst")}, dir.Path());
    // The "*.*" default is not applied when a list was named, even an empty or missing one.
    EXPECT_TRUE(empty.patterns.include.empty());
    ShortOperation missing = Plan(Letters({{L"e", L""}}), {L"a.zip", L"@" + (dir / L"missing.lst")}, dir.Path());
    EXPECT_TRUE(missing.patterns.include.empty());
}

TEST(Operation, DeleteAndExtractDefaultToEveryItem)
{
    ShortOperation operation = Plan(Letters({{L"d", L""}}), {L"x.zip"}, L"C:\\start");
    EXPECT_EQ(ShortMode::Delete, operation.mode);
    // Delete makes the archive path absolute from the start folder and defaults to every item.
    EXPECT_EQ(L"C:\\start\\x.zip", operation.archivePath);
    EXPECT_EQ(std::vector<std::wstring>{L"*.*"}, operation.patterns.include);
    const ShortOperation extract = Plan(Letters({{L"e", L"d"}}), {L"x.zip"}, L"C:\\start");
    // Every item, whether its path holds a dot or not.
    for (const wchar_t* name : {L"a.txt", L"docs\\readme", L"docs.d\\readme", L"README", L"docs", L".profile"}) {
        EXPECT_TRUE(MatchesPatterns(operation.patterns, name)) << Utf8(name);
        EXPECT_TRUE(MatchesPatterns(extract.patterns, name)) << Utf8(name);
    }

    // Patterns match paths inside the archive: they stay relative, with backslashes.
    ShortOperation some = Plan(Letters({{L"d", L""}}), {L"x.zip", L"Docs/*.TXT"}, L"C:\\start");
    // Unlike the archive path, patterns are not made absolute; they are only lower-cased and given
    // backslashes.
    EXPECT_EQ(std::vector<std::wstring>{L"docs\\*.txt"}, some.patterns.include);
}

TEST(Operation, CompressionComesFromTheFormatsLists)
{
    struct Case {
        std::vector<std::pair<std::wstring, std::wstring>> letters;
        const wchar_t* archive;
        const wchar_t* method;
        int level;
    } cases[] = {
        {{{L"a", L""}}, L"x.zip", L"", -1},   // without l: the format's own method and level
        {{{L"l", L"e3"}}, L"x.zip", L"Deflate64", 3},
        {{{L"l", L"d0"}}, L"x.zip", L"Deflate", 0},
        {{{L"l", L"b9"}}, L"x.7z", L"PPMd", 5},   // past the ends: the last entries
        {{{L"l", L"x2"}}, L"x.7z", L"LZMA", 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // "nothing-here" matches no file on disk, and planning still succeeds with an empty file
        // list.
        const ShortOperation operation = Plan(Letters(c.letters), {c.archive, L"nothing-here"}, dir.Path());
        EXPECT_EQ(c.method, operation.properties.methodName) << Utf8(c.archive);
        // A method index or level past the end of the format's list is clamped to the last entry:
        // b9 on 7z gives index 2 for two methods, so PPMd, and level 9 for six levels, so 5.
        EXPECT_EQ(c.level, operation.properties.levelIndex) << Utf8(c.archive);
        EXPECT_TRUE(operation.properties.formatName.empty());
    }
    const ShortOperation stored = Plan(Letters({{L"j", L"rh"}, {L"s", L""}, {L"m", L"f"}}), {L"x.zip"}, dir.Path());
    // Attributes that j marks as unstored reach the properties as excludedAttributes; s with an
    // empty password still sets encrypt, and m with f gives add mode 4.
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), stored.properties.excludedAttributes);
    EXPECT_TRUE(stored.properties.encrypt);
    EXPECT_EQ(4, stored.addMode);
}

// base\a.txt b.doc noext hidden.txt system.txt x.zip sub\c.txt sub\deep\d.txt
class FilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = dir / L"Base";
        // Files are written first and marked afterwards, so writing never has to open a hidden or
        // system file.
        for (const wchar_t* name : {L"a.txt", L"b.doc", L"noext", L"hidden.txt", L"system.txt", L"x.zip",
                                    L"a.txt.bak", L"sub\\c.txt", L"sub\\deep\\d.txt", L"sub.d\\e"})
            ASSERT_TRUE(testsupport::WriteFileBytes(base + L"\\" + name, "data"));
        ASSERT_TRUE(SetFileAttributesW((base + L"\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(SetFileAttributesW((base + L"\\system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM));
    }
    void TearDown() override
    {
        // Normal attributes are restored on the two marked files before the TempDir member is
        // destroyed, which happens after TearDown.
        SetFileAttributesW((base + L"\\hidden.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesW((base + L"\\system.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    std::map<std::wstring, std::wstring> Add(const std::vector<std::pair<std::wstring, std::wstring>>& letters,
                                             const std::vector<std::wstring>& arguments)
    {
        // addFiles is forced on so cases need no add letter; the start folder is base, so every
        // key comes out relative to it.
        ShortOptions options = Letters(letters);
        options.addFiles = true;
        return NamesByPath(Plan(options, arguments, base).filesToAdd, base);
    }

    // dir is declared first so it exists when SetUp derives base from it.
    TempDir dir;
    std::wstring base;
};

TEST_F(FilesOnDisk, DirectFilesByPatternWithoutHiddenSystemOrTheArchive)
{
    using Names = std::map<std::wstring, std::wstring>;
    // "*.txt" is searched in the path: "a.txt.bak" holds it too.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"a.txt.bak", L"a.txt.bak"}}), Add({}, {L"x.zip", L"*.txt"}));
    // No pattern and "*.*" take every file of the folder, with or without a dot; the archive
    // is never added to itself, also when it is named in other letters than the patterns.
    const Names every = {{L"a.txt", L"a.txt"}, {L"b.doc", L"b.doc"}, {L"noext", L"noext"}, {L"a.txt.bak", L"a.txt.bak"}};
    EXPECT_EQ(every, Add({}, {L"X.ZIP"}));
    EXPECT_EQ(every, Add({}, {L"x.zip", L"*.*"}));
    EXPECT_EQ(every, Add({}, {base + L"\\x.zip", base + L"\\*.*"}));
    Names withTheZip = every;
    withTheZip[L"x.zip"] = L"x.zip";
    // With the archive elsewhere, base\x.zip is an ordinary file and is added.
    EXPECT_EQ(withTheZip, Add({}, {dir / L"elsewhere.zip", base + L"\\*.*"}));
    // Plain patterns are substrings of the whole path.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"a.txt.bak", L"a.txt.bak"}}), Add({}, {L"x.zip", L"a.txt"}));
    // A folder as the first pattern: its direct files.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"b.doc", L"b.doc"}, {L"noext", L"noext"}, {L"a.txt.bak", L"a.txt.bak"},
                     {L"x.zip", L"x.zip"}}),
              Add({}, {L"other.zip", base}));
    // Exclusions, and hidden and system files let in by w.
    EXPECT_EQ((Names{{L"b.doc", L"b.doc"}, {L"noext", L"noext"}}), Add({{L"x", L"*.txt"}}, {L"x.zip"}));
    // w with "h" lets hidden.txt in while system.txt stays out, and x removes a.txt.bak.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"hidden.txt", L"hidden.txt"}}),
              Add({{L"w", L"h"}, {L"x", L"*.bak"}}, {L"x.zip", L"*.txt"}));
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"hidden.txt", L"hidden.txt"}, {L"system.txt", L"system.txt"}}),
              Add({{L"w", L"hs"}, {L"x", L"*.bak"}}, {L"x.zip", L"*.txt"}));
}

TEST_F(FilesOnDisk, SubfoldersAndStoredFolderNames)
{
    using Names = std::map<std::wstring, std::wstring>;
    // Without p, the archive name is only the file name, even for files found below sub.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"sub\\c.txt", L"c.txt"}, {L"sub\\deep\\d.txt", L"d.txt"}}),
              Add({{L"r", L""}, {L"x", L"*.bak"}}, {L"x.zip", L"*.txt"}));
    // With p, the name is the path below base with forward slashes and a leading slash.
    EXPECT_EQ((Names{{L"a.txt", L"/a.txt"}, {L"sub\\c.txt", L"/sub/c.txt"}, {L"sub\\deep\\d.txt", L"/sub/deep/d.txt"}}),
              Add({{L"r", L""}, {L"p", L""}, {L"x", L"*.bak"}}, {L"x.zip", L"*.txt"}));
    // With P the base folder's own name goes in, in the case it has on disk.
    EXPECT_EQ((Names{{L"a.txt", L"/Base/a.txt"}, {L"sub\\c.txt", L"/Base/sub/c.txt"},
                     {L"sub\\deep\\d.txt", L"/Base/sub/deep/d.txt"}}),
              Add({{L"r", L""}, {L"P", L""}, {L"x", L"*.bak"}}, {L"x.zip", base + L"\\*.txt"}));
    // With r the folders that match become entries of their own; no pattern takes every one,
    // dotted or not.
    const Names all = Add({{L"r", L""}, {L"p", L""}}, {L"x.zip"});
    // With r, folders become entries of their own, dotted or not, while x.zip is still left out.
    EXPECT_EQ(L"/sub.d", all.at(L"sub.d"));
    EXPECT_EQ(L"/sub.d/e", all.at(L"sub.d\\e"));
    EXPECT_EQ(L"/sub", all.at(L"sub"));
    EXPECT_EQ(L"/sub/deep", all.at(L"sub\\deep"));
    EXPECT_EQ(L"/noext", all.at(L"noext"));
    EXPECT_EQ(0u, all.count(L"x.zip"));
    // "*.d" matches the folder sub.d but not the folder sub.
    const Names folders = Add({{L"r", L""}, {L"p", L""}}, {L"x.zip", L"*.d"});
    EXPECT_EQ(1u, folders.count(L"sub.d"));
    EXPECT_EQ(0u, folders.count(L"sub"));
}

TEST_F(FilesOnDisk, DatesAndArchiveBits)
{
    using Names = std::map<std::wstring, std::wstring>;
    SetWriteTime(base + L"\\a.txt", Day(2020, 1, 1));
    SetWriteTime(base + L"\\b.doc", Day(2020, 1, 1, 12));
    SetWriteTime(base + L"\\a.txt.bak", Day(2019, 12, 31));
    SetWriteTime(base + L"\\noext", Day(2019, 12, 31));
    // t leaves out a file written exactly on the day; T takes it.
    EXPECT_EQ((Names{{L"b.doc", L"b.doc"}}), Add({{L"t", L"20200101"}}, {L"x.zip", L"*.*"}));
    // "200101" is the six-digit form of the same day, and T takes the midnight file and the older
    // ones.
    EXPECT_EQ((Names{{L"a.txt", L"a.txt"}, {L"a.txt.bak", L"a.txt.bak"}, {L"noext", L"noext"}}),
              Add({{L"T", L"200101"}}, {L"x.zip", L"*.*"}));

    // Some file systems under Wine report the archive attribute on every file.
    ASSERT_TRUE(SetFileAttributesW((base + L"\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    if (GetFileAttributesW((base + L"\\a.txt").c_str()) & FILE_ATTRIBUTE_ARCHIVE)
        GTEST_SKIP() << "the file system does not keep a cleared archive attribute";
    for (const wchar_t* name : {L"a.txt", L"b.doc", L"a.txt.bak", L"noext"})
        ASSERT_TRUE(SetFileAttributesW((base + L"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL));
    // All four candidates were cleared first, so i selects only b.doc; hidden and system files
    // stay excluded anyway.
    ASSERT_TRUE(SetFileAttributesW((base + L"\\b.doc").c_str(), FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ((Names{{L"b.doc", L"b.doc"}}), Add({{L"i", L""}}, {L"x.zip", L"*.*"}));

    ShortOptions options = Letters({{L"a", L"+"}});
    const ShortOperation operation = Plan(options, {L"x.zip", L"b.doc"}, base);
    ASSERT_EQ(1u, operation.filesToAdd.size());
    // The planned list is cleared by a direct call, and then the bit must be gone from b.doc on
    // disk.
    ClearArchiveAttributes(operation.filesToAdd);
    EXPECT_EQ(0u, GetFileAttributesW((base + L"\\b.doc").c_str()) & FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(FilesOnDisk, ListFilesOfPatternsAndTheArchiveTimes)
{
    using Names = std::map<std::wstring, std::wstring>;
    ASSERT_TRUE(testsupport::WriteFileBytes(base + L"\\names.lst", "*.doc\r\nnoext ; no extension\r\n"));
    // "@names.lst" is read relative to the start folder; a missing list adds nothing at all rather
    // than every file.
    EXPECT_EQ((Names{{L"b.doc", L"b.doc"}, {L"noext", L"noext"}}), Add({}, {L"x.zip", L"@names.lst"}));
    EXPECT_EQ((Names{}), Add({}, {L"x.zip", L"@missing.lst"}));

    SetWriteTime(base + L"\\x.zip", Day(2011, 5, 6));
    const ShortOperation existing = Plan(Letters({{L"k", L""}}), {L"x.zip", L"*.doc"}, base);
    // With k, an existing archive supplies its own last-write time.
    EXPECT_EQ(2011, ToSystemTime(existing.archiveTimes.lastWrite).wYear);
    const ShortOperation created = Plan(Letters({{L"k", L""}}), {L"new.zip", L"*.doc"}, base);
    SYSTEMTIME now = {};
    GetSystemTime(&now);
    // A new archive takes the current time, checked here only to the year.
    EXPECT_EQ(now.wYear, ToSystemTime(created.archiveTimes.lastWrite).wYear);
}

// Files and folders named after the first pattern, from other folders: each is taken from its
// own folder as the first pattern's is; a path found again is taken once; a name that the
// archive would hold twice is left out and reported.
TEST_F(FilesOnDisk, NamedFilesAndFoldersAreTakenFromTheirOwnFolders)
{
    // Clash\B.DOC differs from Base\b.doc only in letter case, so in the archive the two would
    // have the same name.
    for (const wchar_t* name : {L"Other\\o.txt", L"Other\\deep\\f.txt", L"Clash\\B.DOC"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / name, "data"));
    const std::wstring other = dir / L"Other", clash = dir / L"Clash";
    using Paths = std::map<std::wstring, std::wstring>;   // path on disk -> name in the archive
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> letters;
        std::vector<std::wstring> arguments;
        Paths entries;
        std::vector<std::wstring> leftOut;
    };
    const Case cases[] = {
        {"a file from another folder", {}, {L"x.zip", base + L"\\b.doc", other + L"\\o.txt"},
         {{base + L"\\b.doc", L"b.doc"}, {other + L"\\o.txt", L"o.txt"}}, {}},
        {"with p below its own folder", {{L"p", L""}}, {L"x.zip", base + L"\\b.doc", other + L"\\o.txt"},
         {{base + L"\\b.doc", L"/b.doc"}, {other + L"\\o.txt", L"/o.txt"}}, {}},
        {"with P with its own folder's name", {{L"P", L""}}, {L"x.zip", base + L"\\b.doc", other + L"\\o.txt"},
         {{base + L"\\b.doc", L"/Base/b.doc"}, {other + L"\\o.txt", L"/Other/o.txt"}}, {}},
        {"a folder elsewhere: its direct files", {}, {L"x.zip", base + L"\\b.doc", other},
         {{base + L"\\b.doc", L"b.doc"}, {other + L"\\o.txt", L"o.txt"}}, {}},
        {"a folder elsewhere with r and p", {{L"r", L""}, {L"p", L""}}, {L"x.zip", base + L"\\b.doc", other},
         {{base + L"\\b.doc", L"/b.doc"}, {other + L"\\o.txt", L"/o.txt"}, {other + L"\\deep", L"/deep"},
          {other + L"\\deep\\f.txt", L"/deep/f.txt"}},
         {}},
        {"a file below the first folder without r", {}, {L"x.zip", base + L"\\b.doc", base + L"\\sub\\c.txt"},
         {{base + L"\\b.doc", L"b.doc"}, {base + L"\\sub\\c.txt", L"c.txt"}}, {}},
        {"the same file named again, in other letters", {},
         {L"x.zip", base + L"\\b.doc", dir / L"BASE\\B.DOC", base + L"\\.\\b.doc"}, {{base + L"\\b.doc", L"b.doc"}},
         {}},
        {"a file the walk found named again", {{L"r", L""}, {L"p", L""}}, {L"x.zip", base + L"\\sub", base + L"\\sub\\c.txt"},
         {{base + L"\\sub\\c.txt", L"/c.txt"}, {base + L"\\sub\\deep", L"/deep"},
          {base + L"\\sub\\deep\\d.txt", L"/deep/d.txt"}},
         {}},
        {"one name in other letters from two folders", {}, {L"x.zip", base + L"\\b.doc", clash + L"\\B.DOC"},
         {{base + L"\\b.doc", L"b.doc"}}, {clash + L"\\B.DOC"}},
        {"two folders of one name are one folder", {{L"r", L""}}, {L"x.zip", base + L"\\sub", other},
         {{base + L"\\sub\\c.txt", L"c.txt"}, {base + L"\\sub\\deep", L"deep"}, {base + L"\\sub\\deep\\d.txt", L"d.txt"},
          {other + L"\\o.txt", L"o.txt"}, {other + L"\\deep\\f.txt", L"f.txt"}},
         {}},
        {"the user's exclusion applies to named files", {{L"x", L"*.txt"}}, {L"x.zip", base + L"\\b.doc", other + L"\\o.txt"},
         {{base + L"\\b.doc", L"b.doc"}}, {}},
        {"hidden files stay out unless w lets them in", {}, {L"x.zip", base + L"\\b.doc", base + L"\\hidden.txt"},
         {{base + L"\\b.doc", L"b.doc"}}, {}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's description to every failure inside the loop.
        SCOPED_TRACE(c.name);
        ShortOptions options = Letters(c.letters);
        options.addFiles = true;
        const ShortOperation operation = Plan(options, c.arguments, base);
        Paths entries;
        for (const FileEntry& entry : operation.filesToAdd) {
            // Each path is checked before it is stored, because storing a repeated path in the map
            // would silently merge it.
            EXPECT_EQ(0u, entries.count(entry.first)) << Utf8(entry.first) << " taken twice";
            entries[entry.first] = entry.second;
        }
        EXPECT_EQ(c.entries, entries);
        // Paths dropped because their archive name was already taken must be reported exactly, in
        // order.
        EXPECT_EQ(c.leftOut, operation.sameNameLeftOut);
    }
}

} // namespace
