/*
 * Makes a toolbar act as a menu bar and draws popup menu items with toolbar images. The engines of
 * one thread share a list and two hooks. A message hook, present while some menu bar's frame can
 * take keys, gives FilterThreadMessage the frame's keys for Alt, F10, arrows and mnemonics. A
 * menu-filter hook, present only while a button's popup is tracked, lets FilterMenuMessage switch
 * popups. ProcessMessage opens popups in a loop started by the registered open-popup message,
 * turns popup items owner-draw on WM_INITMENUPOPUP and restores them when popups close. A subclass
 * of the top-level frame reports system key commands, deactivation and show or enable changes.
 */
#include "CommandBar.h"

#include "HandlerErrors.h"
#include "ToolBarResource.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <vector>

namespace fw {
namespace detail {

namespace {

constexpr int kFirstButtonId = 0xFE00;   // the top-level buttons' own ids; never sent as commands
constexpr int kImageMargin = 3;          // around an image in a popup item
constexpr int kTextGap = 5;              // between the image column and the text
constexpr int kAcceleratorGap = 16;      // between the text and the accelerator text
// Space right of the text or accelerator in a popup item.
constexpr int kRightMargin = 12;

// Registered on first use and cached. Posting it to a bar asks ProcessMessage to open the popup of
// button wParam; a non-zero lParam opens it with its first item selected.
UINT OpenPopupMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"Ravo.Framework.CommandBar.OpenPopup");
    return message;
}

// The command bars of one thread and the hooks they share.
struct ThreadBars {
    // Every engine registered on this thread; GetMessageHook walks a copy of it.
    std::vector<CommandBarEngine*> bars;
    // Set only while some menu bar takes keys; see UpdateMessageHook.
    HHOOK messageHook = nullptr;
    // The engine whose popup is tracked now; nested tracking saves the previous value and puts it
    // back afterwards.
    CommandBarEngine* tracking = nullptr;
    // Set only while a popup is tracked, and removed when the outermost tracking ends.
    HHOOK menuHook = nullptr;
};
// Created lazily by Bars and deleted by Unregister once no bar and no menu hook remain, so the
// hooks read it afresh and cope with null.
thread_local ThreadBars* t_bars = nullptr;

ThreadBars& Bars()
{
    if (!t_bars) t_bars = new ThreadBars;
    return *t_bars;
}

// Runs for each message the thread takes from its queue. It walks a copy of the list because a
// filter may change the list. A consumed message becomes WM_NULL, so the message loop dispatches
// nothing, and the first bar that consumes it ends the walk. Exceptions from a bar are reported
// and not let out of the hook.
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadBars* bars = t_bars;
    HHOOK hook = bars ? bars->messageHook : nullptr;
    // Only removed messages are filtered, so a message that is only peeked is not handled twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && bars && lParam) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        std::vector<CommandBarEngine*> copy = bars->bars;
        for (CommandBarEngine* bar : copy) {
            bool consumed = false;
            try {
                consumed = bar->IsMenuBar() && bar->FilterThreadMessage(*msg);
            } catch (...) {
                ReportHandlerError(msg->hwnd, msg->message);
            }
            if (consumed) {
                msg->message = WM_NULL;
                break;
            }
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Sees messages of the modal menu loop (code MSGF_MENU) and hands them to the tracking bar;
// returning TRUE tells the system the message was handled, so the menu loop drops it.
LRESULT CALLBACK MenuFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadBars* bars = t_bars;
    HHOOK hook = bars ? bars->menuHook : nullptr;
    if (code == MSGF_MENU && bars && bars->tracking && lParam) {
        try {
            if (bars->tracking->FilterMenuMessage(*reinterpret_cast<MSG*>(lParam))) return TRUE;
        } catch (...) {
            ReportHandlerError(nullptr, 0);
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Adds the bar once; registering the same engine again leaves the list unchanged. The first call
// on a thread creates the thread record.
void Register(CommandBarEngine* bar)
{
    ThreadBars& bars = Bars();
    if (std::find(bars.bars.begin(), bars.bars.end(), bar) == bars.bars.end()) bars.bars.push_back(bar);
}

// The message hook is in place only while a menu bar's window can take keys. Every message
// the thread takes passes the hook, and each pass costs calls into the window system; a hidden
// or disabled window (the program run from the command line, or locked while an operation
// reports to the GUI thread thousands of times) gets no keys and needs none.
void UpdateMessageHook(ThreadBars& bars)
{
    // Recomputed from all bars on each call, so callers need not know which bar changed.
    bool wanted = std::any_of(bars.bars.begin(), bars.bars.end(),
                              [](CommandBarEngine* b) { return b->IsMenuBar() && b->TakesKeys(); });
    if (wanted && !bars.messageHook) {
        // Hooks this thread only; no module handle is needed because the procedure is in this
        // process.
        bars.messageHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
    } else if (!wanted && bars.messageHook) {
        ::UnhookWindowsHookEx(bars.messageHook);
        bars.messageHook = nullptr;
    }
}

// Drops the bar, clears it as the tracking bar if it was that bar, and re-evaluates the message
// hook.
void Unregister(CommandBarEngine* bar)
{
    ThreadBars* bars = t_bars;
    if (!bars) return;
    bars->bars.erase(std::remove(bars->bars.begin(), bars->bars.end(), bar), bars->bars.end());
    if (bars->tracking == bar) bars->tracking = nullptr;
    UpdateMessageHook(*bars);
    // While a popup is tracked the menu hook keeps the record alive, so the tracking loop can
    // still restore and unhook it afterwards.
    if (bars->bars.empty() && !bars->menuHook) {
        delete bars;
        t_bars = nullptr;
    }
}

// The mnemonic of a menu text: the character after a single '&', upper-cased; 0 for none.
wchar_t MnemonicOf(const std::wstring& text)
{
    // A doubled '&' is an escaped ampersand and is skipped as a pair, and a trailing '&' has
    // nothing after it. For example "Save && &Quit" gives 'Q' and "&&Tab" gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(text[i + 1]));
    }
    return 0;
}

// Reads the text in two calls. The first call has a null buffer and only reports the length in
// cch. The second fills a buffer one longer for the terminator, and the resize trims to the copied
// length. For example, length 5 gives a buffer of 6 and a result of 5. Separators, items without
// text and failed calls give an empty string.
std::wstring MenuItemText(HMENU menu, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = nullptr;
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info) || info.cch == 0) return std::wstring();
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = &text[0];
    info.cch += 1;
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info)) return std::wstring();
    text.resize(info.cch);
    return text;
}

