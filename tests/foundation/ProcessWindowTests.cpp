// The GUI thread's job window: its identity, one job per message, and messages from anyone.
#include <gtest/gtest.h>

#include "foundation/ProcessWindow.h"
#include "GuiTestSupport.h"

#include <string>
#include <vector>

namespace {

TEST(ProcessWindow, IsAMessageOnlyWindowOfTheGuiThread)
{
    ProcessWindow& window = ProcessWindow::Instance();
    EXPECT_EQ(::GetCurrentThreadId(), window.GuiThreadId());
    EXPECT_EQ(&window, &ProcessWindow::Instance());
    wchar_t className[64] = {};
    ::GetClassNameW(window.Window(), className, 64);
    EXPECT_EQ(std::wstring(L"ProcessWindowClass"), className);
    // Among the message-only windows (other programs have theirs too).
    HWND found = nullptr;
    do found = ::FindWindowExW(HWND_MESSAGE, found, L"ProcessWindowClass", nullptr);
    while (found && found != window.Window());
    EXPECT_EQ(window.Window(), found);
    EXPECT_EQ(::GetCurrentThreadId(), ::GetWindowThreadProcessId(window.Window(), nullptr));
}

TEST(ProcessWindow, ForeignJobMessagesNeverUseTheirParameters)
{
    ProcessWindow& window = ProcessWindow::Instance();
    std::vector<int> ran;
    // Messages with arbitrary parameters and nothing queued: nothing happens.
    for (LPARAM lParam : {LPARAM(0), LPARAM(1), LPARAM(0x12345678), LPARAM(-1)})
        EXPECT_EQ(0, ::SendMessageW(window.Window(), ProcessWindow::kJobMessage, 0xDEAD, lParam));

    // With jobs queued, stray messages cannot run anything but the queue's jobs, in order,
    // and each job runs exactly once.
    for (int i = 0; i < 3; ++i) window.Post(AOTL::detail::ActiveJob<>([&ran, i] { ran.push_back(i); }));
    ::SendMessageW(window.Window(), ProcessWindow::kJobMessage, 0, static_cast<LPARAM>(0x4141414141414141LL));
    ASSERT_TRUE(guitest::PumpQueuedJobs());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ran);
}

TEST(ProcessWindow, JobFailuresGoToTheirHandlerAndNeverLeaveTheWindowProcedure)
{
    ProcessWindow& window = ProcessWindow::Instance();
    std::vector<std::string> seen;
    auto record = [&seen](const std::exception& error) { seen.push_back(error.what()); };
    window.Post(AOTL::detail::ActiveJob<>([] { throw std::logic_error("logic"); }, record));
    window.Post(AOTL::detail::ActiveJob<>([] { throw 7; }, record));
    window.Post(AOTL::detail::ActiveJob<>([] { throw std::runtime_error("no handler"); }));
    window.Post(AOTL::detail::ActiveJob<>([] { throw std::runtime_error("throwing handler"); },
                                        [](const std::exception&) { throw std::runtime_error("again"); }));
    window.Post(AOTL::detail::ActiveJob<>([&seen] { seen.push_back("still running"); }));
    ASSERT_TRUE(guitest::PumpQueuedJobs());
    EXPECT_EQ((std::vector<std::string>{"logic", "Unknown exception", "still running"}), seen);
}

} // namespace
