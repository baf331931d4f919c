// The check of files before adding: overwrite questions, kind clashes, long disk paths,
// the add-new switch and stopping.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedArchive.h"
#include "TestSupport.h"

using namespace modeltest;

namespace {

class FileCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(disk_ / L"file.bin", "data"));
        ASSERT_TRUE(testsupport::MakeDirs(disk_ / L"folder"));
        ArchItemProperties future = Record(L"future.txt", false, 9);
        future.modificationTime = FILETIME{0, 0x7F000000};   // far ahead of any file on disk
        opened_ = OpenScripted({Record(L"x.txt", false, 5), Record(L"a", true), Record(L"implicit\\in.txt"),
                                Record(L"top.txt"), future});
    }

    struct Outcome {
        std::vector<RecordingCallback::Question> questions;
        bool requested = false;
        ArchiveFileList files;
        std::vector<uint32_t> replaced;
        std::vector<std::wstring> calls;
        std::vector<std::wstring> currentItems;
    };

    Outcome Add(const ArchiveFileList& files, std::deque<ECallbackResult> answers, bool addNew = true,
                int stopAfterPolls = 0)
    {
        auto callback = boost::make_shared<RecordingCallback>();
        callback->answers = answers;
        callback->stopAfterPolls = stopAfterPolls;
        size_t before = opened_.engine->Requests().size();
        CompressorProperties settings;
        opened_.archive->AddFiles(files, addNew, settings, callback, false, false);
        Outcome outcome;
        outcome.questions = callback->questions;
        outcome.calls = callback->Calls();
        outcome.currentItems = callback->currentItems;
        std::vector<Request> requests = opened_.engine->Requests();
        for (size_t i = before; i < requests.size(); ++i) {
            const Request& request = requests[i];
            if (request.operation != L"Update") continue;
            outcome.requested = true;
            outcome.files = request.files;
            outcome.replaced = request.indexes;
        }
        return outcome;
    }

    std::wstring File() const { return disk_ / L"file.bin"; }
    std::wstring Folder() const { return disk_ / L"folder"; }

    testsupport::TempDir disk_;
    ScriptedArchive opened_;
};

TEST_F(FileCheck, ExistingFilesAreAskedAboutAndReplacedOnYes)
{
    struct Case {
        ECallbackResult answer;
        bool kept;
    } cases[] = {{ResultContinue, true}, {ResultSkip, false}, {ResultRetry, false}};
    for (const Case& c : cases) {
        Outcome outcome = Add({{File(), L"x.txt"}}, {c.answer});
        ASSERT_EQ(1u, outcome.questions.size());
        EXPECT_EQ(L"AskOverwrite", outcome.questions[0].kind);
        EXPECT_EQ(L"x.txt", outcome.questions[0].subject);
        EXPECT_EQ(5u, outcome.questions[0].size);
        EXPECT_TRUE(outcome.questions[0].newer);   // the archived item is older than the file
        // The file on disk is named just before the question about its item.
        EXPECT_EQ((std::vector<std::wstring>{File()}), outcome.currentItems);
        ASSERT_LE(2u, outcome.calls.size());
        EXPECT_EQ(L"SetCurrentItem", outcome.calls[0]);
        EXPECT_EQ(L"AskOverwrite", outcome.calls[1]);
        ASSERT_TRUE(outcome.requested);
        EXPECT_EQ(c.kept ? 1u : 0u, outcome.files.size());
        EXPECT_EQ(c.kept ? std::vector<uint32_t>{0} : std::vector<uint32_t>{}, outcome.replaced);
    }
    Outcome older = Add({{File(), L"future.txt"}}, {ResultContinue});
    ASSERT_EQ(1u, older.questions.size());
    EXPECT_FALSE(older.questions[0].newer);
    EXPECT_EQ((std::vector<uint32_t>{4}), older.replaced);
}

