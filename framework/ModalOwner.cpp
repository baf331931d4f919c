/*
 * Keeps one process-wide hold in a pointer swapped atomically. Each ModalOwnerScope asks that hold
 * to take its owner when built, and later gives the owner back.
 */
#include "ModalOwner.h"

namespace fw {

namespace {

PVOID volatile g_hold = nullptr;

IModalOwnerHold* InstalledHold()
{
    // Comparing null with null reads the pointer atomically and leaves it unchanged.
    return static_cast<IModalOwnerHold*>(::InterlockedCompareExchangePointer(&g_hold, nullptr, nullptr));
}

} // namespace

IModalOwnerHold* SetModalOwnerHold(IModalOwnerHold* hold)
{
    return static_cast<IModalOwnerHold*>(::InterlockedExchangePointer(&g_hold, hold));
}

ModalOwnerScope::ModalOwnerScope(HWND owner) : owner_(owner)
{
    IModalOwnerHold* hold = InstalledHold();
    if (owner && hold && hold->Take(owner)) hold_ = hold;
}

void ModalOwnerScope::Release()
{
    IModalOwnerHold* hold = hold_;
    hold_ = nullptr;
    // A hold taken away meanwhile has gone with what it held.
    if (hold && hold == InstalledHold()) hold->Release(owner_);
}

} // namespace fw
