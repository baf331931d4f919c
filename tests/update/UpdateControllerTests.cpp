// The update controller against a recording server on 127.0.0.1, port 80 as the program asks:
// the request it composes, every outcome of a check with what the user sees and what is stored
// (time through a clock of the test's), overlapping checks, and the controller going while the
// outcome waits for the GUI thread or is shown there.
#include "foundation/MessageFormat.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "ProgressTestSupport.h"
#include "RecordingHttpServer.h"
#include "resource.h"
#include "update/UpdateController.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using progresstest::PumpUntil;
using progresstest::ScriptedBoxes;

// The stored next-check times in the tests below derive from this fixed clock: 1700086400 is kNow
// plus 86400 seconds (one day), and 1700604800 is kNow plus 604800 seconds (seven days).
constexpr int64_t kNow = 1700000000;

// The dialog as the controller sees it: it records what it was asked to show and answers as told.
class ScriptedDialog : public IUpdateDialog {
public:
    // One record per Show call, so a test can count the dialogs and read the addresses and
    // check-box flag each one received.
    struct Shown {
        std::wstring installUrl;
        std::wstring whatsNewUrl;
        bool withCheckBox;
    };

    // The arguments are recorded before whileShown runs, so a test that destroys the controller
    // from inside this call still finds the dialog counted.
    void Show(const std::wstring& installUrl, const std::wstring& whatsNewUrl, bool showDontShowAgain) override
    {
        shown.push_back({installUrl, whatsNewUrl, showDontShowAgain});
        if (whileShown) whileShown();
    }
    // Both answers are set by the test before the check and are read back by the controller after
    // Show returns.
    bool IsDontShowAgain() override { return dontShowAgain; }
    bool IsPostponed() override { return postponed; }

    std::vector<Shown> shown;
    bool dontShowAgain = false;
    bool postponed = false;
    // Runs while the controller is still inside its Show call; empty by default.
    std::function<void()> whileShown;
};

class UpdateControllerTest : public ::testing::Test {
protected:
    // The settings start fresh for each test and the clock always returns kNow, so every stored
    // next-check time can be compared as exact text.
    void SetUp() override
    {
        update_ = &updatetest::FreshUpdateSettings();
        dialog_ = boost::make_shared<ScriptedDialog>();
        environment_.now = [] { return kNow; };
    }

    // Each controller gets the fixture's dialog and environment_, so the tests change environment_
    // (connection test, string source) before calling this.
    std::unique_ptr<UpdateController> MakeController()
    {
        return std::make_unique<UpdateController>(dialog_, environment_);
    }

    // Runs one check to its end, as the GUI thread does.
    bool RunCheck(UpdateController& controller, bool manual)
    {
        controller.CheckForUpdate(manual);
        // Pumps the GUI thread until the check reports it has finished; false after 20000 ms,
        // which the callers turn into an assertion.
        return PumpUntil([&] { return controller.IsFinished(); }, 20000);
    }

    std::string ExpectedTarget(bool manual) const
    {
        // For example, manual == true gives "/update/check?version=1.2.0.43875&manual=1&client="
        // followed by the client mark and "&lang=en".
        return "/update/check?version=1.2.0.43875&manual=" + std::string(manual ? "1" : "0") +
               "&client=" + updatetest::ClientMark() + "&lang=en";
    }

    // Records every message box the controller raises, with its text, caption and style.
    ScriptedBoxes boxes_;
    // The server listens on port 80, which the controller asks, so each test that talks to it
    // first asserts Listening().
    RecordingHttpServer server_{80, updatetest::ClientMark()};
    Settings::Update* update_ = nullptr;
    boost::shared_ptr<ScriptedDialog> dialog_;
    UpdateEnvironment environment_;
};

