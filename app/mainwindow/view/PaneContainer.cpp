/*
 * Builds a captioned pane: a rebar fills the window, and its one band shows the caption text and
 * carries a one-button toolbar at its right edge. SetClient moves the content window into the
 * rebar, and UpdateLayout places it just below the band. PaneContainer owns the window object and
 * is also its handler. A press of the button reaches OnCloseButton, which calls
 * PaneContainer::OnClose, which runs a dispatcher command. The layout is redone on every resize
 * and on every SetClient, and focus given to the pane passes on to the content.
 */
#include "PaneContainer.h"

#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "framework/Reflection.h"
#include "framework/WindowImpl.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The same style is used for the window traits and for the Create call; the clip flags stop the
// pane from painting over its children.
const DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
// The close button's edge in pixels; its image is this minus the padding, 16 - 2 = 14 pixels.
const int kButtonSize = 16;
const int kButtonPadding = 2;
// Becomes the band's cyMinChild, so the caption band is at least this tall.
const int kCaptionHeight = 16;

} // namespace

class PaneContainerImpl : public fw::CWindowImpl<PaneContainerImpl, fw::CWindow, fw::WinTraits<kPaneStyle>> {
public:
    FW_DECLARE_WND_CLASS_EX(L"PaneContainer", 0, nullptr)

    FW_BEGIN_MSG_MAP(PaneContainerImpl)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        FW_COMMAND_ID_HANDLER(ID_PANE_CLOSE, OnCloseButton)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnTipText)
        FW_FORWARD_NOTIFICATIONS()
    FW_END_MSG_MAP()

    PaneContainerImpl(IPaneContainerHandler& handler, const std::wstring& caption)
        : handler_(handler), caption_(caption), tip_(LoadResourceString(IDS_FOLDER_PANE_CLOSE_TIP))
    {
    }

    // The image list made in OnCreate is the only resource freed here.
    ~PaneContainerImpl() override
    {
        if (images_) ::ImageList_Destroy(images_);
    }

    // The content is made a child of the rebar. The rebar sits at the pane's top-left corner, so
    // positions worked out in the pane's client area also hold inside the rebar. Without a rebar
    // the content keeps its old parent and the layout does nothing.
    void SetClient(HWND client)
    {
        client_ = client;
        if (client_ && rebar_) ::SetParent(client_, rebar_);
        UpdateLayout();
    }

    HWND CloseButton() const { return closeButton_; }

