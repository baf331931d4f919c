/*
 * Builds a vertical places bar: a tool bar with one full-width button for each of four shell
 * places (desktop, documents, computer, network), showing each place's shell icon and display
 * name. PlacesToolbarCtrl creates a message-only window and makes it the bar's parent through
 * TB_SETPARENT, so the bar's commands and notifications reach the control. Button clicks become
 * handler callbacks, tooltips come from the shell's info tip for the place, and custom-draw
 * notifications are sent back to the bar as reflected notifications. The bar draws with the theme
 * functions when the theme library supplies them, and otherwise with system colours inside a
 * sunken two-pixel frame.
 */
#include "PlacesToolbar.h"

#include "framework/Reflection.h"

#include <commctrl.h>
#include <shlobj.h>
#include <uxtheme.h>

#include <algorithm>
#include <cwchar>

namespace {

// Each button's command ID is the CSIDL value itself, so OnCommand, Check and the tooltip lookup
// all use these values directly; button i takes string i in this order.
const int kPlaces[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_DRIVES, CSIDL_NETWORK};
// CCS_NORESIZE and CCS_NOPARENTALIGN keep the rectangle passed to Create, and TBSTYLE_CUSTOMERASE
// makes the bar send the CDDS_PREERASE custom-draw stage that OnReflectedNotify paints.
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CCS_TOP | CCS_NORESIZE | CCS_NOPARENTALIGN |
                            CCS_NODIVIDER | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE | TBSTYLE_FLAT |
                            TBSTYLE_CUSTOMERASE | TBSTYLE_TRANSPARENT;
// Position, size and Z order stay; only WM_NCCALCSIZE runs again, so the two-pixel inset is
// applied or dropped for the current theme state.
constexpr UINT kFrameChanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED;
// 79 characters plus the terminator fill the 80-character szText buffer of a tooltip request.
constexpr size_t kToolTipChars = 79;

// The theme functions, looked up in the theme library while the bar lives; absent functions
// leave the bar unthemed.
class ThemeLibrary {
public:
    // If the library does not load, every function pointer stays null, and each wrapper then does
    // nothing or returns null or false.
    ThemeLibrary() : module_(::LoadLibraryW(L"uxtheme.dll"))
    {
        if (!module_) return;
        Find(open_, "OpenThemeData");
        Find(close_, "CloseThemeData");
        Find(drawBackground_, "DrawThemeBackground");
        Find(contentRect_, "GetThemeBackgroundContentRect");
        Find(partlyTransparent_, "IsThemeBackgroundPartiallyTransparent");
        Find(drawParent_, "DrawThemeParentBackground");
    }

    HTHEME Open(HWND window, const wchar_t* classes) const { return open_ ? open_(window, classes) : nullptr; }
    void Close(HTHEME theme) const
    {
        if (theme && close_) close_(theme);
    }
    void DrawBackground(HTHEME theme, HWND window, HDC dc, const RECT& rect) const
    {
        // The parent is painted first only for a partly transparent part, so it shows through
        // before the bar's own background is drawn over it.
        if (partlyTransparent_ && drawParent_ && partlyTransparent_(theme, 0, 0)) drawParent_(window, dc, &rect);
        if (drawBackground_) drawBackground_(theme, dc, 0, 0, &rect, nullptr);
    }
    bool ContentRect(HTHEME theme, const RECT& bounds, RECT& content) const
    {
        // False when the function is missing or fails; SetButtonWidth then keeps the whole client
        // width.
        return contentRect_ && SUCCEEDED(contentRect_(theme, nullptr, 0, 0, &bounds, &content));
    }

private:
    template <class F>
    void Find(F& function, const char* name)
    {
        // A name the library lacks gives a null pointer, which each wrapper checks before calling.
        function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module_.Get(), name)));
    }

    handles::ModuleHandle module_;
    HTHEME(WINAPI* open_)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* close_)(HTHEME) = nullptr;
    HRESULT(WINAPI* drawBackground_)(HTHEME, HDC, int, int, const RECT*, const RECT*) = nullptr;
    HRESULT(WINAPI* contentRect_)(HTHEME, HDC, int, int, const RECT*, RECT*) = nullptr;
    BOOL(WINAPI* partlyTransparent_)(HTHEME, int, int) = nullptr;
    HRESULT(WINAPI* drawParent_)(HWND, HDC, const RECT*) = nullptr;
};

