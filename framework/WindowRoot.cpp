#include "WindowRoot.h"

#include "HandlerErrors.h"
#include "ModalOwner.h"
#include "Module.h"
#include "WindowClass.h"
#include "Window.h"
#include "WindowProcedures.h"

#include <utility>

namespace fw {
namespace detail {

namespace {

// An object whose window is being created on this thread, waiting for the window's first
// message. Window classes and dialogs wait apart, so a control of a framework class created
// inside a dialog's creation never takes the dialog's object.
enum class PendingKind { Window, Dialog };
struct Pending {
    WindowRoot* object;
    PendingKind kind;
};
thread_local Pending* t_pending = nullptr;

class PendingScope {
public:
    PendingScope(WindowRoot* object, PendingKind kind) : pending_{object, kind}, saved_(t_pending)
    {
        t_pending = &pending_;
    }
    ~PendingScope() { t_pending = saved_; }
private:
    Pending pending_;
    Pending* saved_;
};

WindowRoot* TakePending(PendingKind kind)
{
    if (!t_pending || t_pending->kind != kind) return nullptr;
    WindowRoot* object = t_pending->object;
    t_pending = nullptr;
    return object;
}

int ObjectOffset(HWND hwnd)
{
    return static_cast<int>(::GetClassLongPtrW(hwnd, GCL_CBWNDEXTRA)) - static_cast<int>(sizeof(LONG_PTR));
}

// Stored in place of the object when a window outlives its object, so that the window never
// takes an object that waits for a window of its own.
const LONG_PTR kReleased = 1;

constexpr int kSubclassSlots = 16;

const wchar_t* const kObjectProps[kSubclassSlots] = {
    L"Ravo.Fw.Sub0", L"Ravo.Fw.Sub1", L"Ravo.Fw.Sub2", L"Ravo.Fw.Sub3", L"Ravo.Fw.Sub4", L"Ravo.Fw.Sub5",
    L"Ravo.Fw.Sub6", L"Ravo.Fw.Sub7", L"Ravo.Fw.Sub8", L"Ravo.Fw.Sub9", L"Ravo.Fw.Sub10", L"Ravo.Fw.Sub11",
    L"Ravo.Fw.Sub12", L"Ravo.Fw.Sub13", L"Ravo.Fw.Sub14", L"Ravo.Fw.Sub15"};
const wchar_t* const kPreviousProps[kSubclassSlots] = {
    L"Ravo.Fw.Prev0", L"Ravo.Fw.Prev1", L"Ravo.Fw.Prev2", L"Ravo.Fw.Prev3", L"Ravo.Fw.Prev4", L"Ravo.Fw.Prev5",
    L"Ravo.Fw.Prev6", L"Ravo.Fw.Prev7", L"Ravo.Fw.Prev8", L"Ravo.Fw.Prev9", L"Ravo.Fw.Prev10",
    L"Ravo.Fw.Prev11", L"Ravo.Fw.Prev12", L"Ravo.Fw.Prev13", L"Ravo.Fw.Prev14", L"Ravo.Fw.Prev15"};

// The depth of the framework's dispatches on this thread, and the innermost modal run there.
thread_local int t_dispatchDepth = 0;
thread_local ModalRun* t_innermostRun = nullptr;

} // namespace

// A modal run of a dialog. The dialog manager wakes the run's loop for the dialog's end with a
// message it posts as the dialog is ended. A handler that ends the dialog and then runs another
// modal loop (a question asked after the choice was made) lets that loop take the message; when
// the handler was reached inside the run loop's wait for a message, as a message sent from
// another thread or program is (a button pressed by BM_CLICK), the loop would then wait for the
// next input. So the run is woken again once the dispatch that ended it has returned.
struct ModalRun {
    ModalRun() : loopDepth(t_dispatchDepth), outer(t_innermostRun) { t_innermostRun = this; }
    ~ModalRun() { t_innermostRun = outer; }
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    int loopDepth;          // the dispatch depth at which the run's loop takes its messages
    HWND wake = nullptr;    // the dialog, ended inside a dispatch and not woken since
    ModalRun* outer;
};

namespace {

// One dispatch of a framework window; when the thread is back in the loop of a modal run whose
// dialog was ended meanwhile, that loop is woken.
class DispatchDepth {
public:
    DispatchDepth() { ++t_dispatchDepth; }
    ~DispatchDepth()
    {
        --t_dispatchDepth;
        for (ModalRun* run = t_innermostRun; run; run = run->outer) {
            if (!run->wake || run->loopDepth != t_dispatchDepth) continue;
            ::PostMessageW(run->wake, WM_NULL, 0, 0);
            run->wake = nullptr;
        }
    }
    DispatchDepth(const DispatchDepth&) = delete;
    DispatchDepth& operator=(const DispatchDepth&) = delete;
};

} // namespace

struct Procedures {
    static LRESULT CALLBACK Class(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        int offset = ObjectOffset(hwnd);
        LONG_PTR stored = ::GetWindowLongPtrW(hwnd, offset);
        auto* object = stored == kReleased ? nullptr : reinterpret_cast<WindowRoot*>(stored);
        if (!object) {
            object = stored == kReleased ? nullptr : TakePending(PendingKind::Window);
            if (!object) {
                WNDPROC base = WindowClassInfo::BaseProcOf(static_cast<ATOM>(::GetClassWord(hwnd, GCW_ATOM)));
                return ::CallWindowProcW(base, hwnd, msg, wParam, lParam);
            }
            object->Bind(hwnd, WindowRoot::Kind::Class);
            ::SetWindowLongPtrW(hwnd, offset, reinterpret_cast<LONG_PTR>(object));
        }
        bool handled = false;
        try {
            return object->Dispatch(hwnd, msg, wParam, lParam, handled);
        } catch (...) {
            ReportHandlerError(hwnd, msg);
            WNDPROC base = WindowClassInfo::BaseProcOf(static_cast<ATOM>(::GetClassWord(hwnd, GCW_ATOM)));
            return ::CallWindowProcW(base, hwnd, msg, wParam, lParam);
        }
    }

