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

} // namespace