// PIDLs and info-tip strings from the shell are task-allocator memory; null is skipped.
void FreeShellMemory(void* memory)
{
    if (memory) ::CoTaskMemFree(memory);
}

} // namespace

// Asks the desktop folder for IQueryInfo on the place's PIDL and returns its info tip, or an empty
// string when any step fails; a 120-character tip comes back as its first 79.
std::wstring GetPlaceInfoTip(int csidl)
{
    std::wstring text;
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &item)) || !item) return text;
    handles::ComPtr<IShellFolder> desktop;
    if (SUCCEEDED(::SHGetDesktopFolder(desktop.Put())) && desktop) {
        // An absolute PIDL is relative to the desktop, so it can be passed as a single child of
        // the desktop folder.
        PCUITEMID_CHILD children[] = {reinterpret_cast<PCUITEMID_CHILD>(item)};
        handles::ComPtr<IQueryInfo> info;
        if (SUCCEEDED(desktop->GetUIObjectOf(nullptr, 1, children, IID_IQueryInfo, nullptr,
                                             reinterpret_cast<void**>(info.Put()))) &&
            info) {
            wchar_t* tip = nullptr;
            if (SUCCEEDED(info->GetInfoTip(0, &tip)) && tip) text = tip;
            FreeShellMemory(tip);
        }
    }
    // Reached on every path once the location was obtained, so the PIDL is freed whether or not a
    // tip was found.
    FreeShellMemory(item);
    if (text.size() > kToolTipChars) text.resize(kToolTipChars);
    return text;
}

