#include "MessageBoxPresenter.h"

namespace {

PVOID volatile g_presenter = nullptr;

} // namespace

int PlatformMessageBoxPresenter::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                                                unsigned style)
{
    // An owner that is gone (the reported active window can lag behind) would fail the box.
    if (owner && !::IsWindow(owner)) owner = nullptr;
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), style);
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
    auto* installed =
        static_cast<IMessageBoxPresenter*>(::InterlockedCompareExchangePointer(&g_presenter, nullptr, nullptr));
    return installed ? *installed : platform;
}
