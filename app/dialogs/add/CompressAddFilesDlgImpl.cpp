/*
 * Runs the system's Open dialog with an option template below it, hooked through ChildHook so the
 * template's messages reach this object. Check-box states, texts and the add mode live in members;
 * ExchangeControls reads them from the controls before each handler call and fills the controls
 * from them afterwards, and does nothing while no window exists. The handler commits on
 * CDN_FILEOK, or when the mode button is pressed, in which case the dialog is closed by a
 * simulated Cancel and finishedByHandler_ makes DoModal still report 1. The folded flag and window
 * rect come from the settings in the constructor and go back in the destructor.
 */
#include "CompressAddFilesDlgImpl.h"

#include "AddFileOpenDlg.h"
#include "AddFilesDlgRules.h"
#include "foundation/folder_prep/FolderPreparation.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/ResourceStrings.h"
#include "framework/HandlerErrors.h"
#include "framework/ModalOwner.h"
#include "framework/Module.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <dlgs.h>

namespace {

// Room for a long multiple selection.
const size_t kFileBufferSize = 260000;

// The settings object that holds the folded flag and the remembered dialog rect.
Settings::AppState& AppState()
{
    return GetSettingManager()->GetAppState();
}

std::wstring WindowText(HWND window)
{
    // A zero or negative length still gives a one-character buffer, so an empty or missing control
    // yields an empty string.
    const int length = ::GetWindowTextLengthW(window);
    std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::wstring ComboItemText(HWND combo, int index)
{
    // CB_GETCURSEL gives -1 when nothing is selected, so a missing selection reads as empty text.
    if (index < 0) return std::wstring();
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return std::wstring();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// The message goes to the common dialog itself, which addresses its own controls (IDOK, pshHelp)
// by id.
void SetControlText(HWND commonDialog, int id, const std::wstring& text)
{
    ::SendMessageW(commonDialog, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

CompressAddFilesDlgImpl::CompressAddFilesDlgImpl(ICompressAddFilesDlgHandler& handler, bool multiSelect)
    : handler_(handler), fileBuffer_(kFileBufferSize, L'\0'), multiSelect_(multiSelect),
      narrow_(AppState().narrowAddDialog.Get())
{
    SetSavedRect(VectorToRect(AppState().posAddDlg.Get()));
    // The file-name box starts with this pattern; std::wstring::copy adds no terminator, so the
    // zero-filled buffer and the size minus one keep the text terminated.
    const std::wstring initialName = LoadResourceString(IDS_ADD_ALL_FILES_PATTERN);
    initialName.copy(fileBuffer_.data(), std::min(initialName.size(), fileBuffer_.size() - 1));

    ofn_.lStructSize = sizeof(ofn_);
    ofn_.lpstrFilter = nullptr;
    ofn_.lpstrFile = fileBuffer_.data();
    // nMaxFile counts wchar_t, matching the buffer's element count.
    ofn_.nMaxFile = static_cast<DWORD>(fileBuffer_.size());
    // OFN_SHOWHELP provides the Help button, which CDN_HELP turns into the fold toggle; the hook
    // and template flags are what make ChildHook and IDD_ADD_FILES take part.
    ofn_.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER |
                 OFN_ENABLESIZING | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
    ofn_.lpTemplateName = MAKEINTRESOURCEW(IDD_ADD_FILES);
    ofn_.lpfnHook = &CompressAddFilesDlgImpl::ChildHook;
    // ChildHook recovers this pointer from the structure it receives with WM_INITDIALOG.
    ofn_.lCustData = reinterpret_cast<LPARAM>(this);
}

CompressAddFilesDlgImpl::~CompressAddFilesDlgImpl()
{
    layout_.reset();
    AppState().narrowAddDialog.Set(narrow_);
    AppState().posAddDlg.Set(RectToVector(GetSavedRect()));
}

void CompressAddFilesDlgImpl::SetInitialFolder(const std::wstring& folder)
{
    initialFolder_ = folder;
    // The pointer refers to the member, which must stay unchanged until GetOpenFileNameW returns.
    if (!initialFolder_.empty()) ofn_.lpstrInitialDir = initialFolder_.c_str();
}

int CompressAddFilesDlgImpl::DoModal(const std::wstring& initialFolder)
{
    CommonOpenSaveDlg::SetTitle(title_);
    ofn_.lpstrTitle = GetTitle().empty() ? nullptr : GetTitle().c_str();
    // Reset so a commit through the mode button in an earlier run cannot count for this one.
    finishedByHandler_ = false;
    SetInitialFolder(initialFolder);
    if (!ofn_.hwndOwner) ofn_.hwndOwner = DialogOwner();
    ofn_.hInstance = fw::GetModule().GetResourceInstance();
    fw::ModalOwnerScope ownerHold(ofn_.hwndOwner);
    const BOOL accepted = ::GetOpenFileNameW(&ofn_);
    // The windows are gone once the call returns; clearing the handles makes the setters only
    // store members until the next run.
    child_ = nullptr;
    modeCombo_ = nullptr;
    volumeCombo_ = nullptr;
    // Example: mode button commits and sends Cancel, so GetOpenFileNameW returns FALSE but
    // finishedByHandler_ is true and the result is 1; a plain Cancel gives 2.
    return finishedByHandler_ || accepted ? 1 : 2;
}

double CompressAddFilesDlgImpl::GetVolumeSize()
{
    return addfiles::VolumeSizeNumber(split_ != 0, volumeCombo_ ? WindowText(volumeCombo_) : std::wstring());
}

int CompressAddFilesDlgImpl::GetVolumeSizeIndex()
{
    if (!volumeCombo_) return -1;
    const int selection = static_cast<int>(::SendMessageW(volumeCombo_, CB_GETCURSEL, 0, 0));
    const int count = static_cast<int>(::SendMessageW(volumeCombo_, CB_GETCOUNT, 0, 0));
    // The selected item's text, the edit text and the item count are passed so
    // addfiles::VolumeSizeIndex can tell a preset from a typed size.
    return addfiles::VolumeSizeIndex(splitAllowed_ && split_ != 0, selection, ComboItemText(volumeCombo_, selection),
                                     WindowText(volumeCombo_), count);
}

void CompressAddFilesDlgImpl::GetSelectedFiles(std::vector<std::wstring>& files)
{
    // With multiple selection the explorer-style buffer holds the folder followed by
    // null-separated names, which is why its full size is passed.
    files = addfiles::ParseSelectedFiles(fileBuffer_.data(), fileBuffer_.size(), multiSelect_);
}

void CompressAddFilesDlgImpl::SetInfoText(const std::wstring& text)
{
    infoText_ = text;
    // Filling rewrites every check box from the members as well, so the members must already hold
    // the user's current choices.
    if (child_) ExchangeControls(false);
}

void CompressAddFilesDlgImpl::AddVolumeSizePreset(int, const std::wstring& text)
{
    presets_.push_back(text);
}

void CompressAddFilesDlgImpl::EnableSplit(bool enable)
{
    splitAllowed_ = enable;
    // The flag is kept so OnInitDialog applies it when the window is created later.
    if (child_) ::EnableWindow(::GetDlgItem(child_, IDC_ADD_SPLIT), enable);
}

void CompressAddFilesDlgImpl::EnableEncryption(bool enable)
{
    encryptionAllowed_ = enable;
    if (child_) ::EnableWindow(::GetDlgItem(child_, IDC_ADD_ENCRYPT), enable);
}

std::wstring CompressAddFilesDlgImpl::GetTypedName()
{
    return child_ ? GetFileNameBoxText(Parent()) : std::wstring();
}

void CompressAddFilesDlgImpl::OnFileNameChange(const std::wstring& text)
{
    if (!child_) return;
    // The mask button and the subfolder box are enabled together, following the typed text and
    // maskOptionsAllowed_.
    const bool enable = addfiles::OffersMaskOptions(text, maskOptionsAllowed_);
    ::EnableWindow(::GetDlgItem(child_, IDC_ADD_BY_MASK), enable);
    ::EnableWindow(::GetDlgItem(child_, IDC_ADD_SUBFOLDERS), enable);
}

// The hook of the child template ------------------------------------------------------------------

UINT_PTR CALLBACK CompressAddFilesDlgImpl::ChildHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    // DWLP_USER is still zero for messages before WM_INITDIALOG, so those return FALSE unhandled.
    auto* self = reinterpret_cast<CompressAddFilesDlgImpl*>(::GetWindowLongPtrW(child, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // For WM_INITDIALOG lParam is the OPENFILENAMEW, whose lCustData carries the object
        // pointer.
        self = reinterpret_cast<CompressAddFilesDlgImpl*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
        ::SetWindowLongPtrW(child, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        self->child_ = child;
    }
    if (!self) return FALSE;
    try {
        bool handled = false;
        const INT_PTR result = self->OnChildMessage(message, wParam, lParam, handled);
        if (!handled) return FALSE;
        // WM_INITDIALOG returns its value directly; other handled messages pass theirs through
        // DWLP_MSGRESULT, such as 1 from CDN_FILEOK to keep the dialog open.
        if (message == WM_INITDIALOG) return result;
        ::SetWindowLongPtrW(child, DWLP_MSGRESULT, result);
        return TRUE;
    } catch (...) {
        // No exception may leave the system callback, so it is reported and the message treated as
        // unhandled.
        fw::detail::ReportHandlerError(child, message);
        return FALSE;
    }
}

INT_PTR CompressAddFilesDlgImpl::OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        handled = true;
        return TRUE;
    case WM_SIZE:
        childLayout_.Layout();
        handled = true;
        return 0;
    case WM_NOTIFY:
        handled = true;
        return OnNotify(*reinterpret_cast<const OFNOTIFYW*>(lParam));
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        handled = true;
        return 0;
    default:
        return 0;
    }
}

void CompressAddFilesDlgImpl::OnInitDialog()
{
    ::SetWindowLongPtrW(child_, GWL_EXSTYLE, ::GetWindowLongPtrW(child_, GWL_EXSTYLE) | WS_EX_COMPOSITED);
    RegisterWindow(Parent());
    SetControlText(Parent(), IDOK, LoadResourceString(IDS_ADD_FILES_OK_BUTTON));
    // The Help button names the next fold action: a narrow dialog offers to show the options.
    SetControlText(Parent(), pshHelp, LoadResourceString(narrow_ ? IDS_ADD_SHOW_OPTIONS : IDS_ADD_HIDE_OPTIONS));

    using R = dialogs::DialogResizer;
    // Everything in the template moves down as the dialog grows; frames, the mode combo and the
    // volume combo also stretch, and the right-hand controls move right.
    childLayout_.Init(child_, {{IDC_ADD_MODE_FRAME, R::SizeX | R::MoveY},
                               {IDC_ADD_MODE, R::SizeX | R::MoveY},
                               {IDC_ADD_BY_MASK, R::MoveX | R::MoveY},
                               {IDC_ADD_OPTIONS_FRAME, R::SizeX | R::MoveY},
                               {IDC_ADD_ENCRYPT, R::MoveY},
                               {IDC_ADD_INCLUDE_HIDDEN, R::MoveY},
                               {IDC_ADD_ARCHIVE_ATTRIBUTE, R::MoveY},
                               {IDC_ADD_FULL_PATHS, R::MoveX | R::MoveY},
                               {IDC_ADD_SUBFOLDERS, R::MoveX | R::MoveY},
                               {IDC_ADD_OPTION_BIT5, R::MoveX | R::MoveY},
                               {IDC_ADD_SPLIT, R::MoveY},
                               {IDC_ADD_VOLUME_SIZE, R::SizeX | R::MoveY},
                               {IDC_ADD_COMPRESSION_LABEL, R::MoveX | R::MoveY},
                               {IDC_ADD_COMPRESSION_INFO, R::MoveX | R::MoveY},
                               {IDC_ADD_COMPRESSION_FRAME, R::MoveX | R::MoveY},
                               {IDC_ADD_COMPRESSION, R::MoveX | R::MoveY}});

    modeCaption_ = LoadResourceString(addfiles::AddModeButtonCaption(addMode_));
    // Filling also looks up modeCombo_ and volumeCombo_, which the lines below need.
    ExchangeControls(false);
    EnableSplit(splitAllowed_);
    EnableEncryption(encryptionAllowed_);
    ::EnableWindow(volumeCombo_, splitAllowed_ && split_ != 0);

    // The order must match the add-mode numbers, because CB_SETCURSEL and OnAddModeChange use the
    // index as the mode.
    const int modes[] = {IDS_ADD_MODE_ADD, IDS_ADD_MODE_MOVE, IDS_ADD_MODE_FRESHEN, IDS_ADD_MODE_UPDATE};
    for (int mode : modes)
        ::SendMessageW(modeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResourceString(mode).c_str()));
    ::SendMessageW(modeCombo_, CB_SETCURSEL, addMode_, 0);
    // Presets were collected by AddVolumeSizePreset before the window existed.
    for (const std::wstring& preset : presets_)
        ::SendMessageW(volumeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(preset.c_str()));
}

LRESULT CompressAddFilesDlgImpl::OnNotify(const OFNOTIFYW& notify)
{
    switch (notify.hdr.code) {
    case CDN_INITDONE: {
        // At CDN_INITDONE the common dialog's own controls exist; the file-type combo and its
        // label are hidden, since no filter is set.
        InstallHook(Parent());
        ::SendMessageW(Parent(), CDM_HIDECONTROL, cmb1, 0);
        ::SendMessageW(Parent(), CDM_HIDECONTROL, stc2, 0);
        layout_.reset(new AddFileOpenDlg(child_, childLayout_, narrow_));
        layout_->SetFoldToggle([this] { ToggleFold(); });
        // The layout runs only when the helper could attach to the dialog.
        if (layout_->Attach()) layout_->LayOut();
        return 0;
    }
    case CDN_FILEOK:
        ExchangeControls(true);
        // The controls are read first so the handler sees the current options; a nonzero result
        // keeps the dialog open.
        return handler_.OnCommit() ? 0 : 1;
    case CDN_HELP:
        ToggleFold();
        return 0;
    case CDN_INCLUDEITEM:
        return 1;
    default:
        return 0;
    }
}

void CompressAddFilesDlgImpl::ToggleFold()
{
    const bool wasNarrow = narrow_;
    narrow_ = !narrow_;
    // Example: a narrow dialog (wasNarrow true) is expanded and narrow_ becomes false.
    if (layout_) layout_->SetExpanded(wasNarrow);
}

void CompressAddFilesDlgImpl::OnCommand(WORD id, WORD code)
{
    switch (id) {
    case IDC_ADD_BY_MASK:
        ExchangeControls(true);
        handler_.OnAddByMask();
        // On success the dialog is closed by a Cancel click, and finishedByHandler_ makes DoModal
        // report acceptance anyway.
        if (handler_.OnCommit()) {
            finishedByHandler_ = true;
            ::SendMessageW(Parent(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return;
    case IDC_ADD_COMPRESSION:
        ExchangeControls(true);
        handler_.OnChangeCompression();
        // Filling after the handler shows what it changed, such as the compression info text.
        ExchangeControls(false);
        return;
    case IDC_ADD_SPLIT:
        ExchangeControls(true);
        ::EnableWindow(volumeCombo_, split_ != 0);
        // Turning split on with a volume size of zero selects the first preset, so a split always
        // starts with a size.
        if (split_ != 0 && GetVolumeSize() == 0) ::SendMessageW(volumeCombo_, CB_SETCURSEL, 0, 0);
        return;
    case IDC_ADD_VOLUME_SIZE:
        // Each edit is filtered to a number, restoring lastValidVolumeText_ when the new text is
        // not one.
        if (code == CBN_EDITCHANGE) FilterNumericComboText(volumeCombo_, lastValidVolumeText_);
        return;
    case IDC_ADD_MODE:
        if (code == CBN_SELCHANGE) OnAddModeChange();
        return;
    default:
        return;
    }
}

void CompressAddFilesDlgImpl::OnAddModeChange()
{
    // The combo index is the mode, given the order in which OnInitDialog added the strings.
    addMode_ = static_cast<int>(::SendMessageW(modeCombo_, CB_GETCURSEL, 0, 0));
    ExchangeControls(true);
    modeCaption_ = LoadResourceString(addfiles::AddModeButtonCaption(addMode_));
    // A failed caption update beeps and puts the focus on the button, as ExchangeText does.
    if (!::SetDlgItemTextW(child_, IDC_ADD_BY_MASK, modeCaption_.c_str())) {
        ::MessageBeep(static_cast<UINT>(-1));
        ::SetFocus(::GetDlgItem(child_, IDC_ADD_BY_MASK));
    }
}

bool CompressAddFilesDlgImpl::ExchangeText(int id, std::wstring& text, bool reading)
{
    HWND control = ::GetDlgItem(child_, id);
    // False when the control is missing or, when filling, SetWindowTextW fails.
    bool done = control != nullptr;
    if (done && reading) text = WindowText(control);
    else if (done) done = ::SetWindowTextW(control, text.c_str()) != FALSE;
    if (!done) {
        ::MessageBeep(static_cast<UINT>(-1));
        if (control) ::SetFocus(control);
    }
    return done;
}

void CompressAddFilesDlgImpl::ExchangeControls(bool reading)
{
    if (!child_) return;
    struct Box {
        int id;
        // References let the one loop read into and fill from the members directly.
        int& state;
    };
    Box boxes[] = {{IDC_ADD_ENCRYPT, encrypt_},         {IDC_ADD_INCLUDE_HIDDEN, includeHidden_},
                   {IDC_ADD_FULL_PATHS, fullPaths_},    {IDC_ADD_SUBFOLDERS, subfolders_},
                   {IDC_ADD_ARCHIVE_ATTRIBUTE, archiveAttribute_}, {IDC_ADD_OPTION_BIT5, optionBit5_},
                   {IDC_ADD_SPLIT, split_}};
    for (Box& box : boxes) {
        if (reading) {
            box.state = static_cast<int>(::IsDlgButtonChecked(child_, box.id));
        } else {
            // Only BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE (0 to 2) are passed on;
            // anything else is filled as unchecked.
            if (box.state < 0 || box.state > 2) box.state = 0;
            ::CheckDlgButton(child_, box.id, static_cast<UINT>(box.state));
        }
    }
    // A failed text exchange ends the exchange, so the combo lookup and the folder read are
    // skipped.
    if (!ExchangeText(IDC_ADD_COMPRESSION_INFO, infoText_, reading)) return;
    if (!ExchangeText(IDC_ADD_BY_MASK, modeCaption_, reading)) return;
    // Looked up once per window; DoModal clears the handles when the dialog closes.
    if (!modeCombo_) {
        modeCombo_ = ::GetDlgItem(child_, IDC_ADD_MODE);
        volumeCombo_ = ::GetDlgItem(child_, IDC_ADD_VOLUME_SIZE);
    }
    if (reading) {
        // With a zero-sized buffer CDM_GETFOLDERPATH returns the length needed; currentFolder_
        // keeps its old value when either call fails.
        const LRESULT needed = ::SendMessageW(Parent(), CDM_GETFOLDERPATH, 0, 0);
        if (needed > 0) {
            std::vector<wchar_t> folder(static_cast<size_t>(needed) + 1, L'\0');
            if (::SendMessageW(Parent(), CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data())) > 0)
                currentFolder_ = folder.data();
        }
    }
}
