// Extracts an archive the way the program does: the engine on a worker thread, its callbacks
// made by the callback factory and answered on the GUI thread by the extraction's logic, which
// shows the progress dialog, while the GUI thread runs the program's message loop. Beside it
// the same extraction with the engine alone (QuietCallback), for the cost of the chain; where
// one report's round trip goes; and the bare round trip of the same mechanism.
//
//   bench_chain engine <archive> <folder>
//   bench_chain chain <archive> <folder>
//   bench_chain hops <archive> <folder>
//   bench_chain bare <round trips> [<gap in microseconds>]
//
// Each prints one line of "name value" pairs:
//   engine, chain: seconds, reports (calls the engine waited for), handler-ms (the longest
//     time one message kept the GUI thread from its loop), probe-ms (the longest time a
//     message posted to the GUI thread waited before it was handled);
//   hops: the chain's extraction with every report timed, in microseconds per report:
//     wake-gui-us (from the engine's call until the logic runs), dispatch-us (the part of it
//     from the loop's taking the job's message until the logic runs), logic-us (the logic's own
//     work), drawing-us (the dialog's work inside the report), wake-caller-us (from the
//     logic's answer until the engine has it), hop-us (all of it), between-us (the GUI
//     thread's other messages, painting and timers, per report), start-ms (the first report,
//     which opens the dialog);
//   bare: the round trip of the mechanism alone (a message to a shown window of the GUI thread,
//     answered through a result slot, the GUI thread in the same loop), hop-us, wake-gui-us,
//     post-us (the part of it spent in the caller's PostMessage) and wake-caller-us, and
//     event-hop-us with a plain event in place of the slot. With a gap, the caller works that
//     long between two round trips, as the engine does between two reports, so that both
//     threads have gone to sleep when the next one begins.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <thread>

#include "CallbackFactory.h"
#include "ExtractProgressLogics.h"
#include "BenchMainWindow.h"
#include "MainWindowProvider.h"
#include "MessageLoop.h"
#include "MessageBoxes.h"
#include "Module.h"
#include "PathUtils.h"
#include "ProcessWindow.h"
#include "Progress.h"
#include "ProgressDlg.h"
#include "QuietCallback.h"
#include "ResourceStrings.h"
#include "SettingManager.h"
#include "SyncResult.h"
#include "Tarnel.h"

namespace {

const UINT kProbeMessage = WM_APP + 77;
const UINT kBareMessage = WM_APP + 78;
const int kExtractTitle = 188;

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

bool ExtractAll(IArchiveObject& archive, const std::wstring& path, const std::wstring& folder,
                const boost::shared_ptr<IClientCallback>& openCallback,
                const boost::shared_ptr<IClientCallback>& extractCallback)
{
    if (!archive.Open(path, openCallback)) return false;
    boost::shared_ptr<const ArchItemList> items;
    if (!archive.GetItems(items)) return false;
    ExtractSelection selection;
    for (uint32_t i = 0; i < items->size(); ++i) selection[i] = (*items)[i].path;
    return archive.Extract(selection, folder, extractCallback);
}

// Passes every call on and counts those the engine waits for (all but Finish); with times,
// it also adds up where each one went.
struct HopTimes {
    // Written on the GUI thread inside a report; read by the engine's thread once the report
    // returned (the round trip orders the two).
    double enter = 0, exit = 0, drawing = 0;
    // The engine thread's sums, reports after the first; dispatch is the part of wakeGui
    // from the moment the GUI thread's loop had the job's message.
    double wakeGui = 0, dispatch = 0, logic = 0, draw = 0, wakeCaller = 0, hop = 0, start = 0;
};

// When the GUI thread's loop last took a message of the process window: written by the loop,
// read by the engine's thread after the round trip that the message began.
std::atomic<double> g_jobTaken{0};

class CountingCallback : public IClientCallback {
public:
    CountingCallback(boost::shared_ptr<IClientCallback> inner, HopTimes* times) : inner_(inner), times_(times) {}

