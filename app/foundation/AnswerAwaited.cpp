/*
 * Counts awaited answers per thread, and hands a window's destruction to a job posted through
 * ProcessWindow.
 */
#include "AnswerAwaited.h"

#include "ProcessWindow.h"

namespace {

thread_local int t_awaited = 0;

} // namespace

AnswerAwaited::AnswerAwaited() { ++t_awaited; }

AnswerAwaited::~AnswerAwaited() { --t_awaited; }

bool AnswerAwaited::Stands() { return t_awaited > 0; }

void DestroyAfterTheAnswer(HWND window)
{
    if (!window || !::IsWindow(window)) return;
    ::EnableWindow(window, FALSE);
    ProcessWindow::Instance().Post(AOTL::detail::ActiveJob<>([window] {
        // The window may be gone by the time the job runs.
        if (::IsWindow(window)) ::DestroyWindow(window);
    }));
}
