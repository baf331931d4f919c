/*
 * Runs one thread's loop. Before blocking in GetMessageW, it calls the idle handlers once when the
 * queue is empty and idle work is armed. Any message except mouse moves, paints and the caret
 * blink arms it again. Each message goes to the filters, last added first, and is translated and
 * dispatched only when none consumes it. Both lists share one registry scheme, in which a walk
 * counter turns removal into a null slot that is compacted later.
 */
#include "MessageLoop.h"

#include <algorithm>

namespace fw {

template <class T>
bool CMessageLoop::Registry<T>::Add(T* item)
{
    if (!item || std::find(items.begin(), items.end(), item) != items.end()) return false;
    items.push_back(item);
    return true;
}

template <class T>
bool CMessageLoop::Registry<T>::Remove(T* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (!item || found == items.end()) return false;
    // Erasing mid-walk would shift the indices the walk is using; the null slot is skipped and
    // compacted afterwards.
    if (walking) *found = nullptr;
    else items.erase(found);
    return true;
}

template <class T>
void CMessageLoop::Registry<T>::Compact()
{
    if (!walking) items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
}

bool CMessageLoop::AddMessageFilter(IMessageFilter* filter) { return filters_.Add(filter); }
bool CMessageLoop::RemoveMessageFilter(IMessageFilter* filter) { return filters_.Remove(filter); }
bool CMessageLoop::AddIdleHandler(IIdleHandler* handler) { return idleHandlers_.Add(handler); }
bool CMessageLoop::RemoveIdleHandler(IIdleHandler* handler) { return idleHandlers_.Remove(handler); }

int CMessageLoop::Run()
{
    bool idleArmed = true;
    int idleCount = 0;
    MSG msg{};
    for (;;) {
        if (idleArmed && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle(idleCount++);
            idleArmed = false;
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // -1 reports a GetMessageW failure; the loop retries instead of quitting.
        if (got == -1) continue;
        if (!got) break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (RearmsIdle(msg)) {
            idleArmed = true;
            idleCount = 0;
        }
    }
    // After the break, msg holds WM_QUIT, whose wParam is the exit code.
    return static_cast<int>(msg.wParam);
}

BOOL CMessageLoop::PreTranslateMessage(MSG* msg)
{
    BOOL consumed = FALSE;
    ++filters_.walking;
    // Counts down from the newest filter and stops at the first that consumes.
    for (size_t i = filters_.items.size(); i-- > 0 && !consumed;) {
        if (i < filters_.items.size() && filters_.items[i]) consumed = filters_.items[i]->PreTranslateMessage(msg);
    }
    --filters_.walking;
    filters_.Compact();
    return consumed;
}

BOOL CMessageLoop::OnIdle(int /*idleCount*/)
{
    ++idleHandlers_.walking;
    for (size_t i = 0; i < idleHandlers_.items.size(); ++i) {
        if (idleHandlers_.items[i]) idleHandlers_.items[i]->OnIdle();
    }
    --idleHandlers_.walking;
    idleHandlers_.Compact();
    return FALSE;
}

bool CMessageLoop::RearmsIdle(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118: // the caret blink timer
        return false;
    default:
        return true;
    }
}

} // namespace fw
