/*
 * Implements the dropped-files window. Each setter stores its value in a member and writes it to
 * the control only while the window exists. That lets the logic configure the dialog before
 * DoModal and read it after it closes. OnInitDialog captures the combo and measuring handles,
 * applies the stored layout and values, and fills the mode and volume lists. It then posts a
 * message that makes Add the default button. Add reads the controls back, asks the handler to
 * validate, lets it settle the choice, and only then ends the dialog with 1; Cancel ends it with
 * 2.
 */
#include "AddDroppedDlgImpl.h"

#include "ArchiveNameBrowsing.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogServices.h"
#include "dialogs/DialogTexts.h"
#include "foundation/folder_prep/FolderPreparation.h"
#include "foundation/MainWindowProvider.h"
#include "PathUtils.h"

#include <cwchar>

namespace {

// The controls of the option area, hidden while it is folded away. The sixth option's box is
// never shown: it only carries its stored bit.
const int kOptionArea[] = {IDC_DROP_OPTIONS_FRAME, IDC_DROP_MODE,           IDC_DROP_MODE_LABEL,
                           IDC_DROP_COMPRESSION_INFO, IDC_DROP_COMPRESSION, IDC_DROP_COMPRESSION_FRAME,
                           IDC_DROP_ENCRYPT,       IDC_DROP_INCLUDE_HIDDEN, IDC_DROP_ARCHIVE_ATTRIBUTE,
                           IDC_DROP_FULL_PATHS,    IDC_DROP_SUBFOLDERS,     IDC_DROP_SPLIT,
                           IDC_DROP_VOLUME_SIZE,   IDC_DROP_VOLUME_LABEL};
// The buttons below it, which move up by its height when it folds.
const int kBelowOptionArea[] = {IDCANCEL, IDC_DROP_ADD, IDC_DROP_TOGGLE_OPTIONS};
// The order is the add mode's number: the combo's selection index is what GetAddMode returns and
// SetAddMode selects.
const int kAddModeTexts[] = {IDS_ADD_MODE_ADD, IDS_ADD_MODE_MOVE, IDS_ADD_MODE_FRESHEN, IDS_ADD_MODE_UPDATE};

// The buffer holds the length plus one for the terminator and is then cut to what was copied; a
// failed copy gives an empty string. Example: "abc" gives a buffer of 4, 3 copied, and a result of
// length 3.
std::wstring WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

// Empty for no selection (-1) or for an index the combo rejects; otherwise the item's text without
// its terminator.
std::wstring ComboItemText(HWND combo, int index)
{
    if (index < 0) return std::wstring();
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Brings the main window back and to the front, so that the dialog over it is seen: the
// program is often not the foreground application when files are handed to it.
HWND BringMainWindowForward()
{
    HWND main = dialogs::GetMainWindowHandle();
    // With no main window there is nothing to restore, and DoModal is given nullptr as owner.
    if (!main) return nullptr;
    if (::IsIconic(main)) ::ShowWindow(main, SW_RESTORE);
    BringToFront(main);
    return main;
}

} // namespace

AddDroppedDlgImpl::AddDroppedDlgImpl(IAddDroppedDlgHandler& handler) : handler_(handler)
{
}

AddDroppedDlgImpl::~AddDroppedDlgImpl() = default;

// The initial folder is not used. The result is 1 after Add and 2 after Cancel, as EndDialog sets
// them.
int AddDroppedDlgImpl::DoModal(const std::wstring&)
{
    HWND owner = BringMainWindowForward();
    return static_cast<int>(fw::CDialogImpl<AddDroppedDlgImpl>::DoModal(owner));
}

double AddDroppedDlgImpl::GetVolumeSize()
{
    // Returns 0 when splitting is off or the combo has not been captured. Otherwise it returns the
    // number at the start of the combo text; wcstod gives 0 for text with none. Example: "1457"
    // gives 1457.0.
    if (!split_ || !volumeCombo_) return 0;
    return std::wcstod(WindowText(volumeCombo_).c_str(), nullptr);
}

int AddDroppedDlgImpl::GetVolumeSizeIndex()
{
    // -1 means no volumes. Example with 3 presets: choosing the second returns 1, and typing 700
    // into the field returns 4.
    if (!split_ || !splitAllowed_ || !volumeCombo_) return -1;
    const int selection = static_cast<int>(::SendMessageW(volumeCombo_, CB_GETCURSEL, 0, 0));
    const std::wstring chosen = ComboItemText(volumeCombo_, selection);
    // A text of the user's own (it differs from the chosen entry's) is a size in kilobytes.
    if (WindowText(volumeCombo_) != chosen) return static_cast<int>(presetTexts_.size()) + 1;
    return selection;
}

int AddDroppedDlgImpl::GetAddMode()
{
    // The combo is read while it exists and its value kept, so after the window closes the last
    // read mode is returned. A selection of -1 leaves the stored mode as it was.
    if (HasWindow() && modeCombo_) {
        const int selection = static_cast<int>(::SendMessageW(modeCombo_, CB_GETCURSEL, 0, 0));
        if (selection >= 0) addMode_ = selection;
    }
    return addMode_;
}

void AddDroppedDlgImpl::SetOption(bool& member, int id, bool on)
{
    // The member is always updated, and the box only while the window exists. FillControls later
    // writes the member into the box.
    member = on;
    if (HasWindow()) ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void AddDroppedDlgImpl::SetAddMode(int mode)
{
    addMode_ = mode;
    if (HasWindow() && modeCombo_) ::SendMessageW(modeCombo_, CB_SETCURSEL, mode, 0);
}

void AddDroppedDlgImpl::SetInfoText(const std::wstring& text)
{
    infoText_ = text;
    if (HasWindow()) ::SetDlgItemTextW(m_hWnd, IDC_DROP_COMPRESSION_INFO, text.c_str());
}

// stringId is not used. Sizes arriving after creation are not added to the list, because
// OnInitDialog has already filled it from presetTexts_.
void AddDroppedDlgImpl::AddVolumeSizePreset(int, const std::wstring& text)
{
    // The list is filled when the window is made; a format chosen later offers the same sizes.
    if (!HasWindow()) presetTexts_.push_back(text);
}

void AddDroppedDlgImpl::EnableSplit(bool enable)
{
    // Kept for GetVolumeSizeIndex and for OnInitDialog, which reapplies it once the box exists.
    splitAllowed_ = enable;
    EnableControl(IDC_DROP_SPLIT, enable);
}

void AddDroppedDlgImpl::EnableEncryption(bool enable)
{
    encryptionAllowed_ = enable;
    EnableControl(IDC_DROP_ENCRYPT, enable);
}

void AddDroppedDlgImpl::EnableControl(int id, bool enable)
{
    if (HasWindow()) ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

void AddDroppedDlgImpl::SetFileCountText(size_t count)
{
    // Stored so that FillControls can write it once the window exists.
    fileCountText_ = dialogs::FormatText(IDS_ITEMS_DROPPED, {std::to_wstring(count)});
    if (HasWindow()) ::SetDlgItemTextW(m_hWnd, IDC_DROP_COUNT, fileCountText_.c_str());
}

void AddDroppedDlgImpl::SetArchivePath(const std::wstring& path)
{
    archivePath_ = path;
    if (HasWindow()) ::SetDlgItemTextW(m_hWnd, IDC_DROP_TARGET, path.c_str());
}

std::wstring AddDroppedDlgImpl::GetArchivePath()
{
    // While the window is up, every control is read into the members, so the field's current text
    // is returned. Otherwise the last path set or read is returned.
    if (HasWindow()) ReadControls();
    return archivePath_;
}

void AddDroppedDlgImpl::FillControls()
{
    if (!HasWindow()) return;
    // The texts are written in order and stop at the first that cannot be set, with a beep and
    // focus on that control. The check boxes are written in either case.
    const struct {
        int id;
        const std::wstring& text;
    } texts[] = {{IDC_DROP_COUNT, fileCountText_},
                 {IDC_DROP_TARGET, archivePath_},
                 {IDC_DROP_COMPRESSION_INFO, infoText_},
                 {IDC_DROP_TOGGLE_OPTIONS, toggleText_}};
    for (const auto& entry : texts) {
        if (!::SetDlgItemTextW(m_hWnd, entry.id, entry.text.c_str())) {
            ::MessageBeep(static_cast<UINT>(-1));
            ::SetFocus(GetDlgItem(entry.id));
            break;
        }
    }
    using dialogs::EExchange;
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_ENCRYPT, encrypt_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_FULL_PATHS, fullPaths_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_INCLUDE_HIDDEN, includeHidden_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_ARCHIVE_ATTRIBUTE, archiveAttributeOnly_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_OPTION_BIT5, optionBit5_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_SUBFOLDERS, includeSubfolders_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_SPLIT, split_, EExchange::ToControls);
}

bool AddDroppedDlgImpl::ReadControls()
{
    // Fails without changing any member when one of the three text controls is missing. The toggle
    // text is read last.
    if (!HasWindow()) return false;
    for (int id : {IDC_DROP_COUNT, IDC_DROP_TARGET, IDC_DROP_COMPRESSION_INFO}) {
        if (!GetDlgItem(id)) {
            ::MessageBeep(static_cast<UINT>(-1));
            return false;
        }
    }
    fileCountText_ = WindowText(GetDlgItem(IDC_DROP_COUNT));
    archivePath_ = WindowText(GetDlgItem(IDC_DROP_TARGET));
    infoText_ = WindowText(GetDlgItem(IDC_DROP_COMPRESSION_INFO));
    using dialogs::EExchange;
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_ENCRYPT, encrypt_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_FULL_PATHS, fullPaths_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_INCLUDE_HIDDEN, includeHidden_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_ARCHIVE_ATTRIBUTE, archiveAttributeOnly_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_OPTION_BIT5, optionBit5_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_SUBFOLDERS, includeSubfolders_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_DROP_SPLIT, split_, EExchange::FromControls);
    toggleText_ = WindowText(GetDlgItem(IDC_DROP_TOGGLE_OPTIONS));
    return true;
}

void AddDroppedDlgImpl::SetLayout(bool expanded)
{
    expanded_ = expanded;
    if (!HasWindow()) return;
    // The option area is shown or hidden, and the stored values refilled, before the buttons move.
    for (int id : kOptionArea) ::ShowWindow(GetDlgItem(id), expanded ? SW_SHOW : SW_HIDE);
    toggleText_ = dialogs::LoadText(expanded ? IDS_ADD_HIDE_OPTIONS : IDS_ADD_SHOW_OPTIONS);
    FillControls();

    RECT measure{};
    ::GetClientRect(foldMeasure_ ? foldMeasure_ : GetDlgItem(IDC_DROP_FOLD_HEIGHT).m_hWnd, &measure);
    // The fold height is the client height of the measuring control. Before OnInitDialog captures
    // that control, it is looked up by id.
    const int fold = measure.bottom - measure.top;
    // The template is laid out unfolded: the first layout only folds.
    const int shift = expanded ? (firstLayout_ ? 0 : fold) : -fold;
    firstLayout_ = false;
    if (shift == 0) return;
    // Each button's screen rectangle is mapped into dialog coordinates, then moved vertically by
    // shift, keeping its size and z-order.
    for (int id : kBelowOptionArea) {
        HWND control = GetDlgItem(id);
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::SetWindowPos(control, nullptr, rect.left, rect.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window{};
    GetWindowRect(&window);
    // The dialog keeps its position and width and grows or shrinks by the same shift.
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AddDroppedDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    // The handles are captured first because SetLayout and the list fills below use them.
    // Encryption and splitting are reapplied because calls made before creation only stored their
    // flags.
    foldMeasure_ = GetDlgItem(IDC_DROP_FOLD_HEIGHT);
    modeCombo_ = GetDlgItem(IDC_DROP_MODE);
    volumeCombo_ = GetDlgItem(IDC_DROP_VOLUME_SIZE);
    SetLayout(expanded_);
    CenterWindow(GetParent());
    FillControls();
    EnableEncryption(encryptionAllowed_);
    EnableSplit(splitAllowed_);

    // The mode list is filled after FillControls, and then the stored addMode_ is selected in it.
    for (int text : kAddModeTexts)
        ::SendMessageW(modeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dialogs::LoadText(text).c_str()));
    ::SendMessageW(modeCombo_, CB_SETCURSEL, 0, 0);
    ::SendMessageW(modeCombo_, CB_SETCURSEL, addMode_, 0);
    // Preset sizes gathered before creation fill the volume list.
    for (const std::wstring& text : presetTexts_)
        ::SendMessageW(volumeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));

    // Posted, so it runs after creation has finished and after the focus that returning TRUE
    // gives.
    PostMessage(kMakeAddDefault);
    return TRUE;
}

LRESULT AddDroppedDlgImpl::OnMakeAddDefault(UINT, WPARAM, LPARAM, BOOL&)
{
    // Cancel loses its default style before Add gains it, so only one button looks like the
    // default. DM_SETDEFID makes Enter press Add.
    HWND cancel = GetDlgItem(IDCANCEL);
    ::SendMessageW(cancel, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(DM_SETDEFID, IDC_DROP_ADD);
    HWND add = GetDlgItem(IDC_DROP_ADD);
    ::SendMessageW(add, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    ::SetFocus(add);
    return 0;
}

LRESULT AddDroppedDlgImpl::OnAdd(WORD, WORD, HWND, BOOL&)
{
    // The controls are read first, so Validate sees the typed target, and GetAddMode captures the
    // mode while the combo exists. A refusal at either step leaves the dialog open.
    if (!ReadControls()) return 0;
    GetAddMode();
    if (!handler_.Validate()) return 0;
    // Settled while the dialog is up: the password dialog stands over it, and the dialog's loop
    // ends only once that dialog has closed.
    handler_.OnAdd();
    EndDialog(1);
    return 0;
}

LRESULT AddDroppedDlgImpl::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(2);
    return 0;
}

// Serves both browse buttons; the button for an existing archive opens the chooser in open mode. A
// cancelled browse changes nothing.
LRESULT AddDroppedDlgImpl::OnBrowse(WORD, WORD id, HWND, BOOL&)
{
    ReadControls();
    std::wstring path = archivePath_;
    CompressorInfo format;
    if (!BrowseForArchive(m_hWnd, id == IDC_DROP_BROWSE_EXISTING, path, format)) return 0;
    archivePath_ = path;
    FillControls();
    // The options start again for the chosen archive's format; volumes only for a new one.
    handler_.SetCompressor(format, !FileExists(path));
    return 0;
}

LRESULT AddDroppedDlgImpl::OnChangeCompression(WORD, WORD, HWND, BOOL&)
{
    handler_.OnChangeCompression();
    return 0;
}

LRESULT AddDroppedDlgImpl::OnToggleOptions(WORD, WORD, HWND, BOOL&)
{
    // The values are read first, because the new layout refills the controls from the members.
    ReadControls();
    handler_.ToggleLayout();
    return 0;
}

LRESULT AddDroppedDlgImpl::OnSplitClicked(WORD, WORD, HWND, BOOL&)
{
    // Each click enables the volume combo only while splitting and resets it to its first preset.
    split_ = ::IsDlgButtonChecked(m_hWnd, IDC_DROP_SPLIT) == BST_CHECKED;
    ::EnableWindow(volumeCombo_, split_ ? TRUE : FALSE);
    ::SendMessageW(volumeCombo_, CB_SETCURSEL, 0, 0);
    return 0;
}

LRESULT AddDroppedDlgImpl::OnVolumeSizeEdited(WORD, WORD, HWND, BOOL&)
{
    // lastValidVolumeText_ is kept across edits for the filter.
    FilterNumericComboText(volumeCombo_, lastValidVolumeText_);
    return 0;
}

LRESULT AddDroppedDlgImpl::OnTargetEdited(WORD, WORD, HWND edit, BOOL&)
{
    // Only the field is read: the other controls may still wait to be filled.
    handler_.OnTargetEdited(WindowText(edit));
    return 0;
}