// The tool-bar window itself.
class PlacesToolBarImpl : public fw::CWindowImpl<PlacesToolBarImpl, fw::CToolBarCtrlT<fw::CWindow>,
                                                 fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN>> {
public:
    // Registers a superclass of the common tool bar under its own class name.
    FW_DECLARE_WND_SUPERCLASS(L"RavoPlacesBar", TOOLBARCLASSNAMEW)

    ~PlacesToolBarImpl() override
    {
        theme_.Close(themeData_);
        if (images_) ImageList_Destroy(images_);
    }

    // Order matters: the font is set before buttons are measured and added, the frame change runs
    // before SetButtonWidth so the client width already excludes any unthemed inset, and created_
    // is set last so theme changes during creation only reopen the theme.
    bool Create(HWND parent, const RECT& rect)
    {
        if (!fw::CWindowImpl<PlacesToolBarImpl, fw::CToolBarCtrlT<fw::CWindow>,
                             fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN>>::
                Create(parent, &rect, nullptr, kBarStyle, WS_EX_NOPARENTNOTIFY))
            return false;
        SendMessage(CCM_SETWINDOWTHEME, 0, reinterpret_cast<LPARAM>(L"Placesbar"));
        OpenTheme();
        LOGFONTW description{};
        // Negative height means a character height of 11 logical units.
        description.lfHeight = -11;
        description.lfWeight = FW_NORMAL;
        std::wcscpy(description.lfFaceName, L"MS Shell Dlg");
        font_.Reset(::CreateFontIndirectW(&description));
        SetFont(font_.Get(), true);
        SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        // Lets each place name wrap onto a second line under its icon.
        SendMessage(TB_SETMAXTEXTROWS, 2);
        SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
        SetButtonWidth();
        AddButtons();
        SendMessage(TB_AUTOSIZE);
        SetColorScheme();
        created_ = true;
        return true;
    }

    FW_BEGIN_MSG_MAP(PlacesToolBarImpl)
        FW_MESSAGE_HANDLER(fw::OCM_NOTIFY, OnReflectedNotify)
        FW_MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
        FW_MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
        FW_MESSAGE_HANDLER(WM_THEMECHANGED, OnThemeChanged)
    FW_END_MSG_MAP()

private:
    void OpenTheme()
    {
        theme_.Close(themeData_);
        themeData_ = theme_.Open(m_hWnd, L"Toolbar");
    }

    // Minimum and maximum button width both become the client width, or the theme's content width
    // when it has one, so with a wrapable bar each button takes its own row.
    void SetButtonWidth()
    {
        RECT client{};
        GetClientRect(&client);
        int width = client.right - client.left;
        RECT content{};
        if (themeData_ && theme_.ContentRect(themeData_, client, content)) width = content.right - content.left;
        SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(width, width));
    }

    // Builds one string list of names, each ended by a null and the whole list by one more, as
    // TB_ADDSTRING expects; a place whose location fails still gets a button with an empty name.
    void AddButtons()
    {
        std::wstring strings;
        std::vector<TBBUTTON> buttons;
        HIMAGELIST images = nullptr;
        for (size_t i = 0; i < sizeof(kPlaces) / sizeof(kPlaces[0]); ++i) {
            SHFILEINFOW info{};
            PIDLIST_ABSOLUTE item = nullptr;
            if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, kPlaces[i], &item)) && item) {
                ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &info, sizeof(info),
                                 SHGFI_PIDL | SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_DISPLAYNAME);
                FreeShellMemory(item);
            }
            strings += info.szDisplayName;
            strings += L'\0';
            // The image list is made on the first pass, sized from the first place's icon.
            if (!images) images = MakeImageList(info.hIcon);
            if (info.hIcon) {
                // The image list keeps its own copy, so the shell's icon is destroyed at once.
                ImageList_AddIcon(images, info.hIcon);
                ::DestroyIcon(info.hIcon);
            }
            TBBUTTON button{};
            button.iBitmap = static_cast<int>(i);
            button.idCommand = kPlaces[i];
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_CHECKGROUP;
            button.iString = static_cast<INT_PTR>(i);
            buttons.push_back(button);
        }
        strings += L'\0';
        SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings.c_str()));
        HIMAGELIST replaced = reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
        if (replaced && replaced != images) ImageList_Destroy(replaced);
        if (images_ && images_ != images) ImageList_Destroy(images_);
        // The new list is kept so the destructor can destroy it.
        images_ = images;
        SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    }

    // Sized by the first place's icon; the shell's icon size when that has none.
    HIMAGELIST MakeImageList(HICON icon)
    {
        int width = ::GetSystemMetrics(SM_CXICON);
        int height = ::GetSystemMetrics(SM_CYICON);
        ICONINFO iconInfo{};
        if (icon && ::GetIconInfo(icon, &iconInfo)) {
            BITMAP bitmap{};
            // A mask-only icon stacks its AND and XOR masks in one bitmap of double height, so a
            // 32x64 mask gives a 32x32 image; the bitmaps GetIconInfo creates belong to the caller
            // and are deleted here.
            HBITMAP measured = iconInfo.hbmColor ? iconInfo.hbmColor : iconInfo.hbmMask;
            if (measured && ::GetObjectW(measured, sizeof(bitmap), &bitmap)) {
                width = bitmap.bmWidth;
                height = iconInfo.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
            }
            if (iconInfo.hbmColor) ::DeleteObject(iconInfo.hbmColor);
            if (iconInfo.hbmMask) ::DeleteObject(iconInfo.hbmMask);
        }
        SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
        // Room for the four places to begin with, growing by one.
        return ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 1);
    }

    void SetColorScheme()
    {
        COLORSCHEME scheme{};
        scheme.dwSize = sizeof(scheme);
        scheme.clrBtnHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        scheme.clrBtnShadow = ::GetSysColor(COLOR_3DDKSHADOW);
        SendMessage(CCM_SETCOLORSCHEME, 0, reinterpret_cast<LPARAM>(&scheme));
    }

    // Buttons are deleted from index 0 while remembering the checked command ID, then re-added and
    // that ID checked again; if Documents was checked, CSIDL_PERSONAL is checked after the
    // rebuild.
    void RebuildButtons()
    {
        int checked = -1;
        for (int count = GetButtonCount(); count > 0; --count) {
            TBBUTTON button{};
            if (!GetButton(0, &button)) break;
            if (button.fsState & TBSTATE_CHECKED) checked = button.idCommand;
            DeleteButton(0);
        }
        AddButtons();
        if (checked >= 0) SendMessage(TB_CHECKBUTTON, checked, TRUE);
    }

    // Every other theme change applies the places-bar look again, which brings a nested change
    // message of its own. The bar is rebuilt at once: nothing here waits on the GUI thread.
    LRESULT OnThemeChanged(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = FALSE;   // the default processing goes on as well
        OpenTheme();
        // Before Create finishes, only the theme handle is refreshed.
        if (!created_) return 0;
        // The flag starts true: the first change clears it and reapplies the look, the nested
        // change that this sends finds it false and sets it true again without reapplying, so the
        // pair ends.
        if (applyLookAgain_) {
            applyLookAgain_ = false;
            SendMessage(CCM_SETWINDOWTHEME, 0, reinterpret_cast<LPARAM>(L"Placesbar"));
            OpenTheme();
        } else {
            applyLookAgain_ = true;
        }
        SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
        SetButtonWidth();
        RebuildButtons();
        SetColorScheme();
        return 0;
    }

    // Arrives as OCM_NOTIFY from PlacesToolbarCtrl::OnCustomDraw; notifications other than custom
    // draw go on to default processing.
    LRESULT OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != NM_CUSTOMDRAW) {
            handled = FALSE;
            return 0;
        }
        NMTBCUSTOMDRAW* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
        // With a theme only the erase stage is taken over, painting the theme background over the
        // client area; buttons are drawn by default.
        if (themeData_) {
            if (draw->nmcd.dwDrawStage != CDDS_PREERASE) return CDRF_DODEFAULT;
            RECT client{};
            GetClientRect(&client);
            theme_.DrawBackground(themeData_, m_hWnd, draw->nmcd.hdc, client);
            return CDRF_SKIPDEFAULT;
        }
        // Without a theme the background is the shadow colour; CDRF_NOTIFYITEMDRAW at prepaint is
        // what requests the item stage, where labels get the highlight-text colour on a
        // transparent background and checked buttons lose their dither brush.
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_PREERASE: {
            RECT client{};
            GetClientRect(&client);
            ::FillRect(draw->nmcd.hdc, &client, ::GetSysColorBrush(COLOR_BTNSHADOW));
            return CDRF_SKIPDEFAULT;
        }
        case CDDS_ITEMPREPAINT:
            draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrBtnFace = ::GetSysColor(COLOR_BTNSHADOW);
            draw->nStringBkMode = TRANSPARENT;
            if (draw->nmcd.uItemState & CDIS_CHECKED) draw->hbrMonoDither = nullptr;
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    }

    // Without a theme: a sunken frame of two pixels around the bar.
    LRESULT OnNcCalcSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The default computes the client area first; unthemed, a 100x200 client shrinks to
        // 96x196, leaving the two pixels per side that OnNcPaint draws in. Either form of lParam
        // starts with a RECT.
        LRESULT result = DefWindowProc(msg, wParam, lParam);
        if (!themeData_) {
            RECT* client = reinterpret_cast<RECT*>(lParam);
            ::InflateRect(client, -2, -2);
        }
        return result;
    }

    LRESULT OnNcPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        LRESULT result = DefWindowProc(msg, wParam, lParam);
        if (!themeData_) {
            // The window rectangle is moved to the origin because window-DC coordinates start at
            // the window's top left.
            if (HDC dc = ::GetWindowDC(m_hWnd)) {
                RECT frame{};
                GetWindowRect(&frame);
                ::OffsetRect(&frame, -frame.left, -frame.top);
                ::DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
                ::ReleaseDC(m_hWnd, dc);
            }
        }
        return result;
    }

    ThemeLibrary theme_;
    // Null selects the unthemed drawing paths in custom draw, WM_NCCALCSIZE and WM_NCPAINT.
    HTHEME themeData_ = nullptr;
    HIMAGELIST images_ = nullptr;
    handles::Font font_;
    bool created_ = false;
    bool applyLookAgain_ = true;
};

