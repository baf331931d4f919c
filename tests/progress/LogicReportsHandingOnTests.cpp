// How the reports answered at once reach the logic: a refresh hands on what waited when it began
// and gives the GUI thread back to its loop, also when the engine makes reports faster than the
// logic takes them; the refresh's timer stops when reports stop and starts again with the next
// one; and a report the logic could not take stops the operation and makes its end a failure.
#include "foundation/ProcessWindow.h"
#include "foundation/TimerManager.h"
#include "progress/ExtractProgressLogics.h"
#include "progress/Progress.h"
#include "progress/ViewedFiles.h"
#include "ProgressTestSupport.h"
#include "settings/SettingManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace progresstest;

namespace {

std::wstring ItemName(int i) { return L"dir\\file" + std::to_wstring(i) + L".txt"; }
std::wstring Extracted(int i) { return L"C:\\view\\file" + std::to_wstring(i) + L".txt"; }

// How long a side waits for the other before the test gives up.
const std::chrono::seconds kGiveUp(60);

class ReportsHandedOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOperationSettings();
        GetSettingManager()->GetArchiver().extractingForView.Set(true);
    }
    void TearDown() override { ResetOperationSettings(); }

    boost::shared_ptr<IClientCallback> MakeExtraction()
    {
        auto* logic = new ExtractProgressLogic(&main, boost::shared_ptr<IOperationModel>(model), completion.Function());
        return boost::make_shared<Progress>(static_cast<IClientCallback*>(logic));
    }

    // The paths the extraction's dialog was told, in order.
    static std::vector<std::wstring> PathsShown()
    {
        auto& records = RecordedDialogs::Records();
        return records.empty() ? std::vector<std::wstring>() : records.back()->paths;
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    boost::shared_ptr<FakeModel> model{new FakeModel};
    CompletionLog completion;
};

} // namespace

TEST_F(ReportsHandedOn, TheRefreshTimerStopsAfterASecondWithoutReportsAndALaterReportIsStillHandedOnInOrder)
{
    CTimerManager* timers = CTimerManager::Instance();
    const size_t timersBefore = timers->RunningTimers();
    auto progress = MakeExtraction();
    Gate later;
    Gate end;
    GateOpener openLater(later);
    GateOpener openEnd(end);
    std::atomic<bool> done{false};
    std::thread engine([&] {
        progress->Start();
        progress->SetCurrentItem(ItemName(1));
        if (later.Pass()) {
            progress->SetCurrentItem(ItemName(2));
            progress->SetCurrentItem(ItemName(3));
        }
        end.Pass();   // nothing that waits for the logic comes before the test has looked
        progress->Finish(true);
        done = true;
    });

    const bool first = PumpUntil([&] { return PathsShown().size() == 1; });
    const DWORD handedOn = ::GetTickCount();
    const bool timerRuns = timers->RunningTimers() > timersBefore;
    const bool stopped = PumpUntil([&] { return timers->RunningTimers() == timersBefore; });
    const DWORD idle = ::GetTickCount() - handedOn;
    later.Open();
    const bool second = PumpUntil([&] { return PathsShown().size() == 3; });
    end.Open();
    EXPECT_TRUE(PumpUntil([&] { return done && !completion.calls.empty(); }));
    engine.join();

    ASSERT_TRUE(first) << "the first report was not handed on";
    EXPECT_TRUE(timerRuns) << "the refresh runs on a timer while reports may come";
    ASSERT_TRUE(stopped) << "the timer went on without reports";
    EXPECT_GE(idle, 900u) << "the timer stopped before a second without reports";
    EXPECT_TRUE(second) << "the reports after the stop waited for the end";
    EXPECT_EQ((std::vector<std::wstring>{ItemName(1), ItemName(2), ItemName(3)}), PathsShown());
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
}

