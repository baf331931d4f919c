// The main window's provider that the composition root makes and hands to every part that
// locks the main window or needs its handle: the main frame and the archive view inside it.
//
// Locks are counted on the GUI thread: the first lock disables the frame, the last unlock
// enables it again, and an unlock without a lock is ignored. Once the GUI thread's queue runs
// (CarryLocksToGuiThread), a lock or unlock from any thread is carried there and waited for.
// A dialog or box that runs modal over the frame on its thread counts as a lock (without the
// wait cursor) for as long as it runs: operations that start and end meanwhile do not enable
// the frame under it, and its end does not enable the frame under a running operation.
#pragma once

#include "application/WindowLockCount.h"
#include "foundation/MainWindowProvider.h"
#include "framework/ModalOwner.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class ArchiveView;
class CMainFrame;
class MainFrameLockProxyHolder;

class MainFrameProvider : public IMainWindowProvider, private fw::IModalOwnerHold {
public:
    // view: the root's own pointer, which holds the view once the window exists.
    MainFrameProvider(CMainFrame& frame, const boost::shared_ptr<ArchiveView>& view);
    ~MainFrameProvider() override;
    MainFrameProvider(const MainFrameProvider&) = delete;
    MainFrameProvider& operator=(const MainFrameProvider&) = delete;

    // Called on the GUI thread once its queue is ready.
    void CarryLocksToGuiThread();

    void LockMainWindow(bool waitCursor) override;
    void UnlockMainWindow() override;
    HWND GetMainWindow() override;
    IClipboardHandler* GetClipboardHandler() override;
    IAddingFilesHandler* GetAddingFilesHandler() override;

    // Lock and unlock on the GUI thread.
    void LockOnGuiThread(bool waitCursor);
    void UnlockOnGuiThread();

private:
    // fw::IModalOwnerHold: the modal runs over the frame.
    bool Take(HWND owner) override;
    void Release(HWND owner) override;

    CMainFrame& frame_;
    const boost::shared_ptr<ArchiveView>& view_;
    WindowLockCount windowLocks_;   // GUI thread only
    std::unique_ptr<MainFrameLockProxyHolder> proxy_;
    fw::IModalOwnerHold* previousHold_;
};
