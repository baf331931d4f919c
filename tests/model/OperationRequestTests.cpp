// What the operations hand to the engine: item maps with their output names, index lists,
// file lists and settings; and what they do without an engine request.
#include <gtest/gtest.h>

#include "model/SafeOutputNames.h"
#include "ScriptedArchive.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

using namespace modeltest;

namespace {

// The setting is process-wide and this helper does not put it back, so each test relying on it
// sets it itself.
void SetExtractWithFolders(bool value) { GetSettingManager()->GetAppState().extractWithRelativePaths.Set(value); }

// The last request of that kind, after the posted operation has reported its end.
Request LastRequest(ScriptedEngine& engine, const std::wstring& operation)
{
    // Gives a default Request when none matches; each match overwrites, so the latest wins.
    Request found;
    for (const Request& request : engine.Requests())
        if (request.operation == operation) found = request;
    return found;
}

std::vector<ArchItemProperties> FolderRecords()
{
    // Indexes 0 to 4 in list order; x has no record, so it exists only through x\y.txt.
    return {Record(L"a", true), Record(L"a\\b", true), Record(L"a\\b\\c.txt"), Record(L"x\\y.txt"), Record(L"top.txt")};
}

TEST(OperationRequests, ExtractSelectionNamesByTheRelativePathsSetting)
{
    // With relative paths on, each name is the item's full path; with them off, every item, b and
    // c.txt included, gets its bare name.
    struct Case {
        bool withFolders;
        ExtractSelection expected;
    } cases[] = {
        {true, {{0, L"a"}, {1, L"a\\b"}, {2, L"a\\b\\c.txt"}}},
        {false, {{0, L"a"}, {1, L"b"}, {2, L"c.txt"}}},
    };
    for (const Case& c : cases) {
        // A fresh archive per case, so LastRequest cannot pick up the previous case's extraction.
        auto opened = OpenScripted(FolderRecords());
        SetExtractWithFolders(c.withFolders);
        auto callback = boost::make_shared<RecordingCallback>();
        opened.archive->ExtractSelection(L"C:\\out", {opened.archive->FindItem(L"a", true)}, callback, true);
        ASSERT_TRUE(callback->WaitForFinish());
        Request request = LastRequest(*opened.engine, L"Extract");
        EXPECT_EQ(c.expected, request.names) << c.withFolders;
        EXPECT_EQ(L"C:\\out", request.path);
    }
}

TEST(OperationRequests, ImplicitFoldersAndTheWholeArchive)
{
    SetExtractWithFolders(true);
    auto opened = OpenScripted(FolderRecords());
    auto callback = boost::make_shared<RecordingCallback>();
    // x exists only implicitly: its content goes, the folder has no index to give.
    opened.archive->ExtractSelection(L"C:\\out", {opened.archive->FindItem(L"x", true)}, callback, false);
    // Read without waiting: with false as the last argument, the request is already recorded when
    // the call returns.
    EXPECT_EQ((ExtractSelection{{3, L"x\\y.txt"}}), LastRequest(*opened.engine, L"Extract").names);

    // Items below a selected subfolder keep their path below the selection's parent.
    opened.archive->ExtractSelection(L"C:\\out", {opened.archive->FindItem(L"a\\b", true)}, callback, false);
    EXPECT_EQ((ExtractSelection{{1, L"b"}, {2, L"b\\c.txt"}}), LastRequest(*opened.engine, L"Extract").names);

    // The whole archive goes by every index with its full path; x adds no entry of its own.
    opened.archive->ExtractItems(L"C:\\all", callback, false);
    Request all = LastRequest(*opened.engine, L"Extract");
    EXPECT_EQ((ExtractSelection{{0, L"a"}, {1, L"a\\b"}, {2, L"a\\b\\c.txt"}, {3, L"x\\y.txt"}, {4, L"top.txt"}}),
              all.names);
    EXPECT_EQ(L"C:\\all", all.path);
}

TEST(OperationRequests, EmptySelectionsMakeNoRequestAndCallNothing)
{
    auto opened = OpenScripted(FolderRecords());
    auto callback = boost::make_shared<RecordingCallback>();
    size_t before = opened.engine->Requests().size();
    // Neither an empty selection nor an empty map reaches the engine or the callback: there is no
    // Start and no Finish.
    opened.archive->ExtractSelection(L"C:\\out", {}, callback, false);
    opened.archive->Extract(L"C:\\out", {}, callback, false);
    EXPECT_EQ(before, opened.engine->Requests().size());
    EXPECT_TRUE(callback->Calls().empty());
}

TEST(OperationRequests, EmptyDeleteEndsAsASuccessWithoutUnbalancingTheLock)
{
    auto opened = OpenScripted(FolderRecords());
    auto callback = boost::make_shared<RecordingCallback>();
    size_t before = opened.engine->Requests().size();
    // Unlike an empty extraction, an empty delete still reports Start and a successful Finish. The
    // callback's lock count ends at zero and never dips below it.
    opened.archive->DeleteItems({}, callback);
    EXPECT_EQ(before, opened.engine->Requests().size());
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), callback->Calls());
    EXPECT_EQ(0, callback->lockCount);
    EXPECT_EQ(0, callback->lowestLockCount);   // never below zero
}

