/*
 * Runs the settings dialog. ConfigurationImpl is the window and hands init, OK, Cancel and tab
 * changes to Configuration, which owns the pages. On init, Configuration makes four pages as
 * children of the dialog and adds one tab per page in the same order. It then gives the General
 * page the full list, sizes every page to the tab's display area and shows the first. OK asks each
 * page to check what it shows and saves all pages only when none refuses.
 */
#include "Configuration.h"

#include "dialogs/DialogServices.h"
#include "FoldersPage.h"
#include "foundation/MessageBoxes.h"
#include "framework/DialogImpl.h"
#include "GeneralPage.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "ShellIntegrationPage.h"
#include "ViewPage.h"

#include <boost/make_shared.hpp>

#include <commctrl.h>

class ConfigurationImpl : public fw::CDialogImpl<ConfigurationImpl>, public IConfigurationImpl {
public:
    enum { IDD = IDD_SETTINGS };

    explicit ConfigurationImpl(IConfigurationHandler& handler) : handler_(handler) {}

    // TCM_ADJUSTRECT with TRUE on an empty rectangle returns the tab control's borders as offsets
    // around zero. Subtracting them shrinks the client area: if margins come back as {-4,-24,4,4},
    // a client rect of 0,0,300,200 becomes 4,24,296,196. It is then shifted by the tab control's
    // top-left corner in the dialog.
    void GetPageRect(RECT& rect) override
    {
        ::GetClientRect(tab_, &rect);
        RECT margins{};
        ::SendMessageW(tab_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&margins));
        rect.left -= margins.left;
        rect.top -= margins.top;
        rect.right -= margins.right;
        rect.bottom -= margins.bottom;
        RECT tabRect{};
        ::GetWindowRect(tab_, &tabRect);
        POINT topLeft{tabRect.left, tabRect.top};
        ::ScreenToClient(m_hWnd, &topLeft);
        ::OffsetRect(&rect, topLeft.x, topLeft.y);
    }
    int GetCurSel() override { return static_cast<int>(::SendMessageW(tab_, TCM_GETCURSEL, 0, 0)); }
    void SetCurSel(int index) override { ::SendMessageW(tab_, TCM_SETCURSEL, index, 0); }
    void InsertTab(int index, const std::wstring& title) override
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(title.c_str());
        ::SendMessageW(tab_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
    }
    HWND GetHwnd() override { return m_hWnd; }
    void End(int result) override { EndDialog(result); }
    int DoModal(HWND parent) override { return static_cast<int>(fw::CDialogImpl<ConfigurationImpl>::DoModal(parent)); }

    FW_BEGIN_MSG_MAP(ConfigurationImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_NOTIFY_HANDLER(IDC_SETTINGS_TABS, TCN_SELCHANGE, OnTabChanged)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        // The tab control must be known before CreatePages, because adding each page inserts its
        // tab through it.
        if (!tab_) tab_ = ::GetDlgItem(m_hWnd, IDC_SETTINGS_TABS);
        handler_.CreatePages();
        return TRUE;
    }
    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        handler_.OnOk();
        return 0;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        handler_.OnCancel();
        return 0;
    }
    LRESULT OnTabChanged(int, NMHDR*, BOOL&)
    {
        handler_.OnTabChanged();
        return 0;
    }

    IConfigurationHandler& handler_;
    HWND tab_ = nullptr;
    DialogOpenGuard guard_;
};

Configuration::Configuration(const boost::function<void(const ViewPageChanges&)>& applyViewSettings)
    : applyViewSettings_(applyViewSettings), impl_(new ConfigurationImpl(*this))
{
}

Configuration::~Configuration() = default;

int Configuration::Show()
{
    return impl_->DoModal(dialogs::GetMainWindowHandle());
}

void Configuration::CreatePages()
{
    HWND parent = impl_->GetHwnd();
    // Kept by name because SetPages can run only after all four pages are in pages_.
    auto general = boost::make_shared<GeneralPage>(parent);
    AddPage(general);
    AddPage(boost::make_shared<FoldersPage>(parent));
    AddPage(boost::make_shared<ShellIntegrationPage>(parent));
    AddPage(boost::make_shared<ViewPage>(parent, applyViewSettings_));
    general->SetPages(pages_);
    LayoutPages();
}

void Configuration::AddPage(const boost::shared_ptr<IPageLogic>& page)
{
    // A tab's index equals its page's position in pages_, which OnTabChanged and OnOk rely on to
    // map a selection to a page.
    impl_->InsertTab(static_cast<int>(pages_.size()), page->GetTitle());
    pages_.push_back(page);
}

void Configuration::LayoutPages()
{
    RECT rect{};
    impl_->GetPageRect(rect);
    for (const boost::shared_ptr<IPageLogic>& page : pages_) page->Move(rect);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the first page is shown by hand here.
    impl_->SetCurSel(0);
    if (!pages_.empty()) pages_.front()->Show(true);
}

void Configuration::OnTabChanged()
{
    const int selected = impl_->GetCurSel();
    // With a valid selection exactly one page is visible; a selection of -1 hides them all.
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->Show(static_cast<int>(i) == selected);
}

void Configuration::OnOk()
{
    // Nothing is saved while a page refuses what it shows: the dialog stays open on that page.
    for (size_t i = 0; i < pages_.size(); ++i) {
        // The first refusing page in tab order is shown and reported, and the pages after it are
        // not checked.
        const boost::optional<MessageFormat> refusal = pages_[i]->CheckBeforeSave();
        if (!refusal) continue;
        impl_->SetCurSel(static_cast<int>(i));
        // Called directly because setting the selection does not notify the dialog.
        OnTabChanged();
        ShowError(*refusal, MessageFormat(IDS_PROGRAM_NAME), MB_OK, impl_->GetHwnd());
        return;
    }
    // Reached only when no page refused, so either every page saves or none does.
    for (const boost::shared_ptr<IPageLogic>& page : pages_) page->SaveAll();
    impl_->End(IDOK);
}

void Configuration::OnCancel()
{
    // No page is saved here.
    impl_->End(IDCANCEL);
}