// The engine stays two items ahead of a registration of viewed files that waits for it: the
// pending list is never empty while the operation runs, so a refresh that took reports until it
// was would not return before the end.
TEST_F(ReportsHandedOn, ALogicSlowerThanTheEngineLetsTheGuiThreadHandleAPostedMessageBetweenTwoRefreshes)
{
    const int items = 30;
    const int ahead = 2;

    struct Pace {
        std::mutex lock;
        std::condition_variable changed;
        int made = 0;         // items the engine told done
        int registered = 0;   // items the logic registered
        // Waits until the condition holds; false when the other side never came.
        bool WaitFor(const std::function<bool()>& condition)
        {
            std::unique_lock<std::mutex> hold(lock);
            return changed.wait_for(hold, kGiveUp, condition);
        }
        void Count(int& counter)
        {
            {
                std::lock_guard<std::mutex> hold(lock);
                ++counter;
            }
            changed.notify_all();
        }
    } pace;

    class PacedRegistry : public IViewedFileRegistry {
    public:
        PacedRegistry(Pace& pace, int items, int ahead) : pace_(pace), items_(items), ahead_(ahead) {}
        void RegisterFile(const std::wstring& diskPath, const std::wstring&, const std::wstring&) override
        {
            const int index = static_cast<int>(files.size());
            if (index == 0) {
                // Behind everything the GUI thread has in its queue now, the refresh under way
                // included.
                ProcessWindow::Instance().Post(AOTL::detail::ActiveJob<>([this] { registeredWhenPostedRan = files.size(); }));
            }
            const int wanted = std::min(index + 1 + ahead_, items_);
            if (!pace_.WaitFor([&] { return pace_.made >= wanted; })) ++gaveUp;
            files.push_back(diskPath);
            pace_.Count(pace_.registered);
        }
        std::vector<std::wstring> files;
        size_t registeredWhenPostedRan = 0;   // none while the message did not run
        int gaveUp = 0;

    private:
        Pace& pace_;
        int items_;
        int ahead_;
    } registry(pace, items, ahead);
    ViewedFileRegistryInstallation installed(&registry);

    auto progress = MakeExtraction();
    std::atomic<bool> done{false};
    std::atomic<int> engineGaveUp{0};
    std::thread engine([&] {
        progress->Start();
        progress->SetTotal(items);
        for (int i = 0; i < items; ++i) {
            if (!pace.WaitFor([&] { return pace.registered + ahead >= i; })) ++engineGaveUp;
            progress->SetCurrentItem(ItemName(i));
            progress->SetCompleted(i + 1);
            progress->ItemDone(Extracted(i));
            pace.Count(pace.made);
        }
        progress->Finish(true);
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done && !completion.calls.empty(); }, 120000));
    engine.join();
    EXPECT_TRUE(PumpQueuedJobs());   // the posted message refers to the registry

    EXPECT_EQ(0, registry.gaveUp);
    EXPECT_EQ(0, engineGaveUp.load());
    EXPECT_GT(registry.registeredWhenPostedRan, 0u) << "the posted message never ran";
    EXPECT_LT(registry.registeredWhenPostedRan, static_cast<size_t>(items))
        << "the refresh kept the GUI thread until the engine had ended";
    std::vector<std::wstring> expected;
    for (int i = 0; i < items; ++i) expected.push_back(Extracted(i));
    EXPECT_EQ(expected, registry.files);
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
}

// A file extracted for viewing that could not be registered: its changes would never be offered
// for writing back, so the extraction has not succeeded, whoever hands the report on.
TEST_F(ReportsHandedOn, AReportTheLogicCouldNotTakeStopsTheNextWaitingCallAndMakesTheEndAFailure)
{
    enum class After { AWaitingCall, TheEnd, TheRelease };
    struct Case {
        const char* name;
        After after;
    };
    const Case cases[] = {
        {"a waiting call follows, then the end", After::AWaitingCall},
        {"the end follows at once", After::TheEnd},
        {"the callback goes before the loop runs", After::TheRelease},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        completion.calls.clear();

        class FailingRegistry : public IViewedFileRegistry {
        public:
            FailingRegistry() : tried_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
            ~FailingRegistry() override { ::CloseHandle(tried_); }
            void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override
            {
                ++tries;
                ::SetEvent(tried_);
                throw std::runtime_error("the folder cannot be watched");
            }
            bool WaitForTry() { return ::WaitForSingleObject(tried_, 60000) == WAIT_OBJECT_0; }
            int tries = 0;

        private:
            HANDLE tried_;
        } registry;
        ViewedFileRegistryInstallation installed(&registry);

        auto progress = MakeExtraction();
        ECallbackResult afterFailure = ResultContinue;
        ECallbackResult failedAnswer = ResultAbort;
        bool tried = true;
        auto engineScript = [&] {
            progress->SetCurrentItem(ItemName(1));
            failedAnswer = progress->ItemDone(Extracted(1));
            if (test.after == After::AWaitingCall) {
                tried = registry.WaitForTry();   // handed on by a refresh
                afterFailure = progress->ReportError(ItemName(2), ErrorCrc);
            }
            progress->Finish(true);
        };

        progress->Start();   // on this thread: the dialog opens at once
        if (test.after == After::TheRelease) {
            std::thread engine(engineScript);   // nothing of it waits for this thread
            engine.join();
            progress.reset();
            EXPECT_TRUE(PumpQueuedJobs());
        } else {
            std::atomic<bool> done{false};
            std::thread engine([&] {
                engineScript();
                done = true;
            });
            EXPECT_TRUE(PumpUntil([&] { return done && !completion.calls.empty(); }));
            engine.join();
        }

        EXPECT_TRUE(tried);
        EXPECT_EQ(1, registry.tries);
        EXPECT_EQ(ResultContinue, failedAnswer) << "answered at once";
        if (test.after == After::AWaitingCall) {
            EXPECT_EQ(ResultAbort, afterFailure);
        }
        EXPECT_EQ(std::vector<bool>{false}, completion.calls);
        EXPECT_EQ(0, main.LockCount());
    }
}
