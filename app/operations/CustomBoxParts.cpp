/*
 * Creates the child windows of a custom message box's parts and places them in rows through the
 * ICustomBoxLayout cursor. Each part's Create puts it at the cursor's next x after a gap (none
 * when the row has no part yet), makes its window in the box font, advances the cursor and may
 * close the row. Align runs later, once the row's bottom is known, and centres the part
 * vertically. Buttons are also moved so that the row is centred horizontally. Texts are measured
 * with the same wrap flags the static control draws with, so the measured rectangle fits the drawn
 * text.
 */
#include "CustomBoxParts.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr int kRowStartX = 20;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kTextGap = 10;
constexpr int kIconGap = 5;
// A text part is measured and drawn alike: broken at blanks, and inside a word too long for a
// line, as a multi-line edit control breaks it; an & in a path or name is a character, never
// a mnemonic.
constexpr UINT kWrapFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr DWORD kWrapStyle = SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX;

// The space before a part: none for the first part of a row.
int GapBefore(const ICustomBoxLayout& box, int gap)
{
    // A cursor still at kRowStartX is taken as a row with no part yet.
    return box.GetNextX() <= kRowStartX ? 0 : gap;
}

HWND MakeChild(ICustomBoxLayout& box, const wchar_t* className, const wchar_t* text, DWORD style,
               const RECT& rect, int id)
{
    HWND window = ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, box.GetBoxWindow(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (window) ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(box.GetBoxFont()), FALSE);
    return window;
}

// Advances the layout cursor past a part that occupies rect after a gap.
void Advance(ICustomBoxLayout& box, const RECT& rect, int gap)
{
    box.SetNextX(rect.right);
    box.RaiseRowBottom(rect.bottom);
    // The row width counts the gap as well as the part, so that centring a row of buttons includes
    // its spacing.
    box.AddRowWidth(gap + (rect.right - rect.left));
}

// A part shorter than its row is centred between its top and the row's bottom.
void CentreInRow(const ICustomBoxLayout& box, RECT& rect, HWND window)
{
    if (rect.bottom >= box.GetRowBottom()) return;
    int height = rect.bottom - rect.top;
    // E.g. top 20, row bottom 60, height 20: top becomes (60+20)/2-10 = 30 and bottom 50.
    rect.top = (box.GetRowBottom() + rect.top) / 2 - height / 2;
    rect.bottom = rect.top + height;
    if (window)
        ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, height, TRUE);
}

