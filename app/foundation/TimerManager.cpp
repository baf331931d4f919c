#include "TimerManager.h"

#include "Singleton.h"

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
    boost::lock_guard<boost::mutex> lock(lock_);
    if (!m_hWnd) return 0;
    unsigned id = nextId_++;   // used up even when the platform refuses
    UINT_PTR set = ::SetTimer(m_hWnd, id, period, nullptr);
    if (!set) return 0;
    timers_[static_cast<unsigned>(set)] = handler;
    return static_cast<unsigned>(set);
}

void CTimerManager::KillTimer(unsigned id)
{
    boost::lock_guard<boost::mutex> lock(lock_);
    if (m_hWnd) ::KillTimer(m_hWnd, id);
    timers_.erase(id);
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