// Climbs parents while the window has WS_CHILD, and stops at the first window without that style
// or at a child that has no parent; a null window gives null.
HWND TopLevelOf(HWND window)
{
    HWND current = window;
    while (current && (::GetWindowLongPtrW(current, GWL_STYLE) & WS_CHILD)) {
        HWND parent = ::GetParent(current);
        if (!parent) break;
        current = parent;
    }
    return current;
}

// Alt and F10 on the top-level window, and the end of keyboard mode when it loses activation.
class ParentSubclass : public CSubclassImpl<ParentSubclass> {
public:
    explicit ParentSubclass(CommandBarEngine& engine) : engine_(engine) {}

    FW_BEGIN_MSG_MAP(ParentSubclass)
        FW_MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        FW_MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
        FW_MESSAGE_HANDLER(WM_ENABLE, OnKeysMayChange)
        FW_MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
    FW_END_MSG_MAP()

private:
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // The low four bits of wParam are used by the system, so they are masked off before
        // comparing. lParam is the character typed with Alt, or 0 for Alt or F10 alone; when the
        // engine takes it, the frame's default handling never sees it.
        if ((wParam & 0xFFF0) == SC_KEYMENU && engine_.OnKeyMenu(lParam)) return 0;
        handled = FALSE;
        return 0;
    }
    LRESULT OnActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        // Ends keyboard mode, so no button stays hot after the frame loses activation; the message
        // still goes on to the frame.
        if (LOWORD(wParam) == WA_INACTIVE) engine_.LeaveKeyboardMode();
        handled = FALSE;
        return 0;
    }
    LRESULT OnKeysMayChange(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Enabling or disabling the frame can change whether the message hook is needed.
        engine_.OnFrameStateChanged();
        handled = FALSE;
        return 0;
    }
    LRESULT OnWindowPosChanged(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Only show and hide changes matter here; moves and resizes are ignored.
        if (position && (position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) engine_.OnFrameStateChanged();
        handled = FALSE;
        return 0;
    }

    CommandBarEngine& engine_;
};

} // namespace

// Images, menu font, converted popups and popup-tracking state of one engine.
struct CommandBarEngine::Impl {
    // One popup made owner-draw, with the records whose addresses sit in its items' data words;
    // the records hold the items' own type, text and data until Restore gives them back.
    struct Converted {
        HMENU menu = nullptr;
        std::vector<std::unique_ptr<CommandBarItemRecord>> records;
    };

    HIMAGELIST images = nullptr;
    HIMAGELIST greyedImages = nullptr;   // for disabled items
    // Size of one image; 16 by 16 until LoadImages reads a resource.
    SIZE imageSize{16, 16};
    // Command id to index in the image list, built from the toolbar resource.
    std::map<UINT, int> imagePositions;
    HFONT menuFont = nullptr;
    std::vector<Converted> converted;
    // Addresses of all records still attached to items, so a data word from a message can be
    // checked before it is read as a record.
    std::set<const CommandBarItemRecord*> live;
    std::unique_ptr<ParentSubclass> parentSubclass;

    // Tracking of a popup opened from a button.
    bool tracking = false;
    // Button whose popup is open, or -1.
    int currentIndex = -1;
    // Button to open after the current popup closes, set by FilterMenuMessage; -1 ends the
    // tracking loop.
    int nextIndex = -1;
    // Whether the next popup opens with its first item selected, as after an arrow key.
    bool nextSelectFirst = false;
    // The popup opened from the button; Left switches buttons only while this menu or no menu is
    // the last selected one.
    HMENU rootPopup = nullptr;
    // Menu and flags of the last WM_MENUSELECT. When that item opens a submenu, Right opens the
    // submenu instead of switching buttons.
    HMENU lastMenu = nullptr;
    UINT lastFlags = 0;
    // Where the mouse was last seen while popups are open: the system reports a mouse that
    // rests under a popup as it appears, and only a mouse that moves switches popups.
    POINT mouse{0, 0};

    // Alt is down and no other key came since; its release enters keyboard mode.
    bool altPressed = false;
    bool registered = false;

    // Owner-draw items of other menus may carry any data word; only addresses found in live are
    // read as records.
    bool IsRecord(ULONG_PTR data) const
    {
        return data && live.count(reinterpret_cast<const CommandBarItemRecord*>(data)) != 0;
    }