TEST(OperationRequests, DeleteListsEveryItemWithAnEntryItemsReachedTwiceTwice)
{
    auto opened = OpenScripted(FolderRecords());
    auto callback = boost::make_shared<RecordingCallback>();
    Archive& archive = *opened.archive;
    // Traced: a has a record (0) and brings 1 and 2 below it, and c.txt is selected again (2 a
    // second time). x has no record, so it gives only 3. Duplicates are kept.
    archive.DeleteItems({archive.FindItem(L"a", true), archive.FindItem(L"a\\b\\c.txt", false),
                         archive.FindItem(L"x", true)},
                        callback);
    ASSERT_TRUE(callback->WaitForFinish());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3}), LastRequest(*opened.engine, L"Delete").indexes);
    EXPECT_EQ(0, callback->lowestLockCount);
}

TEST(OperationRequests, TestSelfExtractorAndSplitArePostedWithTheirArguments)
{
    auto opened = OpenScripted(FolderRecords());
    auto callback = boost::make_shared<RecordingCallback>();
    opened.archive->Test(callback);
    opened.archive->MakeSfx(L"C:\\out\\test.exe", callback);
    opened.archive->Split(65536, L"C:\\out\\parts.zip", callback);
    opened.archive->Split(0, L"C:\\out\\merged.zip", callback);
    // Four posted operations give four finishes: Test, MakeSfx and both Splits.
    ASSERT_TRUE(callback->WaitForFinish(4));
    EXPECT_EQ(L"C:\\out\\test.exe", LastRequest(*opened.engine, L"MakeSfx").path);
    auto requests = opened.engine->Requests();
    std::vector<Request> splits;
    for (const Request& r : requests)
        if (r.operation == L"Split") splits.push_back(r);
    ASSERT_EQ(2u, splits.size());
    EXPECT_EQ(65536u, splits[0].volumeSize);
    EXPECT_EQ(L"C:\\out\\parts.zip", splits[0].path);
    // A volume size of zero is passed on as given, not refused.
    EXPECT_EQ(0u, splits[1].volumeSize);
    EXPECT_EQ(1u, std::count_if(requests.begin(), requests.end(), [](const Request& r) { return r.operation == L"Test"; }));
}