class ScreenDC {
public:
    // GetDC may return null; the destructor releases only a DC it got.
    explicit ScreenDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~ScreenDC() { if (dc_) ::ReleaseDC(window_, dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class SelectedObject {
public:
    // The previous object is put back on destruction, so the screen DC is left as it was; a null
    // object selects nothing.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() { if (previous_) ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

SIZE IconSize(HICON icon)
{
    SIZE size{0, 0};
    ICONINFO info{};
    // A null icon or a failed GetIconInfo gives 0×0, so the icon takes no space.
    if (!icon || !::GetIconInfo(icon, &info)) return size;
    // GetIconInfo hands the caller both bitmaps, which are held in handles::Bitmap for the rest of
    // the function.
    handles::Bitmap color(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    if (color && ::GetObjectW(color.Get(), sizeof(bitmap), &bitmap)) {
        size = SIZE{bitmap.bmWidth, bitmap.bmHeight};
    } else if (mask && ::GetObjectW(mask.Get(), sizeof(bitmap), &bitmap)) {
        // A monochrome icon keeps its image and its mask one above the other in the mask bitmap.
        size = SIZE{bitmap.bmWidth, bitmap.bmHeight / 2};
    }
    return size;
}

} // namespace

// --- CCustomButton --------------------------------------------------------------------------

CCustomButton::CCustomButton(int id, bool endsRow) : id_(id), endsRow_(endsRow) {}

void CCustomButton::Create(ICustomBoxLayout& box)
{
    // With id 0 no window is made, but endsRow still closes the row.
    if (id_ != 0) {
        int gap = GapBefore(box, kTextGap);
        int left = box.GetNextX() + gap;
        int top = box.GetRowTop();
        // Buttons take a fixed 75×23 whatever their caption.
        rect_ = RECT{left, top, left + kButtonWidth, top + kButtonHeight};
        std::wstring caption = box.GetTemplateText(id_);
        window_ = MakeChild(box, L"BUTTON", caption.c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, rect_, id_);
        Advance(box, rect_, gap);
    }
    if (endsRow_) box.CloseRow();
}

void CCustomButton::Align(ICustomBoxLayout& box)
{
    if (id_ == 0) return;
    CentreInRow(box, rect_, window_);
    int width = rect_.right - rect_.left;
    // Each button goes to the later of the row's centred start and the cursor, which the previous
    // button's Align leaves one gap past its right edge; e.g. box width 300 and row width 170 give
    // a start of 150-85 = 65.
    rect_.left = std::max(box.GetBoxWidth() / 2 - box.GetRowWidth() / 2, box.GetNextX());
    rect_.right = rect_.left + width;
    if (window_)
        ::MoveWindow(window_, rect_.left, rect_.top, width, rect_.bottom - rect_.top, FALSE);
    box.SetNextX(rect_.right + kTextGap);
}

// --- CEmptyLine -----------------------------------------------------------------------------

CEmptyLine::CEmptyLine(int height) : height_(height) {}

void CEmptyLine::Create(ICustomBoxLayout& box)
{
    box.AddRowBottom(height_);
    // Closing the row at once keeps any later part off this space.
    box.CloseRow();
}

void CEmptyLine::Align(ICustomBoxLayout&) {}

// --- CText ----------------------------------------------------------------------------------

RECT WrappedTextRect(HDC dc, const std::wstring& text, int left, int top, int maxWidth)
{
    RECT rect{left, top, left + maxWidth, top};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | kWrapFormat);
    return rect;
}

CText::CText(const std::wstring& text, bool endsRow) : text_(text), endsRow_(endsRow) {}

void CText::Create(ICustomBoxLayout& box)
{
    int gap = GapBefore(box, kTextGap);
    int left = box.GetNextX() + gap;
    int top = box.GetRowTop();
    // Without a DC the text keeps this zero-height rectangle at full width.
    rect_ = RECT{left, top, left + box.GetMaxTextWidth(), top};
    {
        ScreenDC dc(box.GetBoxWindow());
        if (dc.Get()) {
            // The box font is selected before measuring, because the static control draws in that
            // font.
            SelectedObject font(dc.Get(), box.GetBoxFont());
            rect_ = WrappedTextRect(dc.Get(), text_, left, top, box.GetMaxTextWidth());
        }
    }
    window_ = MakeChild(box, L"STATIC", text_.c_str(), kWrapStyle, rect_, 0xFFFF);
    Advance(box, rect_, gap);
    if (endsRow_) box.CloseRow();
}

void CText::Align(ICustomBoxLayout& box)
{
    CentreInRow(box, rect_, window_);
}

// --- Icon -----------------------------------------------------------------------------------

Icon::Icon(int kind, bool endsRow) : endsRow_(endsRow)
{
    const wchar_t* id = nullptr;
    switch (kind) {
    // These are the system's shared icons, loaded with no module.
    case Exclamation: id = IDI_EXCLAMATION; break;
    case Asterisk: id = IDI_ASTERISK; break;
    case Hand: id = IDI_HAND; break;
    case Question: id = IDI_QUESTION; break;
    default: break;
    }
    if (id) icon_ = ::LoadIconW(nullptr, id);
}

Icon::Icon(const std::wstring& path, bool endsRow) : endsRow_(endsRow)
{
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the name alone, so the file need not exist;
    // the icon it returns is the caller's, so ownedIcon_ holds it.
    if (::SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                         SHGFI_ICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES)) {
        ownedIcon_.Reset(info.hIcon);
        icon_ = info.hIcon;
    }
}

void Icon::Create(ICustomBoxLayout& box)
{
    int gap = GapBefore(box, kIconGap);
    SIZE size = IconSize(icon_);
    int left = box.GetNextX() + gap;
    int top = box.GetRowTop();
    rect_ = RECT{left, top, left + size.cx, top + size.cy};
    // The static is made without an image; once the icon is set, the window is moved back to the
    // measured size.
    window_ = MakeChild(box, L"STATIC", nullptr, SS_ICON | SS_CENTERIMAGE, rect_, 0xFFFF);
    if (window_ && icon_) {
        ::SendMessageW(window_, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
        ::MoveWindow(window_, rect_.left, rect_.top, size.cx, size.cy, FALSE);
    }
    // With no icon the rectangle has zero size, but the gap still moves the cursor and adds to the
    // row width.
    Advance(box, rect_, gap);
    if (endsRow_) box.CloseRow();
}

void Icon::Align(ICustomBoxLayout& box)
{
    CentreInRow(box, rect_, window_);
}