    // Gives the items of a converted popup their own type, text and data word back.
    void Restore(size_t n)
    {
        Converted& entry = converted[n];
        // A destroyed menu is skipped, but its records are still dropped below.
        if (::IsMenu(entry.menu)) {
            int count = ::GetMenuItemCount(entry.menu);
            for (int i = 0; i < count; ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_FTYPE | MIIM_DATA;
                if (!::GetMenuItemInfoW(entry.menu, static_cast<UINT>(i), TRUE, &info)) continue;
                // Items are matched by the record address in their data word, not by position.
                if (!(info.fType & MFT_OWNERDRAW)) continue;
                for (auto& record : entry.records) {
                    if (reinterpret_cast<ULONG_PTR>(record.get()) != info.dwItemData) continue;
                    MENUITEMINFOW back{};
                    back.cbSize = sizeof(back);
                    back.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
                    back.fType = record->type;
                    back.dwItemData = record->previousData;
                    back.dwTypeData = &record->text[0];
                    ::SetMenuItemInfoW(entry.menu, static_cast<UINT>(i), TRUE, &back);
                    break;
                }
            }
        }
        // The records go away with the entry, so their addresses leave live first.
        for (auto& record : entry.records) live.erase(record.get());
        // Erasing shifts the later entries, which is why RestoreAll and the closing loop in
        // ProcessMessage go from the back.
        converted.erase(converted.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void RestoreAll()
    {
        while (!converted.empty()) Restore(converted.size() - 1);
    }
};

CommandBarEngine::CommandBarEngine(CommandBarWindow& window) : window_(window), impl_(new Impl) {}

// Ends keyboard mode, restores menus and releases the frame, then leaves the thread list so no
// hook reaches this engine. The attached menu, image lists and font are destroyed with the engine.
CommandBarEngine::~CommandBarEngine()
{
    LeaveKeyboardMode();
    impl_->RestoreAll();
    if (impl_->parentSubclass) impl_->parentSubclass->UnsubclassWindow();
    Unregister(this);
    if (impl_->images) ::ImageList_Destroy(impl_->images);
    if (impl_->greyedImages) ::ImageList_Destroy(impl_->greyedImages);
    if (menu_ && ::IsMenu(menu_)) ::DestroyMenu(menu_);
    if (impl_->menuFont) ::DeleteObject(impl_->menuFont);
}

// Called for the bar's WM_CREATE. Default creation runs first, and a -1 result is passed back
// untouched. The toolbar gets no image list. A menu bar also gets the system menu font, finds and
// subclasses its top-level frame, and may set the message hook.
LRESULT CommandBarEngine::Create(WPARAM wParam, LPARAM lParam, bool menuBar)
{
    LRESULT result = window_.CommandBarDefault(WM_CREATE, wParam, lParam);
    if (result == -1) return result;
    HWND bar = Handle();
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(bar, TB_SETIMAGELIST, 0, 0);
    menuBar_ = menuBar;

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        HFONT font = ::CreateFontIndirectW(&metrics.lfMenuFont);
        if (font) {
            if (menuBar_) ::SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (impl_->menuFont) ::DeleteObject(impl_->menuFont);
            impl_->menuFont = font;
        }
    }

    Register(this);
    if (menuBar_) {
        frame_ = TopLevelOf(bar);
        // A bar that is itself top-level has no frame to subclass.
        if (frame_ && frame_ != bar) {
            impl_->parentSubclass.reset(new ParentSubclass(*this));
            // A failed subclass leaves parentSubclass empty, so TakesKeys keeps the hook in place.
            if (!impl_->parentSubclass->SubclassWindow(frame_)) impl_->parentSubclass.reset();
        }
        UpdateMessageHook(Bars());
    }
    return result;
}

// Decides whether this menu bar needs the thread message hook.
bool CommandBarEngine::TakesKeys() const
{
    // Without the subclass the bar hears nothing of its window's state: it keeps the hook.
    if (!impl_->parentSubclass) return true;
    return frame_ && ::IsWindow(frame_) && ::IsWindowVisible(frame_) && ::IsWindowEnabled(frame_);
}

// Called from the frame subclass on enable, show and hide. A frame that stops taking keys drops
// keyboard mode and any pending Alt, and the hook is set or removed to match all bars.
void CommandBarEngine::OnFrameStateChanged()
{
    if (!TakesKeys()) {
        LeaveKeyboardMode();
        impl_->altPressed = false;
    }
    UpdateMessageHook(Bars());
}

// Stores the menu, which the engine destroys in its destructor. For a menu bar it rebuilds one
// text button per top-level item: button i gets id kFirstButtonId + i, so the third item gets
// 0xFE02, and it is disabled when the item is grayed or disabled. An invalid menu gives false
// after the old buttons are already gone.
bool CommandBarEngine::AttachMenu(HMENU menu)
{
    menu_ = menu;
    if (!menuBar_) return ::IsMenu(menu) != FALSE;
    CToolBarCtrl bar(Handle());
    // Deletes the first button once for each existing button, which empties the bar.
    for (int count = bar.GetButtonCount(); count > 0; --count) bar.DeleteButton(0);
    if (!::IsMenu(menu)) return false;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        std::wstring text = MenuItemText(menu, static_cast<UINT>(i));
        UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = kFirstButtonId + i;
        button.fsState = (state & (MF_GRAYED | MF_DISABLED)) ? 0 : TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(text.c_str());
        bar.AddButtons(1, &button);
    }
    bar.AutoSize();
    return true;
}

