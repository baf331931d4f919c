// Runs an operation the way the program does: the engine on a worker thread, its callbacks made
// by the callback factory and answered by the operation's logic, which shows the progress dialog
// while the GUI thread runs the program's message loop; beside it the same operation with the
// engine alone (QuietCallback), for the cost of the chain.
//
//   bench_chain engine <archive> <folder>     the extraction with the engine alone
//   bench_chain chain <archive> <folder>      the extraction through the chain
//   bench_chain engine-create <archive> <folder> <format> <method> <level index>
//   bench_chain create <archive> <folder> <format> <method> <level index>
//                                             the creation of a new archive with the engine
//                                             alone, and through the chain
//
// Each prints one line of "name value" pairs: seconds; reports (every call the engine made but
// Finish); informing (the reports that only inform: total, amount done, current item, item
// done) and inform-us (the time one of them took on the engine's thread, on average; with the
// engine alone, what the same timing of a call that answers at once costs); and for the
// chain: waited (the other calls, which wait for the GUI thread: the start, questions),
// gui-jobs (the jobs of the GUI thread's queue it ran meanwhile: calls that waited, refreshes
// asked for, ends, the making and release of the callbacks), gui-ticks (the refresh timer's
// ticks), handler-ms (the longest time one message kept the GUI thread from its loop) and
// probe-ms (the longest time a message posted to the GUI thread waited before it was handled).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <thread>

#include "BenchMainWindow.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TimerManager.h"
#include "framework/MessageLoop.h"
#include "framework/Module.h"
#include "PathUtils.h"
#include "progress/CallbackFactory.h"
#include "QuietCallback.h"
#include "SourceFiles.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "Timing.h"

namespace {

const UINT kProbeMessage = WM_APP + 77;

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

// In front of the chain: passes every call on, counts the calls the engine makes and times, on
// the engine's thread, the reports that only inform.
class CountingCallback : public IClientCallback {
public:
    explicit CountingCallback(boost::shared_ptr<IClientCallback> inner) : inner_(inner) {}

    ECallbackResult Start() override { return Waited([&] { return inner_->Start(); }); }
    ECallbackResult Finish(bool success) override { return inner_->Finish(success); }
    ECallbackResult SetTotal(uint64_t total) override { return Informing([&] { return inner_->SetTotal(total); }); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        return Informing([&] { return inner_->SetCompleted(completed); });
    }
    ECallbackResult SetCurrentItem(const std::wstring& name) override
    {
        return Informing([&] { return inner_->SetCurrentItem(name); });
    }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        return Waited([&] { return inner_->ReportError(subject, code); });
    }
    ECallbackResult AskOverwrite(const std::wstring& target, bool newer, boost::shared_ptr<std::wstring>& name,
                                 uint64_t size, FILETIME modified) override
    {
        return Waited([&] { return inner_->AskOverwrite(target, newer, name, size, modified); });
    }
    ECallbackResult ItemDone(const std::wstring& name) override
    {
        return Informing([&] { return inner_->ItemDone(name); });
    }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override
    {
        return Waited([&] { return inner_->GetPassword(subject, password); });
    }
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override
    {
        return Waited([&] { return inner_->RequestText(subject, text); });
    }

    unsigned long long Reports() const { return informing_ + waited_; }
    unsigned long long InformingReports() const { return informing_; }
    unsigned long long WaitedCalls() const { return waited_; }
    double InformingSeconds() const { return informingSeconds_; }

private:
    template <class Call>
    ECallbackResult Informing(Call call)
    {
        ++informing_;
        const double called = Now();
        const ECallbackResult answer = call();
        informingSeconds_ += Now() - called;
        return answer;
    }
    template <class Call>
    ECallbackResult Waited(Call call)
    {
        ++waited_;
        return call();
    }

    boost::shared_ptr<IClientCallback> inner_;
    // The engine's calls come one at a time, but not always from the same thread.
    std::atomic<unsigned long long> informing_{0};
    std::atomic<unsigned long long> waited_{0};
    double informingSeconds_ = 0;
};

// The operation's own part, on the engine's thread: true when the engine succeeded. It gets the
// callback (in front of it the counting one) and makes the callback of an open when it needs one.
using OpenCallbackMaker = std::function<boost::shared_ptr<IClientCallback>()>;
using Operation = std::function<bool(const boost::shared_ptr<IClientCallback>& callback,
                                     const OpenCallbackMaker& makeOpenCallback)>;

// The engine alone: the callback answers at once, timed as the chain's is, so that what the
// engine's thread spends on a report beside the chain's own part is known.
int RunEngineAlone(const Operation& operation)
{
    boost::shared_ptr<QuietCallback> quiet(new QuietCallback);
    boost::shared_ptr<CountingCallback> counted(new CountingCallback(quiet));
    const double start = Now();
    const bool ok = operation(counted, [&] { return quiet; });
    const double seconds = Now() - start;
    if (!ok || quiet->errors != 0) {
        fwprintf(stderr, L"the engine failed with %d errors\n", quiet->errors);
        return 1;
    }
    const unsigned long long informing = counted->InformingReports();
    wprintf(L"seconds %.3f reports %llu informing %llu inform-us %.3f\n", seconds, quiet->reports, informing,
            informing ? counted->InformingSeconds() * 1e6 / static_cast<double>(informing) : 0.0);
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
    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(0));
    CreateMessageFactory();
    GetTimerManager()->Create();   // as the program makes it at its start
}

