// Registration of a framework window class: a class of the program's own, or a superclass of
// an existing class (the system's controls), whose windows keep the base class's behaviour
// and add their object's message map in front of it.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

namespace fw {

class WindowClassInfo {
public:
    // name null: a name is made up. baseClass null: a class of the program's own.
    WindowClassInfo(const wchar_t* name, const wchar_t* baseClass = nullptr, UINT style = CS_DBLCLKS,
                    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                    const wchar_t* cursor = IDC_ARROW, UINT iconId = 0);

    // Registers the class once (any thread); 0 on failure.
    ATOM Register();

    const std::wstring& Name() const { return name_; }
    WNDPROC BaseProc() const { return baseProc_; }

    // The default processing of windows of a registered framework class.
    static WNDPROC BaseProcOf(ATOM atom);

    // Icon resource of the program's own classes (from the resource instance); 0 for none.
    // Frame windows use it as their common resource id: icon, title, menu and accelerators.
    UINT iconId = 0;

private:
    std::wstring name_;
    std::wstring baseClass_;
    UINT style_;
    HBRUSH background_;
    const wchar_t* cursor_;
    std::mutex lock_;
    ATOM atom_ = 0;
    WNDPROC baseProc_ = nullptr;
};

} // namespace fw

// Inside a window class derived from CWindowImpl: the class's registration data.
#define FW_DECLARE_WND_CLASS(name)                                                                          \
    static ::fw::WindowClassInfo& GetWndClassInfo()                                                         \
    {                                                                                                       \
        static ::fw::WindowClassInfo info(name);                                                            \
        return info;                                                                                        \
    }

#define FW_DECLARE_WND_CLASS_EX(name, style, background)                                                    \
    static ::fw::WindowClassInfo& GetWndClassInfo()                                                         \
    {                                                                                                       \
        static ::fw::WindowClassInfo info(name, nullptr, style, background);                                \
        return info;                                                                                        \
    }

// A frame window's class: class style 0, the window colour as background, the arrow cursor,
// and the common resource id of its icon, title, menu and accelerator table.
#define FW_DECLARE_FRAME_WND_CLASS(name, commonResourceId)                                                  \
    static ::fw::WindowClassInfo& GetWndClassInfo()                                                         \
    {                                                                                                       \
        static ::fw::WindowClassInfo info(name, nullptr, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),     \
                                          IDC_ARROW, commonResourceId);                                     \
        return info;                                                                                        \
    }

#define FW_DECLARE_WND_SUPERCLASS(name, baseClass)                                                          \
    static ::fw::WindowClassInfo& GetWndClassInfo()                                                         \
    {                                                                                                       \
        static ::fw::WindowClassInfo info(name, baseClass);                                                 \
        return info;                                                                                        \
    }