// Both lists are replaced only after the new colour list has loaded. If the greyed list fails it
// stays null, and disabled items fall back to DrawState. Position i in the resource's id list maps
// to image i, and ids of 0 are skipped.
bool CommandBarEngine::LoadImages(HINSTANCE instance, UINT resourceId)
{
    ToolBarResource resource;
    if (!LoadToolBarResource(instance, resourceId, resource)) return false;
    HIMAGELIST images = LoadToolBarImages(instance, resourceId, resource.width);
    if (!images) return false;
    if (impl_->images) ::ImageList_Destroy(impl_->images);
    impl_->images = images;
    if (impl_->greyedImages) ::ImageList_Destroy(impl_->greyedImages);
    impl_->greyedImages = LoadGreyedToolBarImages(instance, resourceId, resource.width);
    impl_->imageSize = SIZE{resource.width, resource.height};
    impl_->imagePositions.clear();
    for (size_t i = 0; i < resource.ids.size(); ++i) {
        if (resource.ids[i] != 0) impl_->imagePositions[resource.ids[i]] = static_cast<int>(i);
    }
    return true;
}

// -1 when the id has no image or its index lies past the images in the list; for example index 12
// in a list of 10 gives -1.
int CommandBarEngine::ImageOf(UINT id) const
{
    auto found = impl_->imagePositions.find(id);
    if (found == impl_->imagePositions.end()) return -1;
    return found->second < ::ImageList_GetImageCount(impl_->images) ? found->second : -1;
}

HMENU CommandBarEngine::GetButtonPopup(int index) const
{
    return menu_ && index >= 0 ? ::GetSubMenu(menu_, index) : nullptr;
}

// Empty for no menu or a negative index.
std::wstring CommandBarEngine::GetButtonText(int index) const
{
    return menu_ && index >= 0 ? MenuItemText(menu_, static_cast<UINT>(index)) : std::wstring();
}

// Tracks a popup owned by the bar, so the bar's handlers convert and draw its items. With exclude,
// the popup avoids that rectangle. Returns TrackPopupMenuEx's result, or 0 for an invalid menu.
int CommandBarEngine::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, const RECT* exclude)
{
    if (!::IsMenu(menu)) return 0;
    TPMPARAMS params{};
    params.cbSize = sizeof(params);
    if (exclude) params.rcExclude = *exclude;
    LeaveKeyboardMode();
    int result = ::TrackPopupMenuEx(menu, flags, x, y, Handle(), exclude ? &params : nullptr);
    // The popups are closed: every item gets its own data word back before any command
    // that the tracking posted arrives.
    impl_->RestoreAll();
    return result;
}

