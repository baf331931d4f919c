/*
 * Lays out a message box from parts at run time: each part creates its controls through the
 * ICustomBoxLayout interface, reading and moving the row cursor, widening the row and raising its
 * bottom. CloseRow then sizes the box to the widest row and the row's bottom, lets every part of
 * the row align itself, and starts the next row below. OnCommand decides how the box ends.
 */
#include "CustomMessageBox.h"

#include "framework/DialogImpl.h"
#include "resource.h"

#include <algorithm>

namespace {
constexpr int kFirstRowTop = 25;
constexpr int kRowStartX = 20;
constexpr int kRowMargin = 40;      // added to a row's width for the box width
constexpr int kBottomMargin = 25;
constexpr int kRowSpacing = 5;
} // namespace

class CustomMessageBoxImpl : public fw::CDialogImpl<CustomMessageBoxImpl>, public ICustomBoxLayout {
public:
    enum { IDD = IDD_CUSTOM_MESSAGE_BOX };

    CustomMessageBoxImpl(const std::wstring& title, const ControlList& parts,
                         const CancelHook& cancelCheck)
        : cancelCheck_(cancelCheck), title_(title), parts_(parts)
    {
    }

    bool GetCheckState() const { return checked_; }

    FW_BEGIN_MSG_MAP(CustomMessageBoxImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    FW_END_MSG_MAP()

    // ICustomBoxLayout
    HWND GetBoxWindow() const override { return m_hWnd; }
    int GetRowTop() const override { return rowTop_; }
    int GetNextX() const override { return nextX_; }
    void SetNextX(int x) override { nextX_ = x; }
    int GetBoxWidth() const override { return boxWidth_; }
    int GetRowWidth() const override { return rowWidth_; }
    void AddRowWidth(int width) override { rowWidth_ += width; }
    int GetRowBottom() const override { return rowBottom_; }
    // The row's bottom is the lowest bottom any of its parts reports.
    void RaiseRowBottom(int bottom) override { rowBottom_ = std::max(rowBottom_, bottom); }
    void AddRowBottom(int height) override { rowBottom_ += height; }
    int GetMaxTextWidth() const override { return maxTextWidth_; }
    HFONT GetBoxFont() const override { return font_; }
    std::wstring GetTemplateText(int id) const override { return GetDlgItemText(id); }
    void CloseRow() override;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&);
    void ResizeBox(int height);

    CancelHook cancelCheck_;
    std::wstring title_;
    ControlList currentRow_;
    ControlList parts_;
    // A row starts at x 20; the first row at y 25, each further one 5 below the previous row's
    // bottom.
    int rowTop_ = kFirstRowTop;
    int nextX_ = kRowStartX;
    int boxWidth_ = 0;
    int rowWidth_ = 0;
    int rowBottom_ = 0;
    int maxTextWidth_ = 0;
    HFONT font_ = nullptr;
    bool checked_ = false;
};

LRESULT CustomMessageBoxImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowText(title_);
    // Half the work area of the screen the box is shown on: the box, wider by its icon and
    // margins, fits that screen.
    const RECT work = CenteringWorkArea();
    // On a work area 1920 pixels wide, text may be up to 960 wide.
    maxTextWidth_ = (work.right - work.left) / 2;
    font_ = GetDlgItem(IDC_CUSTOM_BOX_FONT_SOURCE).GetFont();

    // Null parts are skipped; the others join the current row before they create their controls,
    // so CloseRow can align them.
    for (const auto& part : parts_) {
        if (!part) continue;
        currentRow_.push_back(part);
        part->Create(*this);
    }

    // Centred only after all parts have sized the box.
    CenterWindow();
    // The font source and spare controls are hidden once the layout is done.
    GetDlgItem(IDC_CUSTOM_BOX_FONT_SOURCE).ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CUSTOM_BOX_SPARE).ShowWindow(SW_HIDE);
    return TRUE;
}

void CustomMessageBoxImpl::ResizeBox(int height)
{
    SetWindowPos(nullptr, 0, 0, boxWidth_, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CustomMessageBoxImpl::CloseRow()
{
    // nextX_ is 0 while the parts align and returns to 20 for the next row.
    nextX_ = 0;
    // Example: a row 300 wide makes the box at least 340 wide; a later, narrower row leaves it
    // that wide.
    boxWidth_ = std::max(boxWidth_, rowWidth_ + kRowMargin);
    ResizeBox(rowBottom_ + kBottomMargin);
    for (const auto& part : currentRow_) part->Align(*this);
    RECT window{};
    GetWindowRect(&window);
    // Grows the box by another 25 from whatever height it has after the parts aligned; with a row
    // bottom of 60 and no change by Align this gives 85 and then 110.
    ResizeBox(window.bottom - window.top + kBottomMargin);
    rowTop_ = rowBottom_ + kRowSpacing;
    nextX_ = kRowStartX;
    rowWidth_ = 0;
    currentRow_.clear();
}

LRESULT CustomMessageBoxImpl::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    int id = LOWORD(wParam);
    if (id == IDC_CUSTOM_BOX_CHECK) {
        // Flips the stored state on each command from the check box; the control's own state is
        // not read.
        checked_ = !checked_;
        return 0;
    }
    if (id == IDCANCEL && cancelCheck_) {
        bool allowed = false;
        try {
            allowed = cancelCheck_();
        } catch (...) {
            // Nothing may pass through the window procedure; the user asked to cancel.
            allowed = true;
        }
        if (!allowed) return 0;
    }
    // Any other id, including Cancel when allowed, ends the box with that id.
    EndDialog(id);
    return 0;
}

CustomMessageBox::CustomMessageBox(const std::wstring& title, const ControlList& parts,
                                   const CancelHook& cancelCheck)
    : impl_(new CustomMessageBoxImpl(title, parts, cancelCheck))
{
}

CustomMessageBox::~CustomMessageBox() = default;

INT_PTR CustomMessageBox::DoModal(HWND owner, LPARAM initParam)
{
    return impl_->DoModal(owner, initParam);
}

bool CustomMessageBox::GetCheckState() const
{
    return impl_->GetCheckState();
}
