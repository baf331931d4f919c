/*
 * Draws a one-line link and reports clicks on its text to the parent. LinkControl owns a
 * LinkControlImpl window, and CreateLink extracts the shown text from the markup. The mouse
 * handlers compare the cursor position with the text's extent to switch the hover state, the
 * cursor and the colour. A button release over the text sends a LinkClickNotification, which the
 * parent reads back through LinkClickText.
 */
#include "LinkControl.h"

#include "framework/WindowImpl.h"
#include "Handles.h"

#include <commctrl.h>

const wchar_t kLinkControlClassName[] = L"RavoLinkControlWindow";

std::wstring LinkTextOf(const std::wstring& markup)
{
    // Example: "<a href=x>Home</a>" has its first '>' at 9 and its last '<' at 14, giving "Home";
    // "<b" gives an empty text.
    const size_t open = markup.find(L'>');
    const size_t begin = open == std::wstring::npos ? 0 : open + 1;
    const size_t close = markup.rfind(L'<');
    const size_t end = close == std::wstring::npos ? markup.size() : close;
    return end > begin ? markup.substr(begin, end - begin) : std::wstring();
}

bool IsOverLinkText(SIZE textExtent, POINT point)
{
    // The test is half-open: with an extent of 60x13, x 59 is over the text and x 60 is not.
    return point.x >= 0 && point.y >= 0 && point.x < textExtent.cx && point.y < textExtent.cy;
}

const wchar_t* LinkClickText(const NMHDR* header)
{
    if (!header || !header->hwndFrom) return nullptr;
    // Both the click and Return codes are accepted; any other code is not a link click.
    if (header->code != static_cast<UINT>(NM_CLICK) && header->code != static_cast<UINT>(NM_RETURN)) return nullptr;
    wchar_t className[64] = {};
    // The class name check makes the cast below apply only to this control's notifications.
    if (!::GetClassNameW(header->hwndFrom, className, 64) || std::wstring(className) != kLinkControlClassName)
        return nullptr;
    return reinterpret_cast<const LinkClickNotification*>(header)->text;
}

