// The list of files of a new archive: entries for files and folders, names inside the archive,
// unreadable folders, and a stop from the progress.
#include "progress/FileContainer.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Turns every backslash into a forward slash. The walk stores the entry for the path it was given
// in this form (for example "C:\t\data" is stored as "C:/t/data"), while the entries below it keep
// the backslashes of the joined path, as the expected lists show.
std::wstring Slashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

// Answers the polls; stops at the poll whose number is given (1-based), never with 0.
class PollingCallback : public IClientCallback {
public:
    explicit PollingCallback(int stopAt) : stopAt_(stopAt) {}
    ECallbackResult Start() override { return ResultContinue; }
    ECallbackResult Finish(bool) override { return ResultContinue; }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    // The count goes up before the comparison, so it reads 1 at the first poll. A stopAt of 1
    // therefore stops at once, and the poll that answers the stop is counted too.
    ECallbackResult SetCompleted(uint64_t) override { return ++polls == stopAt_ ? ResultAbort : ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring&, EArchiveError) override { return ResultContinue; }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override
    {
        return ResultContinue;
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultContinue; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultContinue; }
    // Public so a test can read, after the walk, how often the progress was polled.
    int polls = 0;

private:
    int stopAt_;
};

} // namespace

TEST(FileContainer, ASingleFileGivesOnePairAndNoPoll)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"in\\a.txt", "a"));
    // A file given by itself is stored under its bare name whether or not names inside the archive
    // are asked for. Both flag values must give the same single pair.
    for (bool withName : {false, true}) {
        FileContainer list;
        auto callback = boost::make_shared<PollingCallback>(0);
        CreateFileContainer(dir / L"in\\a.txt", list, withName, callback);
        ASSERT_EQ(1u, list.size());
        EXPECT_EQ(Slashes(dir / L"in\\a.txt"), list[0].first);
        EXPECT_EQ(L"a.txt", list[0].second);
        // A single file is added without any poll. Polls happen only while a folder is walked.
        EXPECT_EQ(0, callback->polls);
    }
}

TEST(FileContainer, FoldersAreEntriesAndNamesFollowTheNameFlag)
{
    testsupport::TempDir dir;
    const std::wstring data = dir / L"data";
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\x.txt", "x"));
    ASSERT_TRUE(testsupport::MakeDirs(data + L"\\e"));
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\sub\\deep\\y.txt", "y"));

    FileContainer named;
    // A null callback is passed. The walk must then run without polling anything.
    CreateFileContainer(data, named, true, boost::shared_ptr<IClientCallback>());
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(std::make_pair(Slashes(data), std::wstring(L"data")), named[0]);
    FileContainer expectedNamed{{Slashes(data), L"data"},
                                {data + L"\\e", L"data/e"},
                                {data + L"\\sub", L"data/sub"},
                                {data + L"\\x.txt", L"data/x.txt"},
                                {data + L"\\sub\\deep", L"data/sub/deep"},
                                {data + L"\\sub\\deep\\y.txt", L"data/sub/deep/y.txt"}};
    // The order of the entries after the first follows the walk of the disk and is not fixed. Only
    // the first place, the folder's own entry, is compared in place; the rest are compared after
    // sorting both lists.
    FileContainer sorted = named;
    std::sort(sorted.begin() + 1, sorted.end());
    std::sort(expectedNamed.begin() + 1, expectedNamed.end());
    EXPECT_EQ(expectedNamed, sorted);
    // A folder always comes before what it holds.
    auto at = [&](const std::wstring& name) {
        return std::find_if(named.begin(), named.end(), [&](const auto& p) { return p.second == name; }) - named.begin();
    };
    EXPECT_LT(at(L"data/sub"), at(L"data/sub/deep"));
    EXPECT_LT(at(L"data/sub/deep"), at(L"data/sub/deep/y.txt"));

    FileContainer plain;
    // With the flag off, the folder itself gets no entry and names start at its content with a
    // leading '/'. The 5 entries are e, sub, x.txt, sub/deep and sub/deep/y.txt.
    CreateFileContainer(data + L"\\", plain, false, boost::shared_ptr<IClientCallback>());
    EXPECT_EQ(5u, plain.size()) << "no entry of its own, a trailing separator changes nothing";
    for (const auto& entry : plain) EXPECT_EQ(L'/', entry.second[0]) << entry.second;

    FileContainer appended = plain;
    // The second walk, without the trailing separator, finds the same 5 entries again: 5 + 5 = 10.
    CreateFileContainer(data, appended, false, boost::shared_ptr<IClientCallback>());
    EXPECT_EQ(10u, appended.size()) << "the list is appended to, never cleared";
}

TEST(FileContainer, AnEmptyFolderIsStoredOnlyUnderItsOwnName)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"empty"));
    FileContainer named, plain;
    CreateFileContainer(dir / L"empty", named, true, boost::shared_ptr<IClientCallback>());
    CreateFileContainer(dir / L"empty", plain, false, boost::shared_ptr<IClientCallback>());
    // With names on, only the folder's own entry is stored. With names off, that entry is left out
    // and there is nothing below it, so the list stays empty.
    EXPECT_EQ((FileContainer{{Slashes(dir / L"empty"), L"empty"}}), named);
    EXPECT_TRUE(plain.empty());
}

TEST(FileContainer, AStopEndsTheWalkWithWhatWasFound)
{
    testsupport::TempDir dir;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(testsupport::WriteFileBytes(dir / (L"data\\f" + std::to_wstring(i)), "x"));
    FileContainer list;
    // There are five files, but the first poll answers with a stop. A poll count of 1 shows that
    // no further poll follows the stop.
    auto callback = boost::make_shared<PollingCallback>(1);
    CreateFileContainer(dir / L"data", list, true, callback);
    EXPECT_EQ(2u, list.size()) << "the folder's own entry and the item whose poll stopped";
    EXPECT_EQ(1, callback->polls);
}

TEST(FileContainer, ALinkedFolderIsAnEntryOfItsOwnAndIsNeverEntered)
{
    testsupport::TempDir dir;
    const std::wstring data = dir / L"data";
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\x.txt", "x"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"outside\\foreign.txt", "foreign"));
    // The system offers no call that makes a link here; a Unix link shows as a linked folder.
    auto made = testsupport::RunUnix("cd " + testsupport::ShellQuote(testsupport::UnixPath(data)) +
                                     " && ln -s ../outside away && ln -s .. up");
    ASSERT_EQ(0, made.exitCode) << made.output;
    // Makes sure the system sees the link as a reparse point. Without this the walk below would
    // meet plain folders and the test would prove nothing about links.
    ASSERT_TRUE(::GetFileAttributesW((data + L"\\away").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);

    FileContainer list;
    CreateFileContainer(data, list, true, boost::shared_ptr<IClientCallback>());
    // The link entries are compared by sorting after the folder's own entry, as in the walk order
    // test above.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ((FileContainer{{Slashes(data), L"data"},
                             {data + L"\\away", L"data/away"},
                             {data + L"\\up", L"data/up"},
                             {data + L"\\x.txt", L"data/x.txt"}}),
              list)
        << "nothing from behind a link, and a link back up does not repeat the tree";
}
