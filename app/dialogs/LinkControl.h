// The program's own hyperlink: a child window that draws a one-line text in the link colour,
// underlined, shows the hand cursor over the text and, when the text is clicked, tells its
// parent with WM_NOTIFY and NM_CLICK. The parent opens the text (the about box with the shell).
//
// The notification is a LinkClickNotification: an NMHDR whose idFrom is the link's control id,
// as for every control, followed by the text. A parent takes the text with LinkClickText, which
// answers only for notifications of a link control, so that a click reported by another control
// is never read as a link.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

// The visible and sent text of a link's markup: what lies after its first ">" and before its
// last "<", so the inner text of an HTML anchor; the whole markup when it has neither.
std::wstring LinkTextOf(const std::wstring& markup);

// Whether a point (client coordinates) lies over the text, which sits at the window's top left
// corner with the given size.
bool IsOverLinkText(SIZE textExtent, POINT point);

struct LinkClickNotification {
    NMHDR header;            // code NM_CLICK; idFrom the control id of the link
    const wchar_t* text;     // the link text, valid while the notification is handled
};

// The clicked text when the notification is a link control's click (NM_CLICK, or NM_RETURN);
// null otherwise.
const wchar_t* LinkClickText(const NMHDR* header);

// The window class of link controls.
extern const wchar_t kLinkControlClassName[];

class LinkControlImpl;

class LinkControl {
public:
    LinkControl();
    ~LinkControl();
    LinkControl(const LinkControl&) = delete;
    LinkControl& operator=(const LinkControl&) = delete;

    // Creates the link window (control id 0) in the rectangle of the parent's client area, on
    // top of its siblings; false when it could not be made.
    bool Create(HWND parent, const RECT& rect, const std::wstring& markup);
    HWND GetHwnd() const;
    // The size of the shown text in the default GUI font.
    SIZE GetTextExtent() const;

private:
    std::unique_ptr<LinkControlImpl> impl_;
};
