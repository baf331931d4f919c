#include "ComboWithCommand.h"

#include "ComboWithCommandImpl.h"
#include "framework/ReBarCtrl.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr DWORD kCreatedStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | CBS_DROPDOWN |
                                CBS_AUTOHSCROLL;
constexpr int kDroppedWidth = 200;
constexpr int kAddressBandIndex = 2;

} // namespace

// --- The edit -------------------------------------------------------------------------------

LRESULT CComboWithCommandEdit::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam == VK_RETURN) owner_.RunCommand();
    handled = FALSE;   // the edit handles every key as well
    return 0;
}

// --- The window -----------------------------------------------------------------------------

ComboWithCommandImpl::ComboWithCommandImpl(HWND parent, const RECT& rect, int toolBarId, int disabledId)
    : toolBarId_(toolBarId), disabledId_(disabledId)
{
    Create(parent, &rect, nullptr, kCreatedStyle);
    if (IsWindow()) SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), true);
}

ComboWithCommandImpl::~ComboWithCommandImpl()
{
    toolBar_.reset();
    edit_.reset();
    if (IsWindow()) DestroyWindow();
}

LRESULT ComboWithCommandImpl::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    LRESULT result = DefWindowProc(msg, wParam, lParam);
    if (result == -1) return result;
    edit_.reset(new CComboWithCommandEdit(*this));
    edit_->SubclassWindow(GetEditCtrl());
    innerCombo_ = GetComboCtrl();
    ::SendMessageW(innerCombo_, CB_SETDROPPEDWIDTH, kDroppedWidth, 0);
    toolBar_.reset();
    toolBar_.reset(new CommandToolBarCtrl(m_hWnd, toolBarId_, disabledId_, false));
    return result;
}

LRESULT ComboWithCommandImpl::OnEraseBackground(UINT msg, WPARAM wParam, LPARAM, BOOL& handled)
{
    // The parent paints the background under the control, so the strip of the tool bar
    // matches the rebar.
    HWND parent = ::GetParent(m_hWnd);
    auto dc = reinterpret_cast<HDC>(wParam);
    if (parent && dc) {
        POINT origin{0, 0};
        ::MapWindowPoints(m_hWnd, parent, &origin, 1);
        POINT previous{};
        ::OffsetWindowOrgEx(dc, origin.x, origin.y, &previous);
        LRESULT answer = ::SendMessageW(parent, msg, wParam, 0);
        ::SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
        if (answer) return answer;
    }
    handled = FALSE;
    return 0;
}

void ComboWithCommandImpl::PlaceToolBar(int reducedWidth)
{
    if (!toolBar_) return;
    RECT combo{};
    ::GetWindowRect(innerCombo_, &combo);
    int y = std::max(0, (static_cast<int>(combo.bottom - combo.top) - toolBarHeight_) / 2);
    ::SetWindowPos(toolBar_->GetHwnd(), nullptr, reducedWidth + 2, y, toolBarWidth_, toolBarHeight_,
                   SWP_NOOWNERZORDER | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

LRESULT ComboWithCommandImpl::OnWindowPosChanging(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The extended combo box keeps its window to the height of its combo box; buttons taller
    // than that make the address bar as tall as they are.
    LRESULT result = DefWindowProc(msg, wParam, lParam);
    auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!toolBar_ || !position) return result;
    if (!(position->flags & SWP_NOSIZE) && position->cy < toolBarHeight_) position->cy = toolBarHeight_;
    // The extended combo box has just sized its combo box to the whole window, and no size
    // message may follow when the size stays: the combo box gets the width left of the buttons.
    RECT client{};
    GetClientRect(&client);
    int width = (position->flags & SWP_NOSIZE) ? client.right : position->cx;
    RECT combo{};
    ::GetWindowRect(innerCombo_, &combo);
    DefWindowProc(WM_SIZE, SIZE_RESTORED, MAKELPARAM(std::max(0, ReducedWidth(width)), combo.bottom - combo.top));
    return result;
}

LRESULT ComboWithCommandImpl::OnWindowPosChanged(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!toolBar_ || !position) return DefWindowProc(msg, wParam, lParam);
    RECT client{};
    GetClientRect(&client);
    int reduced = std::max(0, ReducedWidth(client.right));
    position->cx = reduced;
    LRESULT result = DefWindowProc(msg, wParam, lParam);
    // The extended combo box sizes its combo box to the whole window whenever it is moved;
    // it gets the width left of the tool bar again, also when its size did not change.
    DefWindowProc(WM_SIZE, SIZE_RESTORED, MAKELPARAM(reduced, client.bottom));
    RECT strip{reduced, 0, reduced + toolBarWidth_ + 2, client.bottom};
    ::InvalidateRect(m_hWnd, &strip, TRUE);
    PlaceToolBar(reduced);
    return result;
}

