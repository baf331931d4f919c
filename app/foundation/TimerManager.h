// Periodic calls on the GUI thread for objects without a window of their own: one hidden
// window owns every timer; ids count up from 100 and are never reused within a run.
#pragma once

#include "framework/MessageMap.h"
#include "framework/WindowImpl.h"

#include <boost/function.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <map>

class ITimerHandler {
public:
    // The timer with this id fired; on the thread that created the timer window.
    virtual void OnTimer(unsigned id) = 0;
protected:
    ~ITimerHandler() = default;
};

class ITimerManager {
public:
    // Creates the timer window on the calling thread (the GUI thread), once.
    virtual bool Create() = 0;
    // A new timer calling handler every period milliseconds: its id, or 0 on failure. Any
    // thread; every id obtained is killed before its handler goes.
    virtual unsigned SetTimer(ITimerHandler* handler, unsigned period) = 0;
    virtual void KillTimer(unsigned id) = 0;
protected:
    ~ITimerManager() = default;
};

class CTimerManager
    : public fw::CWindowImpl<CTimerManager, fw::CWindow,
                             fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public ITimerManager {
public:
    static constexpr unsigned kFirstId = 100;

    static CTimerManager* Instance();

    bool Create() override;
    unsigned SetTimer(ITimerHandler* handler, unsigned period) override;
    void KillTimer(unsigned id) override;
    // Timers set and not killed yet.
    size_t RunningTimers();

    // Runs the request waiting for the window's thread; carries no parameters of its own.
    static constexpr UINT kRunRequest = WM_APP + 1;

    FW_BEGIN_MSG_MAP(CTimerManager)
        FW_MESSAGE_HANDLER(WM_TIMER, OnTimer)
        FW_MESSAGE_HANDLER(kRunRequest, OnRunRequest)
    FW_END_MSG_MAP()

    CTimerManager() = default;
    ~CTimerManager() override;

private:
    LRESULT OnTimer(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRunRequest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // The platform's timer calls work only on the thread of the window: from any other thread
    // the call is sent there, and the caller waits for it.
    void RunOnWindowThread(HWND window, const boost::function<void()>& call);

    boost::mutex lock_;
    std::map<unsigned, ITimerHandler*> timers_;
    unsigned nextId_ = kFirstId;

    boost::mutex requestLock_;   // one request from another thread at a time
    boost::mutex slotLock_;
    boost::function<void()> request_;
};

// The process-wide manager (created on first use).
ITimerManager* GetTimerManager();
