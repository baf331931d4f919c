// The paths below the view folder of one request's files: no two of them share one.
#include <gtest/gtest.h>

#include "dialogs/ViewPaths.h"

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::wstring>;

// A file whose safe name is unique across the request goes straight into the folder; names shared
// without regard to case keep their folder path. When a kept path's first folder clashes, ignoring
// case, with an earlier placement, it goes below a numbered folder starting at 2. A number already
// used as a top-level name is skipped, as with x\2 forcing 3.
TEST(ViewPaths, FilesOfOneRequestNeverShareAPathBelowTheViewFolder)
{
    struct Case {
        const char* name;
        Paths items;
        Paths placed;
    };
    const Case cases[] = {
        {"names of their own: straight into the folder", {L"a\\x.txt", L"b\\y.txt", L"z.log"},
         {L"x.txt", L"y.txt", L"z.log"}},
        {"a shared name keeps the folders", {L"a\\n.txt", L"b\\n.txt"}, {L"a\\n.txt", L"b\\n.txt"}},
        {"names shared without regard to case", {L"a\\N.txt", L"b\\c\\n.TXT", L"d\\other.txt"},
         {L"a\\N.txt", L"b\\c\\n.TXT", L"other.txt"}},
        {"shared by the root and a folder", {L"n.txt", L"a\\n.txt"}, {L"n.txt", L"a\\n.txt"}},
        {"folders differing only in case", {L"A\\n.txt", L"a\\n.txt", L"a\\N.txt"},
         {L"A\\n.txt", L"2\\a\\n.txt", L"3\\a\\N.txt"}},
        {"a file where another needs its folder", {L"a\\n.txt", L"b\\n.txt", L"x\\A"},
         {L"a\\n.txt", L"b\\n.txt", L"2\\A"}},
        {"a folder where a file already is", {L"x\\A", L"a\\n.txt", L"b\\n.txt"},
         {L"A", L"2\\a\\n.txt", L"b\\n.txt"}},
        {"a numbered folder already taken by a file", {L"x\\2", L"A\\n.txt", L"a\\n.txt"},
         {L"2", L"A\\n.txt", L"3\\a\\n.txt"}},
        {"names are made safe before they are compared", {L"a\\x:y.txt", L"b\\x_y.txt", L"..\\c\\con"},
         {L"a\\x_y.txt", L"b\\x_y.txt", L"_con"}},
        {"nothing left of a name", {L"..", L"a\\n.txt"}, {std::wstring(), L"n.txt"}},
        {"no files", {}, {}},
    };
    // Results come back in the order of the items.
    for (const Case& c : cases) EXPECT_EQ(c.placed, ViewPathsBelowFolder(c.items)) << c.name;
}

} // namespace
