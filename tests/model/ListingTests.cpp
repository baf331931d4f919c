// The archive's listing: the engine's items and the tree built from them on the archive's
// worker, installed by the thread that owns the tree, and reloaded only after an operation.
#include <gtest/gtest.h>

#include <mutex>

#include <boost/make_shared.hpp>

#include "model/Archive.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"
#include "ScriptedArchive.h"

using namespace modeltest;

namespace {

// Shared between the load callback, which may run on another thread, and the test thread. The
// callback writes every field under the mutex, and the test polls done under that same mutex
// before reading the rest. It is held through a shared pointer so that the lambda keeps it alive
// for as long as the callback exists.
struct Loaded {
    std::mutex mutex;
    bool done = false;
    DWORD thread = 0;
    boost::shared_ptr<ArchiveListing> listing;
};

TEST(ArchiveListing, TheTreeIsBuiltOnTheArchivesWorkerAfterTheOpen)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    // Three records: the folder docs, the 5-byte file docs\a.txt and the 7-byte file b.txt.
    engine->items = Records({Record(L"docs", true), Record(L"docs\\a.txt", false, 5), Record(L"b.txt", false, 7)});
    engine->formatName = L"7z";
    auto callback = boost::make_shared<RecordingCallback>();
    auto archive = boost::make_shared<Archive>(engine, L"C:\\archives\\t.7z", callback, true);
    auto loaded = boost::make_shared<Loaded>();
    archive->LoadListingInBackground([loaded](boost::shared_ptr<ArchiveListing> listing) {
        std::lock_guard<std::mutex> lock(loaded->mutex);
        loaded->thread = ::GetCurrentThreadId();
        loaded->listing = listing;
        loaded->done = true;
    });
    // PumpUntil dispatches this thread's messages while it waits, so a callback delivered through
    // the message queue can run; it gives false once its default 10000 ms are up.
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lock(loaded->mutex);
        return loaded->done;
    }));
    // The load asks the engine in this order: the open first, then the format name, the update
    // capability, the nesting and finally the items.
    EXPECT_EQ((std::vector<std::wstring>{L"Open", L"GetFormatName", L"CanUpdate", L"IsNested", L"GetItems"}),
              engine->Operations());
    const std::vector<Request> requests = engine->Requests();
    // The first recorded request is the Open, stamped by ScriptedEngine with the thread that made
    // the call.
    EXPECT_EQ(requests.front().thread, loaded->thread);   // the worker, which ran the open
    EXPECT_NE(::GetCurrentThreadId(), loaded->thread);
    ASSERT_TRUE(loaded->listing);
    ASSERT_TRUE(loaded->listing->root);
    EXPECT_EQ(L"7z", loaded->listing->formatName);
    // Loading only builds a listing; the archive shows nothing until InstallListing is called with
    // it.
    EXPECT_TRUE(archive->IsEmpty());   // nothing installed yet

    EXPECT_TRUE(archive->InstallListing(loaded->listing));
    // Two files, a.txt and b.txt; the docs folder record is not counted.
    EXPECT_EQ(2u, archive->GetFilesCount(nullptr));
    EXPECT_EQ(L"7z", archive->GetFormatName());
    EXPECT_TRUE(SubFolder(archive->GetRootFolder(), L"docs"));

    // Current until the next engine operation: the end of an operation asks nothing before.
    EXPECT_TRUE(archive->RefreshAfterOperation());
    // Still the five requests of the load, so this refresh reached the engine with nothing.
    EXPECT_EQ(5u, engine->Operations().size());
    archive->Test(callback);
    EXPECT_TRUE(archive->RefreshAfterOperation());
    // After Test, the first refresh reloads with four requests and the second asks nothing, giving
    // ten requests in all.
    EXPECT_TRUE(archive->RefreshAfterOperation());
    EXPECT_EQ((std::vector<std::wstring>{L"Open", L"GetFormatName", L"CanUpdate", L"IsNested", L"GetItems", L"Test",
                                         L"GetFormatName", L"CanUpdate", L"IsNested", L"GetItems"}),
              engine->Operations());
}

TEST(ArchiveListing, AFailedOpenLoadsNothingAndAnEmptyListIsNeverCurrent)
{
    auto refused = boost::make_shared<ScriptedEngine>();
    // With answer false, Open returns false and reports Finish(false) to its callback.
    refused->answer = false;
    auto archive = boost::make_shared<Archive>(refused, L"C:\\archives\\t.zip",
                                               boost::make_shared<RecordingCallback>(), true);
    auto loaded = boost::make_shared<Loaded>();
    archive->LoadListingInBackground([loaded](boost::shared_ptr<ArchiveListing> listing) {
        std::lock_guard<std::mutex> lock(loaded->mutex);
        loaded->listing = listing;
        loaded->done = true;
    });
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lock(loaded->mutex);
        return loaded->done;
    }));
    // A refused open hands the callback a null listing, and nothing is asked after the Open.
    EXPECT_FALSE(loaded->listing);
    EXPECT_EQ((std::vector<std::wstring>{L"Open"}), refused->Operations());

    // An engine without an item list: every refresh asks again.
    auto engine = boost::make_shared<ScriptedEngine>();
    // The engine's items stay null, so its GetItems gives no list.
    Archive unlisted(engine, L"C:\\archives\\u.zip", boost::make_shared<RecordingCallback>(), false);
    EXPECT_FALSE(unlisted.RefreshAfterOperation());
    EXPECT_FALSE(unlisted.RefreshAfterOperation());
    // Nine requests across construction and both refreshes: a refresh that gets no list does not
    // make the listing current.
    EXPECT_EQ(9u, engine->Operations().size());
    EXPECT_TRUE(unlisted.IsEmpty());
}

} // namespace