    ECallbackResult Start() override { return Timed([&] { return inner_->Start(); }); }
    ECallbackResult Finish(bool success) override { return inner_->Finish(success); }
    ECallbackResult SetTotal(uint64_t total) override { return Timed([&] { return inner_->SetTotal(total); }); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        return Timed([&] { return inner_->SetCompleted(completed); });
    }
    ECallbackResult SetCurrentItem(const std::wstring& name) override
    {
        return Timed([&] { return inner_->SetCurrentItem(name); });
    }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        return Timed([&] { return inner_->ReportError(subject, code); });
    }
    ECallbackResult AskOverwrite(const std::wstring& target, bool newer, boost::shared_ptr<std::wstring>& name,
                                 uint64_t size, FILETIME modified) override
    {
        return Timed([&] { return inner_->AskOverwrite(target, newer, name, size, modified); });
    }
    ECallbackResult ItemDone(const std::wstring& name) override { return Timed([&] { return inner_->ItemDone(name); }); }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override
    {
        return Timed([&] { return inner_->GetPassword(subject, password); });
    }
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override
    {
        return Timed([&] { return inner_->RequestText(subject, text); });
    }

    uint64_t Reports() const { return reports_; }

private:
    template <class Call>
    ECallbackResult Timed(Call call)
    {
        ++reports_;
        if (!times_) return call();
        times_->drawing = 0;
        const double called = Now();
        const ECallbackResult answer = call();
        const double returned = Now();
        if (reports_ == 1) {
            times_->start = returned - called;
        } else {
            times_->wakeGui += times_->enter - called;
            times_->logic += times_->exit - times_->enter - times_->drawing;
            times_->draw += times_->drawing;
            times_->wakeCaller += returned - times_->exit;
            times_->hop += returned - called;
            times_->dispatch += times_->enter - g_jobTaken.load();
        }
        return answer;
    }

    boost::shared_ptr<IClientCallback> inner_;
    HopTimes* times_;
    uint64_t reports_ = 0;
};

// Between Progress and the extraction's logic: notes when the logic begins and ends a report.
class TimedLogic : public IClientCallback, public IAbandonedOperation {
public:
    TimedLogic(ExtractProgressLogic* logic, HopTimes& times) : logic_(logic), times_(times) {}
    ~TimedLogic() override { delete logic_; }

    ECallbackResult Start() override { return Timed([&] { return logic_->Start(); }); }
    ECallbackResult Finish(bool success) override { return logic_->Finish(success); }
    ECallbackResult SetTotal(uint64_t total) override { return Timed([&] { return logic_->SetTotal(total); }); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        return Timed([&] { return logic_->SetCompleted(completed); });
    }
    ECallbackResult SetCurrentItem(const std::wstring& name) override
    {
        return Timed([&] { return logic_->SetCurrentItem(name); });
    }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        return Timed([&] { return logic_->ReportError(subject, code); });
    }
    ECallbackResult AskOverwrite(const std::wstring& target, bool newer, boost::shared_ptr<std::wstring>& name,
                                 uint64_t size, FILETIME modified) override
    {
        return Timed([&] { return logic_->AskOverwrite(target, newer, name, size, modified); });
    }
    ECallbackResult ItemDone(const std::wstring& name) override { return Timed([&] { return logic_->ItemDone(name); }); }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override
    {
        return Timed([&] { return logic_->GetPassword(subject, password); });
    }
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override
    {
        return Timed([&] { return logic_->RequestText(subject, text); });
    }
    void EndAbandoned() override { logic_->EndAbandoned(); }

private:
    template <class Call>
    ECallbackResult Timed(Call call)
    {
        times_.enter = Now();
        const ECallbackResult answer = call();
        times_.exit = Now();
        return answer;
    }

    ExtractProgressLogic* logic_;
    HopTimes& times_;
};

// The real progress dialog, with the time spent in it added up.
HopTimes* g_dialogTimes = nullptr;
ProgressDialogMaker g_realDialog = nullptr;

class TimedDialog : public IProgressDlgImpl {
public:
    explicit TimedDialog(std::unique_ptr<IProgressDlgImpl> real) : real_(std::move(real)) {}
    void SetPosition(int percent) override { Timed([&] { real_->SetPosition(percent); }); }
    void SetOperationText(const std::wstring& text) override { Timed([&] { real_->SetOperationText(text); }); }
    void SetCurrentPath(const std::wstring& path) override { Timed([&] { real_->SetCurrentPath(path); }); }
    void Show() override { real_->Show(); }
    void Close() override { real_->Close(); }
    HWND GetHandle() override { return real_->GetHandle(); }

private:
    template <class Work>
    void Timed(Work work)
    {
        const double start = Now();
        work();
        g_dialogTimes->drawing += Now() - start;
    }
    std::unique_ptr<IProgressDlgImpl> real_;
};

