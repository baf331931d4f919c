/*
 * Shows the system message box over a usable owner, and keeps the installed presenter in one
 * process-wide pointer that is exchanged atomically. While none is installed, the function-local
 * platform presenter serves.
 */
#include "MessageBoxPresenter.h"

#include "framework/ModalOwner.h"
#include "framework/Window.h"

namespace {

PVOID volatile g_presenter = nullptr;

} // namespace

int PlatformMessageBoxPresenter::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                                                unsigned style)
{
    owner = fw::UsableOwner(owner);
    fw::ModalOwnerScope ownerHold(owner);
    int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), style);
    // The owner went away between the check and the box: the box stands on its own.
    if (!answer && owner && !::IsWindow(owner)) {
        ownerHold.Release();
        // MessageBoxW returns 0 on failure; when the owner has vanished meanwhile, the same box is
        // shown again without an owner.
        answer = ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
    }
    return answer;
}

int PlatformMessageBoxPresenter::ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&)
{
    return -1;
}

IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter)
{
    return static_cast<IMessageBoxPresenter*>(::InterlockedExchangePointer(&g_presenter, presenter));
}

IMessageBoxPresenter& GetMessageBoxPresenter()
{
    static PlatformMessageBoxPresenter platform;
    // Comparing with null and exchanging null never changes the pointer: it only reads it
    // atomically.
    auto* installed =
        static_cast<IMessageBoxPresenter*>(::InterlockedCompareExchangePointer(&g_presenter, nullptr, nullptr));
    return installed ? *installed : platform;
}
