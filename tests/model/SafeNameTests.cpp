// Output names made safe before an extraction.
#include <gtest/gtest.h>

#include "model/SafeOutputNames.h"
#include "TestSupport.h"

namespace {

struct NameCase {
    const wchar_t* name;
    const wchar_t* safe;
};

// ".." and "." components are dropped rather than climbed: "a\..\..\x" gives "a\x". Drive, root,
// UNC and device prefixes are removed, and a ":" inside a name becomes "_". A reserved device name
// gets a leading "_" even with an extension, while COM10 and console stay as they are. Trailing
// dots and spaces are trimmed, and each of < > | ? * " becomes "_".
TEST(SafeOutputNames, ClimbingDrivesStreamsAndDevicesAreNeutralised)
{
    const NameCase cases[] = {
        {L"plain.txt", L"plain.txt"},
        {L"a\\b\\c.txt", L"a\\b\\c.txt"},
        {L"a/b/c.txt", L"a\\b\\c.txt"},
        {L"..\\..\\x", L"x"},
        {L"a\\..\\..\\x", L"a\\x"},
        {L".\\x", L"x"},
        {L"..", L""},
        {L"...", L""},
        {L". .", L""},
        {L"\\abs\\x", L"abs\\x"},
        {L"C:\\Windows\\x", L"Windows\\x"},
        {L"C:x", L"x"},
        {L"a\\D:\\x", L"a\\x"},
        {L"\\\\server\\share\\x", L"server\\share\\x"},
        {L"\\\\?\\C:\\x", L"x"},
        {L"\\\\.\\PhysicalDrive0", L"PhysicalDrive0"},
        {L"file.txt:stream", L"file.txt_stream"},
        {L"NUL", L"_NUL"},
        {L"dir\\con.txt", L"dir\\_con.txt"},
        {L"com1", L"_com1"},
        {L"LPT9.log", L"_LPT9.log"},
        {L"COM10", L"COM10"},
        {L"console", L"console"},
        {L"trail. ", L"trail"},
        {L"a<b>c|d?e*f\"g", L"a_b_c_d_e_f_g"},
        {L"", L""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.safe, MakeSafeOutputName(c.name)) << testsupport::Utf8(c.name);
}

// Case and a trailing separator on the folder are ignored. The folder itself is not inside it, and
// neither is a sibling sharing its prefix ("destination"). A path with ".." in it, one on another
// drive, or any path against an empty folder name counts as outside.
TEST(SafeOutputNames, TheFinalPathMustLieInsideTheFolder)
{
    EXPECT_TRUE(IsPathInsideFolder(L"C:\\dest", L"C:\\dest\\a\\b.txt"));
    EXPECT_TRUE(IsPathInsideFolder(L"C:\\dest\\", L"C:\\DEST\\x"));
    EXPECT_FALSE(IsPathInsideFolder(L"C:\\dest", L"C:\\dest"));
    EXPECT_FALSE(IsPathInsideFolder(L"C:\\dest", L"C:\\destination\\x"));
    EXPECT_FALSE(IsPathInsideFolder(L"C:\\dest", L"C:\\dest\\..\\x"));
    EXPECT_FALSE(IsPathInsideFolder(L"C:\\dest", L"D:\\dest\\x"));
    EXPECT_FALSE(IsPathInsideFolder(L"", L"x"));
}

} // namespace
