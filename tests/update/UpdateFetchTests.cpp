// The request and its reply: the fetch on the wire against a recording server on a free port
// (what is asked, how the body is gathered, when it fails), the reply document in one table
// through the service, the version texts, and the service's rules for overlapping checks and
// for going while a request is on the wire.
#include "RecordingHttpServer.h"
#include "TestSupport.h"
#include "update/UpdateEngine.h"
#include "update/UpdateService.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Updater::CUpdateEngine;
using Updater::CUpdateService;
using Updater::FetchOptions;
using Updater::UpdateInfo;
using Updater::Version;

namespace {

// The fetch tests talk to a recording server on this machine, each on a free port.
const wchar_t kServer[] = L"127.0.0.1";
const wchar_t kObject[] = L"/update/check?version=1&manual=0";

TEST(UpdateVersion, ReadsDottedTextsAndWritesFourNumbers)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* version;
    };
    const Case cases[] = {
        {L"1.2.0.43875", L"1.2.0.43875"}, {L"2.1", L"2.1.0.0"},           {L"1..5", L"1.5.0.0"},
        {L"1.2.0.43875.7", L"1.2.0.43875"}, {L"beta2.1", L"0.1.0.0"},     {L".5", L"0.5.0.0"},
        {L"", L"0.0.0.0"},                 {L"-3.1", L"-3.1.0.0"},        {L" 7.x8", L"7.0.0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.version, Version::Parse(c.text).ToString()) << "text " << testsupport::Utf8(c.text);
}

// What the fetch tells its handler.
class RecordingInfo : public Updater::Handlers::IInfoHandler {
public:
    void OnFailure() override { calls += "failure;"; }
    void OnNoConnection() override { calls += "no connection;"; }
    void OnData(std::string reply) override
    {
        calls += "data;";
        data = reply;
    }
    // Counts every question, so a test can check the fetch asked exactly once.
    bool IsWanted() override
    {
        ++asked;
        return wanted;
    }
    void OnCancelled() override { calls += "cancelled;"; }

    std::string calls;
    std::string data;
    bool wanted = true;
    int asked = 0;
};

// Runs one fetch on this thread.
RecordingInfo Fetch(unsigned short port, FetchOptions options = FetchOptions())
{
    RecordingInfo info;
    options.port = port;
    CUpdateEngine engine(&info, kServer, kObject, options);
    engine.RequestUpdateInfo();
    return info;
}

TEST(UpdateFetch, AsksOneGetOfTheObjectAsRavoUpdate)
{
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    server.SetReply({200, "<Update/>"});
    const RecordingInfo info = Fetch(server.Port());
    EXPECT_EQ("data;", info.calls);
    EXPECT_EQ("<Update/>", info.data);
    ASSERT_EQ(1u, server.Requests().size());
    const RecordingHttpServer::Request request = server.Requests()[0];
    EXPECT_EQ("GET", request.method);
    EXPECT_EQ("/update/check?version=1&manual=0", request.target);
    EXPECT_EQ("Ravo Update", request.userAgent);
    // The Host header carries the port, since the free port is not the default 80.
    EXPECT_EQ("127.0.0.1:" + std::to_string(server.Port()), request.host);
}

// The cases take chunks of 4096 bytes. A zero byte cuts only its own chunk: "ab", a zero byte and
// 4093 bytes make the first chunk, which keeps "ab"; the next chunk "next" is kept whole, giving
// "abnext".
TEST(UpdateFetch, GathersTheWholeBodyWhateverItsStatusAndCutsAChunkAtItsZeroByte)
{
    const std::string page(4096, 'a');
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string data;
    };
    const Case cases[] = {
        {"exactly one full chunk", 200, page, page},
        {"more than one chunk", 200, page + page + "tail", page + page + "tail"},
        {"an error page", 404, "<html>Not Found</html>", "<html>Not Found</html>"},
        {"an empty body", 200, "", ""},
        {"a zero byte in a small body", 200, std::string("abc\0def", 7), "abc"},
        {"a zero byte in the second chunk", 200, page + std::string("x\0yz", 4), page + "x"},
        {"a zero byte in the first chunk only", 200, std::string("ab\0", 3) + std::string(4093, 'c') + "next",
         "abnext"},
    };
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    for (const Case& c : cases) {
        server.SetReply({c.status, c.body});
        const RecordingInfo info = Fetch(server.Port());
        EXPECT_EQ("data;", info.calls) << c.what;
        // The sizes are compared first, so a cut body shows its length in the message.
        EXPECT_EQ(c.data.size(), info.data.size()) << c.what;
        EXPECT_TRUE(c.data == info.data) << c.what;
    }
}

