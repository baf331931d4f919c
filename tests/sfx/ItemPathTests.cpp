// Stored item names turned into names below the destination.
#include "ItemPath.h"

#include <gtest/gtest.h>

using sfx::JoinNames;
using sfx::SanitizeItemPath;

namespace {

// One stored name and the joined result that SanitizeItemPath must give for it.
struct NameCase {
    const wchar_t* stored;
    const wchar_t* expected;   // nullptr: nothing left, the item is skipped
};

// The cases cover both separator kinds, dot steps, roots, drive and long-path prefixes, colons,
// characters Windows forbids, device names and trailing dots and spaces. Dot steps are dropped,
// not resolved: "a/../../b/./c.txt" gives a\b\c.txt. Device names are matched whole or before the
// first dot, so "con.txt" becomes "_con.txt" while "console.txt" and "COM10" stay as they are.
const NameCase kCases[] = {
    {L"a.txt", L"a.txt"},
    {L"dir/sub\\file.txt", L"dir\\sub\\file.txt"},
    {L"\x00fcn\x00ef/\x6587\x5b57 \x2713.txt", L"\x00fcn\x00ef\\\x6587\x5b57 \x2713.txt"},
    {L"../evil.txt", L"evil.txt"},
    {L"..\\..\\evil.txt", L"evil.txt"},
    {L"a/../../b/./c.txt", L"a\\b\\c.txt"},
    {L"/etc/passwd", L"etc\\passwd"},
    {L"\\windows\\x.dll", L"windows\\x.dll"},
    {L"C:\\x.txt", L"x.txt"},
    {L"C:x.txt", L"x.txt"},
    {L"c:/dir/C:/x", L"dir\\x"},
    {L"\\\\srv\\share\\x.txt", L"srv\\share\\x.txt"},
    {L"\\\\?\\C:\\x.txt", L"x.txt"},
    {L"\\\\?\\UNC\\srv\\share\\x", L"UNC\\srv\\share\\x"},
    {L"\\\\.\\PhysicalDrive0", L"PhysicalDrive0"},
    {L"a.txt:evil", L"a.txt_evil"},
    {L"a.txt::$DATA", L"a.txt__$DATA"},
    {L"dir:stream/x", L"dir_stream\\x"},
    {L"what?<>|*\".txt", L"what______.txt"},
    {L"tab\there", L"tab_here"},
    {L"CON", L"_CON"},
    {L"con.txt", L"_con.txt"},
    {L"dir/nul.tar.gz", L"dir\\_nul.tar.gz"},
    {L"AUX", L"_AUX"},
    {L"lpt1", L"_lpt1"},
    {L"COM9.log", L"_COM9.log"},
    {L"CONOUT$", L"_CONOUT$"},
    {L"console.txt", L"console.txt"},
    {L"COM10", L"COM10"},
    {L"trail. . ", L"trail"},
    {L"dir. /x ", L"dir\\x"},
    {L"...", nullptr},
    {L"..", nullptr},
    {L"../..", nullptr},
    {L"", nullptr},
    {L"/", nullptr},
    {L"C:", nullptr},
    {L"C:\\", nullptr},
    {L"\\\\?\\", nullptr},
};

// Besides the joined result, each single name must be non-empty, must not be "." or "..", must
// hold no separator or colon, and must not be a reserved device name. This is what keeps every
// name inside the destination and away from devices once the names are joined below it.
TEST(ItemPath, EveryNameStaysBelowTheDestination)
{
    for (const NameCase& c : kCases) {
        auto names = SanitizeItemPath(c.stored);
        if (!c.expected) {
            EXPECT_FALSE(names) << testing::PrintToString(std::wstring(c.stored));
            continue;
        }
        // ASSERT ends the test when a case wrongly yields nothing, because the lines below
        // dereference names.
        ASSERT_TRUE(names) << testing::PrintToString(std::wstring(c.stored));
        EXPECT_EQ(JoinNames(*names), c.expected) << testing::PrintToString(std::wstring(c.stored));
        for (const std::wstring& name : *names) {
            EXPECT_FALSE(name.empty());
            EXPECT_NE(name, L".");
            EXPECT_NE(name, L"..");
            EXPECT_EQ(name.find_first_of(L"\\/:"), std::wstring::npos);
            EXPECT_FALSE(sfx::IsReservedDeviceName(name));
        }
    }
}

} // namespace