std::unique_ptr<IProgressDlgImpl> MakeTimedDialog(IProgressLogic* logic)
{
    return std::unique_ptr<IProgressDlgImpl>(new TimedDialog(g_realDialog(logic)));
}

int RunEngineAlone(const std::wstring& path, const std::wstring& folder)
{
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> quiet(new QuietCallback);
    boost::shared_ptr<CountingCallback> counted(new CountingCallback(quiet, nullptr));
    double start = Now();
    bool ok = ExtractAll(*archive, path, folder, quiet, counted);
    double seconds = Now() - start;
    if (!ok || quiet->errors != 0) {
        fwprintf(stderr, L"the engine failed with %d errors\n", quiet->errors);
        return 1;
    }
    wprintf(L"seconds %.3f reports %llu handler-ms 0 probe-ms 0\n", seconds,
            static_cast<unsigned long long>(counted->Reports()));
    return 0;
}

// Posts a message to the GUI thread every 20 ms, one at a time, and keeps the longest wait
// until it was handled. Not more often: the probe must not load the system the engine works
// through.
class Prober {
public:
    explicit Prober(DWORD guiThread) : guiThread_(guiThread), thread_([this] { Run(); }) {}
    ~Prober()
    {
        stop_ = true;
        thread_.join();
    }
    // On the GUI thread, for each probe message.
    void Handled()
    {
        longest_ = std::max(longest_.load(), Now() - sentAt_.load());
        pending_ = false;
    }
    double LongestMs() const { return longest_ * 1000.0; }

private:
    void Run()
    {
        while (!stop_) {
            if (!pending_) {
                pending_ = true;
                sentAt_ = Now();
                ::PostThreadMessageW(guiThread_, kProbeMessage, 0, 0);
            }
            ::Sleep(20);
        }
    }

    DWORD guiThread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pending_{false};
    std::atomic<double> sentAt_{0};
    std::atomic<double> longest_{0};
    std::thread thread_;
};

void PrepareGuiThread(const std::wstring& binFolder)
{
    ProcessWindow::Instance();   // this thread is the GUI thread
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (HMODULE lexorn = ::LoadLibraryExW((binFolder + L"\\Lexorn.dll").c_str(), nullptr, 0)) {
        SetResourceModule(lexorn);
        fw::GetModule().SetResourceInstance(lexorn);
    }
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring settings = std::wstring(temp) + L"ravo-bench-chain";
    ::CreateDirectoryW(settings.c_str(), nullptr);
    GetSettingManager()->Load(settings + L"\\Settings.xml");
    GetSettingManager()->GetGeneral().longOperationsAudioAlert.Set(false);
    CreateMessageFactory();
}

// The GUI thread's loop while something runs elsewhere: the program's own message loop,
// registered for the thread as the application registers it (so that a modeless dialog adds
// its filter), which waits in GetMessage and runs idle work once the queue runs empty. Timed
// around its filters and dispatch: it answers the prober, and keeps the longest time one
// message took and the time spent in messages other than the process window's jobs.
struct LoopFigures {
    double longestHandler = 0;
    double otherMessages = 0;
};

class TimedLoop : public fw::CMessageLoop {
public:
    TimedLoop(const std::function<bool()>& done, Prober* prober, LoopFigures& figures)
        : done_(done), prober_(prober), figures_(figures), jobs_(ProcessWindow::Instance().Window())
    {
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        const double handling = Now();
        if (msg->hwnd == jobs_) g_jobTaken = handling;
        if (msg->message == kProbeMessage && msg->hwnd == nullptr) {
            if (prober_) prober_->Handled();
        } else if (!fw::CMessageLoop::PreTranslateMessage(msg)) {
            ::TranslateMessage(msg);
            ::DispatchMessageW(msg);
        }
        const double took = Now() - handling;
        figures_.longestHandler = std::max(figures_.longestHandler, took);
        if (msg->hwnd != jobs_) figures_.otherMessages += took;
        if (!quitting_ && done_()) {
            quitting_ = true;
            ::PostQuitMessage(0);
        }
        return TRUE;   // handled above
    }

private:
    const std::function<bool()>& done_;
    Prober* prober_;
    LoopFigures& figures_;
    HWND jobs_;
    bool quitting_ = false;
};

