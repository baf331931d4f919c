#include "ProgressDlg.h"

#include "foundation/AnswerAwaited.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/ResourceStrings.h"
#include "framework/DialogImpl.h"
#include "framework/Window.h"
#include "Handles.h"
#include "operations/DialogOpenGuard.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

namespace {

// While reports come quickly, the bar and the current path are drawn at most this often.
const DWORD kRefreshIntervalMs = 100;
const UINT_PTR kRefreshTimer = 1;

bool MainWindowVisible()
{
    HWND main = MainWindowHandle();
    return main && ::IsWindowVisible(main);
}

// The window goes with its owner and lasts as long as its operation, which may outlive any
// other window that is active when it starts: a dialog over the main window, a box, another
// operation's progress. So it belongs to the main window, and to the active window only when
// there is none.
HWND LastingOwner()
{
    HWND main = fw::UsableOwner(MainWindowHandle());
    return main ? main : DialogOwner();
}

// A memory device context like the screen's, for measuring text.
class ScreenDC {
public:
    ScreenDC()
    {
        if (HDC screen = ::GetDC(nullptr)) {
            memory_ = ::CreateCompatibleDC(screen);
            ::ReleaseDC(nullptr, screen);
        }
    }
    ~ScreenDC()
    {
        if (memory_) ::DeleteDC(memory_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return memory_; }

private:
    HDC memory_ = nullptr;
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
        if (!Create(LastingOwner(), 0)) return;
        ShowWindow(SW_SHOW);
        marker_.reset(new DialogOpenGuard);
    }

    void Close()
    {
        if (m_hWnd && IsWindow()) {
            if (AnswerAwaited::Stands()) LetGoOfTheWindow();
            else DestroyWindow();
        }
        m_hWnd = nullptr;
        progressBar_ = nullptr;
        position_ = wantedPosition_ = -1;
        pathPending_ = false;
        barRecent_ = pathRecent_ = refreshing_ = false;
        measure_.reset();
        marker_.reset();
    }

    HWND Handle() const { return m_hWnd; }

    void SetPosition(int percent)
    {
        if (!progressBar_) return;
        wantedPosition_ = percent;
        if (!barRecent_) DrawBar();
    }

    void SetOperationText(const std::wstring& text)
    {
        if (m_hWnd) SetDlgItemText(IDC_PROGRESS_OPERATION, text.c_str());
    }

    void SetCurrentPath(const std::wstring& path)
    {
        if (!m_hWnd) return;
        pendingPath_ = path;
        pathPending_ = true;
        if (!pathRecent_) DrawPendingPath();
    }

    void DrawNow()
    {
        DrawBar();
        DrawPendingPath();
    }

private:
    // The operation has ended while another program waits for its files: the window goes once
    // the answer is given, without this object, which the operation may release before.
    void LetGoOfTheWindow()
    {
        HWND window = m_hWnd;
        if (refreshing_) ::KillTimer(window, kRefreshTimer);
        DetachFromWindow();
        DestroyAfterTheAnswer(window);
    }

    // What shortening a path to the width of its line needs, made once per window.
    struct PathMeasure {
        ScreenDC dc;
        HGDIOBJ previousFont = nullptr;
        UINT width = 0;
        HWND label = nullptr;
        ~PathMeasure()
        {
            if (previousFont) ::SelectObject(dc.Get(), previousFont);
        }
    };

    void DrawPath(const std::wstring& path)
    {
        if (!measure_) {
            measure_.reset(new PathMeasure);
            measure_->label = ::GetDlgItem(m_hWnd, IDC_PROGRESS_CURRENT_PATH);
            if (measure_->label) {
                RECT rect{};
                ::GetWindowRect(measure_->label, &rect);
                measure_->width = static_cast<UINT>(std::max<LONG>(rect.right - rect.left, 0));
                HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(measure_->label, WM_GETFONT, 0, 0));
                if (font && measure_->dc.Get()) measure_->previousFont = ::SelectObject(measure_->dc.Get(), font);
            }
        }
        if (!measure_->label) return;
        buffer_.assign(std::max<size_t>(path.size() + 1, MAX_PATH), L'\0');
        std::copy(path.begin(), path.end(), buffer_.begin());
        if (measure_->dc.Get()) ::PathCompactPathW(measure_->dc.Get(), buffer_.data(), measure_->width);
        ::SetWindowTextW(measure_->label, buffer_.data());
    }