class LinkControlImpl
    : public fw::CWindowImpl<LinkControlImpl, fw::CWindow,
                             fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN>> {
public:
    static fw::WindowClassInfo& GetWndClassInfo()
    {
        // The class cursor is the arrow; OnSetCursor swaps in the hand only over the text.
        static fw::WindowClassInfo info(kLinkControlClassName, nullptr, 0, nullptr, IDC_ARROW);
        return info;
    }

    explicit LinkControlImpl(bool underline)
        : underline_(underline), hoverColour_(::GetSysColor(COLOR_HOTLIGHT)),
          normalColour_(::GetSysColor(COLOR_HOTLIGHT)), currentColour_(::GetSysColor(COLOR_HOTLIGHT)),
          backgroundColour_(::GetSysColor(COLOR_BTNFACE))
    {
    }

    bool CreateLink(HWND parent, const RECT& rect, const std::wstring& markup)
    {
        // markup_ must be set before Create because the window text points into it, and linkText_
        // must be set before any paint.
        markup_ = markup;
        linkText_ = LinkTextOf(markup);
        if (!Create(parent, &rect, markup_.c_str(), 0, 0, 0)) return false;
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return true;
    }

    SIZE TextExtent() const
    {
        SIZE size{};
        HDC dc = ::GetDC(m_hWnd);
        // Without a device context the extent is 0x0, and then no point counts as over the text.
        if (!dc) return size;
        HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextExtentPoint32W(dc, linkText_.c_str(), static_cast<int>(linkText_.size()), &size);
        ::SelectObject(dc, previous);
        ::ReleaseDC(m_hWnd, dc);
        return size;
    }

    FW_BEGIN_MSG_MAP(LinkControlImpl)
        FW_MESSAGE_HANDLER(WM_PAINT, OnPaint)
        FW_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        FW_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        FW_MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        FW_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    FW_END_MSG_MAP()

private:
    // Always the cursor's present position: the coordinates a message carries may be stale.
    bool CursorOverText() const
    {
        POINT point{};
        if (!::GetCursorPos(&point) || !::ScreenToClient(m_hWnd, &point)) return false;
        return IsOverLinkText(TextExtent(), point);
    }

    HFONT UnderlinedFont()
    {
        if (!underlinedFont_) {
            LOGFONTW description{};
            if (::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description)) {
                description.lfUnderline = 1;
                underlinedFont_.Reset(::CreateFontIndirectW(&description));
            }
        }
        return underlinedFont_.Get();
    }

    void Redraw() { ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&)
    {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        if (!dc) return 0;
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // The underlined font is made once and reused; the stock font is the fallback when it
        // cannot be made.
        if (underline_ && UnderlinedFont()) font = UnderlinedFont();
        HGDIOBJ previousFont = ::SelectObject(dc, font);
        const COLORREF colour = ::SetTextColor(dc, currentColour_);
        const SIZE extent = TextExtent();
        RECT text{0, 0, extent.cx, extent.cy};
        // ETO_OPAQUE with an empty string fills only the text's rectangle with the button-face
        // colour before the text is drawn.
        const COLORREF background = ::SetBkColor(dc, backgroundColour_);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &text, L"", 0, nullptr);
        ::SetBkColor(dc, background);
        ::DrawTextW(dc, linkText_.c_str(), static_cast<int>(linkText_.size()), &text,
                    DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        ::SetTextColor(dc, colour);
        ::SetBkMode(dc, mode);
        ::SelectObject(dc, previousFont);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }

    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&)
    {
        ::SetCursor(::LoadCursorW(nullptr, CursorOverText() ? IDC_HAND : IDC_ARROW));
        // Returning TRUE stops default processing from resetting the cursor to the class arrow.
        return TRUE;
    }

    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&)
    {
        const bool over = CursorOverText();
        // Leave tracking is requested on entering the text, so WM_MOUSELEAVE arrives when the
        // cursor quits the window.
        if (!hovering_ && over) {
            hovering_ = true;
            currentColour_ = hoverColour_;
            Redraw();
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        } else if (hovering_ && !over) {
            hovering_ = false;
            currentColour_ = normalColour_;
            Redraw();
            // Leaving the text while still inside the window cancels the pending leave tracking
            // and restores the arrow at once.
            TRACKMOUSEEVENT track{sizeof(track), TME_CANCEL | TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        }
        return 0;
    }

    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&)
    {
        hovering_ = false;
        currentColour_ = normalColour_;
        Redraw();
        return 0;
    }

    // Only the release counts: a press elsewhere that ends over the text clicks too.
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (!CursorOverText()) return 0;
        LinkClickNotification click{};
        const int id = ::GetDlgCtrlID(m_hWnd);
        click.header.hwndFrom = m_hWnd;
        click.header.idFrom = static_cast<UINT_PTR>(id);
        click.header.code = static_cast<UINT>(NM_CLICK);
        // SendMessage is synchronous, so click.text, which points into linkText_, stays valid
        // while the parent handles it.
        click.text = linkText_.c_str();
        ::SendMessageW(GetParent(), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&click));
        return 0;
    }

    std::wstring markup_;
    std::wstring linkText_;
    bool hovering_ = false;
    bool underline_;
    COLORREF hoverColour_;
    COLORREF normalColour_;
    COLORREF currentColour_;
    COLORREF backgroundColour_;
    handles::Font underlinedFont_;
};

LinkControl::LinkControl() : impl_(new LinkControlImpl(true)) {}

LinkControl::~LinkControl()
{
    // The window is destroyed here, before impl_ is freed, so no message reaches a deleted window
    // object.
    if (impl_->m_hWnd && ::IsWindow(impl_->m_hWnd)) impl_->DestroyWindow();
}

bool LinkControl::Create(HWND parent, const RECT& rect, const std::wstring& markup)
{
    return impl_->CreateLink(parent, rect, markup);
}

HWND LinkControl::GetHwnd() const
{
    // Null until Create succeeds.
    return impl_->m_hWnd;
}

SIZE LinkControl::GetTextExtent() const
{
    return impl_->TextExtent();
}
