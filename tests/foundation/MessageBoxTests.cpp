// Message boxes from any thread: which thread shows them, their owner, style, texts and
// answers (through a presenter that answers without a window), custom questions, and one real
// box found on the screen and answered by pressing its button.
#include <gtest/gtest.h>

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "GuiTestSupport.h"
#include "resource.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One standard box request: the thread that showed it, its owner, its texts and its style.
struct Shown {
    DWORD thread;
    HWND owner;
    std::wstring text;
    std::wstring caption;
    unsigned style;
};

// Answers boxes without showing a window. Requests come from the GUI thread and from workers, so
// each standard request is recorded under a mutex.
class AnsweringPresenter : public IMessageBoxPresenter {
public:
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned style) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown.push_back({::GetCurrentThreadId(), owner, text, caption, style});
        // The request is recorded before the throw, so failed attempts are listed too.
        if (!failure.empty()) throw std::runtime_error(failure);
        return answer;
    }
    // Custom requests keep only the details of the last request.
    int ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                      const CancelHook& hook) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        customCaption = caption;
        customOwner = owner;
        customControls = controls.size();
        hookPassed = static_cast<bool>(hook);
        return customAnswer;
    }
    std::vector<Shown> Get()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown;
    }

    int answer = IDOK;
    std::string failure;
    // With -1, the custom box is reported as not laid out, and the tests below expect a standard
    // box to be shown in its place.
    int customAnswer = -1;
    std::wstring customCaption;
    HWND customOwner = nullptr;
    size_t customControls = 0;
    bool hookPassed = false;

private:
    std::mutex mutex_;
    std::vector<Shown> shown;
};

// A hidden window marked as the program's main window for its lifetime.
class HiddenMainWindow {
public:
    HiddenMainWindow()
    {
        // A hidden popup window, never shown, marked as the main window so that boxes given no
        // owner take it as their owner.
        window = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        MarkAsMainWindow(window);
    }
    ~HiddenMainWindow()
    {
        // The mark is cleared before the window is destroyed.
        ClearMainWindowMark(window);
        ::DestroyWindow(window);
    }
    HWND window;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcessWindow::Instance();
        // The presenter is installed before the factory is created. TearDown undoes both in
        // reverse order.
        SetMessageBoxPresenter(&presenter_);
        CreateMessageFactory();
    }
    void TearDown() override
    {
        ReleaseMessageFactory();
        SetMessageBoxPresenter(nullptr);
    }

    template <class R>
    static std::future<R> OnWorker(std::function<R()> work)
    {
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
        std::future<R> result = task->get_future();
        std::thread([task] { (*task)(); }).detach();
        return result;
    }
    template <class R>
    static bool ReadyWhilePumping(std::future<R>& result)
    {
        return guitest::PumpUntil([&] { return result.wait_for(0ms) == std::future_status::ready; });
    }

    HiddenMainWindow main_;
    AnsweringPresenter presenter_;
};

TEST_F(MessageBoxTest, QuestionFromAWorkerIsShownOnTheGuiThreadOverTheMainWindow)
{
    // Two different answers show that the result comes from the presenter and not from a fixed
    // value.
    for (int answer : {IDYES, IDNO}) {
        presenter_.answer = answer;
        DWORD workerThread = 0;
        std::future<int> result = OnWorker<int>([&] {
            workerThread = ::GetCurrentThreadId();
            return ShowQuestion(MessageFormat(204) % 135, MessageFormat(100), MB_YESNO);
        });
        ASSERT_TRUE(ReadyWhilePumping(result));
        EXPECT_EQ(answer, result.get());
    }
    std::vector<Shown> shown = presenter_.Get();
    ASSERT_EQ(2u, shown.size());
    for (const Shown& box : shown) {
        // Although a worker asked, each box was shown on the GUI thread, owned by the main window
        // because no owner was given, with MB_ICONQUESTION added to the style.
        EXPECT_EQ(::GetCurrentThreadId(), box.thread);
        EXPECT_EQ(main_.window, box.owner);
        EXPECT_EQ(std::wstring(L"Question: inserted text?"), box.text);
        EXPECT_EQ(std::wstring(L"Test caption"), box.caption);
        EXPECT_EQ(unsigned(MB_YESNO | MB_ICONQUESTION), box.style);
    }
}