TEST(UpdateFetch, EndsWithOneReportWhenItCannotGoOn)
{
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    server.SetReply({200, "<Update/>"});
    // The gone server closes its port when it leaves the block, leaving a port nobody listens on.
    unsigned short closedPort = 0;
    {
        RecordingHttpServer gone(0);
        closedPort = gone.Port();
    }
    // The machine is asked whether it is connected before anything is opened: without a
    // connection the server hears nothing, with one the request follows the question.
    std::vector<size_t> heardWhenAsked;
    FetchOptions offline;
    // Each answer records how many requests the server had heard when asked; {0, 0} shows the
    // question always comes before any request.
    offline.isConnected = [&] {
        heardWhenAsked.push_back(server.Requests().size());
        return false;
    };
    FetchOptions online;
    online.isConnected = [&] {
        heardWhenAsked.push_back(server.Requests().size());
        return true;
    };
    EXPECT_EQ("no connection;", Fetch(server.Port(), offline).calls);
    EXPECT_TRUE(server.Requests().empty()) << "a machine without connection sent a request";
    EXPECT_EQ("data;", Fetch(server.Port(), online).calls);
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ((std::vector<size_t>{0, 0}), heardWhenAsked);
    EXPECT_EQ("failure;", Fetch(closedPort, online).calls) << "nobody listens on the port";

    // The fourth field makes the server reset the connection instead of answering.
    server.SetReply({200, "", false, true});
    EXPECT_EQ("failure;", Fetch(server.Port(), online).calls) << "the server resets the connection without an answer";

    // The owner no longer wants the answer when the first chunk comes.
    server.SetReply({200, "<Update/>"});
    // IsWanted answers false, so the fetch reports cancellation in place of the data.
    RecordingInfo unwanted;
    unwanted.wanted = false;
    {
        // FetchOptions{port} sets only the port; every other option keeps its default.
        CUpdateEngine engine(&unwanted, kServer, kObject, FetchOptions{server.Port()});
        engine.RequestUpdateInfo();
    }
    EXPECT_EQ("cancelled;", unwanted.calls);
    EXPECT_EQ(1, unwanted.asked);

    // A server that takes the request and stays silent.
    server.SetReply({200, "late", true});
    FetchOptions impatient = online;
    impatient.silenceLimitMs = 300;
    EXPECT_EQ("failure;", Fetch(server.Port(), impatient).calls);
    server.Release();
}

// What the service tells its owner, waited for.
class RecordingOwner : public Updater::Handlers::IUpdateHandler {
public:
    void OnUpdateInfo(const UpdateInfo& reply) override { Record("info", &reply); }
    void OnNoConnection() override { Record("no connection", nullptr); }
    void OnFailure() override { Record("failure", nullptr); }

    // The reports so far, once there are count of them; empty after the limit.
    std::string WaitFor(size_t count, DWORD limitMs = 20000)
    {
        std::unique_lock<std::mutex> hold(lock_);
        if (!changed_.wait_for(hold, std::chrono::milliseconds(limitMs), [&] { return reports_ >= count; }))
            return std::string();
        return calls_;
    }
    UpdateInfo Info()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return info_;
    }

private:
    void Record(const char* what, const UpdateInfo* reply)
    {
        std::unique_lock<std::mutex> hold(lock_);
        calls_ += std::string(what) + ";";
        if (reply) info_ = *reply;
        ++reports_;
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::string calls_;
    UpdateInfo info_;
    size_t reports_ = 0;
};

// Builds a reply document with the four elements; the addresses default to those the table
// expects.
std::string Document(const std::string& needUpdate, const std::string& version, const std::string& install = "http://i/",
                     const std::string& whatsNew = "http://w/")
{
    return RecordingHttpServer::ReplyDocument(needUpdate, version, install, whatsNew);
}