// The GUI thread's loop while something runs elsewhere: the program's own message loop,
// registered for the thread as the application registers it (so that a modeless dialog adds
// its filter), which waits in GetMessage and runs idle work once the queue runs empty. Timed
// around its filters and dispatch: it answers the prober, keeps the longest time one message
// took, and counts the jobs of the process window and the ticks of the timer window.
struct LoopFigures {
    double longestHandler = 0;
    unsigned long long jobs = 0;
    unsigned long long ticks = 0;
};

class TimedLoop : public fw::CMessageLoop {
public:
    TimedLoop(const std::function<bool()>& done, Prober* prober, LoopFigures& figures)
        : done_(done), prober_(prober), figures_(figures), jobs_(ProcessWindow::Instance().Window()),
          timers_(CTimerManager::Instance()->m_hWnd)
    {
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        const double handling = Now();
        if (msg->hwnd == jobs_ && msg->message == ProcessWindow::kJobMessage) ++figures_.jobs;
        if (msg->hwnd == timers_ && msg->message == WM_TIMER) ++figures_.ticks;
        if (msg->message == kProbeMessage && msg->hwnd == nullptr) {
            if (prober_) prober_->Handled();
        } else if (!fw::CMessageLoop::PreTranslateMessage(msg)) {
            ::TranslateMessage(msg);
            ::DispatchMessageW(msg);
        }
        figures_.longestHandler = std::max(figures_.longestHandler, Now() - handling);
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
    HWND timers_;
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

int RunChain(ArchiveOperation kind, const Operation& operation, const std::wstring& binFolder)
{
    PrepareGuiThread(binFolder);
    BenchMainWindow main;
    Prober prober(::GetCurrentThreadId());
    const DWORD guiThread = ::GetCurrentThreadId();

    bool completed = false;
    bool succeeded = false;
    ArchiveOperationInitializer open;
    open.mainWindow = &main;
    ArchiveOperationInitializer init = open;
    init.completion = [&](bool success) {
        completed = true;
        succeeded = success;
    };

    std::atomic<bool> engineDone{false};
    std::atomic<bool> engineOk{false};
    boost::shared_ptr<CountingCallback> counted;
    const double start = Now();
    std::thread engine([&] {
        try {
            counted.reset(new CountingCallback(GetCallbackFactory()->Create(kind, init)));
            engineOk = operation(counted, [&] { return GetCallbackFactory()->Create(OpOpen, open); });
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
        &prober, loop);
    const double seconds = Now() - start;
    engine.join();
    ReleaseMessageFactory();
    if (!engineOk || !succeeded || !counted) {
        fwprintf(stderr, L"the operation through the chain failed\n");
        return 1;
    }
    const unsigned long long informing = counted->InformingReports();
    wprintf(L"seconds %.3f reports %llu informing %llu inform-us %.3f waited %llu gui-jobs %llu gui-ticks %llu"
            L" handler-ms %.1f probe-ms %.1f\n",
            seconds, counted->Reports(), informing,
            informing ? counted->InformingSeconds() * 1e6 / static_cast<double>(informing) : 0.0,
            counted->WaitedCalls(), loop.jobs, loop.ticks, loop.longestHandler * 1000.0, prober.LongestMs());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const bool extraction = argc == 4 && (mode == L"engine" || mode == L"chain");
    const bool creation = argc == 7 && (mode == L"engine-create" || mode == L"create");
    if (!extraction && !creation) {
        fwprintf(stderr, L"usage: bench_chain engine|chain <archive> <folder> |"
                         L" bench_chain engine-create|create <archive> <folder> <format> <method> <level index>\n");
        return 2;
    }
    // The format library and the resource library lie beside the engine.
    const std::wstring binFolder = GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll"));
    SetWorkingDir(binFolder.c_str());
    const std::wstring archive = argv[2];
    const std::wstring folder = argv[3];
    if (extraction) {
        const Operation extract = [&](const boost::shared_ptr<IClientCallback>& callback,
                                      const OpenCallbackMaker& makeOpenCallback) {
            boost::shared_ptr<IArchiveObject> engine = CreateArchiveObject();
            return ExtractAll(*engine, archive, folder, makeOpenCallback(), callback);
        };
        return mode == L"engine" ? RunEngineAlone(extract) : RunChain(OpExtract, extract, binFolder);
    }
    CompressorProperties settings;
    settings.formatName = argv[4];
    settings.methodName = argv[5];
    settings.levelIndex = _wtoi(argv[6]);
    settings.solid = true;   // as bench_create and the console program write 7z archives
    settings.multithreaded = true;
    const Operation create = [&](const boost::shared_ptr<IClientCallback>& callback, const OpenCallbackMaker&) {
        const ArchiveFileList files = SourceFiles(folder);
        boost::shared_ptr<IArchiveObject> engine = CreateArchiveObject();
        return engine->Create(archive, files, settings, callback);
    };
    return mode == L"engine-create" ? RunEngineAlone(create) : RunChain(OpCreate, create, binFolder);
}
