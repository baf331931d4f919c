// The add-files dialog's rules without a window: the selection written by the Open dialog, the
// volume-size choice, the mode button's caption, the mask options and the mask walk.
#include "AddTestSupport.h"
#include "dialogs/add/AddFilesDlgRules.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using addfiles::ParseSelectedFiles;
using addfiles::VolumeSizeIndex;
using testsupport::TempDir;

// ParseSelectedFiles reads a buffer of null-separated strings as the Open dialog writes it; four
// extra nulls are appended so every case, the empty one included, ends in a run of terminators,
// and the size passed covers them.
std::vector<std::wstring> Parse(const std::wstring& buffer, bool multiSelect)
{
    std::wstring padded = buffer + std::wstring(4, L'\0');
    return ParseSelectedFiles(padded.data(), padded.size(), multiSelect);
}

TEST(AddFilesRules, TheSelectionIsReadAsTheOpenDialogWritesIt)
{
    // Buffers are built with explicit lengths because a literal would stop at its first embedded
    // null; for example "C:\in" (5) plus a null, then three 5-character names each with a null,
    // gives 6 + 3 × 6 = 24 characters.
    struct Case {
        const wchar_t* name;
        std::wstring buffer;
        bool multiSelect;
        std::vector<std::wstring> expected;
    } cases[] = {
        {L"one file with multi-select is one full path", std::wstring(L"C:\\in\\a.txt", 11), true, {L"C:\\in\\a.txt"}},
        {L"three files follow their folder in order", std::wstring(L"C:\\in\0c.txt\0a.txt\0b.txt\0", 24), true,
         {L"C:\\in\\c.txt", L"C:\\in\\a.txt", L"C:\\in\\b.txt"}},
        {L"a drive root is not doubled", std::wstring(L"D:\\\0x.txt\0y.txt\0", 16), true, {L"D:\\x.txt", L"D:\\y.txt"}},
        {L"without multi-select the first string alone", std::wstring(L"C:\\in\\a.txt\0b.txt\0", 18), false,
         {L"C:\\in\\a.txt"}},
        {L"an empty buffer is no selection", std::wstring(), true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Parse(c.buffer, c.multiSelect)) << testsupport::Utf8(c.name);
}

// The cases show how VolumeSizeIndex picks its result: the selection while the box still shows the
// selected text, 11 when the box holds other text ("16 MB" edited to "160"), and -1 when nothing
// is chosen or typed or when split is off, even with a preset still selected.
TEST(AddFilesRules, TheVolumeSizeIsChosenOnlyWhileSplitting)
{
    struct Case {
        const wchar_t* name;
        bool split;
        int selection;
        std::wstring selectedText, boxText;
        int expected;
    } cases[] = {
        {L"a chosen preset", true, 3, L"16 MB", L"16 MB", 3},
        {L"a size of the user's own", true, -1, L"", L"700", 11},
        {L"a preset edited into a size of the user's own", true, 3, L"16 MB", L"160", 11},
        {L"nothing chosen, nothing typed", true, -1, L"", L"", -1},
        // Checking split selects the first preset; unchecking it again must not leave it in force.
        {L"a preset left behind by a split switched off", false, 0, L"1.2 MB", L"1.2 MB", -1},
        {L"a typed size while split is off", false, -1, L"", L"700", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VolumeSizeIndex(c.split, c.selection, c.selectedText, c.boxText, 10))
            << testsupport::Utf8(c.name);

    // VolumeSizeNumber parses the box only while split is on; text that is no number and a
    // switched-off split both give 0.
    EXPECT_EQ(700.0, addfiles::VolumeSizeNumber(true, L"700"));
    EXPECT_EQ(1.5, addfiles::VolumeSizeNumber(true, L"1.5"));
    EXPECT_EQ(0.0, addfiles::VolumeSizeNumber(true, L"abc"));
    EXPECT_EQ(0.0, addfiles::VolumeSizeNumber(false, L"700"));
}

TEST(AddFilesRules, TheModeButtonNamesTheAddModeAndMasksOfferTheirOptions)
{
    // Add modes 0 to 3 map to the add, move, freshen and update captions in that order.
    EXPECT_EQ(IDS_ADD_BUTTON_ADD, addfiles::AddModeButtonCaption(0));
    EXPECT_EQ(IDS_ADD_BUTTON_MOVE, addfiles::AddModeButtonCaption(1));
    EXPECT_EQ(IDS_ADD_BUTTON_FRESHEN, addfiles::AddModeButtonCaption(2));
    EXPECT_EQ(IDS_ADD_BUTTON_UPDATE, addfiles::AddModeButtonCaption(3));

    // Mask options are offered only when allowed and the typed text holds a wildcard: "*.log" and
    // "a?.txt" qualify, ".log" and an empty string do not, and "*.log" fails when not allowed.
    struct Case {
        std::wstring typed;
        bool allowed;
        bool offered;
    } cases[] = {{L"*.log", true, true}, {L".log", true, false}, {L"a?.txt", true, true},
                 {L"", true, false},     {L"*.log", false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.offered, addfiles::OffersMaskOptions(c.typed, c.allowed)) << testsupport::Utf8(c.typed);
}

TEST(AddFilesRules, AMaskMatchesWholePathsInTheFolderAndWithRecursionItsSubfolders)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"b.log", "b"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"sub\\c.txt", "c"));
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"notes.txt"));   // a folder whose name matches

    // Collects every path the walk reports and sorts them, so the expectations do not depend on
    // enumeration order.
    auto matches = [&](const std::wstring& mask, bool recurse) {
        std::vector<std::wstring> found;
        addfiles::ForEachMaskMatch(dir.Path(), mask, recurse, [&](const std::wstring& path) { found.push_back(path); });
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ((std::vector<std::wstring>{dir / L"a.txt"}), matches(L"*.txt", false));
    // Matching ignores case ("*.TXT" finds a.txt), recursion reaches sub\c.txt, and the folder
    // notes.txt is reported as well, so the walk does not skip directories whose names match.
    EXPECT_EQ((std::vector<std::wstring>{dir / L"a.txt", dir / L"notes.txt", dir / L"sub\\c.txt"}),
              matches(L"*.TXT", true));
    // Without a leading star a mask matches only when it spells the whole path.
    EXPECT_TRUE(matches(L"a.txt", true).empty());
    // A full-path mask with a wildcard matches: dir\?.txt finds a.txt, while notes.txt and
    // sub\c.txt are longer than the one character ? stands for.
    EXPECT_EQ((std::vector<std::wstring>{dir / L"a.txt"}), matches(dir / L"?.txt", true));
}

} // namespace