// Runs the loop until done() holds after a message; whoever makes it hold posts a message to
// the thread. A thread timer looks again now and then, for a condition that gives up on time.
void PumpUntil(const std::function<bool()>& done, Prober* prober, LoopFigures& figures)
{
    TimedLoop loop(done, prober, figures);
    fw::GetModule().AddMessageLoop(&loop);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1000, nullptr);
    if (!done()) loop.Run();
    ::KillTimer(nullptr, timer);
    fw::GetModule().RemoveMessageLoop();
}

// The extraction through the chain. Timed: between Progress and the logic sits TimedLogic,
// and the dialog is a TimedDialog; otherwise the callback comes from the factory as in the
// program.
int RunChain(const std::wstring& path, const std::wstring& folder, const std::wstring& binFolder, bool timed)
{
    PrepareGuiThread(binFolder);
    BenchMainWindow main;
    std::unique_ptr<Prober> prober(timed ? nullptr : new Prober(::GetCurrentThreadId()));
    const DWORD guiThread = ::GetCurrentThreadId();

    HopTimes times;
    if (timed) {
        g_dialogTimes = &times;
        g_realDialog = SetProgressDialogMaker(&MakeTimedDialog);
    }

    bool completed = false;
    bool succeeded = false;
    ArchiveOperationInitializer open;
    open.ownerWindow = main.GetMainWindow();
    ArchiveOperationInitializer extract = open;
    extract.completion = [&](bool success) {
        completed = true;
        succeeded = success;
    };
    boost::shared_ptr<IClientCallback> extractCallback;
    if (timed) {
        auto* logic = new ExtractProgressLogic(extract.ownerWindow, MakeOperationModel(nullptr), extract.completion);
        logic->SetText(LoadResourceString(kExtractTitle));
        extractCallback.reset(new Progress(new TimedLogic(logic, times)));
    }

    std::atomic<bool> engineDone{false};
    std::atomic<bool> engineOk{false};
    std::atomic<unsigned long long> reports{0};
    double start = Now();
    std::thread engine([&] {
        try {
            boost::shared_ptr<IClientCallback> openCallback = GetCallbackFactory()->Create(OpOpen, open);
            boost::shared_ptr<IClientCallback> inner =
                timed ? extractCallback : GetCallbackFactory()->Create(OpExtract, extract);
            boost::shared_ptr<CountingCallback> counted(new CountingCallback(inner, timed ? &times : nullptr));
            inner.reset();
            extractCallback.reset();
            boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
            engineOk = ExtractAll(*archive, path, folder, openCallback, counted);
            reports = counted->Reports();
        } catch (const std::exception& error) {
            fprintf(stderr, "the chain failed: %s\n", error.what());
        }
        engineDone = true;
        ::PostThreadMessageW(guiThread, WM_NULL, 0, 0);
    });

    LoopFigures loop;
    double engineEnd = 0;
    PumpUntil(
        [&] {
            if (engineDone && engineEnd == 0) engineEnd = Now();
            // The completion never came.
            return (engineDone && completed) || (engineEnd != 0 && Now() - engineEnd > 60);
        },
        prober.get(), loop);
    double seconds = Now() - start;
    engine.join();
    const double probeMs = prober ? prober->LongestMs() : 0.0;
    prober.reset();
    ReleaseMessageFactory();
    if (!engineOk || !succeeded) {
        fwprintf(stderr, L"the extraction through the chain failed\n");
        return 1;
    }
    const unsigned long long count = reports;
    if (!timed) {
        wprintf(L"seconds %.3f reports %llu handler-ms %.1f probe-ms %.1f\n", seconds, count,
                loop.longestHandler * 1000.0, probeMs);
        return 0;
    }
    const double per = count > 1 ? 1e6 / static_cast<double>(count - 1) : 0;
    wprintf(L"seconds %.3f reports %llu wake-gui-us %.1f dispatch-us %.1f logic-us %.1f drawing-us %.1f"
            L" wake-caller-us %.1f hop-us %.1f between-us %.1f start-ms %.1f handler-ms %.1f\n",
            seconds, count, times.wakeGui * per, times.dispatch * per, times.logic * per, times.draw * per, times.wakeCaller * per,
            times.hop * per, loop.otherMessages * per, times.start * 1000.0, loop.longestHandler * 1000.0);
    return 0;
}

