// Work that runs once, the first time the thread's message loop finds its queue empty. The
// queue hands out pending paints before it counts as empty, so the work comes after a window
// shown just before has been painted.
#pragma once

#include "MessageLoop.h"

#include <functional>

namespace fw {

class CIdleJob : private IIdleHandler {
public:
    CIdleJob(CMessageLoop& loop, std::function<void()> job);
    ~CIdleJob();
    CIdleJob(const CIdleJob&) = delete;
    CIdleJob& operator=(const CIdleJob&) = delete;

    bool Pending() const { return static_cast<bool>(job_); }

private:
    BOOL OnIdle() override;

    CMessageLoop& loop_;
    std::function<void()> job_;
};

} // namespace fw
