/*
 * Shows the archive-name dialog through the classic common Open or Save dialog, chosen by the
 * mode, with the program's child template and a hook. The constructor fills ofn_ and reads the
 * remembered window place of its mode. Callers then set filters, folder and name, and DoModal
 * shows the dialog. ChildHook ties the template child to this object on WM_INITDIALOG and routes
 * notifications to OnNotify, which asks the handler on a type change and before a name is
 * accepted. The destructor writes the window place back.
 */
#include "CreateArchiveDlgImpl.h"

#include "foundation/ResourceStrings.h"
#include "framework/HandlerErrors.h"
#include "framework/ModalOwner.h"
#include "framework/Module.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <commctrl.h>
#include <dlgs.h>

namespace {

// Sizes of the buffers lent to the dialog through lpstrFile and lpstrFileTitle, counted in
// characters with the NUL included.
const size_t kFileNameSize = 260;
const size_t kFileTitleSize = 256;

// Each mode has its own stored place: the constructor reads it and the destructor writes it back.
Property<std::vector<int>>& PlaceSetting(bool openMode)
{
    Settings::AppState& state = GetSettingManager()->GetAppState();
    return openMode ? state.posOpenDlg : state.posNewDlg;
}

} // namespace

int ClassicMinimumHeight(int windowHeight, int barWindowHeight, int barClientHeight, int keptButtonBottom)
{
    // This equals the window height less the bar's client height plus the kept button's bottom.
    // Example: window 400, bar window 300, bar client 296, button bottom 250 gives 400 - 300 + 4 +
    // 250 = 354.
    return windowHeight - barWindowHeight + (barWindowHeight - barClientHeight) + keptButtonBottom;
}

CreateArchiveDlgImpl::CreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool openMode, HWND owner)
    : openMode_(openMode), handler_(handler), owner_(owner), fileName_(kFileNameSize, L'\0'),
      fileTitle_(kFileTitleSize, L'\0')
{
    CommonOpenSaveDlg::SetTitle(LoadResourceString(openMode ? IDS_OPEN_ARCHIVE_CAPTION : IDS_NEW_ARCHIVE_CAPTION));
    SetSavedRect(VectorToRect(PlaceSetting(openMode).Get()));
    ofn_.lStructSize = sizeof(ofn_);
    // OFN_ENABLEHOOK together with lCustData below is what lets ChildHook find this object. The
    // template named below is loaded from the hInstance that DoModal sets.
    ofn_.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    ofn_.lpTemplateName = MAKEINTRESOURCEW(IDD_ARCHIVE_NAME);
    ofn_.lpstrTitle = GetTitle().c_str();
    ofn_.lpstrFile = fileName_.data();
    ofn_.nMaxFile = static_cast<DWORD>(fileName_.size());
    ofn_.lpstrFileTitle = fileTitle_.data();
    ofn_.nMaxFileTitle = static_cast<DWORD>(fileTitle_.size());
    ofn_.lpfnHook = &CreateArchiveDlgImpl::ChildHook;
    ofn_.lCustData = reinterpret_cast<LPARAM>(this);
}

CreateArchiveDlgImpl::~CreateArchiveDlgImpl()
{
    PlaceSetting(openMode_).Set(RectToVector(GetSavedRect()));
}

int CreateArchiveDlgImpl::DoModal()
{
    // The filter pointer is taken only here, because AddFilter and SetFilters can move the
    // vector's storage at any time before the dialog is shown.
    ofn_.lpstrFilter = filterText_.empty() ? nullptr : filterText_.data();
    // An owner already set in ofn_ is kept; owner_ fills it only when none was set.
    if (!ofn_.hwndOwner) ofn_.hwndOwner = owner_;
    ofn_.hInstance = fw::GetModule().GetResourceInstance();
    fw::ModalOwnerScope ownerHold(ofn_.hwndOwner);
    const BOOL chosen = openMode_ ? ::GetOpenFileNameW(&ofn_) : ::GetSaveFileNameW(&ofn_);
    // The child window is gone once the call returns, so SetFileName, SetFilterIndex and OnShow do
    // nothing until the next run.
    child_ = nullptr;
    // Returns 1 for a chosen name and 2 for Cancel or any failure of the dialog.
    return chosen ? 1 : 2;
}

std::wstring CreateArchiveDlgImpl::GetFileName()
{
    // Stops at the first NUL of the buffer the dialog wrote into.
    return std::wstring(fileName_.data());
}

void CreateArchiveDlgImpl::SetFileName(const std::wstring& name)
{
    // This works only while the dialog is shown: edt1 is the file-name box of the parent Explorer
    // dialog. Before DoModal, use SetFolderAndFileName.
    if (child_)
        ::SendMessageW(::GetParent(child_), CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name.c_str()));
}

void CreateArchiveDlgImpl::SetFilters(const std::wstring& list)
{
    // Appended as given, so the list must already be in the dialog's NUL-separated form, ending
    // with its double NUL.
    filterText_.insert(filterText_.end(), list.begin(), list.end());
}

