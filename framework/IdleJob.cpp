#include "IdleJob.h"

#include <utility>

namespace fw {

CIdleJob::CIdleJob(CMessageLoop& loop, std::function<void()> job) : loop_(loop), job_(std::move(job))
{
    if (job_) loop_.AddIdleHandler(this);
}

CIdleJob::~CIdleJob()
{
    loop_.RemoveIdleHandler(this);
}

BOOL CIdleJob::OnIdle()
{
    // Taken off first: the job may run a modal loop, whose idle calls must not start it again.
    loop_.RemoveIdleHandler(this);
    std::function<void()> job;
    job.swap(job_);
    if (job) job();
    return FALSE;
}

} // namespace fw
