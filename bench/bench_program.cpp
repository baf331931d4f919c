// The program as its user starts it, measured from outside (this process, the same Wine):
//   open ARCHIVE   Ravo.exe with the archive on its command line: the time from the process's
//                  start until its list shows the archive's root items painted, split into the start
//                  (the window exists), the open (the title names the archive: the engine's open
//                  and the model's tree), the folder tree and the list; the longest time the GUI
//                  thread took to answer while opening; the program's private bytes then and the
//                  peak of its working set.
//   start PROGRAM  a windowed program (Ravo.exe, or the minimal one beside it): the time from the
//                  process's start until its window is shown and painted; its private bytes then.
//   engine ARCHIVE the engine alone in this process: the private bytes its open archive and item
//                  records take.
// Figures are printed as "name value" pairs. A run that gives up prints "failed 1", and on the
// error stream the windows of the program it saw then.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HeldMemory.h"
#include "ProgramWindows.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "Tarnel.h"

#include <boost/make_shared.hpp>

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

size_t PrivateBytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        return 0;
    // Wine leaves the private usage empty; the commit charge is the same figure there.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

size_t PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return ::GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

struct Started {
    PROCESS_INFORMATION info{};
    LARGE_INTEGER start{};
};

bool Start(const std::wstring& program, const std::wstring& arguments, Started& started)
{
    std::wstring line = L"\"" + program + L"\"";
    if (!arguments.empty()) line += L" \"" + arguments + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started.start = Now();
    return ::CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started.info) != FALSE;
}

HWND Descendant(HWND parent, bool (*matches)(HWND))
{
    return programwindows::FindDescendant(parent, matches);
}

using programwindows::IsListView;
using programwindows::IsTreeView;

// The program's window: a visible top-level window of the process that has no owner (tool tips
// and dialogs have one) and holds what the caller asks for. A window with the child style is none,
// whatever its parent: a process that starts while Wine makes its desktop (the first one, or the
// first after a pause in which the desktop ended) may get its message-only windows made as
// children of the desktop, where they are listed among the top-level windows, and visible when
// they were made so.
HWND VisibleTopWindow(DWORD processId, bool (*holds)(HWND) = nullptr)
{
    struct Search {
        DWORD id;
        bool (*holds)(HWND);
        HWND found;
    } search{processId, holds, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->id || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) ||
                (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || (s->holds && !s->holds(window)))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HoldsList(HWND window)
{
    return Descendant(window, &IsListView) != nullptr;
}

// A window is painted when neither it nor a visible child waits for a paint.
bool Painted(HWND window)
{
    if (::GetUpdateRect(window, nullptr, FALSE)) return false;
    bool painted = true;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
                *reinterpret_cast<bool*>(param) = false;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&painted));
    return painted;
}

// What the harness saw when it gave up, on the error stream: every top-level window of the
// process and the children of each visible one, with the counts of lists and trees.
std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = L"";
    ::GetClassNameW(window, name, 128);
    return name;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[256] = L"";
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(title), SMTO_ABORTIFHUNG, 1000, &copied);
    return title;
}

void PrintWindow(const wchar_t* what, HWND window, int depth)
{
    std::fwprintf(stderr, L"%*ls%ls %p class \"%ls\" title \"%ls\" %ls owner %p parent %p style %08lx", depth * 2, L"",
                  what, static_cast<void*>(window), ClassOf(window).c_str(), TitleOf(window).c_str(),
                  ::IsWindowVisible(window) ? L"visible" : L"hidden", static_cast<void*>(::GetWindow(window, GW_OWNER)),
                  static_cast<void*>(::GetParent(window)), static_cast<unsigned long>(::GetWindowLongW(window, GWL_STYLE)));
    DWORD_PTR count = 0;
    if (::FindWindowExW(window, nullptr, WC_HEADERW, nullptr) &&
        ::SendMessageTimeoutW(window, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count))
        std::fwprintf(stderr, L" list-items %lu", static_cast<unsigned long>(count));
    if (IsTreeView(window) && ::SendMessageTimeoutW(window, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count))
        std::fwprintf(stderr, L" tree-items %lu", static_cast<unsigned long>(count));
    std::fwprintf(stderr, L"\n");
}

void PrintChildren(HWND parent, int depth)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        PrintWindow(L"child", child, depth);
        PrintChildren(child, depth + 1);
    }
}

void PrintWhatWasSeen(DWORD processId, HWND frame, HWND tree, HWND list)
{
    std::fwprintf(stderr, L"the desktop is %p\n", static_cast<void*>(::GetDesktopWindow()));
    std::fwprintf(stderr, L"the harness holds frame %p (%ls), tree %p (%ls), list %p (%ls)\n", static_cast<void*>(frame),
                  ::IsWindow(frame) ? L"a window" : L"no window", static_cast<void*>(tree),
                  ::IsWindow(tree) ? L"a window" : L"no window", static_cast<void*>(list),
                  ::IsWindow(list) ? L"a window" : L"no window");
    struct Search {
        DWORD id;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->id) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.found) {
        PrintWindow(L"top", window, 0);
        if (::IsWindowVisible(window)) PrintChildren(window, 1);
    }
    std::fflush(stderr);
}

bool Ended(const Started& started)
{
    return ::WaitForSingleObject(started.info.hProcess, 0) == WAIT_OBJECT_0;
}