TEST(UpdateService, ReadsTheReplyDocument)
{
    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* outcome;
        bool needUpdate;
        const wchar_t* version;
    };
    // Any nonzero number in NeedUpdate means an update; text that is not a number reads as 0. The
    // status is ignored when the four elements read. An empty or self-closing element, a leading
    // comment, a missing or differently cased name, or an unreadable first duplicate fails.
    const Case cases[] = {
        {"1 needs an update", 200, Document("1", "2.1"), "info;", true, L"2.1.0.0"},
        {"2 needs an update", 200, Document("2", "1.2.0.43875"), "info;", true, L"1.2.0.43875"},
        {"-1 needs an update", 200, Document("-1", "1..5"), "info;", true, L"1.5.0.0"},
        {"0 needs none", 200, Document("0", "1.2.0.43875.7"), "info;", false, L"1.2.0.43875"},
        {"true reads as 0", 200, Document("true", "beta2.1"), "info;", false, L"0.1.0.0"},
        {"yes reads as 0", 200, Document("yes", "3"), "info;", false, L"3.0.0.0"},
        {"an error page with the four elements counts", 500, Document("1", "9.9"), "info;", true, L"9.9.0.0"},
        {"elements in any order, with others, attributes and comments", 200,
         "<r a='1'><!-- c --><WhatNewUrl>http://w/</WhatNewUrl><X/><InstallUrl>http://i/</InstallUrl>"
         "<CurrentVersion>4.0</CurrentVersion><NeedUpdate> 1 </NeedUpdate></r>",
         "info;", true, L"4.0.0.0"},
        {"a 404 page", 404, "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>",
         "failure;", false, L""},
        {"an empty InstallUrl", 200, Document("1", "2.1", ""), "failure;", false, L""},
        {"a self-closing InstallUrl", 200,
         "<r><NeedUpdate>1</NeedUpdate><CurrentVersion>2</CurrentVersion><InstallUrl/><WhatNewUrl>w</WhatNewUrl></r>",
         "failure;", false, L""},
        {"a comment first in an element", 200, Document("<!-- x -->1", "2"), "failure;", false, L""},
        {"a missing element", 200, "<r><NeedUpdate>1</NeedUpdate><CurrentVersion>2</CurrentVersion></r>", "failure;",
         false, L""},
        {"an unreadable first of two elements of a name", 200,
         "<r><NeedUpdate/><NeedUpdate>1</NeedUpdate><CurrentVersion>2</CurrentVersion>"
         "<InstallUrl>i</InstallUrl><WhatNewUrl>w</WhatNewUrl></r>",
         "failure;", false, L""},
        {"element names are compared with their case", 200,
         "<r><needupdate>1</needupdate><CurrentVersion>2</CurrentVersion><InstallUrl>i</InstallUrl>"
         "<WhatNewUrl>w</WhatNewUrl></r>",
         "failure;", false, L""},
        {"no document at all", 200, "", "failure;", false, L""},
    };
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    for (const Case& c : cases) {
        server.SetReply({c.status, c.body});
        RecordingOwner owner;
        {
            CUpdateService service(&owner, FetchOptions{server.Port()});
            ASSERT_TRUE(service.CheckForUpdate(kServer, L"/update/check", L"?q=1")) << c.what;
            EXPECT_EQ(c.outcome, owner.WaitFor(1)) << c.what;
        }
        // Only an info report carries a reply to compare.
        if (std::string(c.outcome) != "info;") continue;
        const UpdateInfo info = owner.Info();
        EXPECT_EQ(c.needUpdate, info.needUpdate) << c.what;
        EXPECT_EQ(c.version, info.currentVersion.ToString()) << c.what;
        EXPECT_EQ(L"http://i/", info.installUrl) << c.what;
        EXPECT_EQ(L"http://w/", info.whatsNewUrl) << c.what;
    }
    // The first case's request shows the query is appended straight to the path.
    EXPECT_EQ("/update/check?q=1", server.Requests().at(0).target) << "the query follows the path directly";
}

