/*
 * Counts lock and unlock calls and tells the caller when the window's enabled state must change.
 */
#include "WindowLockCount.h"

#include <windows.h>

namespace {

void WriteDebugLog(const std::wstring& line)
{
    ::OutputDebugStringW((line + L"\n").c_str());
}

} // namespace

// An empty report function is replaced by the debug-log writer, so report_ always has a target.
WindowLockCount::WindowLockCount(boost::function<void(const std::wstring&)> report)
    : report_(report ? std::move(report) : boost::function<void(const std::wstring&)>(&WriteDebugLog))
{
}

WindowLockCount::Change WindowLockCount::Lock()
{
    // Starting from 0, the first lock gives Disable and a second gives None. Two unlocks then give
    // None and Enable.
    return ++count_ == 1 ? Change::Disable : Change::None;
}

WindowLockCount::Change WindowLockCount::Unlock()
{
    if (count_ == 0) {
        report_(L"Ravo: an unlock of the main window without a lock was ignored.");
        return Change::None;
    }
    return --count_ == 0 ? Change::Enable : Change::None;
}
