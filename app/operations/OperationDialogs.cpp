/*
 * Chooses the IOperationDialogs in use: an installed replacement first, then the window dialogs,
 * else a fallback that answers nothing. Both pointers are atomics, so each load and store is
 * atomic.
 */
#include "IOperationDialogs.h"

#include <atomic>

namespace {

// Stands in while no windows are installed: every question is left unanswered.
class NoOperationDialogs : public IOperationDialogs {
public:
    PasswordAnswer AskPassword(const std::wstring&, bool, bool, HWND) override
    {
        PasswordAnswer answer;
        // -1 tells callers that no dialog was shown, as distinct from the default Cancel.
        answer.code = -1;
        return answer;
    }

    bool AskNewPassword(bool, std::wstring&) override { return false; }

    void ShowTestResults(const TestResults&, const std::wstring&, bool, unsigned) override {}
};

NoOperationDialogs g_none;
std::atomic<IOperationDialogs*> g_windows{nullptr};
std::atomic<IOperationDialogs*> g_replacement{nullptr};

} // namespace

IOperationDialogs& GetOperationDialogs()
{
    if (IOperationDialogs* replacement = g_replacement.load()) return *replacement;
    if (IOperationDialogs* windows = g_windows.load()) return *windows;
    return g_none;
}

void SetWindowOperationDialogs(IOperationDialogs& windows)
{
    g_windows.store(&windows);
}

// exchange installs the new replacement and returns the old one in one step, so each destructor
// restores what its constructor found; nested replacements must end in reverse order.
OperationDialogsReplacement::OperationDialogsReplacement(IOperationDialogs& replacement)
    : previous_(g_replacement.exchange(&replacement))
{
}

OperationDialogsReplacement::~OperationDialogsReplacement()
{
    g_replacement.store(previous_);
}