// The bare round trip: a message to a shown window of the GUI thread, whose procedure answers
// through a result slot (or a plain event) on which the caller waits.
struct BareTrip {
    AOTL::detail::SyncResult<int>* slot = nullptr;
    HANDLE event = nullptr;
    double handled = 0;
};

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kBareMessage) {
        auto* trip = reinterpret_cast<BareTrip*>(lParam);
        trip->handled = Now();
        if (trip->slot) trip->slot->SetValue(1);
        else ::SetEvent(trip->event);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Keeps the calling thread busy for the time given, as an engine between two reports.
void Work(double seconds)
{
    const double until = Now() + seconds;
    while (Now() < until) {
    }
}

int RunBare(int count, double gap)
{
    ProcessWindow::Instance();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BareWindowProc;
    windowClass.lpszClassName = L"BenchChainBareWindow";
    // A visible window with a progress bar, as the chain's reports go to a shown progress dialog:
    // the window system's work for a shown window is part of the trip on both sides.
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, windowClass.lpszClassName, L"bench", WS_POPUP | WS_CAPTION |
                                    WS_SYSMENU | WS_VISIBLE, 100, 100, 400, 160, nullptr, nullptr, nullptr, nullptr);
    ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 60, 370, 20, window, nullptr, nullptr, nullptr);
    ::UpdateWindow(window);
    double postTime = 0, slotHop = 0, wakeGui = 0, wakeCaller = 0, eventHop = 0;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        for (int i = 0; i < 2 * count; ++i) {
            const bool withSlot = i % 2 == 0;   // alternated, so both see the same load
            if (gap > 0) Work(gap);
            BareTrip trip;
            AOTL::detail::SyncResult<int> slot;
            if (withSlot) trip.slot = &slot;
            else trip.event = event;
            const double sent = Now();
            ::PostMessageW(window, kBareMessage, 0, reinterpret_cast<LPARAM>(&trip));
            if (withSlot) {
                postTime += Now() - sent;
                slot.Get();
            } else {
                ::WaitForSingleObject(event, INFINITE);
            }
            const double back = Now();
            if (withSlot) {
                slotHop += back - sent;
                wakeGui += trip.handled - sent;
                wakeCaller += back - trip.handled;
            } else {
                eventHop += back - sent;
            }
        }
        ::CloseHandle(event);
        done = true;
        ::PostMessageW(window, WM_NULL, 0, 0);
    });
    LoopFigures loop;
    PumpUntil([&] { return done.load(); }, nullptr, loop);
    caller.join();
    ::DestroyWindow(window);
    const double per = 1e6 / count;
    wprintf(L"hop-us %.1f wake-gui-us %.1f post-us %.1f wake-caller-us %.1f event-hop-us %.1f\n", slotHop * per,
            wakeGui * per, postTime * per, wakeCaller * per, eventHop * per);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const bool extraction = argc == 4 && (mode == L"engine" || mode == L"chain" || mode == L"hops");
    if (!extraction && !((argc == 3 || argc == 4) && mode == L"bare")) {
        fwprintf(stderr, L"usage: bench_chain engine|chain|hops <archive> <folder> |"
                         L" bench_chain bare <round trips> [<gap in microseconds>]\n");
        return 2;
    }
    if (mode == L"bare") return RunBare(std::max(1, _wtoi(argv[2])), argc == 4 ? _wtof(argv[3]) / 1e6 : 0.0);
    // The format library and the resource library lie beside the engine.
    const std::wstring binFolder = GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll"));
    SetWorkingDir(binFolder.c_str());
    if (mode == L"engine") return RunEngineAlone(argv[2], argv[3]);
    return RunChain(argv[2], argv[3], binFolder, mode == L"hops");
}