    template <int Slot>
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* object = static_cast<WindowRoot*>(::GetPropW(hwnd, kObjectProps[Slot]));
        if (!object) {
            auto previous = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kPreviousProps[Slot]));
            return previous ? ::CallWindowProcW(previous, hwnd, msg, wParam, lParam)
                            : ::DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        bool handled = false;
        try {
            return object->Dispatch(hwnd, msg, wParam, lParam, handled);
        } catch (...) {
            ReportHandlerError(hwnd, msg);
            auto previous = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kPreviousProps[Slot]));
            return previous ? ::CallWindowProcW(previous, hwnd, msg, wParam, lParam)
                            : ::DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }

    static INT_PTR CALLBACK Dialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        LONG_PTR stored = ::GetWindowLongPtrW(hwnd, DWLP_USER);
        if (stored == kReleased) return FALSE;
        auto* object = reinterpret_cast<WindowRoot*>(stored);
        if (!object) {
            object = TakePending(PendingKind::Dialog);
            if (!object) return FALSE;
            object->Bind(hwnd, WindowRoot::Kind::Dialog);
            ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(object));
        }
        bool handled = false;
        LRESULT result = 0;
        try {
            result = object->Dispatch(hwnd, msg, wParam, lParam, handled);   // object may be gone now
        } catch (...) {
            ReportHandlerError(hwnd, msg);
            handled = false;
        }
        if (!handled) return msg == WM_INITDIALOG ? TRUE : FALSE;
        switch (msg) {
        // These answer through the procedure's own result.
        case WM_INITDIALOG:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return static_cast<INT_PTR>(result);
        default:
            ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }

    template <int... Slots>
    static const WNDPROC* SubclassTable(std::integer_sequence<int, Slots...>)
    {
        static const WNDPROC table[] = {&Subclass<Slots>...};
        return table;
    }
    static WNDPROC SubclassProc(int slot)
    {
        return SubclassTable(std::make_integer_sequence<int, kSubclassSlots>())[slot];
    }
};