TEST_F(FileCheck, ItemsOfTheOtherKindOnThePathAreReported)
{
    struct Case {
        std::wstring disk;
        const wchar_t* inArchive;
        const wchar_t* subject;   // null: no question, the entry is kept
    };
    const Case cases[] = {
        {File(), L"a", L"a"},                       // a listed folder where a file goes
        {File(), L"top.txt\\y.txt", L"top.txt"},    // a file where a folder is needed
        {Folder(), L"top.txt", L"top.txt"},         // a file where a folder goes
        {Folder(), L"implicit", nullptr},           // only an implicit folder: absent
        {File(), L"implicit\\new.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.inArchive));
        Outcome outcome = Add({{c.disk, c.inArchive}}, {ResultContinue});
        ASSERT_TRUE(outcome.requested);
        if (!c.subject) {
            EXPECT_TRUE(outcome.questions.empty());
            EXPECT_EQ(1u, outcome.files.size());
            continue;
        }
        ASSERT_EQ(1u, outcome.questions.size());
        EXPECT_EQ(L"ReportError:18", outcome.questions[0].kind);
        EXPECT_EQ(c.subject, outcome.questions[0].subject);
        EXPECT_TRUE(outcome.files.empty());   // answer 0: left out
    }
    // Any other answer keeps the default (add new: kept).
    Outcome kept = Add({{File(), L"a"}}, {ResultRetry});
    EXPECT_EQ(1u, kept.files.size());
}

TEST_F(FileCheck, WithoutAddNewOnlyReplacementsGo)
{
    Outcome outcome = Add({{File(), L"brand-new.txt"}, {File(), L"x.txt"}}, {ResultContinue}, false);
    ASSERT_EQ(1u, outcome.questions.size());
    EXPECT_EQ((ArchiveFileList{{File(), L"x.txt"}}), outcome.files);
}

TEST_F(FileCheck, LongDiskPathsAreReportedFrom256Characters)
{
    std::wstring at255 = L"C:\\" + std::wstring(252, L'p');
    std::wstring at256 = at255 + L"q";
    ASSERT_EQ(255u, at255.size());
    Outcome quiet = Add({{at255, L"long.txt"}}, {});
    EXPECT_TRUE(quiet.questions.empty());

    Outcome skipped = Add({{at256, L"long.txt"}, {File(), L"after.txt"}}, {ResultSkip});
    ASSERT_EQ(1u, skipped.questions.size());
    EXPECT_EQ(L"ReportError:17", skipped.questions[0].kind);
    EXPECT_EQ(at256, skipped.questions[0].subject) << "the path on disk, as the user chose it";
    EXPECT_EQ((ArchiveFileList{{File(), L"after.txt"}}), skipped.files);

    Outcome stopped = Add({{at256, L"long.txt"}, {File(), L"after.txt"}}, {ResultAbort});
    EXPECT_FALSE(stopped.requested);
}

TEST_F(FileCheck, WhatLiesBelowAFolderLeftOutForItsLongPathIsLeftOutWithoutAQuestion)
{
    // A list names a folder before what it holds, as the folder walk gives it.
    const std::wstring folder = L"C:\\" + std::wstring(253, L'p');
    const std::wstring sibling = folder + L"q";   // begins as the folder does, but lies beside it
    struct Case {
        const char* what;
        ArchiveFileList files;
        std::vector<std::wstring> asked;
        ArchiveFileList kept;
    };
    const Case cases[] = {
        {"a folder, its files and its subfolder",
         {{folder, L"p"}, {folder + L"\\a.txt", L"p\\a.txt"}, {folder + L"\\sub", L"p\\sub"},
          {folder + L"\\sub\\b.txt", L"p\\sub\\b.txt"}, {File(), L"after.txt"}},
         {folder},
         {{File(), L"after.txt"}}},
        {"two folders side by side, listed before what they hold",
         {{folder, L"p"}, {sibling, L"q"}, {sibling + L"\\b.txt", L"q\\b.txt"}, {folder + L"\\a.txt", L"p\\a.txt"}},
         {folder, sibling},
         {}},
        {"files, each on its own",
         {{folder + L"\\a.txt", L"p\\a.txt"}, {folder + L"\\b.txt", L"p\\b.txt"}, {File(), L"after.txt"}},
         {folder + L"\\a.txt", folder + L"\\b.txt"},
         {{File(), L"after.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = Add(c.files, std::deque<ECallbackResult>(c.files.size(), ResultSkip));
        std::vector<std::wstring> asked;
        for (const RecordingCallback::Question& question : outcome.questions) {
            EXPECT_EQ(L"ReportError:17", question.kind);
            asked.push_back(question.subject);
        }
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.kept, outcome.files);
    }
}

TEST_F(FileCheck, StoppingEndsTheCheckWithoutARequestAndEndsTheOperationOnce)
{
    const std::wstring at256 = L"C:\\" + std::wstring(253, L'p');
    struct Case {
        const char* how;
        ArchiveFileList files;
        std::deque<ECallbackResult> answers;
        int stopAfterPolls;
    } cases[] = {
        {"poll", {{File(), L"one.txt"}, {File(), L"two.txt"}}, {}, 2},
        {"overwrite question", {{File(), L"one.txt"}, {File(), L"x.txt"}}, {ResultAbort}, 0},
        {"kind clash", {{File(), L"one.txt"}, {File(), L"a"}}, {ResultAbort}, 0},
        {"long path", {{File(), L"one.txt"}, {at256, L"long.txt"}}, {ResultAbort}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Outcome outcome = Add(c.files, c.answers, true, c.stopAfterPolls);
        EXPECT_FALSE(outcome.requested);
        ASSERT_LE(2u, outcome.calls.size());
        // Started and ended here, so the end's unlock has its own lock.
        EXPECT_EQ(L"Start", outcome.calls[outcome.calls.size() - 2]);
        EXPECT_EQ(L"Finish:0", outcome.calls.back());
        EXPECT_EQ(1, std::count(outcome.calls.begin(), outcome.calls.end(), L"Finish:0"));
    }
}

// Names compare as Windows compares the names of files: an entry whose path is an item's path
// without regard to case names that item, and goes in under the archive's spelling of the item
// and of the folders on its way.
TEST_F(FileCheck, AnEntryMeetsTheItemWhosePathDiffersOnlyInCaseAndTakesItsSpelling)
{
    opened_ = OpenScripted({Record(L"Readme.TXT", false, 7), Record(L"Docs", true), Record(L"Docs\\old.txt", false, 3),
                            Record(L"Implicit\\in.txt"), Record(L"Notes", true), Record(L"LICENSE"),
                            Record(L"\u00C4rger.txt", false, 2)});
    struct Case {
        const char* what;
        bool folder;                  // the entry on disk is a folder
        const wchar_t* entry;         // its path in the archive as given
        const wchar_t* asked;         // the question's kind, null for none
        const wchar_t* subject;
        const wchar_t* stored;        // null: left out
        std::vector<uint32_t> replaced;
    };
    const Case cases[] = {
        {"a file", false, L"readme.txt", L"AskOverwrite", L"Readme.TXT", L"Readme.TXT", {0}},
        {"a file beyond A to Z", false, L"\u00E4rger.txt", L"AskOverwrite", L"\u00C4rger.txt", L"\u00C4rger.txt", {6}},
        {"a file in a folder", false, L"DOCS\\OLD.TXT", L"AskOverwrite", L"Docs\\old.txt", L"Docs\\old.txt", {2}},
        {"a new file in a folder", false, L"docs\\new.txt", nullptr, nullptr, L"Docs\\new.txt", {}},
        {"separators as given", false, L"docs/new.txt", nullptr, nullptr, L"Docs/new.txt", {}},
        {"a new file in an implicit folder", false, L"implicit\\New.txt", nullptr, nullptr, L"Implicit\\New.txt", {}},
        {"a listed folder", true, L"DOCS", L"AskOverwrite", L"Docs", L"Docs", {1}},
        {"an implicit folder", true, L"IMPLICIT", nullptr, nullptr, L"Implicit", {}},
        {"a file where a folder is", false, L"notes", L"ReportError:18", L"Notes", nullptr, {}},
        {"a folder where a file is", true, L"license", L"ReportError:18", L"LICENSE", nullptr, {}},
        {"a file on a file's path", false, L"license\\x.txt", L"ReportError:18", L"LICENSE", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = Add({{c.folder ? Folder() : File(), c.entry}}, {ResultContinue});
        ASSERT_TRUE(outcome.requested);
        if (c.asked) {
            ASSERT_EQ(1u, outcome.questions.size());
            EXPECT_EQ(c.asked, outcome.questions[0].kind);
            EXPECT_EQ(c.subject, outcome.questions[0].subject);
        } else {
            EXPECT_TRUE(outcome.questions.empty());
        }
        const ArchiveFileList stored = c.stored ? ArchiveFileList{{c.folder ? Folder() : File(), c.stored}}
                                                : ArchiveFileList{};
        EXPECT_EQ(stored, outcome.files);
        EXPECT_EQ(c.replaced, outcome.replaced);
    }
}

// An archive made where case counts may hold several paths that are one on Windows: an entry
// takes the item spelled exactly as it is, else the one that holds its path, else the first by
// name; it never adds a further spelling.
TEST_F(FileCheck, AmongItemsThatDifferOnlyInCaseTheEntryTakesTheOneSpelledLikeIt)
{
    opened_ = OpenScripted({Record(L"A.txt"), Record(L"a.txt"), Record(L"Sub\\x.txt"), Record(L"sub\\y.txt"),
                            Record(L"Twice", true), Record(L"TWICE")});
    struct Case {
        const wchar_t* entry;
        bool folder;
        const wchar_t* stored;
        std::vector<uint32_t> replaced;
    };
    const Case cases[] = {
        {L"a.txt", false, L"a.txt", {1}},          {L"A.txt", false, L"A.txt", {0}},
        {L"SUB\\Y.TXT", false, L"sub\\y.txt", {3}}, {L"sub\\X.txt", false, L"Sub\\x.txt", {2}},
        {L"sub\\z.txt", false, L"sub\\z.txt", {}},  {L"SUB\\z.txt", false, L"Sub\\z.txt", {}},
        {L"twice", true, L"Twice", {4}},            {L"twice", false, L"TWICE", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.entry));
        const std::wstring disk = c.folder ? Folder() : File();
        Outcome outcome = Add({{disk, c.entry}}, {ResultContinue});
        EXPECT_EQ((ArchiveFileList{{disk, c.stored}}), outcome.files);
        EXPECT_EQ(c.replaced, outcome.replaced);
    }
}

// The entries of one add meet the entries before them as they meet the archive's items: the
// later one of a name replaces the earlier one by the operation's answer (asked as about an
// item, the earlier file's time and size standing for the item's), takes its spelling and the
// spelling of its folders, and clashes with an earlier one of the other kind.
TEST_F(FileCheck, EntriesOfOneAddWhoseNamesDifferOnlyInCaseAreStoredOnce)
{
    opened_ = OpenScripted({Record(L"Readme.TXT", false, 7)});
    const std::wstring older = disk_ / L"one\\notes.txt", newer = disk_ / L"two\\NOTES.TXT";
    ASSERT_TRUE(testsupport::WriteFileBytes(older, "first"));
    ASSERT_TRUE(testsupport::WriteFileBytes(newer, "second!"));
    const testsupport::RunResult touched =
        testsupport::RunUnix("touch -d '2020-01-01 12:00' " + testsupport::ShellQuote(testsupport::UnixPath(older)));
    ASSERT_EQ(0, touched.exitCode) << touched.output;
    using Q = RecordingCallback::Question;
    struct Case {
        const char* what;
        ArchiveFileList entries;
        std::deque<ECallbackResult> answers;
        std::vector<Q> asked;   // kind, subject, newer, size
        ArchiveFileList stored;
        std::vector<uint32_t> replaced;
    };
    const Case cases[] = {
        {"the later file replaces",
         {{older, L"notes.txt"}, {newer, L"NOTES.TXT"}},
         {ResultContinue},
         {{L"AskOverwrite", L"notes.txt", true, 5}},
         {{newer, L"notes.txt"}},
         {}},
        {"the later file is refused",
         {{older, L"notes.txt"}, {newer, L"NOTES.TXT"}},
         {ResultSkip},
         {{L"AskOverwrite", L"notes.txt", true, 5}},
         {{older, L"notes.txt"}},
         {}},
        {"an older file after a newer one",
         {{newer, L"NOTES.TXT"}, {older, L"notes.txt"}},
         {ResultSkip},
         {{L"AskOverwrite", L"NOTES.TXT", false, 7}},
         {{newer, L"NOTES.TXT"}},
         {}},
        {"both meet an item; the item is replaced once",
         {{older, L"readme.txt"}, {newer, L"README.txt"}},
         {ResultContinue, ResultContinue},
         {{L"AskOverwrite", L"Readme.TXT", true, 7}, {L"AskOverwrite", L"Readme.TXT", true, 5}},
         {{newer, L"Readme.TXT"}},
         {0}},
        {"folders of one name",
         {{older, L"new\\a.txt"}, {newer, L"NEW\\b.txt"}, {Folder(), L"New"}},
         {},
         {},
         {{older, L"new\\a.txt"}, {newer, L"new\\b.txt"}, {Folder(), L"new"}},
         {}},
        {"a folder where an earlier file is",
         {{older, L"notes"}, {Folder(), L"NOTES"}, {newer, L"Notes\\x.txt"}},
         {ResultContinue, ResultContinue},
         {{L"ReportError:18", L"notes", false, 0}, {L"ReportError:18", L"notes", false, 0}},
         {{older, L"notes"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = Add(c.entries, c.answers);
        ASSERT_EQ(c.asked.size(), outcome.questions.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_EQ(c.asked[i].kind, outcome.questions[i].kind);
            EXPECT_EQ(c.asked[i].subject, outcome.questions[i].subject);
            if (c.asked[i].kind != L"AskOverwrite") continue;
            EXPECT_EQ(c.asked[i].newer, outcome.questions[i].newer);
            EXPECT_EQ(c.asked[i].size, outcome.questions[i].size);
        }
        EXPECT_EQ(c.stored, outcome.files);
        EXPECT_EQ(c.replaced, outcome.replaced);
    }
}

} // namespace