LRESULT ComboWithCommandImpl::OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The combo box and its edit take the width left of the tool bar.
    int reduced = std::max(0, ReducedWidth(LOWORD(lParam)));
    return DefWindowProc(msg, wParam, MAKELPARAM(reduced, HIWORD(lParam)));
}

LRESULT ComboWithCommandImpl::OnSelectionChange(WORD, WORD, HWND, BOOL&)
{
    int selected = static_cast<int>(SendMessage(CB_GETCURSEL));
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(selected));
    RunCommand();
    return 0;
}

void ComboWithCommandImpl::RunCommand()
{
    boost::function<void()> command = command_;
    if (command) command();
}

void ComboWithCommandImpl::UpdateToolBarSize()
{
    if (!toolBar_) return;
    HWND toolBar = toolBar_->GetHwnd();
    int count = static_cast<int>(::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        RECT rect{};
        ::SendMessageW(toolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        width += rect.right - rect.left;
        height = std::max<int>(height, rect.bottom - rect.top);
    }
    toolBarWidth_ = width;
    toolBarHeight_ = height;
    RECT window{};
    GetWindowRect(&window);
    if (window.bottom - window.top < height)
        SetWindowPos(nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Lay the parts out again for the new tool-bar width.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    GetClientRect(&window);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.right, window.bottom));
}

// --- The facade -----------------------------------------------------------------------------

ComboWithCommand::ComboWithCommand(HWND parent, const RECT& rect, int toolBarId, int disabledId)
    : impl_(new ComboWithCommandImpl(parent, rect, toolBarId, disabledId))
{
    Enable(false);
}

ComboWithCommand::~ComboWithCommand() = default;

HWND ComboWithCommand::GetHwnd() const
{
    return impl_->m_hWnd;
}

void ComboWithCommand::ShowBand(bool show)
{
    fw::CReBarCtrl rebar(::GetParent(impl_->m_hWnd));
    // Each showing lays the bar out again, also when nothing changes.
    if (rebar.IsBandShown(kAddressBandIndex) != show) rebar.ShowBand(kAddressBandIndex, show);
}

void ComboWithCommand::Enable(bool enable)
{
    ::EnableWindow(impl_->GetInnerCombo(), enable ? TRUE : FALSE);
    ::EnableWindow(impl_->GetEditCtrl(), enable ? TRUE : FALSE);
}

void ComboWithCommand::Clear()
{
    shownKnown_ = false;
    ::SetWindowTextW(impl_->GetEditCtrl(), L"");
    impl_->ResetContent();
    Enable(false);
}

void ComboWithCommand::Show(const std::vector<std::wstring>& entries, bool enable)
{
    // The user may have typed into the edit since: then its text is put back.
    const std::wstring text = entries.empty() ? std::wstring() : entries.back();
    if (shownKnown_ && entries == shownEntries_ && enable == shownEnabled_ && GetText() == text) return;
    Clear();
    for (const std::wstring& entry : entries) AddString(entry, true);
    Enable(enable);
    shownEntries_ = entries;
    shownEnabled_ = enable;
    shownKnown_ = true;
}

void ComboWithCommand::AddString(const std::wstring& text, bool select)
{
    shownKnown_ = false;
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = -1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    int index = impl_->InsertItem(&item);
    if (select && index >= 0) impl_->SetCurSel(index);
    Enable(true);
}

std::wstring ComboWithCommand::GetText() const
{
    return impl_->GetWindowText();
}

void ComboWithCommand::AddButton(int id, boost::function<void()> execute, boost::function<bool()> check,
                                 boost::function<bool()> enable)
{
    if (CommandToolBarCtrl* toolBar = impl_->GetToolBar())
        toolBar->AddItem(id, std::move(execute), std::move(check), std::move(enable));
    ButtonsAdded();
}

void ComboWithCommand::AddDropDownButton(int id, boost::shared_ptr<CommandMenu> menu, boost::function<bool()> check,
                                         boost::function<bool()> enable)
{
    if (CommandToolBarCtrl* toolBar = impl_->GetToolBar())
        toolBar->AddDropDownItem(id, std::move(menu), std::move(check), std::move(enable));
    ButtonsAdded();
}

void ComboWithCommand::ButtonsAdded()
{
    if (batches_ > 0) sizeStale_ = true;
    else impl_->UpdateToolBarSize();
}

ComboWithCommand::ButtonBatch::ButtonBatch(ComboWithCommand& combo) : combo_(combo)
{
    ++combo_.batches_;
}

ComboWithCommand::ButtonBatch::~ButtonBatch()
{
    if (--combo_.batches_ > 0 || !combo_.sizeStale_) return;
    combo_.sizeStale_ = false;
    combo_.impl_->UpdateToolBarSize();
}

void ComboWithCommand::SetCommand(boost::function<void()> command)
{
    impl_->SetCommand(std::move(command));
}