private:
    // The rebar is made first, then the toolbar and its images, and last the band, because the
    // band needs the toolbar's window as its child. Either window may fail and leave a null
    // handle, and every later use checks for that.
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&)
    {
        HINSTANCE module = fw::GetModule().GetModuleInstance();
        rebar_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_DBLCLKTOGGLE |
                                       RBS_BANDBORDERS | RBS_VARHEIGHT | CCS_NODIVIDER | CCS_NORESIZE,
                                   0, 0, 0, 0, m_hWnd, nullptr, module, nullptr);
        // RB_SETBARINFO with a zero mask gives the bar no image list of its own.
        if (rebar_) {
            REBARINFO info{};
            info.cbSize = sizeof(info);
            ::SendMessageW(rebar_, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
        }

        closeButton_ = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                         WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                             CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY,
                                         0, 0, 0, 0, m_hWnd, nullptr, module, nullptr);
        const int imageSize = kButtonSize - kButtonPadding;
        // The list starts empty and grows one image at a time; it only ever holds the close image.
        images_ = ::ImageList_Create(imageSize, imageSize, ILC_COLORDDB | ILC_MASK, 0, 1);
        HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(fw::GetModule().GetResourceInstance(),
                                                           MAKEINTRESOURCEW(IDB_PANE_CLOSE), IMAGE_BITMAP, 0, 0, 0));
        if (images_ && bitmap) ::ImageList_AddMasked(images_, bitmap, CLR_DEFAULT);
        // The image list keeps its own copy, so the bitmap is freed at once, whether or not adding
        // it succeeded.
        if (bitmap) ::DeleteObject(bitmap);
        // TB_BUTTONSTRUCTSIZE goes first because the toolbar needs it before any button is added.
        // The single button shows image 0, and a press sends ID_PANE_CLOSE.
        if (closeButton_) {
            ::SendMessageW(closeButton_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
            ::SendMessageW(closeButton_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
            TBBUTTON button{};
            button.iBitmap = 0;
            button.idCommand = ID_PANE_CLOSE;
            button.fsState = TBSTATE_ENABLED;
            ::SendMessageW(closeButton_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
            ::SendMessageW(closeButton_, TB_SETBITMAPSIZE, 0, MAKELPARAM(imageSize, imageSize));
            ::SendMessageW(closeButton_, TB_SETPADDING, 0, MAKELPARAM(kButtonPadding, kButtonPadding));
            ::SendMessageW(closeButton_, TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonSize, kButtonSize));
        }

        if (rebar_) {
            REBARBANDINFOW band{};
            band.cbSize = sizeof(band);
            // cx 200 is only the band's starting width, and the rebar itself is stretched to the
            // pane by UpdateLayout.
            band.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
            band.fStyle = RBBS_NOGRIPPER | RBBS_CHILDEDGE;
            band.lpText = const_cast<wchar_t*>(caption_.c_str());
            band.hwndChild = closeButton_;
            band.cxMinChild = 0;
            band.cyMinChild = kCaptionHeight;
            band.cx = 200;
            ::SendMessageW(rebar_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
        }
        return 0;
    }

    // Before OnCreate has made the rebar, or if making it failed, a resize does nothing.
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (rebar_) UpdateLayout();
        return 0;
    }

    // With content, the pane never keeps the focus itself; without content, handled = FALSE lets
    // default processing run.
    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (client_) ::SetFocus(client_);
        else handled = FALSE;
        return 0;
    }

    LRESULT OnCloseButton(WORD, WORD, HWND, BOOL&)
    {
        handler_.OnClose();
        return 0;
    }

    // Without TTF_IDISHWND, idFrom is the button's command id, so only the close button gets a
    // tip. szText holds 80 characters, so at most 79 are copied and the last slot keeps the
    // terminator: a 100-character tip shows its first 79.
    LRESULT OnTipText(int, NMHDR* header, BOOL&)
    {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->szText[0] = L'\0';
        if (header->idFrom == ID_PANE_CLOSE && !(info->uFlags & TTF_IDISHWND)) {
            const size_t length = std::min<size_t>(tip_.size(), 79);
            std::copy(tip_.begin(), tip_.begin() + static_cast<std::ptrdiff_t>(length), info->szText);
            info->szText[length] = L'\0';
        }
        return 0;
    }

    // RB_GETRECT for band 0 and RB_GETBANDBORDERS give the caption band and its edges. The button
    // sits against the right border: a band right of 300 with a border of 2 gives x = 300 - 2 - 16
    // = 282. The content starts one pixel below the band, and its height is clamped at 0 when the
    // pane is shorter than that. The band is then repainted at once.
    void UpdateLayout()
    {
        if (!rebar_) return;
        RECT client{};
        GetClientRect(&client);
        ::SetWindowPos(rebar_, nullptr, client.left, client.top, client.right - client.left,
                       client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT band{};
        RECT borders{};
        ::SendMessageW(rebar_, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&band));
        ::SendMessageW(rebar_, RB_GETBANDBORDERS, 0, reinterpret_cast<LPARAM>(&borders));
        if (closeButton_) {
            int x = band.right - borders.right - kButtonSize;
            int y = band.top + borders.top;
            ::SetWindowPos(closeButton_, nullptr, x, y, kButtonSize, band.bottom - borders.bottom - y,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (client_) {
            int top = band.bottom + 1;
            ::SetWindowPos(client_, nullptr, client.left, top, client.right - client.left,
                           std::max<LONG>(0, client.bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::InvalidateRect(rebar_, &band, TRUE);
        ::UpdateWindow(rebar_);
    }

    // The PaneContainer that created this object; it deletes it, so it outlives it.
    IPaneContainerHandler& handler_;
    HWND rebar_ = nullptr;
    HWND closeButton_ = nullptr;
    HWND client_ = nullptr;
    std::wstring caption_;
    // Loaded once in the constructor and copied out on every tip request.
    std::wstring tip_;
    HIMAGELIST images_ = nullptr;
};

// The pane passes itself as handler before the window exists. Create sends WM_CREATE, so the rebar
// and button exist once it returns.
PaneContainer::PaneContainer(HWND parent, const std::wstring& caption, ICommandDispatcher& commands)
    : commands_(commands), impl_(new PaneContainerImpl(*this, caption))
{
    impl_->Create(parent, nullptr, nullptr, kPaneStyle);
}

PaneContainer::~PaneContainer() { delete impl_; }

HWND PaneContainer::GetHwnd() const { return impl_->m_hWnd; }

void PaneContainer::SetClient(HWND client) { impl_->SetClient(client); }

HWND PaneContainer::GetCloseButton() const { return impl_->CloseButton(); }

// The dispatcher handed to the constructor is looked up on every close press.
void PaneContainer::OnClose() { commands_.GetCommand(ECommand::ViewStyle0Alt)(); }
