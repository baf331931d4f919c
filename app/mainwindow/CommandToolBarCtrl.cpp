/*
 * Builds a tool bar whose buttons run bound callbacks, with a hidden message-only window that
 * takes the tool bar's commands and notifications in place of the parent. Each added button is
 * recorded three times: its id in order_ for rebuilding, its item in items_, and in values_ the
 * button value it was given (the item's address, or the drop-down handler's address). A click or
 * drop-down is followed only when the button's current value matches the recorded one, via
 * DispatchValue. OnIdle runs the enable and check callbacks and lets the update-UI base write the
 * changed states into the buttons.
 */
#include "CommandToolBarCtrl.h"

#include "CommandMenu.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "framework/ToolBarResource.h"

#include <algorithm>
#include <cstdlib>

namespace {

// No divider, no parent alignment and no resizing: the caller measures and places the tool bar.
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT |
                                TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;
constexpr UINT kToolBarControlId = 0xE800;
constexpr BYTE kCommandStyle = BTNS_SHOWTEXT;
constexpr BYTE kSeparatorStyle = TBSTYLE_SEP;
// With BTNS_WHOLEDROPDOWN the whole button sends TBN_DROPDOWN, which OnDropDown handles.
constexpr BYTE kDropDownStyle = TBSTYLE_DROPDOWN | BTNS_SHOWTEXT | BTNS_WHOLEDROPDOWN;

// The drop-down handler of a button: shows the menu's first submenu under the button.
class ShowPopupMenu {
public:
    explicit ShowPopupMenu(boost::shared_ptr<CommandMenu> menu) : menu_(std::move(menu)) {}
    // Places the menu at the button's lower-left corner; a null menu shows nothing.
    void operator()(const RECT& button) const
    {
        if (menu_) menu_->TrackPopup(TPM_VERTICAL, button.left, button.bottom);
    }
private:
    boost::shared_ptr<CommandMenu> menu_;
};

} // namespace

CommandToolBarCtrl::CommandToolBarCtrl(HWND parent, int resourceId, int disabledId, bool showTexts)
    : showTexts_(showTexts)
{
    // The message window comes first, so that m_hWnd exists when TB_SETPARENT redirects the tool
    // bar to it.
    Create(HWND_MESSAGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The 100x100 size only lasts until the caller places the window; CCS_NORESIZE keeps whatever
    // size it is given.
    toolBar_ = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, kToolBarStyle, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kToolBarControlId)),
                                 fw::GetModule().GetResourceInstance(), nullptr);
    ::SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Needs TB_BUTTONSTRUCTSIZE sent first, because it adds strings and image lists to the tool
    // bar.
    LoadImages(resourceId, disabledId);
    ::SendMessageW(toolBar_, TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
    loop_ = fw::GetModule().GetMessageLoop();
    // Without a message loop no idle refresh runs; states are then written only by the OnIdle
    // calls that adding and rebuilding make.
    if (loop_) loop_->AddIdleHandler(this);
    UIAddToolBar(toolBar_);
}

CommandToolBarCtrl::~CommandToolBarCtrl()
{
    // Unregistered first, so OnIdle never runs on a half-destroyed object.
    if (loop_) loop_->RemoveIdleHandler(this);
    // The tool bar goes with its images: it never draws with lists that are gone.
    if (toolBar_ && ::IsWindow(toolBar_)) ::DestroyWindow(toolBar_);
    if (images_) ::ImageList_Destroy(images_);
    if (disabledImages_) ::ImageList_Destroy(disabledImages_);
    if (IsWindow()) DestroyWindow();
}

std::wstring CommandToolBarCtrl::LoadButtonText(int id)
{
    std::wstring text = LoadResourceString(id);
    size_t lineFeed = text.rfind(L'\n');
    // "Open the archive\nOpen" gives "Open"; "Open" alone gives an empty label.
    return lineFeed == std::wstring::npos ? std::wstring() : text.substr(lineFeed + 1);
}

std::wstring CommandToolBarCtrl::LoadToolTipText(int id)
{
    std::wstring text = LoadResourceString(id);
    size_t lineFeed = text.rfind(L'\n');
    // "Open the archive\nOpen" gives "Open the archive"; a string without a line feed is used
    // whole.
    return lineFeed == std::wstring::npos ? text : text.substr(0, lineFeed);
}