TEST_F(MessageBoxTest, StylesOwnersAndThreadsOfEveryForm)
{
    using Form = int (*)(const MessageFormat&, const MessageFormat&, unsigned, HWND, bool);
    HWND explicitOwner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                           nullptr);
    struct Case {
        Form form;
        unsigned addedBit;
        HWND owner;
        bool direct;
    };
    // Each form with the icon bit it adds, an owner (or null), and the direct flag.
    std::vector<Case> cases = {
        {&ShowMessage, 0, nullptr, false},          {&ShowError, MB_ICONERROR, nullptr, true},
        {&ShowQuestion, MB_ICONQUESTION, explicitOwner, false},
        {&ShowWarning, MB_ICONWARNING, explicitOwner, true},
        {&ShowInformation, MB_ICONINFORMATION, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case is asked once from this thread and once from a worker.
        for (bool fromWorker : {false, true}) {
            presenter_.answer = IDRETRY;
            DWORD callingThread = ::GetCurrentThreadId();
            int result;
            if (fromWorker) {
                std::future<int> future = OnWorker<int>([&] {
                    callingThread = ::GetCurrentThreadId();
                    return c.form(MessageFormat(202), MessageFormat(100), MB_RETRYCANCEL, c.owner, c.direct);
                });
                ASSERT_TRUE(ReadyWhilePumping(future));
                result = future.get();
            } else {
                // On the GUI thread no job is queued: the box is shown without any pumping.
                result = c.form(MessageFormat(202), MessageFormat(100), MB_RETRYCANCEL, c.owner, c.direct);
            }
            EXPECT_EQ(IDRETRY, result);
            Shown box = presenter_.Get().back();
            EXPECT_EQ(unsigned(MB_RETRYCANCEL) | c.addedBit, box.style);
            // A null owner falls back to the main window.
            EXPECT_EQ(c.owner ? c.owner : main_.window, box.owner);
            // Direct boxes appear on the calling thread; the others always appear on the GUI
            // thread. For example, ShowError asked from a worker is shown on that worker.
            DWORD expectedThread = c.direct ? callingThread : ::GetCurrentThreadId();
            EXPECT_EQ(expectedThread, box.thread) << "direct " << c.direct << " from worker " << fromWorker;
        }
    }
    ::DestroyWindow(explicitOwner);
}

