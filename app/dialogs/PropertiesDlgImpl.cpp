/*
 * Builds the properties window when it opens: one tab is added and the title is set. LayOut then
 * measures the window, the OK button, the tab frame and the widest label, and has LayOutProperties
 * place everything. It fills a child page of the tab with one label and one read-only edit per
 * row. Rows and title must therefore be set before the window is made, because rows added later
 * get no windows. OK and Cancel both end the dialog with 1.
 */
#include "PropertiesDlgImpl.h"

#include "foundation/ResourceStrings.h"
#include "framework/DeviceHandles.h"
#include "framework/TabCtrl.h"
#include "framework/UxTheme.h"
#include "PropertiesLayout.h"

#include <uxtheme.h>

#include <algorithm>

// The page of the tab control that holds the rows (template IDD_PROPERTIES_VALUES).
class ValuesDlg : public fw::CDialogImpl<ValuesDlg> {
public:
    enum { IDD = IDD_PROPERTIES_VALUES };

    FW_BEGIN_MSG_MAP(ValuesDlg)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        // Gives the page the themed tab background so it blends with the tab body instead of
        // showing the plain dialog colour.
        UxEnableThemeDialogTexture(m_hWnd, ETDT_ENABLETAB);
        return TRUE;
    }
};

namespace {

const DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;
const DWORD kValueStyle = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;

HFONT RowFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

int WidestLabel(const std::vector<std::pair<std::wstring, std::wstring>>& rows)
{
    // A memory DC compatible with the screen, holding the same stock font the rows use, so the
    // measured widths match the labels as drawn.
    fw::DeviceContext screen(::CreateCompatibleDC(nullptr));
    ::SelectObject(screen.Get(), RowFont());
    int widest = 0;
    for (const auto& row : rows) {
        RECT bounds{};
        ::DrawTextW(screen.Get(), row.first.c_str(), static_cast<int>(row.first.size()), &bounds,
                    DT_CALCRECT | DT_SINGLELINE);
        widest = std::max(widest, static_cast<int>(bounds.right - bounds.left));
    }
    return widest;
}

void MakeRowWindow(HWND page, const wchar_t* className, DWORD exStyle, DWORD style, const std::wstring& text,
                   const RECT& place)
{
    fw::CWindow window;
    window.Create(className, page, &place, text.c_str(), style, exStyle);
    window.SetFont(RowFont(), false);
}

} // namespace

PropertiesDlgImpl::PropertiesDlgImpl(const std::wstring& title) : title_(title) {}

PropertiesDlgImpl::~PropertiesDlgImpl() = default;

LRESULT PropertiesDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow(GetParent());
    fw::CTabCtrl tab(GetDlgItem(IDC_PROPERTIES_TABS));
    tab.InsertItem(0, LoadResourceString(IDS_PROPERTIES_GENERAL_TAB));
    SetWindowText(title_);
    LayOut(tab);
    return TRUE;
}

LRESULT PropertiesDlgImpl::OnClose(WORD, WORD, HWND, BOOL&)
{
    EndDialog(1);
    return 0;
}

void PropertiesDlgImpl::LayOut(HWND tabWindow)
{
    fw::CTabCtrl tab(tabWindow);
    fw::CWindow ok = GetDlgItem(IDOK);
    RECT client{};
    GetClientRect(&client);
    RECT button{};
    ok.GetWindowRect(&button);

    PropertiesLayoutInput input;
    input.clientWidth = client.right;
    // The rect starts zeroed, so AdjustRect(true) returns only the frame's offsets around an empty
    // display area.
    tab.AdjustRect(true, &input.tabFrame);
    input.button = SIZE{button.right - button.left, button.bottom - button.top};
    input.rows = static_cast<int>(rows_.size());
    input.labelWidth = WidestLabel(rows_);
    const PropertiesLayout layout = LayOutProperties(input);

    tab.MoveWindow(layout.tab);
    RECT window{};
    GetWindowRect(&window);
    // The non-client height. For example, a window 300 high with a client area 270 high gives 30,
    // so a layout client height of 200 makes the window 230.
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(nullptr, 0, 0, window.right - window.left, layout.clientHeight + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ok.SetWindowPos(nullptr, layout.button.x, layout.button.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    values_.reset(new ValuesDlg);
    // If the page cannot be made, the tab and the button stay where they were placed but no rows
    // are shown.
    if (!values_->Create(tab)) return;
    values_->MoveWindow(layout.page);
    AddRowWindows(input.labelWidth, layout.page.right - layout.page.left);
}

void PropertiesDlgImpl::AddRowWindows(int labelWidth, int pageWidth)
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int row = static_cast<int>(i);
        MakeRowWindow(*values_, L"STATIC", 0, kLabelStyle, rows_[i].first, PropertyLabelRect(row, labelWidth));
        MakeRowWindow(*values_, L"EDIT", WS_EX_CLIENTEDGE, kValueStyle, rows_[i].second,
                      PropertyValueRect(row, labelWidth, pageWidth));
    }
}