    // Reports come one after another (many at a time when an operation's reports are handed
    // over together), and moving the bar or shortening and drawing a path costs more than one
    // report. So a change is drawn at once only when its part was not drawn in the last
    // interval; later ones wait for the timer, which draws the latest state of each part once
    // per interval and ends after an interval without a change, or for DrawNow.
    void DrawBar()
    {
        if (!progressBar_ || wantedPosition_ == position_) return;
        position_ = wantedPosition_;
        ::SendMessageW(progressBar_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
        barRecent_ = true;
        KeepTimer();
    }

    void DrawPendingPath()
    {
        if (!pathPending_) return;
        pathPending_ = false;
        DrawPath(pendingPath_);
        pathRecent_ = true;
        KeepTimer();
    }

    void KeepTimer()
    {
        if (!refreshing_) refreshing_ = ::SetTimer(m_hWnd, kRefreshTimer, kRefreshIntervalMs, nullptr) != 0;
    }

    LRESULT OnTimer(UINT, WPARAM id, LPARAM, BOOL& handled)
    {
        if (id != kRefreshTimer) {
            handled = FALSE;
            return 0;
        }
        barRecent_ = pathRecent_ = false;
        DrawBar();
        DrawPendingPath();
        if (!barRecent_ && !pathRecent_) {
            ::KillTimer(m_hWnd, kRefreshTimer);
            refreshing_ = false;
        }
        return 0;
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (!progressBar_) progressBar_ = ::GetDlgItem(m_hWnd, IDC_PROGRESS_BAR);
        position_ = wantedPosition_ = progressBar_ ? static_cast<int>(::SendMessageW(progressBar_, PBM_GETPOS, 0, 0)) : -1;
        CenterWindow(GetParent());
        SetWindowText(LoadResourceString(IDS_PROGRAM_NAME));
        HICON icon = static_cast<HICON>(::LoadImageW(fw::GetModule().GetResourceInstance(),
                                                     MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        icon_.Reset(icon);
        if (icon) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        if (!MainWindowVisible()) ModifyStyleEx(0, WS_EX_APPWINDOW);
        return TRUE;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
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
    int position_ = -1;   // as the bar shows it
    int wantedPosition_ = -1;
    std::wstring pendingPath_;
    bool pathPending_ = false;   // a path waits to be drawn
    bool barRecent_ = false;     // drawn in this interval: changes wait for the timer
    bool pathRecent_ = false;
    bool refreshing_ = false;    // the timer runs
    std::unique_ptr<PathMeasure> measure_;
    std::vector<wchar_t> buffer_;
    handles::Icon icon_;
    std::unique_ptr<DialogOpenGuard> marker_;
};

ProgressDlg::ProgressDlg(IProgressLogic* logic) : impl_(new ProgressDlgImpl(logic)) {}

ProgressDlg::~ProgressDlg() = default;

void ProgressDlg::SetPosition(int percent) { impl_->SetPosition(percent); }
void ProgressDlg::SetOperationText(const std::wstring& text) { impl_->SetOperationText(text); }
void ProgressDlg::SetCurrentPath(const std::wstring& path) { impl_->SetCurrentPath(path); }
void ProgressDlg::DrawNow() { impl_->DrawNow(); }
void ProgressDlg::Show() { impl_->Show(); }
void ProgressDlg::Close() { impl_->Close(); }
HWND ProgressDlg::GetHandle() { return impl_->Handle(); }

namespace {

std::unique_ptr<IProgressDlgImpl> MakeWindow(IProgressLogic* logic)
{
    return std::unique_ptr<IProgressDlgImpl>(new ProgressDlg(logic));
}

// Installs the window as the operations' progress dialog before the program's main runs.
struct Installation {
    Installation() { SetWindowProgressDialogMaker(&MakeWindow); }
};

const Installation g_installation;

} // namespace

// Named to the linker by this library's users, so that this file and its installation are
// linked into every program that links the progress dialog.
extern "C" void RavoProgressWindowLinked() {}