// The message-only window is created first so TB_SETPARENT can send the bar's commands and
// notifications to it; if either window fails, the bar keeps the dialog as its parent.
PlacesToolbarCtrl::PlacesToolbarCtrl(IPlacesToolbarHandler* handler, HWND parent, const RECT& rect)
    : handler_(handler), bar_(new PlacesToolBarImpl)
{
    Create(HWND_MESSAGE);
    bar_->Create(parent, rect);
    if (bar_->m_hWnd && m_hWnd) bar_->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd));
}

// The message window goes first, then the bar window, then the bar object.
PlacesToolbarCtrl::~PlacesToolbarCtrl()
{
    if (m_hWnd) DestroyWindow();
    if (bar_ && bar_->m_hWnd) bar_->DestroyWindow();
    bar_.reset();
}

HWND PlacesToolbarCtrl::GetHwnd() const { return bar_->m_hWnd; }

// place is a CSIDL value, which is also the button's command ID.
void PlacesToolbarCtrl::Check(int place, bool checked)
{
    bar_->SendMessage(TB_CHECKBUTTON, place, checked ? TRUE : FALSE);
}

void PlacesToolbarCtrl::CheckDesktop() { Check(CSIDL_DESKTOP, true); }
void PlacesToolbarCtrl::CheckMyDocuments() { Check(CSIDL_PERSONAL, true); }
void PlacesToolbarCtrl::CheckMyComputer() { Check(CSIDL_DRIVES, true); }
void PlacesToolbarCtrl::CheckNetwork() { Check(CSIDL_NETWORK, true); }