void CreateArchiveDlgImpl::AddFilter(const std::wstring& name, const std::wstring& pattern)
{
    // Example: the first call on an empty buffer gives "Zip\0*.zip\0\0". The next call drops the
    // last NUL and appends, giving "Zip\0*.zip\0Tar\0*.tar\0\0", so the list always ends with a
    // double NUL.
    if (!filterText_.empty()) filterText_.pop_back();
    filterText_.insert(filterText_.end(), name.begin(), name.end());
    filterText_.push_back(L'\0');
    filterText_.insert(filterText_.end(), pattern.begin(), pattern.end());
    filterText_.push_back(L'\0');
    filterText_.push_back(L'\0');
}

void CreateArchiveDlgImpl::SetFilterIndex(int number)
{
    ofn_.nFilterIndex = static_cast<DWORD>(number);
    // nFilterIndex counts from 1 but the cmb1 type box counts from 0, so number 2 selects entry 1.
    if (child_) ::SendDlgItemMessageW(::GetParent(child_), cmb1, CB_SETCURSEL, number - 1, 0);
}

void CreateArchiveDlgImpl::SetFolderAndFileName(const std::wstring& folder, const std::wstring& name)
{
    if (!name.empty()) {
        std::fill(fileName_.begin(), fileName_.end(), L'\0');
        // At most 259 characters are copied into the zeroed 260-character buffer, so a longer name
        // is cut short and the text stays NUL-terminated.
        name.copy(fileName_.data(), std::min(name.size(), fileName_.size() - 1));
        ofn_.lpstrFile = fileName_.data();
    }
    initialFolder_ = folder;
    // The folder is copied into a member so that the pointer stays valid until the dialog reads
    // it.
    ofn_.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder_.c_str();
}

void CreateArchiveDlgImpl::OnShow()
{
    if (!child_) return;
    HWND dialog = ::GetParent(child_);
    HWND bar = ::GetDlgItem(dialog, ctl1);
    if (!bar) return;
    int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    // Only the first four buttons have to stay visible; TB_GETITEMRECT below reads the fourth
    // button, or the last one if there are fewer.
    if (count > 4) count = 4;
    RECT barWindow{}, barClient{}, window{}, button{};
    ::GetWindowRect(bar, &barWindow);
    ::GetClientRect(bar, &barClient);
    ::GetWindowRect(dialog, &window);
    if (count > 0) ::SendMessageW(bar, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&button));
    // Only the height is bounded. The bar's rectangles supply the frame and the button bottom for
    // ClassicMinimumHeight.
    SetMinTrackSize(-1, ClassicMinimumHeight(window.bottom - window.top, barWindow.bottom - barWindow.top,
                                             barClient.bottom, count > 0 ? button.bottom : 0));
}

UINT_PTR CALLBACK CreateArchiveDlgImpl::ChildHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    // This is zero until OnInitDialog stores this object in DWLP_USER, so messages that arrive
    // before WM_INITDIALOG are passed on.
    auto* self = reinterpret_cast<CreateArchiveDlgImpl*>(::GetWindowLongPtrW(child, DWLP_USER));
    try {
        if (message == WM_INITDIALOG) {
            // On WM_INITDIALOG, lParam is the OPENFILENAMEW whose lCustData the constructor set to
            // this object.
            self = reinterpret_cast<CreateArchiveDlgImpl*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
            self->OnInitDialog(child);
            return TRUE;
        }
        if (!self || message != WM_NOTIFY) return FALSE;
        ::SetWindowLongPtrW(child, DWLP_MSGRESULT, self->OnNotify(*reinterpret_cast<const OFNOTIFYW*>(lParam)));
        return TRUE;
    } catch (...) {
        // Exceptions must not leave this system callback, so they are reported here and the
        // message counts as unhandled.
        fw::detail::ReportHandlerError(child, message);
        return FALSE;
    }
}

void CreateArchiveDlgImpl::OnInitDialog(HWND child)
{
    child_ = child;
    HWND dialog = ::GetParent(child);
    // RegisterWindow and InstallHook get the Explorer dialog, which is the parent, not the
    // template child.
    RegisterWindow(dialog);
    ::SetWindowLongPtrW(child, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    InstallHook(dialog);
    // In new mode, the OK button of the Save dialog is relabelled with the text of
    // IDS_CREATE_BUTTON.
    if (!openMode_) {
        const std::wstring create = LoadResourceString(IDS_CREATE_BUTTON);
        ::SendMessageW(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(create.c_str()));
    }
}

LRESULT CreateArchiveDlgImpl::OnNotify(const OFNOTIFYW& notify)
{
    switch (notify.hdr.code) {
    case CDN_INCLUDEITEM:
        // A nonzero answer keeps every item in the list.
        return 1;
    case CDN_TYPECHANGE:
        // The index comes from the notification's own structure when it has one, otherwise from
        // ofn_.
        if (handler_) handler_->OnTypeChange(static_cast<int>(notify.lpOFN ? notify.lpOFN->nFilterIndex : ofn_.nFilterIndex));
        return 0;
    case CDN_FILEOK:
        // A nonzero answer keeps the dialog open, so a handler that refuses OnOk rejects the name.
        // Without a handler, every name is accepted.
        return handler_ && !handler_->OnOk() ? 1 : 0;
    default:
        return 0;
    }
}
