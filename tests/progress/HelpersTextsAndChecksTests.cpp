// Name matching with wildcards, the locale's numbers and times, and the operation check.
#include "model/ArchiveItem.h"
#include "progress/ops/ItemText.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

TEST(MatchWildcard, WholeNames)
{
    // The cases show the rules of a whole-name match. Case is ignored ("a.TXT" matches "*.txt"),
    // '*' takes at least one character (".txt" and "" fail against "*.txt" and "*"), '?' takes
    // exactly one, and an empty pattern matches only an empty name.
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool match;
    } cases[] = {
        {L"a.TXT", L"*.txt", true}, {L".txt", L"*.txt", false}, {L"a", L"a*", false},  {L"abc", L"a?c", true},
        {L"", L"*", false},         {L"x", L"*", true},         {L"", L"", true},      {L"a", L"", false},
        {L"abc", L"ab", false},     {L"report.doc.txt", L"*.txt", true},               {L"ab", L"a?c", false},
        {L"aXbXc", L"a*b*c", true}, {L"abc", L"**", true},
    };
    // With the whole-name flag set, only -1 means no match; any other result counts as a match.
    for (const Case& c : cases)
        EXPECT_EQ(c.match, MatchWildcard(c.name, c.pattern, true) != -1) << c.name << " ~ " << c.pattern;
}

// With the flag off, the pattern may start anywhere in the name and the result is the index of
// that start. "txt" in "a.txt.bak" starts at 2, and an empty pattern matches at 0.
TEST(MatchWildcard, SearchesAnywhereInTheName)
{
    EXPECT_EQ(2, MatchWildcard(L"a.txt.bak", L"txt", false));
    EXPECT_EQ(-1, MatchWildcard(L"abc", L"x", false));
    EXPECT_EQ(0, MatchWildcard(L"anything", L"", false));
    EXPECT_NE(-1, MatchWildcard(L"my REPORT.doc", L"rep*", false));
    EXPECT_EQ(-1, MatchWildcard(L"ab", L"abc", false));
}

TEST(ItemText, NumbersAreGroupedByThousandsWithoutDecimals)
{
    // The separator is read from the user's locale, so the expected text follows the machine's
    // setting. Four characters hold any usual group separator with its terminating null.
    wchar_t separator[4] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 4);
    const std::wstring s = separator;
    EXPECT_EQ(L"1" + s + L"234" + s + L"567", FormatNumber(1234567));
    EXPECT_EQ(L"0", FormatNumber(0));
    EXPECT_EQ(L"999", FormatNumber(999));
    // The largest 64-bit value has 20 digits, grouped into seven groups. The formatter must work
    // on the full unsigned range.
    EXPECT_EQ(L"18" + s + L"446" + s + L"744" + s + L"073" + s + L"709" + s + L"551" + s + L"615",
              FormatNumber(UINT64_MAX));
}

TEST(ItemText, FileTimesAreShownInLocalTimeWithoutSeconds)
{
    // Fields in order are year, month, day of the week (ignored by the conversion), day, hour,
    // minute, second and millisecond. The 26 seconds appear nowhere else in the date or time, so a
    // search for "26" shows whether seconds were printed.
    SYSTEMTIME universal{2021, 3, 0, 14, 15, 9, 26, 0};
    FILETIME time{};
    ASSERT_TRUE(::SystemTimeToFileTime(&universal, &time));
    SYSTEMTIME local{};
    ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    EXPECT_EQ(FormatDate(local) + L" " + FormatTime(local), FormatFileTime(time));
    EXPECT_EQ(std::wstring::npos, FormatFileTime(time).find(L"26")) << "no seconds";
    // A time with every bit set cannot be converted, and the formatter gives an empty text for it.
    FILETIME invalid{0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_EQ(L"", FormatFileTime(invalid));
}

TEST(OperationCheck, EachKindAsksForWhatItNeeds)
{
    // A single-file format that can be updated and already holds its item. The empty copy of it
    // may take an item, while this one may not.
    ArchiveOperationFacts gzipWithItem;
    gzipWithItem.canUpdate = gzipWithItem.formatFound = gzipWithItem.singleFile = true;
    ArchiveOperationFacts emptyGzip = gzipWithItem;
    emptyGzip.isEmpty = true;
    ArchiveOperationFacts zip;
    zip.canUpdate = zip.formatFound = zip.canEncrypt = true;
    ArchiveOperationFacts volumeSet;   // cannot be updated, format unknown to the table
    volumeSet.nested = true;

    // A text and caption of 0 mean the refusal is silent. New folder, encrypt, split or merge and
    // the reserved kind are refused this way, with no explanation.
    struct Case {
        const ArchiveOperationFacts* facts;
        unsigned kind;
        bool allowed;
        int text, caption;
    } cases[] = {
        {&gzipWithItem, OpAdd, false, IDS_REASON_CANNOT_ADD, IDS_REASON_CANNOT_ADD_TITLE},
        {&emptyGzip, OpAdd, true, 0, 0},
        {&gzipWithItem, OpDelete, false, IDS_REASON_CANNOT_DELETE, IDS_REASON_CANNOT_DELETE_TITLE},
        {&zip, OpDelete, true, 0, 0},
        {&volumeSet, OpAdd, false, IDS_REASON_CANNOT_ADD, IDS_REASON_CANNOT_ADD_TITLE},
        {&volumeSet, OpDelete, false, IDS_REASON_CANNOT_DELETE, IDS_REASON_CANNOT_DELETE_TITLE},
        {&volumeSet, OpTest, true, 0, 0},       {&volumeSet, OpOpen, true, 0, 0},
        {&gzipWithItem, OpNewFolder, false, 0, 0}, {&zip, OpUpdate, true, 0, 0},
        {&gzipWithItem, OpEncrypt, false, 0, 0}, {&zip, OpEncrypt, true, 0, 0},
        {&volumeSet, OpSplitMerge, false, 0, 0}, {&volumeSet, OpReserved, false, 0, 0},
        {&zip, OpSplitMerge, true, 0, 0},
    };
    for (const Case& c : cases) {
        ArchiveOperationVerdict verdict = DecideArchiveOperation(*c.facts, c.kind);
        EXPECT_EQ(c.allowed, verdict.allowed) << "kind " << c.kind;
        EXPECT_EQ(c.text, verdict.textId) << "kind " << c.kind;
        EXPECT_EQ(c.caption, verdict.captionId) << "kind " << c.kind;
    }
    // With a null archive the check returns false, whatever kind of operation is asked for.
    EXPECT_FALSE(CheckArchiveOperation(boost::shared_ptr<Archive>(), OpTest, false)) << "no archive: refused silently";
}

TEST(ItemPaths, FolderThenName)
{
    // No items give no paths, whatever the folder.
    EXPECT_TRUE(MakeItemPaths({}, L"tmp\\x").empty());
    std::vector<boost::shared_ptr<ArchiveItem>> items{boost::make_shared<ArchiveFile>(L"b.txt"),
                                                      boost::make_shared<ArchiveFile>(L"a.txt")};
    // Each path is the folder, a backslash and the item's name.
    EXPECT_EQ((std::vector<std::wstring>{L"tmp\\x\\b.txt", L"tmp\\x\\a.txt"}), MakeItemPaths(items, L"tmp\\x"))
        << "in the items' order, by name only";
}