void PlacesToolbarCtrl::UncheckAll()
{
    for (int place : kPlaces) Check(place, false);
}

LRESULT PlacesToolbarCtrl::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // A nonzero high word is a notification code other than a click and goes on to default
    // processing.
    if (HIWORD(wParam) != 0) {
        handled = FALSE;
        return 0;
    }
    // Without a handler a click is consumed and nothing happens.
    if (!handler_) return 0;
    switch (LOWORD(wParam)) {
    case CSIDL_DESKTOP: handler_->OnDesktop(); break;
    case CSIDL_PERSONAL: handler_->OnMyDocuments(); break;
    case CSIDL_DRIVES: handler_->OnMyComputer(); break;
    case CSIDL_NETWORK: handler_->OnNetwork(); break;
    default: break;
    }
    return 0;
}

// The buffer is emptied first, so a request for a window ID or an empty tip shows nothing;
// otherwise idFrom is the button's CSIDL command ID and the copy is clipped to 79 characters plus
// a terminator.
LRESULT PlacesToolbarCtrl::OnGetToolTip(int, NMHDR* header, BOOL&)
{
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->szText[0] = 0;
    info->lpszText = info->szText;
    if (info->uFlags & TTF_IDISHWND) return 0;
    const std::wstring tip = GetPlaceInfoTip(static_cast<int>(header->idFrom));
    const size_t length = std::min(tip.size(), sizeof(info->szText) / sizeof(info->szText[0]) - 1);
    std::wmemcpy(info->szText, tip.c_str(), length);
    info->szText[length] = 0;
    return 0;
}

LRESULT PlacesToolbarCtrl::OnCustomDraw(int, NMHDR* header, BOOL& handled)
{
    // Only the bar's custom draw is sent back to it, and the bar's reply is returned as the
    // custom-draw result.
    if (!bar_ || header->hwndFrom != bar_->m_hWnd) {
        handled = FALSE;
        return 0;
    }
    return bar_->SendMessage(fw::OCM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