// Runs before the bar's default handling. Returning true means the message is handled and result
// holds the reply; false lets the message go on. Measure and draw messages are taken only for
// items whose data word is a live record.
bool CommandBarEngine::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    Impl& impl = *impl_;
    HWND bar = Handle();
    switch (msg) {
    case WM_DESTROY:
        // Releases the frame here too, so the frame stops calling into this engine once the bar's
        // window is gone.
        LeaveKeyboardMode();
        if (impl.parentSubclass) {
            impl.parentSubclass->UnsubclassWindow();
            impl.parentSubclass.reset();
        }
        return false;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!menuBar_ || !menu_) return false;
        // The coordinates are signed 16-bit, so a point left of or above the origin stays
        // negative.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int index = static_cast<int>(::SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
        // TB_HITTEST gives a negative value for a point on no button.
        if (index < 0 || index >= ::GetMenuItemCount(menu_)) return false;
        LeaveKeyboardMode();
        result = 0;
        // Opens the popup directly with lParam 0, so no item is preselected; this call returns
        // only when tracking ends.
        ProcessMessage(OpenPopupMessage(), static_cast<WPARAM>(index), 0, result);
        return true;
    }

    case WM_INITMENUPOPUP:
        // A non-zero HIWORD marks the window menu, which is left alone; without images nothing is
        // converted.
        if (!HIWORD(lParam) && impl.images) {
            HMENU popup = reinterpret_cast<HMENU>(wParam);
            // A popup shown again while it is still converted is not converted twice.
            bool done = std::any_of(impl.converted.begin(), impl.converted.end(),
                                    [popup](const Impl::Converted& c) { return c.menu == popup; });
            if (!done) {
                Impl::Converted converted;
                converted.menu = popup;
                int count = ::GetMenuItemCount(popup);
                for (int i = 0; i < count; ++i) {
                    MENUITEMINFOW info{};
                    info.cbSize = sizeof(info);
                    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
                    if (!::GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info)) continue;
                    // Items that are already owner-draw, separators and bitmap items keep their
                    // own look.
                    if (info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP)) continue;
                    std::unique_ptr<CommandBarItemRecord> record(new CommandBarItemRecord);
                    record->type = info.fType;
                    record->state = info.fState;
                    record->previousData = info.dwItemData;
                    record->text = MenuItemText(popup, static_cast<UINT>(i));
                    // Items that open a submenu get no image.
                    record->image = info.hSubMenu ? -1 : ImageOf(info.wID);
                    MENUITEMINFOW drawn{};
                    drawn.cbSize = sizeof(drawn);
                    drawn.fMask = MIIM_FTYPE | MIIM_DATA;
                    drawn.fType = info.fType | MFT_OWNERDRAW;
                    drawn.dwItemData = reinterpret_cast<ULONG_PTR>(record.get());
                    // If the menu refuses the change, the record is dropped and the item stays as
                    // it was.
                    if (!::SetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &drawn)) continue;
                    impl.live.insert(record.get());
                    converted.records.push_back(std::move(record));
                }
                // A popup with no converted item leaves no entry.
                if (!converted.records.empty()) impl.converted.push_back(std::move(converted));
            }
        }
        return false;

    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT: {
        HMENU closing = nullptr;
        bool all = false;
        if (msg == WM_UNINITMENUPOPUP) {
            closing = reinterpret_cast<HMENU>(wParam);
        } else {
            impl.lastMenu = reinterpret_cast<HMENU>(lParam);
            impl.lastFlags = HIWORD(wParam);
            // Flags 0xFFFF with a null menu mean the menu loop has closed, so every converted
            // popup is restored.
            all = HIWORD(wParam) == 0xFFFF && lParam == 0;
            // The top-level window shows the selected item's help (in its status bar).
            HWND root = ::GetAncestor(bar, GA_ROOT);
            if (root && root != bar) ::SendMessageW(root, WM_MENUSELECT, wParam, lParam);
            // An ordinary selection only passes its help on.
            if (!all) return false;
        }
        // Goes backwards because Restore erases the entry at n.
        for (size_t n = impl.converted.size(); n-- > 0;) {
            if (all || impl.converted[n].menu == closing) impl.Restore(n);
        }
        return false;
    }

    // The width is image column (image width + 2 margins) + text gap + label width + right margin,
    // plus the gap and accelerator width when the text has a tab. For example 16-pixel images and
    // a 40-pixel label give 22 + 5 + 40 + 12 = 79. The height is the larger of text height + 4 and
    // image height + 6.
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!item || item->CtlType != ODT_MENU || !impl.IsRecord(item->itemData)) return false;
        const auto* record = reinterpret_cast<const CommandBarItemRecord*>(item->itemData);
        std::wstring label = record->text, accelerator;
        // Text after the first tab is the accelerator.
        size_t tab = label.find(L'\t');
        if (tab != std::wstring::npos) {
            accelerator = label.substr(tab + 1);
            label.resize(tab);
        }
        // Measured with the same font the draw handler selects, so the widths match.
        HDC dc = ::GetDC(bar);
        HGDIOBJ oldFont = ::SelectObject(dc, impl.menuFont ? impl.menuFont : ::GetStockObject(DEFAULT_GUI_FONT));
        RECT labelRect{0, 0, 0, 0}, acceleratorRect{0, 0, 0, 0};
        ::DrawTextW(dc, label.c_str(), -1, &labelRect, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        if (!accelerator.empty())
            ::DrawTextW(dc, accelerator.c_str(), -1, &acceleratorRect, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(bar, dc);
        int imageColumn = impl.imageSize.cx + 2 * kImageMargin;
        int width = imageColumn + kTextGap + (labelRect.right - labelRect.left) + kRightMargin;
        if (!accelerator.empty()) width += kAcceleratorGap + (acceleratorRect.right - acceleratorRect.left);
        item->itemWidth = static_cast<UINT>(width);
        item->itemHeight = static_cast<UINT>(std::max<int>(metrics.tmHeight + 4, impl.imageSize.cy + 2 * kImageMargin));
        result = TRUE;
        return true;
    }

    // Paints the background, then the image column (image, greyed image or check glyph), then the
    // label and the right-aligned accelerator.
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!item || item->CtlType != ODT_MENU || !impl.IsRecord(item->itemData)) return false;
        const auto* record = reinterpret_cast<const CommandBarItemRecord*>(item->itemData);
        HDC dc = item->hDC;
        RECT rect = item->rcItem;
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        bool disabled = (item->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        bool checked = (item->itemState & ODS_CHECKED) != 0;
        ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));

        int imageColumn = impl.imageSize.cx + 2 * kImageMargin;
        // The image is centred vertically; a 22-pixel item with a 16-pixel image starts 3 pixels
        // below the item's top.
        RECT imageRect{rect.left + kImageMargin, rect.top + ((rect.bottom - rect.top) - impl.imageSize.cy) / 2, 0, 0};
        imageRect.right = imageRect.left + impl.imageSize.cx;
        imageRect.bottom = imageRect.top + impl.imageSize.cy;
        COLORREF textColor = ::GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if (record->image >= 0 && impl.images) {
            // A checked item with an image shows a sunken frame 2 pixels around the image instead
            // of a mark.
            if (checked) {
                RECT frame = imageRect;
                ::InflateRect(&frame, 2, 2);
                ::DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
            }
            if (disabled && impl.greyedImages) {
                ::ImageList_Draw(impl.greyedImages, record->image, dc, imageRect.left, imageRect.top, ILD_TRANSPARENT);
            } else if (disabled) {
                // Without a greyed list, the image becomes an icon that DrawState paints disabled;
                // the icon is destroyed right after.
                HICON icon = ::ImageList_GetIcon(impl.images, record->image, ILD_NORMAL);
                if (icon) {
                    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, imageRect.left, imageRect.top,
                                 impl.imageSize.cx, impl.imageSize.cy, DST_ICON | DSS_DISABLED);
                    ::DestroyIcon(icon);
                }
            } else {
                ::ImageList_Draw(impl.images, record->image, dc, imageRect.left, imageRect.top, ILD_TRANSPARENT);
            }
        } else if (checked) {
            // The check mark or radio bullet of the system's symbol font.
            HFONT marks = ::CreateFontW(-(impl.imageSize.cy - 2), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                        SYMBOL_CHARSET, 0, 0, 0, 0, L"Marlett");
            HGDIOBJ old = ::SelectObject(dc, marks);
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, textColor);
            const wchar_t* glyph = (record->type & MFT_RADIOCHECK) ? L"h" : L"a";
            ::DrawTextW(dc, glyph, 1, &imageRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            ::SelectObject(dc, old);
            ::DeleteObject(marks);
        }

        std::wstring label = record->text, accelerator;
        size_t tab = label.find(L'\t');
        if (tab != std::wstring::npos) {
            accelerator = label.substr(tab + 1);
            label.resize(tab);
        }
        HGDIOBJ oldFont = ::SelectObject(dc, impl.menuFont ? impl.menuFont : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, textColor);
        RECT textRect = rect;
        textRect.left += imageColumn + kTextGap;
        textRect.right -= kRightMargin;
        // When the system hides keyboard cues, the mnemonic underline is hidden too.
        UINT prefix = (item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
        ::DrawTextW(dc, label.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | prefix);
        // Drawn into the same rectangle right-aligned, so it shares the line with the label.
        if (!accelerator.empty())
            ::DrawTextW(dc, accelerator.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
        result = TRUE;
        return true;
    }

    // Owner-draw items have no text the system can search, so mnemonics of converted items are
    // matched here. One match executes that item. With several matches, the first after the
    // highlighted item is selected, wrapping round; with matches 1, 4 and 6 and item 4
    // highlighted, item 6 is selected.
    case WM_MENUCHAR: {
        // Only for popups, and not for the window menu.
        if (!(HIWORD(wParam) & MF_POPUP) || (HIWORD(wParam) & MF_SYSMENU)) return false;
        HMENU menu = reinterpret_cast<HMENU>(lParam);
        wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wchar_t>(LOWORD(wParam))));
        std::vector<int> matches;
        int current = -1;
        int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
            if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
            // Noted for every item, converted or not.
            if (info.fState & MFS_HILITE) current = i;
            if (!(info.fType & MFT_OWNERDRAW) || !impl.IsRecord(info.dwItemData)) continue;
            if (MnemonicOf(reinterpret_cast<const CommandBarItemRecord*>(info.dwItemData)->text) == wanted)
                matches.push_back(i);
        }
        // No match leaves the message to default handling.
        if (matches.empty()) return false;
        if (matches.size() == 1) {
            result = MAKELRESULT(matches.front(), MNC_EXECUTE);
        } else {
            auto next = std::find_if(matches.begin(), matches.end(), [current](int i) { return i > current; });
            result = MAKELRESULT(next == matches.end() ? matches.front() : *next, MNC_SELECT);
        }
        return true;
    }

    // The menu font is rebuilt from the current metrics; the old font is deleted only after the
    // new one exists and, for a menu bar, has been set.
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE: {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            HFONT font = ::CreateFontIndirectW(&metrics.lfMenuFont);
            if (font) {
                if (menuBar_) ::SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
                if (impl.menuFont) ::DeleteObject(impl.menuFont);
                impl.menuFont = font;
            }
        }
        return false;
    }

    default:
        break;
    }

    // Of the remaining messages only the open-popup message matters, and only for a menu bar with
    // a menu.
    if (msg != OpenPopupMessage() || !menuBar_ || !menu_) return false;

    // Opens the popup of a button; an arrow key or the mouse over another button while it is
    // open closes it and opens the neighbour's.
    int index = static_cast<int>(wParam);
    bool selectFirst = lParam != 0;
    int count = ::GetMenuItemCount(menu_);
    result = 0;
    // A bad index, or a popup already being tracked, still counts as handled, so nested opens are
    // ignored.
    if (index < 0 || index >= count || impl.tracking) return true;
    LeaveKeyboardMode();
    impl.tracking = true;
    ::GetCursorPos(&impl.mouse);
    ThreadBars& bars = Bars();
    CToolBarCtrl toolBar(bar);
    // Each round tracks one popup. FilterMenuMessage sets nextIndex before it ends the menu, and
    // the loop then opens that button, until nextIndex stays -1 or the bar is destroyed.
    while (index >= 0 && index < count && ::IsWindow(bar)) {
        impl.nextIndex = -1;
        impl.nextSelectFirst = false;
        impl.currentIndex = index;
        HMENU popup = ::GetSubMenu(menu_, index);
        UINT buttonId = static_cast<UINT>(kFirstButtonId + index);
        if (!popup) {
            // A top-level item without popup is a command of its own.
            UINT id = ::GetMenuItemID(menu_, index);
            // Posted, so the command arrives after the loop has finished.
            if (id != static_cast<UINT>(-1)) ::PostMessageW(bar, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            break;
        }
        RECT button{};
        toolBar.GetItemRect(index, &button);
        ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&button), 2);
        // The button is shown pressed while its popup is open; its id is kFirstButtonId + index.
        toolBar.PressButton(buttonId, true);
        // Posted before tracking starts, so the menu loop reads the Down key and selects the first
        // item.
        if (selectFirst) ::PostMessageW(bar, WM_KEYDOWN, VK_DOWN, 0);
        impl.rootPopup = popup;
        impl.lastMenu = popup;
        impl.lastFlags = 0;
        // The outer tracking bar is kept and put back afterwards, so a popup opened inside another
        // bar's tracking does not lose it.
        CommandBarEngine* outer = bars.tracking;
        bars.tracking = this;
        if (!bars.menuHook)
            bars.menuHook = ::SetWindowsHookExW(WH_MSGFILTER, &MenuFilterHook, nullptr, ::GetCurrentThreadId());
        TPMPARAMS params{};
        params.cbSize = sizeof(params);
        // The popup does not cover its own button.
        params.rcExclude = button;
        ::TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON, button.left,
                           button.bottom, bar, &params);
        // The thread record is read again because it may have been freed during tracking.
        ThreadBars* still = t_bars;
        if (still) {
            still->tracking = outer;
            // The menu hook is removed only when the outermost tracking ends.
            if (!outer && still->menuHook) {
                ::UnhookWindowsHookEx(still->menuHook);
                still->menuHook = nullptr;
            }
        }
        // A bar destroyed from inside the menu is not touched further.
        if (!::IsWindow(bar)) return true;
        toolBar.PressButton(buttonId, false);
        // Items get their own data back before the next popup opens or a posted command arrives.
        impl.RestoreAll();
        index = impl.nextIndex;
        selectFirst = impl.nextSelectFirst;
    }
    impl.tracking = false;
    impl.currentIndex = -1;
    return true;
}

