/*
 * Runs the modeless progress window. ProgressDlg forwards each IProgressDlgImpl call to a
 * ProgressDlgImpl that owns the window. Show creates the window under the active window, and Close
 * destroys it and resets the state a later Show relies on. Current-path updates are throttled:
 * within 50 ms of the last draw the newest path is kept and a one-shot timer draws it. Each path
 * is shortened to the label's width in the label's font. MakeWindow is the default maker held in
 * this file's own atomic.
 */
#include "ProgressDlg.h"

#include "DialogImpl.h"
#include "DialogOpenGuard.h"
#include "Handles.h"
#include "MainWindowProvider.h"
#include "OperationChecks.h"
#include "ResourceStrings.h"
#include "resource.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The current path is drawn at most this often; the latest one waits for the timer.
const DWORD kPathIntervalMs = 50;
const UINT_PTR kPathTimer = 1;

bool MainWindowVisible()
{
    IMainWindowProvider* provider = GetMainWindowProvider();
    HWND main = provider ? provider->GetMainWindow() : nullptr;
    // The main window counts as visible only when a provider exists, returns a window and that
    // window is visible.
    return main && ::IsWindowVisible(main);
}

class ScreenDC {
public:
    // Holds a memory DC compatible with the screen, used only to measure text. Either handle may
    // be null, and the destructor frees them in reverse order.
    ScreenDC() : screen_(::GetDC(nullptr)), memory_(::CreateCompatibleDC(screen_)) {}
    ~ScreenDC()
    {
        if (memory_) ::DeleteDC(memory_);
        if (screen_) ::ReleaseDC(nullptr, screen_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return memory_; }

private:
    HDC screen_;
    HDC memory_;
};

} // namespace

class ProgressDlgImpl : public fw::CModelessDialogImpl<ProgressDlgImpl> {
public:
    enum { IDD = IDD_PROGRESS };

    explicit ProgressDlgImpl(IProgressLogic* logic) : logic_(logic) {}
    ~ProgressDlgImpl() override { Close(); }

    FW_BEGIN_MSG_MAP(ProgressDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_TIMER, OnTimer)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

    void Show()
    {
        HWND owner = ::GetActiveWindow();
        if (!Create(owner, 0)) return;
        ShowWindow(SW_SHOW);
        // The guard is held only while the window is open; Close releases it.
        marker_.reset(new DialogOpenGuard);
    }

    void Close()
    {
        // Close runs twice, once explicitly and again from the destructor, and the IsWindow check
        // makes the second call harmless.
        if (m_hWnd && IsWindow()) DestroyWindow();
        m_hWnd = nullptr;
        // Clearing the bar handle lets OnInitDialog fetch the new bar after a later Show, since it
        // only looks the bar up when the handle is null.
        progressBar_ = nullptr;
        // If this flag stayed true after the window died, the next Show would never start a timer,
        // and a throttled path would never be drawn.
        pathPending_ = false;
        marker_.reset();
    }

    HWND Handle() const { return m_hWnd; }

