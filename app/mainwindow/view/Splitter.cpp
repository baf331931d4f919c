/*
 * Wraps the framework's splitter window and adds two things: a report of the bar's position on
 * each left-button release, which goes into the view settings, and a memory of which pane last
 * held the focus. The other methods pass straight on to the splitter.
 */
#include "Splitter.h"

#include "framework/SplitterWindow.h"
#include "settings/SettingManager.h"

class SplitterImpl : public fw::CSplitterWindowImpl<SplitterImpl> {
public:
    // Class style 0: a double click on the bar is two clicks, it does not centre the bar.
    FW_DECLARE_WND_CLASS_EX(L"RavoSplitterWindow", 0, nullptr)

    explicit SplitterImpl(ISplitterHandler& handler) : handler_(handler) {}

    FW_BEGIN_MSG_MAP(SplitterImpl)
        FW_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        FW_CHAIN_MSG_MAP(fw::CSplitterWindowImpl<SplitterImpl>)
    FW_END_MSG_MAP()

private:
    // Fires on every release in the splitter, whether or not the bar moved. handled = FALSE lets
    // the chained splitter map still handle the release.
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handler_.OnSplitterMoved(GetSplitterPos());
        handled = FALSE;
        return 0;
    }

    ISplitterHandler& handler_;
};

Splitter::Splitter(HWND parent, const RECT* rect) : impl_(new SplitterImpl(*this))
{
    impl_->Create(parent, rect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

Splitter::~Splitter() { delete impl_; }

HWND Splitter::GetHwnd() const { return impl_->m_hWnd; }

void Splitter::SetPanes(HWND left, HWND right) { impl_->SetSplitterPanes(left, right, true); }

// The multiplication comes before the division to keep precision: a width of 800 and 25 percent
// give 25 * 800 / 100 = 200 pixels.
void Splitter::SetSplitterPosPercent(unsigned percent)
{
    RECT client{};
    impl_->GetClientRect(&client);
    SetSplitterPos(static_cast<int>(percent * static_cast<unsigned>(client.right - client.left) / 100));
}

void Splitter::SetSplitterPos(int pixels) { impl_->SetSplitterPos(pixels, true); }

int Splitter::GetSplitterPos() const { return impl_->GetSplitterPos(); }

void Splitter::SetMinPaneSize(int pixels) { impl_->SetMinPaneWidth(pixels); }

// The remembered pane changes only when the splitter accepts the request.
void Splitter::SetActivePane(int pane)
{
    if (impl_->SetActivePane(pane)) lastActivePane_ = pane;
}

// kPaneNone means that neither pane has the focus; the answer is then the last pane seen, which
// starts as 0 (left).
int Splitter::GetActivePane()
{
    int pane = impl_->GetActivePane();
    if (pane != SplitterImpl::kPaneNone) lastActivePane_ = pane;
    return lastActivePane_;
}

void Splitter::SetSinglePane(bool left)
{
    impl_->SetSinglePaneMode(left ? SplitterImpl::kPaneLeft : SplitterImpl::kPaneRight);
}

void Splitter::ShowBothPanes() { impl_->SetSinglePaneMode(SplitterImpl::kPaneNone); }

bool Splitter::IsSinglePane() const { return impl_->GetSinglePaneMode() != SplitterImpl::kPaneNone; }

void Splitter::OnSplitterMoved(int position)
{
    // Reaches the settings file with its next save.
    GetSettingManager()->GetView().splitterPos.Set(position);
}