// Called by the menu hook for messages of the modal menu loop. Returning true makes the hook drop
// the message; before that, EndMenu closes the popup, and nextIndex tells the loop in
// ProcessMessage which button to open next.
bool CommandBarEngine::FilterMenuMessage(const MSG& msg)
{
    Impl& impl = *impl_;
    if (!impl.tracking || !menu_) return false;
    HWND bar = Handle();
    int count = ::GetMenuItemCount(menu_);
    if (count <= 0) return false;
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
        if (msg.message == WM_MOUSEMOVE) {
            // A move that reports the last point again is ignored; see mouse.
            if (msg.pt.x == impl.mouse.x && msg.pt.y == impl.mouse.y) return false;
            impl.mouse = msg.pt;
        }
        POINT point = msg.pt;
        ::ScreenToClient(bar, &point);
        RECT client{};
        ::GetClientRect(bar, &client);
        // Only points over the bar's client area switch buttons.
        if (!::PtInRect(&client, point)) return false;
        int hit = static_cast<int>(::SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
        if (hit < 0 || hit >= count) return false;
        if (hit == impl.currentIndex) {
            if (msg.message != WM_LBUTTONDOWN) return false;
            impl.nextIndex = -1;   // a click on the open button closes its popup
        } else {
            impl.nextIndex = hit;
            impl.nextSelectFirst = false;
        }
        ::EndMenu();
        return true;
    }
    case WM_KEYDOWN:
        // Left switches buttons only from the root popup or with nothing selected; otherwise it is
        // left to close a submenu. The index wraps: from 0 of 5 buttons, (0 + 5 - 1) % 5 = 4.
        if (msg.wParam == VK_LEFT && (impl.lastMenu == impl.rootPopup || !impl.lastMenu)) {
            impl.nextIndex = (impl.currentIndex + count - 1) % count;
        } else if (msg.wParam == VK_RIGHT && !(impl.lastFlags & MF_POPUP)) {
            impl.nextIndex = (impl.currentIndex + 1) % count;
        } else {
            return false;
        }
        // After an arrow key the next popup opens with its first item selected.
        impl.nextSelectFirst = true;
        ::EndMenu();
        return true;
    default:
        return false;
    }
}

