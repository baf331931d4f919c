/*
 * Counts the locks on the main frame and enables or disables it only when the count crosses its
 * edge. Once CarryLocksToGuiThread has run, calls from any thread go through an active object to
 * the GUI thread; before that they run on the caller's thread. For its whole lifetime the provider
 * is also installed as the framework's modal-owner hold, and it restores the previous hold when
 * destroyed.
 */
#include "MainFrameProvider.h"

#include "foundation/ActiveObject.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/view/ArchiveView.h"

// Carries the lock and unlock of the main window to the GUI thread.
class MainFrameLockProxy {
public:
    explicit MainFrameLockProxy(MainFrameProvider* provider) : provider_(provider) {}
    void Lock(bool waitCursor) { provider_->LockOnGuiThread(waitCursor); }
    void Unlock() { provider_->UnlockOnGuiThread(); }

private:
    MainFrameProvider* provider_;
};

class MainFrameLockProxyHolder
    : public AOTL::detail::ActiveObject<MainFrameLockProxy, AOTL::GUIThread<MainFrameLockProxy, std::exception>> {
public:
    using ActiveObject::ActiveObject;
};

MainFrameProvider::MainFrameProvider(CMainFrame& frame, const boost::shared_ptr<ArchiveView>& view)
    : frame_(frame), view_(view), previousHold_(fw::SetModalOwnerHold(this))
{
}

MainFrameProvider::~MainFrameProvider()
{
    fw::SetModalOwnerHold(previousHold_);
}

void MainFrameProvider::CarryLocksToGuiThread()
{
    proxy_.reset(new MainFrameLockProxyHolder(this));
}

void MainFrameProvider::LockMainWindow(bool waitCursor)
{
    // proxy_ stays null until CarryLocksToGuiThread runs, so early locks run directly.
    if (proxy_) proxy_->Call(&MainFrameLockProxy::Lock, waitCursor);
    else LockOnGuiThread(waitCursor);
}

void MainFrameProvider::UnlockMainWindow()
{
    if (proxy_) proxy_->Call(&MainFrameLockProxy::Unlock);
    else UnlockOnGuiThread();
}

void MainFrameProvider::LockOnGuiThread(bool waitCursor)
{
    // Only the Disable edge touches the frame; a lock taken before the window exists is counted
    // and nothing more.
    if (windowLocks_.Lock() == WindowLockCount::Change::Disable && frame_.m_hWnd)
        frame_.EnableFrame(false, waitCursor);
}

void MainFrameProvider::UnlockOnGuiThread()
{
    if (windowLocks_.Unlock() == WindowLockCount::Change::Enable && frame_.m_hWnd)
        frame_.EnableFrame(true, true);
}

bool MainFrameProvider::Take(HWND owner)
{
    HWND window = frame_.m_hWnd;
    // The count lives on the frame's thread; a run on another thread is left to the system.
    if (!window || ::GetAncestor(owner, GA_ROOT) != window ||
        ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return false;
    // A modal run counts as a lock without the wait cursor, so operations ending under it do not
    // enable the frame.
    LockOnGuiThread(false);
    return true;
}

void MainFrameProvider::Release(HWND)
{
    UnlockOnGuiThread();
    // The system enables the owner when the run ends, whatever else still holds it.
    if (windowLocks_.Count() > 0 && frame_.m_hWnd && frame_.IsWindowEnabled()) frame_.EnableWindow(false);
}

HWND MainFrameProvider::GetMainWindow()
{
    return frame_.m_hWnd;
}

IClipboardHandler* MainFrameProvider::GetClipboardHandler()
{
    // view_ refers to the root's pointer, so this returns null until the view is built.
    return view_.get();
}

IAddingFilesHandler* MainFrameProvider::GetAddingFilesHandler()
{
    return view_.get();
}