// Both checks get the same no-update reply, so only the request differs between the manual and the
// automatic run.
TEST_F(UpdateControllerTest, AsksTheServerOnPort80ForTheProgramsVersionTheKindOfCheckAndTheClient)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("0", "1.2.0.43875", "http://i/", "http://w/")});
    auto controller = MakeController();
    // A controller that has never checked reports itself finished, so the menu item is usable from
    // the start.
    EXPECT_TRUE(controller->IsFinished()) << "no check before the first";
    ASSERT_TRUE(RunCheck(*controller, true));
    ASSERT_TRUE(RunCheck(*controller, false));
    const std::vector<RecordingHttpServer::Request> requests = server_.Requests();
    ASSERT_EQ(2u, requests.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ("GET", requests[i].method);
        // i == 0 is the manual check, run first.
        EXPECT_EQ(ExpectedTarget(i == 0), requests[i].target);
        EXPECT_EQ("Ravo Update", requests[i].userAgent);
        // The Host header carries no port because 80 is the default one.
        EXPECT_EQ("127.0.0.1", requests[i].host) << "port 80 is the default one";
    }
}

TEST_F(UpdateControllerTest, ShowsAndStoresWhatEachOutcomeCallsFor)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    const std::string noUpdate = RecordingHttpServer::ReplyDocument("0", "1.2.0.43875", "http://i/", "http://w/");
    const std::string update = RecordingHttpServer::ReplyDocument("1", "2.1", "http://i/get", "http://w/new");
    const std::string page404 = "<html><body>Not Found</body></html>";
    // NoDialog means the update dialog never appeared; WithoutBox and WithBox give the check-box
    // flag it was shown with.
    enum { NoDialog = -1, WithoutBox = 0, WithBox = 1 };
    struct Row {
        const char* what;
        bool manual;
        bool connected;
        int status;
        std::string body;
        bool dontShowBefore;
        bool answerDontShow;
        bool answerPostponed;
        // A message of 0 means no message box at all; icon is then also 0.
        unsigned message;   // 0: none
        unsigned icon;
        int dialog;
        // next, lastVersion and dontShowAfter are the settings expected after the check, next as
        // the stored text.
        const wchar_t* next;
        const wchar_t* lastVersion;
        bool dontShowAfter;
    };
    const Row rows[] = {
        {"manual, no connection", true, false, 200, noUpdate, false, false, false, IDS_NO_INTERNET,
         MB_ICONWARNING, NoDialog, L"0", L"", false},
        {"automatic, no connection", false, false, 200, noUpdate, false, false, false, 0, 0, NoDialog, L"0", L"",
         false},
        {"manual, failed", true, true, 404, page404, false, false, false, IDS_UPDATE_CHECK_FAILED, MB_ICONWARNING,
         NoDialog, L"0", L"", false},
        {"automatic, failed", false, true, 404, page404, false, false, false, 0, 0, NoDialog, L"0", L"", false},
        {"manual, no update", true, true, 200, noUpdate, false, false, false, IDS_NO_NEWER_VERSION,
         MB_ICONINFORMATION, NoDialog, L"0", L"", false},
        {"automatic, no update", false, true, 200, noUpdate, false, false, false, 0, 0, NoDialog, L"1700086400", L"",
         false},
        {"manual, update, don't show", true, true, 200, update, true, false, false, 0, 0, WithoutBox, L"0", L"",
         true},
        {"automatic, update, don't show", false, true, 200, update, true, false, false, 0, 0, NoDialog,
         L"1700086400", L"", true},
        {"manual, update", true, true, 200, update, false, true, true, 0, 0, WithoutBox, L"0", L"", false},
        {"automatic, update, postponed with the box", false, true, 200, update, false, true, true, 0, 0, WithBox,
         L"1700604800", L"2.1.0.0", true},
        {"automatic, update, not postponed", false, true, 200, update, false, false, false, 0, 0, WithBox,
         L"1700086400", L"2.1.0.0", false},
    };
    // Each row resets the settings, the reply, the dialog's answers and the boxes, and builds a
    // new controller. The server's request list is the only thing kept across rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        updatetest::FreshUpdateSettings().dontShowUpdate.Set(row.dontShowBefore);
        server_.SetReply({row.status, row.body});
        dialog_->shown.clear();
        dialog_->dontShowAgain = row.answerDontShow;
        dialog_->postponed = row.answerPostponed;
        boxes_.shown.clear();
        // The server keeps earlier rows' requests, so this row's request is counted from here.
        const size_t asked = server_.Requests().size();
        // Captured by value, so each row's controller sees only its own answer.
        environment_.fetch.isConnected = [connected = row.connected] { return connected; };
        auto controller = MakeController();
        ASSERT_TRUE(RunCheck(*controller, row.manual));

        EXPECT_EQ(asked + (row.connected ? 1 : 0), server_.Requests().size())
            << "a machine without connection asks nothing";
        if (row.message) {
            ASSERT_EQ(1u, boxes_.shown.size());
            EXPECT_EQ(LoadResourceString(row.message), boxes_.shown[0].text);
            EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
            // MB_ICONMASK keeps only the icon bits of the box's style.
            EXPECT_EQ(row.icon, boxes_.shown[0].style & MB_ICONMASK);
        } else {
            EXPECT_TRUE(boxes_.shown.empty());
        }
        if (row.dialog == NoDialog) {
            EXPECT_TRUE(dialog_->shown.empty());
        } else {
            ASSERT_EQ(1u, dialog_->shown.size());
            // Every row that shows the dialog uses the update reply, whose addresses are these
            // two.
            EXPECT_EQ(L"http://i/get", dialog_->shown[0].installUrl);
            EXPECT_EQ(L"http://w/new", dialog_->shown[0].whatsNewUrl);
            EXPECT_EQ(row.dialog == WithBox, dialog_->shown[0].withCheckBox);
        }
        EXPECT_EQ(row.next, update_->nextUpdateTime.Get());
        EXPECT_EQ(row.lastVersion, update_->lastUpdateVersion.Get());
        EXPECT_EQ(row.dontShowAfter, update_->dontShowUpdate.Get());
    }
    // If the two strings were equal, the failed rows and the no-update rows above could not be
    // told apart by their text.
    EXPECT_NE(LoadResourceString(IDS_UPDATE_CHECK_FAILED), LoadResourceString(IDS_NO_NEWER_VERSION))
        << "a failed check does not say that there is no newer version";
}