TEST(OperationRequests, HostileItemPathsNeverLeaveTheDestination)
{
    SetExtractWithFolders(true);
    testsupport::TempDir destination;
    auto opened = OpenScripted({
        Record(L"..\\..\\evil.txt"),         // 0
        Record(L"a\\..\\..\\x.txt"),         // 1
        Record(L"C:\\Windows\\win.ini"),     // 2
        Record(L"\\\\server\\share\\u.txt"), // 3
        Record(L"dev\\nul"),                 // 4
        Record(L"s\\file.txt:stream"),       // 5
        Record(L"..", true),                 // 6
        Record(L"\\\\?\\C:\\q.txt"),         // 7
        Record(L"dots\\...\\ d . \\f.txt"),  // 8
        Record(L"ok\\good.txt"),             // 9
    });
    auto callback = boost::make_shared<RecordingCallback>();
    opened.archive->ExtractItems(destination.Path(), callback, false);
    Request request = LastRequest(*opened.engine, L"Extract");
    EXPECT_EQ(0u, request.names.count(6));   // ".." itself names nothing
    EXPECT_EQ(L"ok\\good.txt", request.names[9]);
    EXPECT_EQ(L"evil.txt", request.names[0]);
    EXPECT_EQ(L"a\\x.txt", request.names[1]);
    EXPECT_EQ(L"Windows\\win.ini", request.names[2]);
    EXPECT_EQ(L"dev\\_nul", request.names[4]);
    EXPECT_EQ(L"s\\file.txt_stream", request.names[5]);
    for (const auto& name : request.names) {
        // Every remaining name, joined to the real destination folder, must stay inside it and
        // hold neither .. nor a colon.
        EXPECT_TRUE(IsPathInsideFolder(destination.Path(), destination / name.second)) << testsupport::Utf8(name.second);
        EXPECT_EQ(std::wstring::npos, name.second.find(L"..")) << testsupport::Utf8(name.second);
        EXPECT_EQ(std::wstring::npos, name.second.find(L':')) << testsupport::Utf8(name.second);
    }

    // A ready map for a temporary folder goes through the same check.
    auto temp = boost::make_shared<RecordingCallback>();
    // The same rules apply to a ready map: the .. entry is left out, up.txt loses its .. prefix
    // and \abs\ok.txt its leading backslash.
    opened.archive->Extract(destination.Path(), {{0, L"..\\..\\up.txt"}, {9, L"\\abs\\ok.txt"}, {6, L".."}}, temp, false);
    EXPECT_EQ((ExtractSelection{{0, L"up.txt"}, {9, L"abs\\ok.txt"}}), LastRequest(*opened.engine, L"Extract").names);
}

TEST(OperationRequests, AddFilesIntoTheCurrentFolderUpdatesTheArchive)
{
    testsupport::TempDir disk;
    ASSERT_TRUE(testsupport::WriteFileBytes(disk / L"new.txt", "new"));
    auto opened = OpenScripted(FolderRecords());
    ASSERT_TRUE(opened.archive->SetCurrentFolder(L"a\\b"));
    auto callback = boost::make_shared<RecordingCallback>();
    CompressorProperties settings;
    settings.formatName = L"zip";
    settings.levelIndex = 3;
    // The name is put below the current folder a\b, and the compression settings are sent just
    // before the update. The update carries no indexes.
    opened.archive->AddFiles({{disk / L"new.txt", L"new.txt"}}, true, settings, callback, false, true);
    auto requests = opened.engine->Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(L"SetCompressionSettings", requests[requests.size() - 2].operation);
    EXPECT_EQ(3, requests[requests.size() - 2].settings.levelIndex);
    Request update = requests.back();
    EXPECT_EQ(L"Update", update.operation);
    EXPECT_EQ((ArchiveFileList{{disk / L"new.txt", L"a\\b\\new.txt"}}), update.files);
    EXPECT_TRUE(update.indexes.empty());
    EXPECT_EQ(1, callback->finishes);   // waited for: the engine had ended when AddFiles returned
}

