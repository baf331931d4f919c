/*
 * Chooses the maker of an operation's progress dialog. A maker installed through
 * SetProgressDialogMaker wins, then the window's maker, then a dialog that does nothing. Both
 * makers sit in atomics, so each read, store or swap is atomic.
 */
#include "ProgressDialogMaker.h"

#include <atomic>

namespace {

// Stands in while no window is installed.
class NoProgressDialog : public IProgressDlgImpl {
public:
    void SetPosition(int) override {}
    void SetOperationText(const std::wstring&) override {}
    void SetCurrentPath(const std::wstring&) override {}
    void Show() override {}
    void Close() override {}
    HWND GetHandle() override { return nullptr; }
};

std::atomic<ProgressDialogMaker> g_window{nullptr};
std::atomic<ProgressDialogMaker> g_installed{nullptr};   // a test's maker

ProgressDialogMaker WindowMaker()
{
    ProgressDialogMaker window = g_window.load();
    // Without a window maker this falls back to the empty dialog, so callers never get a null
    // maker.
    return window ? window : &MakeNoProgressDialog;
}

} // namespace

std::unique_ptr<IProgressDlgImpl> MakeNoProgressDialog(IProgressLogic*)
{
    return std::unique_ptr<IProgressDlgImpl>(new NoProgressDialog);
}

std::unique_ptr<IProgressDlgImpl> MakeProgressDialog(IProgressLogic* logic)
{
    ProgressDialogMaker installed = g_installed.load();
    return (installed ? installed : WindowMaker())(logic);
}

ProgressDialogMaker SetProgressDialogMaker(ProgressDialogMaker maker)
{
    ProgressDialogMaker previous = g_installed.exchange(maker);
    // When nothing was installed before, it returns the maker then in effect, the window's or the
    // empty dialog's, and never null.
    return previous ? previous : WindowMaker();
}

void SetWindowProgressDialogMaker(ProgressDialogMaker maker)
{
    g_window.store(maker);
}