TEST_F(MessageBoxTest, FailureWhileShowingForAWorkerReachesItWithTheText)
{
    // Makes the presenter throw this text after recording the request.
    presenter_.failure = "no room for a box";
    std::future<std::string> result = OnWorker<std::string>([] {
        try {
            ShowError(MessageFormat(202), MessageFormat(100), MB_OK);
            return std::string("shown");
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    });
    ASSERT_TRUE(ReadyWhilePumping(result));
    // The exception raised on the GUI thread reaches the worker with its text.
    EXPECT_EQ("no room for a box", result.get());
}

TEST_F(MessageBoxTest, WithoutAFactoryBoxesAppearOnTheCallingThread)
{
    ReleaseMessageFactory();
    std::future<DWORD> worker = OnWorker<DWORD>([] {
        ShowMessage(MessageFormat(202), MessageFormat(100), MB_OK);
        return ::GetCurrentThreadId();
    });
    ASSERT_EQ(std::future_status::ready, worker.wait_for(10s));   // the GUI thread does not pump
    // Without a factory, the box is shown on the worker's own thread.
    EXPECT_EQ(worker.get(), presenter_.Get().back().thread);
}

TEST_F(MessageBoxTest, CustomQuestionAnswersByTheClosingControl)
{
    struct Case {
        int closingId;
        int answer;
    };
    // Closing controls map to answers: Yes 0, No 1, Cancel 2, yes-to-all 3, no-to-all 4,
    // newer-only 5. OK and the check box also give 2.
    for (Case c : {Case{IDYES, 0}, Case{IDNO, 1}, Case{IDCANCEL, 2}, Case{IDC_ANSWER_YES_TO_ALL, 3},
                   Case{IDC_ANSWER_NO_TO_ALL, 4}, Case{IDC_ANSWER_NEWER_ONLY, 5}, Case{IDOK, 2},
                   Case{IDC_CUSTOM_BOX_CHECK, 2}}) {
        presenter_.customAnswer = c.closingId;
        // Three empty controls; only their count is checked.
        ControlList controls(3);
        EXPECT_EQ(c.answer, ShowCustomQuestion(controls, MessageFormat(100), [] { return true; }))
            << "closed by " << c.closingId;
        EXPECT_EQ(std::wstring(L"Test caption"), presenter_.customCaption);
        EXPECT_EQ(3u, presenter_.customControls);
        EXPECT_TRUE(presenter_.hookPassed);
    }
    // ShowCustomMessageBox returns the closing control's id as it is, and with an empty CancelHook
    // no hook reaches the presenter.
    presenter_.customAnswer = IDC_ANSWER_NEWER_ONLY;
    EXPECT_EQ(IDC_ANSWER_NEWER_ONLY, ShowCustomMessageBox(ControlList(), MessageFormat(100), CancelHook()));
    EXPECT_FALSE(presenter_.hookPassed);
}

namespace {

// A part with or without text; laying it out is not the subject here.
class TextPart : public IControl {
public:
    explicit TextPart(std::wstring text = std::wstring()) : text_(std::move(text)) {}
    void Create(ICustomBoxLayout&) override {}
    void Align(ICustomBoxLayout&) override {}
    std::wstring GetPlainText() const override { return text_; }

private:
    std::wstring text_;
};

} // namespace

TEST_F(MessageBoxTest, AStandardBoxInPlaceOfALaidOutOneShowsThePartsTexts)
{
    presenter_.customAnswer = -1;
    presenter_.answer = IDYES;
    // Parts with empty text and the null entry add no line; the two texts are joined by one
    // newline.
    ControlList parts{boost::make_shared<TextPart>(), boost::make_shared<TextPart>(L"The file exists."),
                      nullptr, boost::make_shared<TextPart>(L"Replace it?"), boost::make_shared<TextPart>()};
    // In the standard box, IDYES maps to 0, as it does for a laid-out box.
    EXPECT_EQ(0, ShowCustomQuestion(parts, MessageFormat(100), CancelHook()));
    Shown box = presenter_.Get().back();
    EXPECT_EQ(std::wstring(L"The file exists.\nReplace it?"), box.text);
    EXPECT_EQ(std::wstring(L"Test caption"), box.caption);
    presenter_.answer = IDOK;
    // ShowCustomMessageBox passes IDOK through unchanged.
    EXPECT_EQ(IDOK, ShowCustomMessageBox(parts, MessageFormat(100), CancelHook()));
    EXPECT_EQ(std::wstring(L"The file exists.\nReplace it?"), presenter_.Get().back().text);
}

TEST_F(MessageBoxTest, WithoutALaidOutBoxAStandardBoxStandsIn)
{
    presenter_.customAnswer = -1;
    presenter_.answer = IDNO;
    EXPECT_EQ(1, ShowCustomQuestion(ControlList(), MessageFormat(100), CancelHook()));
    Shown box = presenter_.Get().back();
    // Masking with 0xF keeps only the button bits: the question uses Yes/No/Cancel, and IDNO gives
    // 1.
    EXPECT_EQ(unsigned(MB_YESNOCANCEL), box.style & 0xF);
    EXPECT_EQ(std::wstring(L"Test caption"), box.caption);
    presenter_.answer = IDCANCEL;
    EXPECT_EQ(IDCANCEL, ShowCustomMessageBox(ControlList(), MessageFormat(100), CancelHook()));
    // The plain custom box falls back to OK/Cancel.
    EXPECT_EQ(unsigned(MB_OKCANCEL), presenter_.Get().back().style & 0xF);
}

// The platform's own box: shown on the GUI thread for a worker, found on the screen by a
// watcher and answered by pressing its No button.
TEST_F(MessageBoxTest, RealBoxFoundAndAnsweredOnTheScreen)
{
    // The presenter is removed, so the platform's own box is shown.
    SetMessageBoxPresenter(nullptr);
    std::atomic<bool> found{false};
    std::atomic<HWND> boxOwner{nullptr};
    std::wstring boxText;
    std::thread watcher([&] {
        // Polls every 20 ms, at most 500 times, and stops once found is set, either by this thread
        // or by the test after pumping ends.
        for (int i = 0; i < 500 && !found; ++i) {
            std::this_thread::sleep_for(20ms);
            HWND box = guitest::FindOwnWindow(L"#32770", L"Test caption");
            if (!box) continue;
            boxOwner = ::GetWindow(box, GW_OWNER);
            ::EnumChildWindows(
                box,
                [](HWND child, LPARAM param) -> BOOL {
                    wchar_t text[256] = {};
                    ::GetWindowTextW(child, text, 256);
                    // The callback has no captures, so param carries the address of boxText. The
                    // child whose text begins with "Question:" holds the message.
                    if (std::wstring(text).find(L"Question:") == 0) *reinterpret_cast<std::wstring*>(param) = text;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&boxText));
            HWND no = ::GetDlgItem(box, IDNO);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(no));
            found = true;
        }
    });
    std::future<int> result = OnWorker<int>([] {
        return ShowQuestion(MessageFormat(204) % 135, MessageFormat(100), MB_YESNO);
    });
    bool answered = ReadyWhilePumping(result);
    // Stops the watcher even if no box ever appeared.
    found = true;
    // Joined before the asserts, since the watcher refers to this function's locals.
    watcher.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(IDNO, result.get());
    EXPECT_EQ(main_.window, boxOwner.load());
    EXPECT_EQ(std::wstring(L"Question: inserted text?"), boxText);
}

} // namespace