namespace {

// Letters and digits as virtual-key codes, which equal their upper-case ASCII values.
bool IsPlainKey(WPARAM key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// First top-level item whose mnemonic matches the key upper-cased; -1 if there is none.
int FindMnemonic(HMENU menu, wchar_t key)
{
    wchar_t wanted = static_cast<wchar_t>(std::towupper(key));
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (MnemonicOf(MenuItemText(menu, static_cast<UINT>(i))) == wanted) return i;
    }
    return -1;
}

} // namespace

// Keyboard handling of a menu bar for each message removed on the thread. Only messages to windows
// under the frame are handled, and a key sent to another window ends keyboard mode. Returning true
// makes the hook turn the message into WM_NULL. While a popup is tracked nothing is done here; the
// menu hook covers that time.
bool CommandBarEngine::FilterThreadMessage(MSG& msg)
{
    Impl& impl = *impl_;
    if (!menuBar_ || !menu_ || impl.tracking || !frame_ || !::IsWindow(frame_)) return false;
    bool ours = msg.hwnd && ::GetAncestor(msg.hwnd, GA_ROOT) == frame_;
    if (!ours) {
        if (msg.hwnd && keyboardMode_ && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) LeaveKeyboardMode();
        return false;
    }
    // Keyboard mode is entered only while the frame is enabled and visible.
    bool usable = ::IsWindowEnabled(frame_) && ::IsWindowVisible(frame_);
    HWND bar = Handle();
    int count = ::GetMenuItemCount(menu_);
    switch (msg.message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        if (msg.wParam == VK_MENU) {
            // Bit 30 of lParam is the previous key state, set on auto-repeat.
            bool repeat = (msg.lParam & (1 << 30)) != 0;
            // Alt pressed in keyboard mode leaves that mode and is swallowed.
            if (keyboardMode_) {
                LeaveKeyboardMode();
                impl.altPressed = false;
                return true;
            }
            // Only the first press arms Alt, and its release enters keyboard mode if no other key
            // came in between.
            if (!repeat) impl.altPressed = true;
            return false;
        }
        // Any other key disarms Alt, so an Alt+key combination never enters keyboard mode on
        // release.
        impl.altPressed = false;
        // F10 without Shift or Control (GetKeyState is negative while a key is down) toggles
        // keyboard mode, with the first button hot.
        if (msg.wParam == VK_F10 && msg.message == WM_SYSKEYDOWN && ::GetKeyState(VK_SHIFT) >= 0 &&
            ::GetKeyState(VK_CONTROL) >= 0) {
            if (keyboardMode_) LeaveKeyboardMode();
            else if (usable && count > 0) {
                keyboardMode_ = true;
                ::SendMessageW(bar, TB_SETHOTITEM, 0, 0);
            }
            return true;
        }
        if (!keyboardMode_) return false;
        switch (msg.wParam) {
        case VK_LEFT:
        case VK_RIGHT: {
            int hot = static_cast<int>(::SendMessageW(bar, TB_GETHOTITEM, 0, 0));
            // No hot button counts as button 0.
            if (hot < 0) hot = 0;
            // Wraps at both ends; Right on the last of 4 buttons gives (3 + 1) % 4 = 0.
            hot = msg.wParam == VK_LEFT ? (hot + count - 1) % count : (hot + 1) % count;
            ::SendMessageW(bar, TB_SETHOTITEM, hot, 0);
            return true;
        }
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN: {
            int hot = static_cast<int>(::SendMessageW(bar, TB_GETHOTITEM, 0, 0));
            ::PostMessageW(bar, OpenPopupMessage(), static_cast<WPARAM>(hot < 0 ? 0 : hot), TRUE);
            return true;
        }
        case VK_ESCAPE:
            LeaveKeyboardMode();
            return true;
        // Modifiers pass through and keep keyboard mode.
        case VK_SHIFT:
        case VK_CONTROL:
            return false;
        default:
            // Other keys are swallowed in keyboard mode; a letter or digit opens the matching
            // popup or beeps.
            if (IsPlainKey(msg.wParam)) {
                int index = FindMnemonic(menu_, static_cast<wchar_t>(msg.wParam));
                if (index >= 0) ::PostMessageW(bar, OpenPopupMessage(), static_cast<WPARAM>(index), TRUE);
                else ::MessageBeep(0);
            }
            return true;
        }

    case WM_SYSKEYUP:
    case WM_KEYUP:
        // Alt released with no other key in between enters keyboard mode.
        if (msg.wParam == VK_MENU && impl.altPressed) {
            impl.altPressed = false;
            if (usable && count > 0) {
                keyboardMode_ = true;
                ::SendMessageW(bar, TB_SETHOTITEM, 0, 0);
            }
            return true;   // no system menu
        }
        // The release of F10 is swallowed like its press.
        return msg.wParam == VK_F10 && msg.message == WM_SYSKEYUP;

    case WM_SYSCHAR: {
        if (keyboardMode_) return true;
        // Alt+Space is left for the window menu.
        if (msg.wParam == L' ' || !usable) return false;
        int index = FindMnemonic(menu_, static_cast<wchar_t>(msg.wParam));
        if (index < 0) return false;
        ::PostMessageW(bar, OpenPopupMessage(), static_cast<WPARAM>(index), TRUE);
        return true;
    }
    case WM_CHAR:
        // Characters from keys taken in keyboard mode are swallowed too.
        return keyboardMode_;

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A click anywhere in the frame ends keyboard mode, but the click still goes through.
        impl.altPressed = false;
        LeaveKeyboardMode();
        return false;
    default:
        return false;
    }
}

