// Extracts an archive the way the program does: the engine on a worker thread, its callbacks
// made by the callback factory and answered on the GUI thread by the extraction's logic, which
// shows the progress dialog, while the GUI thread pumps its messages. Beside it the same
// extraction with the engine alone (QuietCallback), for the cost of the chain.
//
//   bench_chain engine <archive> <folder>
//   bench_chain chain <archive> <folder>
//
// Prints one line: "seconds <s> handler-ms <ms> probe-ms <ms>". For the chain, handler-ms is
// the longest time one message kept the GUI thread from its loop, and probe-ms the longest
// time a message posted to the GUI thread waited before it was handled.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <thread>

#include "CallbackFactory.h"
#include "MainWindowProvider.h"
#include "MessageBoxes.h"
#include "Module.h"
#include "PathUtils.h"
#include "ProcessWindow.h"
#include "QuietCallback.h"
#include "ResourceStrings.h"
#include "SettingManager.h"
#include "Tarnel.h"

namespace {

const UINT kProbeMessage = WM_APP + 77;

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

int RunEngineAlone(const std::wstring& path, const std::wstring& folder)
{
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);
    double start = Now();
    bool ok = ExtractAll(*archive, path, folder, callback, callback);
    double seconds = Now() - start;
    if (!ok || callback->errors != 0) {
        fwprintf(stderr, L"the engine failed with %d errors\n", callback->errors);
        return 1;
    }
    wprintf(L"seconds %.3f handler-ms 0 probe-ms 0\n", seconds);
    return 0;
}

// The main frame while the operation runs: disabled while locked, as the program's is.
class MainWindow : public IMainWindowProvider {
public:
    MainWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"BenchChainMainWindow";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"Ravo", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
        ::ShowWindow(window_, SW_SHOW);
        SetMainWindowProvider(this);
    }
    ~MainWindow() override
    {
        SetMainWindowProvider(nullptr);
        ::DestroyWindow(window_);
    }
    void LockMainWindow(bool) override
    {
        if (locks_++ == 0) ::EnableWindow(window_, FALSE);
    }
    void UnlockMainWindow() override
    {
        if (locks_ > 0 && --locks_ == 0) ::EnableWindow(window_, TRUE);
    }
    HWND GetMainWindow() override { return window_; }

private:
    HWND window_ = nullptr;
    int locks_ = 0;
};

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

int RunChain(const std::wstring& path, const std::wstring& folder, const std::wstring& binFolder)
{
    PrepareGuiThread(binFolder);
    MainWindow main;
    Prober prober(::GetCurrentThreadId());
    const DWORD guiThread = ::GetCurrentThreadId();

    std::atomic<bool> engineDone{false};
    std::atomic<bool> engineOk{false};
    bool completed = false;
    bool succeeded = false;
    double start = Now();
    std::thread engine([&] {
        ArchiveOperationInitializer open;
        open.ownerWindow = main.GetMainWindow();
        ArchiveOperationInitializer extract = open;
        extract.completion = [&](bool success) {
            completed = true;
            succeeded = success;
        };
        try {
            boost::shared_ptr<IClientCallback> openCallback = GetCallbackFactory()->Create(OpOpen, open);
            boost::shared_ptr<IClientCallback> extractCallback = GetCallbackFactory()->Create(OpExtract, extract);
            boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
            engineOk = ExtractAll(*archive, path, folder, openCallback, extractCallback);
        } catch (const std::exception& error) {
            fprintf(stderr, "the chain failed: %s\n", error.what());
        }
        engineDone = true;
        ::PostThreadMessageW(guiThread, WM_NULL, 0, 0);
    });

    double longestHandler = 0;
    double engineEnd = 0;
    while (!(engineDone && completed)) {
        if (engineDone && engineEnd == 0) engineEnd = Now();
        if (engineEnd != 0 && Now() - engineEnd > 60) break;   // the completion never came

        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            continue;
        }
        double handling = Now();
        if (msg.message == kProbeMessage && msg.hwnd == nullptr) {
            prober.Handled();
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        longestHandler = std::max(longestHandler, Now() - handling);
    }
    double seconds = Now() - start;
    engine.join();
    ReleaseMessageFactory();
    if (!engineOk || !succeeded) {
        fwprintf(stderr, L"the extraction through the chain failed\n");
        return 1;
    }
    wprintf(L"seconds %.3f handler-ms %.1f probe-ms %.1f\n", seconds, longestHandler * 1000.0, prober.LongestMs());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool engineAlone = argc == 4 && wcscmp(argv[1], L"engine") == 0;
    const bool chain = argc == 4 && wcscmp(argv[1], L"chain") == 0;
    if (!engineAlone && !chain) {
        fwprintf(stderr, L"usage: bench_chain engine|chain <archive> <folder>\n");
        return 2;
    }
    // The format library and the resource library lie beside the engine.
    const std::wstring binFolder = GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll"));
    SetWorkingDir(binFolder.c_str());
    return engineAlone ? RunEngineAlone(argv[2], argv[3]) : RunChain(argv[2], argv[3], binFolder);
}