TEST(UpdateService, ReadsEntitiesAndTheAnsiTextOfTheAddresses)
{
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    // The &amp; in the install address must come back as a plain ampersand.
    server.SetReply({200, Document("1", "2", "http://d/get?a=1&amp;b=2", "http://d/new")});
    RecordingOwner owner;
    CUpdateService service(&owner, FetchOptions{server.Port()});
    ASSERT_TRUE(service.CheckForUpdate(kServer, L"/u", L""));
    ASSERT_EQ("info;", owner.WaitFor(1));
    EXPECT_EQ(L"http://d/get?a=1&b=2", owner.Info().installUrl);
}

TEST(UpdateService, RefusesASecondCheckWhileOneRunsAndReportsAMachineWithoutConnection)
{
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    // The first reply is held, so the first check is still on the wire when the second is tried.
    server.SetReply({200, Document("0", "1"), true});
    RecordingOwner owner;
    CUpdateService service(&owner, FetchOptions{server.Port()});
    ASSERT_TRUE(service.CheckForUpdate(kServer, L"/u", L"?first"));
    ASSERT_TRUE(server.WaitForRequests(1));
    // The second check is refused while the first one is still waiting for its reply.
    EXPECT_FALSE(service.CheckForUpdate(kServer, L"/u", L"?second"));
    server.Release();
    EXPECT_EQ("info;", owner.WaitFor(1));
    // The ended check lets the next one start.
    server.SetReply({200, Document("0", "1")});
    ASSERT_TRUE(service.CheckForUpdate(kServer, L"/u", L"?third"));
    // WaitFor counts all reports so far, so the second info is the second entry.
    EXPECT_EQ("info;info;", owner.WaitFor(2));
    ASSERT_EQ(2u, server.Requests().size());
    EXPECT_EQ("/u?third", server.Requests()[1].target);

    // A machine without connection asks nothing.
    RecordingOwner offlineOwner;
    FetchOptions offline{server.Port()};
    // Without a connection the service reports it, and the server's count stays at the two earlier
    // requests.
    offline.isConnected = [] { return false; };
    CUpdateService offlineService(&offlineOwner, offline);
    ASSERT_TRUE(offlineService.CheckForUpdate(kServer, L"/u", L""));
    EXPECT_EQ("no connection;", offlineOwner.WaitFor(1));
    EXPECT_EQ(2u, server.Requests().size());
}

// Runs the work on a thread of its own; false when it has not ended within the limit (the
// thread is then left to its hang, so that the test fails instead of hanging too).
bool EndsWithin(DWORD limitMs, const std::function<void()>& work)
{
    // A manual-reset event the worker sets when the work has ended.
    const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([work, done] {
        work();
        ::SetEvent(done);
    });
    if (::WaitForSingleObject(done, limitMs) != WAIT_OBJECT_0) {
        // On timeout the thread is detached and the event is left open, because the detached
        // thread may still set it.
        worker.detach();
        return false;
    }
    worker.join();
    ::CloseHandle(done);
    return true;
}

TEST(UpdateService, GoesAtOnceWhileARequestIsOnTheWireAndReportsNothingAfterwards)
{
    RecordingHttpServer server(0);
    ASSERT_TRUE(server.Listening());
    server.SetReply({200, Document("1", "2"), true});
    RecordingOwner owner;
    auto service = std::make_unique<CUpdateService>(&owner, FetchOptions{server.Port()});
    ASSERT_TRUE(service->CheckForUpdate(kServer, L"/u", L""));
    ASSERT_TRUE(server.WaitForRequests(1));
    // The service is destroyed on another thread, so a hang is reported as a failure instead of
    // stopping the test run.
    EXPECT_TRUE(EndsWithin(5000, [&] { service.reset(); })) << "the service waited for the network";
    server.Release();
    // The request ends unheard: a report after the service went would reach the owner, and none
    // does while the next check runs through.
    server.SetReply({200, Document("0", "1")});
    RecordingOwner next;
    CUpdateService again(&next, FetchOptions{server.Port()});
    ASSERT_TRUE(again.CheckForUpdate(kServer, L"/u", L""));
    EXPECT_EQ("info;", next.WaitFor(1));
    // With a limit of 0 only reports already received count: the first owner must have received
    // none.
    EXPECT_EQ(std::string(), owner.WaitFor(1, 0));
}

} // namespace
