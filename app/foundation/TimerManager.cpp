#include "TimerManager.h"

#include "framework/Singleton.h"

CTimerManager* CTimerManager::Instance()
{
    return fw::ProcessSingleton<CTimerManager>::Get();
}

ITimerManager* GetTimerManager()
{
    return CTimerManager::Instance();
}

CTimerManager::~CTimerManager()
{
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CTimerManager::Create()
{
    boost::lock_guard<boost::mutex> lock(lock_);
    if (m_hWnd) return true;
    return fw::CWindowImpl<CTimerManager, fw::CWindow, Traits>::Create(HWND_MESSAGE) != nullptr;
}

unsigned CTimerManager::SetTimer(ITimerHandler* handler, unsigned period)
{
    HWND window = nullptr;
    unsigned id = 0;
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        if (!m_hWnd) return 0;
        window = m_hWnd;
        id = nextId_++;   // used up even when the platform refuses
        timers_[id] = handler;
    }
    // The lock is not held while the window's thread works: it may be inside a timer handler
    // that waits for the same lock.
    UINT_PTR set = 0;
    RunOnWindowThread(window, [&] { set = ::SetTimer(window, id, period, nullptr); });
    boost::lock_guard<boost::mutex> lock(lock_);
    if (set != id) timers_.erase(id);
    if (!set) return 0;
    timers_[static_cast<unsigned>(set)] = handler;
    return static_cast<unsigned>(set);
}

void CTimerManager::KillTimer(unsigned id)
{
    HWND window = nullptr;
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        window = m_hWnd;
        timers_.erase(id);   // a message already queued for the timer finds nothing
    }
    if (window) RunOnWindowThread(window, [&] { ::KillTimer(window, id); });
}

size_t CTimerManager::RunningTimers()
{
    boost::lock_guard<boost::mutex> lock(lock_);
    return timers_.size();
}

void CTimerManager::RunOnWindowThread(HWND window, const boost::function<void()>& call)
{
    if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) {
        call();
        return;
    }
    boost::lock_guard<boost::mutex> one(requestLock_);
    {
        boost::lock_guard<boost::mutex> slot(slotLock_);
        request_ = call;
    }
    ::SendMessageW(window, kRunRequest, 0, 0);
    // When the window was gone the request never ran; it must not run later.
    boost::lock_guard<boost::mutex> slot(slotLock_);
    request_.clear();
}

LRESULT CTimerManager::OnRunRequest(UINT, WPARAM, LPARAM, BOOL&)
{
    // Anyone may send this message; it only runs what a caller of this process put here.
    boost::function<void()> call;
    {
        boost::lock_guard<boost::mutex> slot(slotLock_);
        call.swap(request_);
    }
    if (call) call();
    return 0;
}

LRESULT CTimerManager::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    handled = FALSE;   // the default processing sees the message too
    ITimerHandler* handler = nullptr;
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        auto found = timers_.find(static_cast<unsigned>(wParam));
        if (found == timers_.end()) return 0;
        handler = found->second;
    }
    // Outside the lock: the handler may set and kill timers, its own included.
    handler->OnTimer(static_cast<unsigned>(wParam));
    return 0;
}