WNDPROC ClassWindowProcedure()
{
    return &Procedures::Class;
}

void WindowRoot::Bind(HWND hwnd, Kind kind)
{
    kind_ = kind;
    HandleRef() = hwnd;
}

LRESULT WindowRoot::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = HandleRef();
    if (!hwnd || kind_ == Kind::Dialog || kind_ == Kind::None || !defaultProc_) return 0;
    return ::CallWindowProcW(defaultProc_, hwnd, msg, wParam, lParam);
}

LRESULT WindowRoot::DefWindowProc()
{
    const MSG* msg = currentMsg_;
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT WindowRoot::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const DispatchDepth depth;   // outlives the final call below, which may delete this
    MSG current{hwnd, msg, wParam, lParam, 0, {0, 0}};
    const MSG* outer = currentMsg_;
    currentMsg_ = &current;
    LRESULT result = 0;
    try {
        handled = ProcessWindowMessage(hwnd, msg, wParam, lParam, result, 0) != FALSE;
    } catch (...) {
        // A failed handler leaves the message to its default processing.
        handled = false;
        result = 0;
        currentMsg_ = outer;
        ReportHandlerError(hwnd, msg);
    }
    currentMsg_ = outer;

    // The last message always reaches the default processing, so every procedure under
    // ours sees it too.
    if (kind_ != Kind::Dialog && (!handled || msg == WM_NCDESTROY)) {
        LRESULT byDefault = DefWindowProc(msg, wParam, lParam);
        if (!handled) result = byDefault;
    }
    if (msg == WM_NCDESTROY && HandleRef() == hwnd) {
        ReleaseWindow(hwnd);
        finalPending_ = true;
    }
    // A window destroyed from inside one of its own handlers gets its final call once the
    // outermost message of the object has returned.
    if (finalPending_ && !outer) {
        finalPending_ = false;
        try {
            OnFinalMessage(hwnd);   // may delete this
        } catch (...) {
            ReportHandlerError(hwnd, msg);
        }
    }
    return result;
}

void WindowRoot::ReleaseWindow(HWND hwnd)
{
    switch (kind_) {
    case Kind::Class:
        ::SetWindowLongPtrW(hwnd, ObjectOffset(hwnd), kReleased);
        break;
    case Kind::Subclass:
        ::RemovePropW(hwnd, kObjectProps[subclassSlot_]);
        ::RemovePropW(hwnd, kPreviousProps[subclassSlot_]);
        break;
    case Kind::Dialog:
        ::SetWindowLongPtrW(hwnd, DWLP_USER, kReleased);
        break;
    case Kind::None:
        break;
    }
    kind_ = Kind::None;
    subclassSlot_ = -1;
    modal_ = false;
    HandleRef() = nullptr;
}

HWND WindowRoot::CreateWindowOfClass(WindowClassInfo& info, HWND parent, const RECT* rect, LPCWSTR name,
                                     DWORD style, DWORD exStyle, UINT_PTR idOrMenu, LPVOID createParam)
{
    if (kind_ != Kind::None) return nullptr;
    if (!info.Register()) return nullptr;
    defaultProc_ = info.BaseProc();
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    } else if (style & WS_CHILD) {
        x = y = width = height = 0;
    }
    PendingScope pending(this, PendingKind::Window);
    HWND hwnd = ::CreateWindowExW(exStyle, info.Name().c_str(), name ? name : L"", style, x, y, width, height,
                                  parent, reinterpret_cast<HMENU>(idOrMenu), GetModule().GetModuleInstance(),
                                  createParam);
    return hwnd;
}