TEST_F(UpdateControllerTest, AQueryThatCannotBeFormattedIsAnErrorWithoutARequest)
{
    // Only the query string is replaced, with a text the controller cannot format; every other
    // string still comes from the resources.
    environment_.text = [](int id) {
        return id == IDS_UPDATE_QUERY ? std::wstring(L"?v=%1%&m=%2%&c=%3%") : LoadResourceString(id);
    };
    auto controller = MakeController();
    for (bool manual : {true, false}) {
        boxes_.shown.clear();
        controller->CheckForUpdate(manual);
        // Without pumping: a query that cannot be formatted ends the check inside CheckForUpdate
        // itself.
        EXPECT_TRUE(controller->IsFinished()) << "the menu item is usable again";
        ASSERT_EQ(1u, boxes_.shown.size());
        // Unlike a failed network check, this error is shown for both kinds of check, with the
        // error icon.
        EXPECT_EQ(LoadResourceString(IDS_UPDATE_REQUEST_FAILED), boxes_.shown[0].text);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes_.shown[0].style & MB_ICONMASK);
    }
    // No request reached the server, and neither check stored a next time.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(L"0", update_->nextUpdateTime.Get());
}

TEST_F(UpdateControllerTest, AManualCheckDuringAnAutomaticOneIsRefused)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    // The true holds the reply back until Release, keeping the automatic check on the wire.
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("0", "1", "http://i/", "http://w/"), true});
    auto controller = MakeController();
    controller->CheckForUpdate(false);
    ASSERT_TRUE(server_.WaitForRequests(1));
    EXPECT_FALSE(controller->IsFinished());
    // The manual check while the automatic one is on the wire is refused: no request and no box
    // follow from it.
    controller->CheckForUpdate(true);
    EXPECT_FALSE(controller->IsFinished());
    server_.Release();
    ASSERT_TRUE(PumpUntil([&] { return controller->IsFinished(); }, 20000));
    EXPECT_EQ(1u, server_.Requests().size()) << "the refused check asked nothing";
    EXPECT_TRUE(boxes_.shown.empty()) << "the automatic check found no update and says nothing";
    // The automatic outcome is still stored: kNow plus one day.
    EXPECT_EQ(L"1700086400", update_->nextUpdateTime.Get());

    // Once the first check has ended, a manual check runs normally and becomes the second request.
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("0", "1", "http://i/", "http://w/")});
    ASSERT_TRUE(RunCheck(*controller, true));
    ASSERT_EQ(2u, server_.Requests().size());
    EXPECT_EQ(ExpectedTarget(true), server_.Requests()[1].target);
}