// Handles an SC_KEYMENU that reaches the frame. Key 0 (Alt or F10 alone) toggles keyboard mode, a
// character opens the matching popup or beeps, and Space is left for the window menu. Returns true
// when the command is consumed.
bool CommandBarEngine::OnKeyMenu(LPARAM key)
{
    if (!menuBar_ || !menu_ || !frame_ || !::IsWindowEnabled(frame_)) return false;
    HWND bar = Handle();
    if (key == 0) {
        if (keyboardMode_) {
            LeaveKeyboardMode();
        } else if (::GetMenuItemCount(menu_) > 0) {
            keyboardMode_ = true;
            ::SendMessageW(bar, TB_SETHOTITEM, 0, 0);
        }
        return true;
    }
    if (key == L' ') return false;
    int index = FindMnemonic(menu_, static_cast<wchar_t>(key));
    if (index >= 0) ::PostMessageW(bar, OpenPopupMessage(), static_cast<WPARAM>(index), TRUE);
    else ::MessageBeep(0);
    return true;
}

void CommandBarEngine::LeaveKeyboardMode()
{
    if (!keyboardMode_) return;
    keyboardMode_ = false;
    HWND bar = Handle();
    // The bar's window may already be gone, as when called from the destructor.
    if (::IsWindow(bar)) ::SendMessageW(bar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
}

// Searches this thread's bars by window handle; gives null on a thread without bars.
CommandBarEngine* FindCommandBar(HWND bar)
{
    ThreadBars* bars = t_bars;
    if (!bars || !bar) return nullptr;
    for (CommandBarEngine* engine : bars->bars) {
        if (engine->Handle() == bar) return engine;
    }
    return nullptr;
}

// First menu bar whose frame matches and whose window still exists.
CommandBarEngine* FindMenuBarOfFrame(HWND frame)
{
    ThreadBars* bars = t_bars;
    if (!bars || !frame) return nullptr;
    for (CommandBarEngine* engine : bars->bars) {
        if (engine->IsMenuBar() && engine->Frame() == frame && ::IsWindow(engine->Handle())) return engine;
    }
    return nullptr;
}

} // namespace detail
} // namespace fw