TEST(OperationRequests, CreateFolderAddsOneEntryWithoutDiskPath)
{
    struct Case {
        const wchar_t* parent;
        const wchar_t* expected;
    } cases[] = {{L"", L"\\new"}, {L"a\\b", L"a\\b\\new"}};
    for (const Case& c : cases) {
        auto opened = OpenScripted(FolderRecords(), L"C:\\data\\x.zip");
        auto callback = boost::make_shared<RecordingCallback>();
        // The new folder's entry has an empty disk path; at the root its name gets a leading
        // backslash, below a\b it does not. The settings sent are fixed here: format zip, level
        // -1, the dictionary field with every bit set, no volumes and no encryption.
        opened.archive->CreateFolder(c.parent, L"new", callback);
        ASSERT_TRUE(callback->WaitForFinish());
        Request settings = LastRequest(*opened.engine, L"SetCompressionSettings");
        EXPECT_EQ(L"zip", settings.settings.formatName);
        EXPECT_EQ(-1, settings.settings.levelIndex);
        EXPECT_EQ(0xFFFFFFFFu, settings.settings.dictionarySize);
        EXPECT_EQ(0u, settings.settings.volumeSize);
        EXPECT_FALSE(settings.settings.encrypt);
        EXPECT_EQ((ArchiveFileList{{L"", c.expected}}), LastRequest(*opened.engine, L"Update").files);
    }
}

TEST(OperationRequests, NewArchivesWriteOnceThereAreFiles)
{
    testsupport::TempDir disk;
    ASSERT_TRUE(testsupport::WriteFileBytes(disk / L"one.txt", "1"));
    CompressorProperties settings;
    settings.formatName = L"7z";

    // No files: nothing is written, the format name comes from the settings.
    auto engine = boost::make_shared<ScriptedEngine>();
    auto callback = boost::make_shared<RecordingCallback>();
    // With no files the constructor writes nothing: the archive is not created yet, may be
    // updated, and takes its format name from the settings.
    Archive empty(engine, disk / L"new.7z", settings, callback, {});
    EXPECT_FALSE(empty.IsCreated());
    EXPECT_TRUE(empty.CanUpdate());
    EXPECT_FALSE(empty.IsNested());
    EXPECT_EQ(L"7z", empty.GetFormatName());
    EXPECT_TRUE(engine->Requests().empty());

    // The first AddFiles creates the archive; with volumes it is nested and not updatable.
    CompressorProperties volumes = settings;
    // 1 << 20 is 1048576 bytes per volume; once written with volumes, the archive is nested and no
    // longer updatable.
    volumes.volumeSize = 1 << 20;
    empty.AddFiles({{disk / L"one.txt", L"one.txt"}}, true, volumes, callback, true, false);
    ASSERT_TRUE(callback->WaitForFinish());
    Request create = LastRequest(*engine, L"Create");
    EXPECT_EQ(disk / L"new.7z", create.path);
    EXPECT_EQ((ArchiveFileList{{disk / L"one.txt", L"one.txt"}}), create.files);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_TRUE(empty.IsNested());
    EXPECT_FALSE(empty.CanUpdate());

    // Every file refused: nothing to create, and the operation ends as a failure.
    auto refused = boost::make_shared<ScriptedEngine>();
    auto refusedCallback = boost::make_shared<RecordingCallback>();
    // When every file is missing, the constructor throws ArchiveNotCreatedException and makes no
    // engine request. The callback still sees Start and a failed Finish.
    EXPECT_THROW(Archive(refused, disk / L"bad.7z", settings, refusedCallback,
                         {{disk / L"missing.txt", L"missing.txt"}}),
                 ArchiveNotCreatedException);
    EXPECT_TRUE(refused->Requests().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:0"}), refusedCallback->Calls());

    // Missing files are left out silently; the rest is written.
    auto partly = boost::make_shared<ScriptedEngine>();
    auto partlyCallback = boost::make_shared<RecordingCallback>();
    Archive some(partly, disk / L"some.7z", settings, partlyCallback,
                 {{disk / L"missing.txt", L"missing.txt"}, {disk / L"one.txt", L"one.txt"}});
    ASSERT_TRUE(partlyCallback->WaitForFinish());
    EXPECT_EQ((ArchiveFileList{{disk / L"one.txt", L"one.txt"}}), LastRequest(*partly, L"Create").files);
    // No question is asked about the missing file.
    EXPECT_TRUE(partlyCallback->questions.empty());
}

} // namespace