TEST_F(UpdateControllerTest, GoingUnderItsOwnDialogLeavesNothingBehind)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("1", "2.1", "http://i/", "http://w/")});
    auto controller = MakeController();
    // The program closes while the dialog is open: the controller goes below the dialog's call.
    dialog_->postponed = true;
    dialog_->dontShowAgain = true;
    // Destroys the controller from inside Show, before the controller can read the postponed and
    // don't-show answers that would otherwise be stored.
    dialog_->whileShown = [&] { controller.reset(); };
    controller->CheckForUpdate(false);
    // Ends when whileShown has run and reset the pointer.
    ASSERT_TRUE(PumpUntil([&] { return !controller; }, 20000));
    EXPECT_EQ(1u, dialog_->shown.size());
    // Nothing was stored, although the answers given would have set all three settings in the
    // table test.
    EXPECT_EQ(L"0", update_->nextUpdateTime.Get());
    EXPECT_EQ(L"", update_->lastUpdateVersion.Get());
    EXPECT_FALSE(update_->dontShowUpdate.Get());
}

TEST_F(UpdateControllerTest, GoingWhileTheOutcomeWaitsForTheGuiThreadDropsIt)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("1", "2.1", "http://i/", "http://w/")});
    auto controller = MakeController();
    controller->CheckForUpdate(true);
    // Nothing is dispatched here: the outcome stays queued for the GUI thread.
    const DWORD start = ::GetTickCount();
    // MsgWaitForMultipleObjects with no handles only waits up to 10 ms for a posted message and
    // takes none off the queue, so the outcome's job stays queued. The unsigned tick difference
    // stays correct across a wrap.
    while (ProcessWindow::Instance().QueuedJobs() == 0 && ::GetTickCount() - start < 20000)
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
    ASSERT_NE(0u, ProcessWindow::Instance().QueuedJobs());
    // The controller goes while its job is still queued; pumping afterwards must run that job
    // without showing anything.
    controller.reset();
    ASSERT_TRUE(progresstest::PumpQueuedJobs());
    EXPECT_TRUE(dialog_->shown.empty());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(UpdateControllerTest, GoesAtOnceWhileTheServerHasNotAnswered)
{
    ASSERT_TRUE(server_.Listening()) << "port 80 of 127.0.0.1";
    // The reply is held, so the manual check is still waiting for the server when the controller
    // is destroyed.
    server_.SetReply({200, RecordingHttpServer::ReplyDocument("1", "2.1", "http://i/", "http://w/"), true});
    auto controller = MakeController();
    controller->CheckForUpdate(true);
    ASSERT_TRUE(server_.WaitForRequests(1));
    const DWORD start = ::GetTickCount();
    controller.reset();
    // Destruction must not wait for the held request: it has to end within 5 seconds.
    EXPECT_LT(::GetTickCount() - start, 5000u);
    // Released only after the controller has gone; no box may appear from the late reply.
    server_.Release();
    EXPECT_TRUE(boxes_.shown.empty());
}

} // namespace
