#include "DialogDriver.h"

#include "Module.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace dialogtest {

namespace {
HMODULE g_lexorn = nullptr;
std::mutex g_failuresLock;

struct ThreadDialogs {
    const std::function<bool(HWND)>* match;
    HWND skip;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<ThreadDialogs*>(context);
    if (window == search->skip || !::IsWindowVisible(window) || ClassName(window) != L"#32770") return TRUE;
    if (!(*search->match)(window)) return TRUE;
    search->found = window;
    return FALSE;
}

struct ChildSearch {
    int id;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<ChildSearch*>(context);
    if (::GetDlgCtrlID(window) == search->id && (!search->visibleOnly || ::IsWindowVisible(window)))
        search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectStatic(HWND window, LPARAM context)
{
    if (ClassName(window) == L"Static")
        reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(WindowText(window));
    return TRUE;
}
} // namespace

void UseLexornResources()
{
    if (g_lexorn) return;
    std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
    g_lexorn = ::LoadLibraryExW(path.c_str(), nullptr, 0);
    if (g_lexorn) fw::GetModule().SetResourceInstance(g_lexorn);
}

HMODULE LexornModule() { return g_lexorn; }

std::wstring WindowText(HWND window)
{
    wchar_t buffer[4096] = {};
    ::SendMessageW(window, WM_GETTEXT, sizeof(buffer) / sizeof(buffer[0]), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::wstring ClassName(HWND window)
{
    wchar_t buffer[256] = {};
    ::GetClassNameW(window, buffer, static_cast<int>(sizeof(buffer) / sizeof(buffer[0])));
    return buffer;
}

std::vector<HWND> VisibleChildren(HWND dialog, int id)
{
    ChildSearch search{id, true, {}};
    ::EnumChildWindows(dialog, &CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND VisibleChild(HWND dialog, int id)
{
    auto found = VisibleChildren(dialog, id);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::wstring> StaticTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    ::EnumChildWindows(dialog, &CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

RECT ClientRectOf(HWND dialog, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Watcher::Watcher(std::function<void(Watcher&)> script) : threadId_(::GetCurrentThreadId())
{
    thread_ = std::thread([this, script] {
        script(*this);
        if (!Failed()) return;
        // Ends whatever the script left open, so a failing test reports instead of hanging.
        for (int round = 0; round < 250; ++round) {
            std::function<bool(HWND)> any = [](HWND) { return true; };
            ThreadDialogs search{&any, nullptr, nullptr};
            ::EnumThreadWindows(threadId_, &FindDialog, reinterpret_cast<LPARAM>(&search));
            if (!search.found) {
                if (round > 25) return;
            } else {
                ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                ::PostMessageW(search.found, WM_CLOSE, 0, 0);
            }
            ::Sleep(20);
        }
    });
}

bool Watcher::Failed()
{
    std::lock_guard<std::mutex> lock(g_failuresLock);
    return !failures_.empty();
}

Watcher::~Watcher()
{
    if (thread_.joinable()) thread_.join();
}

HWND Watcher::WaitForDialog(const std::function<bool(HWND)>& match, HWND skip, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        ThreadDialogs search{&match, skip, nullptr};
        ::EnumThreadWindows(threadId_, &FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::GetTickCount() - start > timeoutMs) {
            Fail("no matching dialog appeared");
            return nullptr;
        }
        ::Sleep(20);
    }
}

HWND Watcher::WaitForDialogWithControl(int id, HWND skip)
{
    return WaitForDialog([id](HWND dialog) { return ::GetDlgItem(dialog, id) != nullptr; }, skip);
}

bool Watcher::StillOpen(HWND window, DWORD waitMs)
{
    ::Sleep(waitMs);
    return ::IsWindow(window) && ::IsWindowVisible(window);
}

void Watcher::Click(HWND dialog, int id)
{
    HWND button = VisibleChild(dialog, id);
    if (!button) {
        Fail("no visible button " + std::to_string(id));
        Command(dialog, id);
        return;
    }
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Watcher::Command(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void Watcher::Type(HWND dialog, int id, const std::wstring& text)
{
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Watcher::Fail(const std::string& what)
{
    std::lock_guard<std::mutex> lock(g_failuresLock);
    failures_ += what + "\n";
}

std::string Watcher::Finish()
{
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(g_failuresLock);
    return failures_;
}

namespace {
class LexornEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseLexornResources(); }
};
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new LexornEnvironment);
} // namespace

} // namespace dialogtest