void CommandToolBarCtrl::LoadImages(int resourceId, int disabledId)
{
    HINSTANCE resources = fw::GetModule().GetResourceInstance();
    fw::ToolBarResource resource;
    // A missing resource leaves sizes, texts and images as they were.
    if (!fw::LoadToolBarResource(resources, static_cast<UINT>(resourceId), resource)) return;

    auto font = reinterpret_cast<HFONT>(::SendMessageW(toolBar_, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    ::GetObjectW(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    // lfHeight is often negative (a character height), hence the absolute value.
    int fontHeight = std::abs(logFont.lfHeight);
    // Example: 16x16 images and a 13-pixel font give a 16x16 bitmap size and 23x23 buttons.
    int height = std::max(resource.height, fontHeight);
    ::SendMessageW(toolBar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(resource.width, height));
    ::SendMessageW(toolBar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(resource.width + 7, height + 7));

    std::wstring texts;
    for (size_t i = 0; i < resource.ids.size(); ++i) {
        int id = resource.ids[i];
        // Id 0 marks a separator in the resource; it gets no text, but i still counts it.
        if (id == 0) continue;
        imagePositions_[id] = static_cast<int>(i);
        texts += LoadButtonText(id);
        texts += L'\0';
    }
    // Kept as a member because RebuildButtons sends the same list again.
    buttonTexts_ = texts;
    // The string's own terminating NUL ends the list.
    ::SendMessageW(toolBar_, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(buttonTexts_.c_str()));

    if (HIMAGELIST images = fw::LoadToolBarImages(resources, static_cast<UINT>(resourceId), resource.width)) {
        ::SendMessageW(toolBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        // The new list is installed before the old one is destroyed, so the tool bar never holds a
        // destroyed list.
        if (images_) ::ImageList_Destroy(images_);
        images_ = images;
    }
    // A disabledId of 0 keeps the current disabled list.
    if (disabledId != 0) {
        if (HIMAGELIST disabled = fw::LoadToolBarImages(resources, static_cast<UINT>(disabledId), resource.width)) {
            ::SendMessageW(toolBar_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
            if (disabledImages_) ::ImageList_Destroy(disabledImages_);
            disabledImages_ = disabled;
        }
    }
}

void CommandToolBarCtrl::AddItem(int id, boost::function<void()> execute, boost::function<bool()> check,
                                 boost::function<bool()> enable)
{
    boost::shared_ptr<Item> item(new Item);
    // An empty execute makes a separator.
    item->style = execute ? kCommandStyle : kSeparatorStyle;
    item->execute = std::move(execute);
    item->check = std::move(check);
    item->enable = std::move(enable);
    order_.push_back(id);
    items_[id] = item;
    // Only buttons that have a callback join the update-UI table; the others keep their initial
    // state.
    if (item->check || item->enable) UIAddUpdateElement(static_cast<UINT>(id), fw::UPDUI_TOOLBAR);
    // Separators get value 0, the value DispatchValue returns on failure, so nothing is ever
    // dispatched for them.
    LPARAM value = item->style == kSeparatorStyle ? 0 : reinterpret_cast<LPARAM>(item.get());
    values_[id] = value;
    AppendButton(id, *item, value);
    // Writes the new button's state now rather than at the next idle.
    OnIdle();
}

void CommandToolBarCtrl::AddDropDownItem(int id, boost::shared_ptr<CommandMenu> menu, boost::function<bool()> check,
                                         boost::function<bool()> enable)
{
    boost::shared_ptr<Item> item(new Item);
    item->style = kDropDownStyle;
    item->check = std::move(check);
    item->enable = std::move(enable);
    order_.push_back(id);
    items_[id] = item;
    if (item->check || item->enable) UIAddUpdateElement(static_cast<UINT>(id), fw::UPDUI_TOOLBAR);
    boost::shared_ptr<DropDownHandler> handler(new DropDownHandler(ShowPopupMenu(std::move(menu))));
    // Kept alive here because the handler's address is the button's value, which OnDropDown looks
    // up.
    dropDowns_.push_back(handler);
    LPARAM value = reinterpret_cast<LPARAM>(handler.get());
    values_[id] = value;
    AppendButton(id, *item, value);
    OnIdle();
}

void CommandToolBarCtrl::AppendButton(int id, const Item& item, LPARAM value)
{
    auto position = imagePositions_.find(id);
    // A command with no image in the resource shows image 0.
    int image = position == imagePositions_.end() ? 0 : position->second;
    TBBUTTON button{};
    button.iBitmap = image;
    button.idCommand = id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = item.style;
    button.dwData = 0;
    // -1 shows no label.
    button.iString = showTexts_ ? image : -1;
    ::SendMessageW(toolBar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    // Separators keep lParam 0.
    if (item.style & TBSTYLE_SEP) return;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_LPARAM;
    info.lParam = value;
    ::SendMessageW(toolBar_, TB_SETBUTTONINFOW, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
}

void CommandToolBarCtrl::RebuildButtons()
{
    // Deletes index 0 once per button, which empties the tool bar.
    for (LRESULT count = ::SendMessageW(toolBar_, TB_BUTTONCOUNT, 0, 0); count > 0; --count)
        ::SendMessageW(toolBar_, TB_DELETEBUTTON, 0, 0);
    ::SendMessageW(toolBar_, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(buttonTexts_.c_str()));
    for (int id : order_) {
        auto found = items_.find(id);
        if (found == items_.end()) continue;
        const boost::shared_ptr<Item>& item = found->second;
        // Reuses the value from the first adding, so values_ still matches what DispatchValue
        // checks.
        AppendButton(id, *item, values_[id]);
        if (item->check || item->enable) {
            // The new button starts enabled and unchecked; the next refresh writes its state.
            UIRemoveUpdateElement(static_cast<UINT>(id));
            UIAddUpdateElement(static_cast<UINT>(id), fw::UPDUI_TOOLBAR);
        }
        OnIdle();
    }
}

BOOL CommandToolBarCtrl::OnIdle()
{
    // A callback may change the buttons; walk a copy.
    std::map<int, boost::shared_ptr<Item>> items = items_;
    for (const auto& entry : items) {
        // Callbacks run on every idle; the UISet calls only record the states, and UIUpdateToolBar
        // writes the changed ones.
        if (entry.second->check) UISetCheck(static_cast<UINT>(entry.first), entry.second->check());
        if (entry.second->enable) UIEnable(static_cast<UINT>(entry.first), entry.second->enable());
    }
    UIUpdateToolBar();
    return FALSE;
}

LPARAM CommandToolBarCtrl::DispatchValue(HWND toolBar, int id) const
{
    // Id 0 never dispatches.
    if (id == 0) return 0;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_LPARAM;
    // -1 means the tool bar has no button with this id.
    if (::SendMessageW(toolBar, TB_GETBUTTONINFOW, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info)) == -1)
        return 0;
    auto index = static_cast<unsigned>(::SendMessageW(toolBar, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0));
    auto count = static_cast<unsigned>(::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    // A second guard: the id must map to an index within the current buttons.
    if (index >= count) return 0;
    // Only a value this tool bar gave one of its buttons is ever followed.
    auto given = values_.find(id);
    LPARAM value = static_cast<LPARAM>(info.lParam);
    // Example: a button whose lParam is no longer the value recorded for its id gives 0, so
    // nothing runs.
    return given != values_.end() && given->second == value ? value : 0;
}

LRESULT CommandToolBarCtrl::OnCommandMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Button clicks come with notification code 0; any other code is left to other handlers.
    if (HIWORD(wParam) != 0) {
        handled = FALSE;
        return 0;
    }
    OnCommand(LOWORD(wParam));
    return 0;
}

void CommandToolBarCtrl::OnCommand(int id)
{
    // Separators and buttons with an unrecorded value stop here.
    if (!DispatchValue(toolBar_, id)) return;
    auto found = items_.find(id);
    if (found == items_.end()) return;
    boost::shared_ptr<Item> item = found->second;   // the command may rebuild the buttons
    if (item->execute) item->execute();
}

LRESULT CommandToolBarCtrl::OnDropDown(int, NMHDR* header, BOOL&)
{
    auto* info = reinterpret_cast<NMTOOLBARW*>(header);
    HWND toolBar = header->hwndFrom;
    RECT rect{};
    ::SendMessageW(toolBar, TB_GETRECT, static_cast<WPARAM>(info->iItem), reinterpret_cast<LPARAM>(&rect));
    ::MapWindowPoints(toolBar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    ::SendMessageW(toolBar, TB_PRESSBUTTON, static_cast<WPARAM>(info->iItem), MAKELPARAM(TRUE, 0));
    LPARAM value = DispatchValue(toolBar, info->iItem);
    boost::shared_ptr<DropDownHandler> handler;
    for (const auto& candidate : dropDowns_) {
        // Matched by address against the handlers this tool bar made; no match means no menu.
        if (reinterpret_cast<LPARAM>(candidate.get()) == value) handler = candidate;
    }
    if (handler && *handler) (*handler)(rect);
    // The command chosen from the menu may have destroyed the tool bar.
    if (::IsWindow(toolBar))
        ::SendMessageW(toolBar, TB_PRESSBUTTON, static_cast<WPARAM>(info->iItem), MAKELPARAM(FALSE, 0));
    return TBDDRET_DEFAULT;
}

LRESULT CommandToolBarCtrl::OnGetToolTipText(int, NMHDR* header, BOOL&)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // Cleared first, so every early return shows an empty tip.
    info->szText[0] = L'\0';
    UINT_PTR id = header->idFrom;
    // With TTF_IDISHWND, idFrom is a window handle, not a command id.
    if (id == 0 || (info->uFlags & TTF_IDISHWND)) return 0;
    std::wstring text = LoadToolTipText(static_cast<int>(id));
    // szText holds 80 characters: at most 79 plus the NUL.
    if (text.size() > 79) text.resize(79);
    ::lstrcpynW(info->szText, text.c_str(), 80);
    info->lpszText = info->szText;
    // TTF_DI_SETITEM tells the tool tip to keep the text instead of asking again.
    info->uFlags |= TTF_DI_SETITEM;
    return 0;
}