bool WindowRoot::SubclassHandle(HWND hwnd)
{
    if (kind_ != Kind::None || !::IsWindow(hwnd)) return false;
    int slot = 0;
    while (slot < kSubclassSlots &&
           (::GetPropW(hwnd, kObjectProps[slot]) || ::GetPropW(hwnd, kPreviousProps[slot])))
        ++slot;
    if (slot == kSubclassSlots) return false;

    auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (!::SetPropW(hwnd, kObjectProps[slot], this) ||
        !::SetPropW(hwnd, kPreviousProps[slot], reinterpret_cast<HANDLE>(previous))) {
        ::RemovePropW(hwnd, kObjectProps[slot]);
        return false;
    }
    defaultProc_ = previous;
    subclassSlot_ = slot;
    Bind(hwnd, Kind::Subclass);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedures::SubclassProc(slot)));
    return true;
}

HWND WindowRoot::UnsubclassHandle()
{
    if (kind_ != Kind::Subclass) return nullptr;
    HWND hwnd = HandleRef();
    WNDPROC ours = Procedures::SubclassProc(subclassSlot_);
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == ours) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc_));
        ::RemovePropW(hwnd, kPreviousProps[subclassSlot_]);
    }
    // Otherwise someone subclassed the window after us: our procedure stays in their chain
    // and, without an object, forwards to the previous procedure.
    ::RemovePropW(hwnd, kObjectProps[subclassSlot_]);
    kind_ = Kind::None;
    subclassSlot_ = -1;
    HandleRef() = nullptr;
    return hwnd;
}

void WindowRoot::DetachFromWindow()
{
    HWND hwnd = HandleRef();
    if (kind_ == Kind::None || !hwnd) return;
    if (kind_ == Kind::Subclass) {
        UnsubclassHandle();
        return;
    }
    if (::IsWindow(hwnd)) ReleaseWindow(hwnd);
    else {
        kind_ = Kind::None;
        HandleRef() = nullptr;
    }
}

INT_PTR WindowRoot::RunModalDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, LPARAM initParam)
{
    if (kind_ != Kind::None) return -1;
    owner = UsableOwner(owner);
    modal_ = true;
    INT_PTR result;
    {
        ModalOwnerScope ownerHold(owner);
        modalOwner_ = &ownerHold;
        ModalRun run;
        modalRun_ = &run;
        PendingScope pending(this, PendingKind::Dialog);
        result = ::DialogBoxParamW(instance, templateName, owner, &Procedures::Dialog, initParam);
        // The owner went away between the check and the making: the dialog stands on its own.
        if (result == -1 && owner && ::GetLastError() == ERROR_INVALID_WINDOW_HANDLE && !::IsWindow(owner)) {
            ownerHold.Release();
            result = ::DialogBoxParamW(instance, templateName, nullptr, &Procedures::Dialog, initParam);
        }
        modalOwner_ = nullptr;
        modalRun_ = nullptr;
    }
    modal_ = false;
    return result;
}

HWND WindowRoot::CreateModelessDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, LPARAM initParam)
{
    if (kind_ != Kind::None) return nullptr;
    owner = UsableOwner(owner);
    modal_ = false;
    PendingScope pending(this, PendingKind::Dialog);
    HWND made = ::CreateDialogParamW(instance, templateName, owner, &Procedures::Dialog, initParam);
    if (!made && owner && ::GetLastError() == ERROR_INVALID_WINDOW_HANDLE && !::IsWindow(owner))
        made = ::CreateDialogParamW(instance, templateName, nullptr, &Procedures::Dialog, initParam);
    return made;
}

BOOL WindowRoot::EndModalDialog(INT_PTR code)
{
    if (kind_ != Kind::Dialog || !modal_) return FALSE;
    const BOOL ended = ::EndDialog(HandleRef(), code);
    if (ended && modalRun_ && t_dispatchDepth > modalRun_->loopDepth) modalRun_->wake = HandleRef();
    // The system has enabled the owner, so that it takes the activation back; what else holds
    // the owner gets its word in right away.
    if (modalOwner_) modalOwner_->Release();
    return ended;
}

} // namespace detail

HWND UsableOwner(HWND candidate)
{
    DWORD process = 0;
    if (!candidate || !::GetWindowThreadProcessId(candidate, &process) || process != ::GetCurrentProcessId())
        return nullptr;
    return candidate;
}

} // namespace fw