void Close(Started& started, HWND window)
{
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(started.info.hProcess, 30000) != WAIT_OBJECT_0)
        ::TerminateProcess(started.info.hProcess, 1);
    ::CloseHandle(started.info.hThread);
    ::CloseHandle(started.info.hProcess);
}

const double kLimitMs = 600000;

int OpenArchive(const std::wstring& program, const std::wstring& archive, const std::wstring& fileName)
{
    Started started;
    if (!Start(program, archive, started)) return 2;
    HWND frame = nullptr;
    HWND tree = nullptr;
    HWND list = nullptr;
    double windowMs = 0, openMs = 0, treeMs = 0, listMs = 0, longestAnswerMs = 0;
    LARGE_INTEGER lastProbe = Now();
    while (!listMs) {
        if (Ended(started) || Milliseconds(started.start, Now()) > kLimitMs) {
            std::printf("failed 1\n");
            std::fwprintf(stderr, L"the list did not show the archive's items %ls\n",
                          Ended(started) ? L"before the program ended" : L"in the time limit");
            PrintWhatWasSeen(started.info.dwProcessId, frame, tree, list);
            return 1;
        }
        const double at = Milliseconds(started.start, Now());
        // A window that is gone is found again, with its controls.
        if (frame && !::IsWindow(frame)) frame = tree = list = nullptr;
        if (tree && !::IsWindow(tree)) tree = nullptr;
        if (list && !::IsWindow(list)) list = nullptr;
        if (!frame) {
            // The frame is shown with its controls made: the one that holds the list.
            frame = VisibleTopWindow(started.info.dwProcessId, &HoldsList);
            if (frame && !windowMs) windowMs = at;
        }
        if (frame) {
            // The GUI thread answers a message that needs nothing: the time it took shows how
            // long it was kept from its queue.
            if (Milliseconds(lastProbe, Now()) >= 20) {
                LARGE_INTEGER sent = Now();
                DWORD_PTR result = 0;
                ::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                const double answered = Milliseconds(sent, Now());
                if (answered > longestAnswerMs) longestAnswerMs = answered;
                lastProbe = Now();
            }
            wchar_t title[512] = L"";
            ::GetWindowTextW(frame, title, 512);
            if (!openMs && std::wstring(title).find(fileName) != std::wstring::npos) openMs = at;
            if (!tree) tree = Descendant(frame, &IsTreeView);
            if (!list) list = Descendant(frame, &IsListView);
            if (openMs && tree && !treeMs && ::SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 1) treeMs = at;
            // The list shows the root items once it holds them and has painted them.
            if (list && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 && !::GetUpdateRect(list, nullptr, FALSE)) {
                listMs = at;
                if (!openMs) openMs = at;
                if (!treeMs) treeMs = at;
            }
        }
        ::Sleep(1);
    }
    const size_t privateBytes = PrivateBytes(started.info.hProcess);
    const size_t peakBytes = PeakWorkingSet(started.info.hProcess);
    Close(started, frame);
    std::printf("total-ms %.1f start-ms %.1f open-ms %.1f tree-ms %.1f list-ms %.1f gui-answer-ms %.1f private-bytes %zu"
                " peak-working-set %zu\n",
                listMs, windowMs, openMs - windowMs, treeMs - openMs, listMs - treeMs, longestAnswerMs, privateBytes,
                peakBytes);
    return 0;
}

int StartWindow(const std::wstring& program)
{
    Started started;
    if (!Start(program, std::wstring(), started)) return 2;
    HWND window = nullptr;
    double shownMs = 0;
    for (;;) {
        if (Ended(started) || Milliseconds(started.start, Now()) > kLimitMs) {
            std::printf("failed 1\n");
            std::fwprintf(stderr, L"the window was not shown and painted %ls\n",
                          Ended(started) ? L"before the program ended" : L"in the time limit");
            PrintWhatWasSeen(started.info.dwProcessId, window, nullptr, nullptr);
            return 1;
        }
        if (window && !::IsWindow(window)) window = nullptr;
        if (!window) window = VisibleTopWindow(started.info.dwProcessId);
        if (window && Painted(window)) {
            shownMs = Milliseconds(started.start, Now());
            break;
        }
        ::Sleep(1);
    }
    // The memory of an idle program: the start-up's work after the first paint (the icon lists)
    // is done once its GUI thread answers a message.
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
    const size_t privateBytes = PrivateBytes(started.info.hProcess);
    Close(started, window);
    std::printf("painted-ms %.1f private-bytes %zu\n", shownMs, privateBytes);
    return 0;
}

int EngineItems(const std::wstring& archive)
{
    SetWorkingDir(GetModuleDirectory(::GetModuleHandleW(L"Tarnel.dll")).c_str());
    const size_t before = PrivateBytes(::GetCurrentProcess());
    boost::shared_ptr<IArchiveObject> engine = CreateArchiveObject();
    auto callback = boost::make_shared<QuietCallback>();
    if (!engine->Open(archive, callback)) return 1;
    boost::shared_ptr<const std::vector<ArchItemProperties>> items;
    if (!engine->GetItems(items) || !items) return 1;
    const size_t after = PrivateBytes(::GetCurrentProcess());
    std::printf("items %zu engine-bytes %zu records-bytes %zu\n", items->size(), after > before ? after - before : 0,
                ListBytes(*items));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    if (mode == L"open" && argc >= 4) return OpenArchive(argv[2], argv[3], argc >= 5 ? argv[4] : L"");
    if (mode == L"start") return StartWindow(argv[2]);
    if (mode == L"engine") return EngineItems(argv[2]);
    return 2;
}
