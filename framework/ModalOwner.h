// The owner of a modal window is disabled while the window runs. On its own the system
// disables the owner when the run starts and enables it when the run ends, whatever else holds
// the owner disabled then. A program that keeps its own count of what holds a window disabled
// installs a hold, which counts the runs over that window among the holders: then one rule
// decides whether the window can be used.
#pragma once

#include <windows.h>

namespace fw {

class IModalOwnerHold {
public:
    virtual ~IModalOwnerHold() = default;
    // Called on the modal window's thread before the run over owner. True when the hold takes
    // the owner: it is disabled on return, and Release follows once.
    virtual bool Take(HWND owner) = 0;
    // The run has ended, and the system may have enabled the owner: the hold gives the run's
    // share back and leaves the owner disabled while anything else still holds it.
    virtual void Release(HWND owner) = 0;
};

// Installs the hold for the modal runs of the process; null leaves the owners to the system.
// Returns the hold installed before.
IModalOwnerHold* SetModalOwnerHold(IModalOwnerHold* hold);

// One modal run's hold of its owner, from construction until Release or destruction.
class ModalOwnerScope {
public:
    explicit ModalOwnerScope(HWND owner);
    ~ModalOwnerScope() { Release(); }
    ModalOwnerScope(const ModalOwnerScope&) = delete;
    ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;

    // Gives the owner back; once, later calls do nothing.
    void Release();

private:
    IModalOwnerHold* hold_ = nullptr;   // the hold that took the owner; null when none did
    HWND owner_;
};

} // namespace fw