    void SetPosition(int percent)
    {
        if (!progressBar_) return;
        int current = static_cast<int>(::SendMessageW(progressBar_, PBM_GETPOS, 0, 0));
        // PBM_SETPOS is sent only on a change, so repeated equal percentages cause no redraw.
        if (current != percent) ::SendMessageW(progressBar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    }

    void SetOperationText(const std::wstring& text)
    {
        if (m_hWnd) SetDlgItemText(IDC_PROGRESS_OPERATION, text.c_str());
    }

    // Shortening and drawing a path costs more than an engine's step through a small file.
    void SetCurrentPath(const std::wstring& path)
    {
        if (!m_hWnd) return;
        // Take a draw at tick 1000 and a call at tick 1020: 20 < 50, so the path waits for the
        // timer, which draws the newest one about 50 ms later. The unsigned subtraction survives
        // GetTickCount wrapping. The very first path is drawn at once.
        if (pathDrawn_ && ::GetTickCount() - lastPathTick_ < kPathIntervalMs) {
            pendingPath_ = path;
            // A timer is started only when none is pending; later calls just replace pendingPath_.
            if (!pathPending_) ::SetTimer(m_hWnd, kPathTimer, kPathIntervalMs, nullptr);
            pathPending_ = true;
            return;
        }
        DrawPath(path);
    }

private:
    void DrawPath(const std::wstring& path)
    {
        // A direct draw cancels a pending timer, so an older path cannot overwrite this one.
        if (pathPending_) ::KillTimer(m_hWnd, kPathTimer);
        pathPending_ = false;
        pathDrawn_ = true;
        lastPathTick_ = ::GetTickCount();
        HWND label = ::GetDlgItem(m_hWnd, IDC_PROGRESS_CURRENT_PATH);
        if (!label) return;
        RECT rect{};
        ::GetWindowRect(label, &rect);
        // PathCompactPathW works in place on a buffer of at least MAX_PATH characters. The zero
        // fill keeps the copied path terminated.
        std::vector<wchar_t> buffer(std::max<size_t>(path.size() + 1, MAX_PATH), L'\0');
        std::copy(path.begin(), path.end(), buffer.begin());
        {
            ScreenDC dc;
            if (dc.Get()) {
                HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0));
                // The label's font is selected so the measured widths match the drawn text; the
                // old font goes back before the DC is freed.
                HGDIOBJ previous = font ? ::SelectObject(dc.Get(), font) : nullptr;
                ::PathCompactPathW(dc.Get(), buffer.data(), static_cast<UINT>(std::max<LONG>(rect.right - rect.left, 0)));
                if (previous) ::SelectObject(dc.Get(), previous);
            }
        }
        ::SetWindowTextW(label, buffer.data());
    }

    LRESULT OnTimer(UINT, WPARAM id, LPARAM, BOOL& handled)
    {
        // Timers other than the path timer go to default handling.
        if (id != kPathTimer) {
            handled = FALSE;
            return 0;
        }
        if (pathPending_) DrawPath(pendingPath_);
        ::KillTimer(m_hWnd, kPathTimer);
        return 0;
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (!progressBar_) progressBar_ = ::GetDlgItem(m_hWnd, IDC_PROGRESS_BAR);
        CenterWindow(GetParent());
        SetWindowText(LoadResourceString(IDS_PROGRAM_NAME));
        HICON icon = static_cast<HICON>(::LoadImageW(fw::GetModule().GetResourceInstance(),
                                                     MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        icon_.Reset(icon);
        if (icon) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        // Without a visible main window, WS_EX_APPWINDOW gives the dialog its own taskbar button.
        if (!MainWindowVisible()) ModifyStyleEx(0, WS_EX_APPWINDOW);
        return TRUE;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // Cancel only passes the request to the logic; the window stays open.
        if (logic_) logic_->RequestCancel();
        return 1;
    }

    void ModifyStyleEx(DWORD remove, DWORD add)
    {
        DWORD style = GetExStyle();
        SetWindowLongPtr(GWL_EXSTYLE, static_cast<LONG_PTR>((style & ~remove) | add));
    }

    IProgressLogic* logic_;
    HWND progressBar_ = nullptr;
    std::wstring pendingPath_;
    bool pathPending_ = false;
    bool pathDrawn_ = false;
    DWORD lastPathTick_ = 0;
    handles::Icon icon_;
    std::unique_ptr<DialogOpenGuard> marker_;
};

ProgressDlg::ProgressDlg(IProgressLogic* logic) : impl_(new ProgressDlgImpl(logic)) {}

ProgressDlg::~ProgressDlg() = default;

void ProgressDlg::SetPosition(int percent) { impl_->SetPosition(percent); }
void ProgressDlg::SetOperationText(const std::wstring& text) { impl_->SetOperationText(text); }
void ProgressDlg::SetCurrentPath(const std::wstring& path) { impl_->SetCurrentPath(path); }
void ProgressDlg::Show() { impl_->Show(); }
void ProgressDlg::Close() { impl_->Close(); }
HWND ProgressDlg::GetHandle() { return impl_->Handle(); }

namespace {

std::unique_ptr<IProgressDlgImpl> MakeWindow(IProgressLogic* logic)
{
    return std::unique_ptr<IProgressDlgImpl>(new ProgressDlg(logic));
}

// The window's maker is the default until SetProgressDialogMaker swaps it.
std::atomic<ProgressDialogMaker> g_maker{&MakeWindow};

} // namespace

std::unique_ptr<IProgressDlgImpl> MakeProgressDialog(IProgressLogic* logic)
{
    return g_maker.load()(logic);
}

ProgressDialogMaker SetProgressDialogMaker(ProgressDialogMaker maker)
{
    // A null maker restores MakeWindow; the previous maker is returned.
    return g_maker.exchange(maker ? maker : &MakeWindow);
}
