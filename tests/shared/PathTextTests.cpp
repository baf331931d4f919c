/*
 * Table-driven tests fix the behaviour of the pure text helpers for paths: finding separators,
 * splitting a path into folder, name, title and extension, joining, trimming, comparing without
 * case, and shortening around an ellipsis. Each failing case streams its input or its index so it
 * can be found.
 */
#include <gtest/gtest.h>

#include "PathUtils.h"

namespace {

// A separator in the last position gives -1, the same as no separator, so "dir\" has no folder
// part.
TEST(FindLastSeparator, PositionOfTheLastBackslashOrSlash) {
    struct Case { const wchar_t* path; int expected; } cases[] = {
        {L"", -1},
        {L"name", -1},
        {L"dir\\", -1},         // a trailing separator has no position
        {L"dir/", -1},
        {L"\\name", 0},
        {L"a\\b", 1},
        {L"a/b\\c", 3},
        {L"a\\b/c", 3},
        {L"C:\\dir\\file.txt", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FindLastSeparator(c.path)) << c.path;
}

TEST(SplitPath, DirectoryAndFileNameParts) {
    // Because a trailing separator counts as none, "C:\dir\" has an empty folder part and is all
    // name. The folder part stops before the separator, so the root of a drive comes out as "C:".
    struct Case { const wchar_t* path; const wchar_t* directory; const wchar_t* name; } cases[] = {
        {L"C:\\dir\\file.txt", L"C:\\dir", L"file.txt"},
        {L"C:\\file.txt", L"C:", L"file.txt"},          // root of a drive: no backslash kept
        {L"C:\\dir\\", L"", L"C:\\dir\\"},              // ends with a separator: whole path is the name
        {L"dir/sub/name", L"dir/sub", L"name"},
        {L"a/b\\c", L"a/b", L"c"},
        {L"\\name", L"", L"name"},
        {L"name", L"", L"name"},
        {L"", L"", L""},
        {L"\\\\?\\C:\\x\\y", L"\\\\?\\C:\\x", L"y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.directory, GetDirectoryPart(c.path)) << c.path;
        EXPECT_EQ(c.name, GetFileNamePart(c.path)) << c.path;
    }
}

// Only the file name part is split, at its last dot. For "a.b\c.d.e" the name is "c.d.e", so the
// title is "c.d" and the extension is "e".
TEST(SplitPath, TitleAndExtensionParts) {
    struct Case { const wchar_t* path; const wchar_t* title; const wchar_t* extension; } cases[] = {
        {L"C:\\x\\archive.tar.gz", L"archive.tar", L"gz"},
        {L"archive.7z", L"archive", L"7z"},
        {L"name.", L"name", L""},                // ends with a dot: empty extension
        {L".hidden", L"", L"hidden"},            // only dot is the first character: empty title
        {L"noext", L"noext", L""},
        {L"dir.d\\file", L"file", L""},          // dots of folders do not count
        {L"dir.d/file", L"file", L""},
        {L"a.b\\c.d.e", L"c.d", L"e"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.title, GetFileTitlePart(c.path)) << c.path;
        EXPECT_EQ(c.extension, GetExtensionPart(c.path)) << c.path;
    }
}

TEST(CombinePath, OneBackslashBetweenDirectoryAndName) {
    struct Case { const wchar_t* directory; const wchar_t* name; const wchar_t* expected; } cases[] = {
        {L"C:\\d", L"x", L"C:\\d\\x"},
        {L"C:\\d\\", L"x", L"C:\\d\\x"},
        {L"C:/d/", L"x", L"C:/d/x"},            // a slash at the end gets no second separator
        {L"C:\\d", L"\\x", L"C:\\d\\x"},
        {L"C:\\d", L"/x", L"C:\\d\\x"},
        {L"C:\\d\\", L"\\x", L"C:\\d\\x"},
        {L"C:\\d", L"\\\\x", L"C:\\d\\\\x"},    // only one leading separator is dropped
        {L"", L"x", L"x"},                      // empty directory: no separator
        {L"", L"\\x", L"x"},
        {L"C:\\d", L"", L"C:\\d\\"},
        {L"", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CombinePath(c.directory, c.name)) << c.directory << L" + " << c.name;
}

// Only the run at the end is removed: "x..y.." becomes "x..y" and its inner dots stay.
TEST(TrimTrailingChar, RemovesTheWholeRunAtTheEnd) {
    struct Case { const wchar_t* text; wchar_t ch; const wchar_t* expected; } cases[] = {
        {L"C:\\dir\\\\\\", L'\\', L"C:\\dir"},
        {L"a\\b\\", L'\\', L"a\\b"},
        {L"\\\\\\", L'\\', L""},
        {L"abc", L'\\', L"abc"},
        {L"", L'\\', L""},
        {L"x..y..", L'.', L"x..y"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        TrimTrailingChar(text, c.ch);
        EXPECT_EQ(c.expected, text) << c.text;
    }
}

// A shorter text that matches the start of a longer one sorts first, as "a" does before "AB".
TEST(CompareNoCase, IgnoresTheCaseOfAsciiLetters) {
    EXPECT_EQ(0, CompareNoCase(L"Archive.ZIP", L"archive.zip"));
    EXPECT_EQ(0, CompareNoCase(L"", L""));
    EXPECT_LT(CompareNoCase(L"abc", L"ABD"), 0);
    EXPECT_GT(CompareNoCase(L"B", L"a"), 0);
    EXPECT_LT(CompareNoCase(L"a", L"AB"), 0);
    EXPECT_GT(CompareNoCase(L"ab", L""), 0);
}

// Unlike CompareNoCase, case is folded beyond A to Z, but an accented letter stays a different
// letter.
TEST(CompareFileNames, NamesAreOneWhenTheyDifferOnlyInCaseAsWindowsComparesFileNames) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;   // of the comparison
    };
    const Case cases[] = {
        {L"Readme.TXT", L"readme.txt", 0},
        {L"\u00C4rger.txt", L"\u00E4rger.txt", 0},          // beyond A to Z as well
        {L"\u0394OCS", L"\u03B4ocs", 0},
        {L"", L"", 0},
        {L"readme.txt", L"readme.txt ", -1},
        {L"a", L"AB", -1},
        {L"", L"a", -1},
        {L"b", L"A", 1},
        {L"readme.txt", L"read\u00E9.txt", -1},               // an accent is no case
    };
    for (const Case& c : cases) {
        // Both orders are compared, so the result has to flip its sign when the arguments are
        // swapped.
        const int forth = CompareFileNames(c.a, c.b), back = CompareFileNames(c.b, c.a);
        // (x > 0) - (x < 0) reduces any result to -1, 0 or 1, so only the sign is checked, not its
        // size.
        EXPECT_EQ(c.sign, (forth > 0) - (forth < 0)) << static_cast<int>(&c - cases);
        EXPECT_EQ(-c.sign, (back > 0) - (back < 0)) << static_cast<int>(&c - cases);
        // IsSameFileName has to agree with a comparison result of zero.
        EXPECT_EQ(c.sign == 0, IsSameFileName(c.a, c.b)) << static_cast<int>(&c - cases);
    }
}

TEST(CompactMiddle, KeepsBothEndsAroundAnEllipsis) {
    const std::wstring text65(L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!@#");
    ASSERT_EQ(65u, text65.size());
    const std::wstring compact = CompactMiddle(text65, 64);
    // With a limit of 64, n = (64 - 3) / 2 = 30. The result keeps the first 30 and the last 30
    // characters (65 - 35 = 30) around "...", which is 63 characters, one under the limit.
    EXPECT_EQ(text65.substr(0, 30) + L"..." + text65.substr(35), compact);
    EXPECT_EQ(63u, compact.size());

    // A text exactly at the limit is returned as it is.
    EXPECT_EQ(text65.substr(0, 64), CompactMiddle(text65.substr(0, 64), 64));   // at the limit: unchanged
    EXPECT_EQ(L"", CompactMiddle(L"", 64));
    EXPECT_EQ(L"012...89a", CompactMiddle(L"0123456789a", 10));                  // n = (10 - 3) / 2 = 3
    EXPECT_EQ(L"...", CompactMiddle(L"0123", 3));
    // A limit below the three dots still gives just "..." and never a negative count.
    EXPECT_EQ(L"...", CompactMiddle(L"0123", 1));                                // below the minimum: no wrap-around
}

} // namespace
