/*
 * Carries the split and merge dialog's controls for the front. Each setter stores its value in a
 * field and, once the window exists, also puts it into the control. Each getter first copies the
 * controls back into the fields, so values can be read before the window opens and after it
 * closes. On WM_INITDIALOG the stored values and enabled states go into the controls, and the size
 * combo box is created over its placeholder. Only then is the front's OnInitDialog called, so its
 * setters reach live controls. Button and edit notifications are passed to the handler, and OK
 * ends the dialog only when the handler accepts.
 */
#include "SplitMergeDlgImpl.h"

#include "dialogs/DataExchange.h"
#include "dialogs/DialogTexts.h"
#include "foundation/MainWindowProvider.h"

#include <commctrl.h>

namespace {

// Room below the size field for its list.
constexpr int kSizeListHeight = 100;

} // namespace

void CustomCombo::OnSelectionChanged()
{
    // The index is kept for the posted follow-up, which runs after the list has closed and the
    // field has taken the entry's text.
    lastSelection_ = GetCurSel();
    SetCurSel(lastSelection_);
    ShowDropDown(false);
    // The field takes the entry's text only after this notification: what follows waits for it.
    ::PostMessageW(m_hWnd, kAfterSelection, 0, 0);
}

LRESULT CustomCombo::OnAfterSelection(UINT, WPARAM, LPARAM, BOOL&)
{
    // The last entry is the one for typing a size: with four entries, index 3 clears the edit, so
    // ExchangeSizeText then finds no matching preset text and reports the entry count instead of a
    // preset index.
    if (lastSelection_ >= 0 && lastSelection_ == GetCount() - 1) {
        if (HWND edit = GetEditCtrl()) ::SetWindowTextW(edit, L"");
    }
    // WM_NEXTDLGCTL with lParam TRUE takes wParam as the control to focus, so the dialog manager
    // moves the focus to OK and updates the default-button state; a null handle skips this.
    if (okButton_) ::SendMessageW(GetParent(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(okButton_), TRUE);
    return 0;
}

SplitMergeDlgImpl::SplitMergeDlgImpl(ISplitMergeDlgHandler& handler) : handler_(handler)
{
}

SplitMergeDlgImpl::~SplitMergeDlgImpl() = default;

INT_PTR SplitMergeDlgImpl::DoModal()
{
    return fw::CDialogImpl<SplitMergeDlgImpl>::DoModal(DialogOwner());
}

void SplitMergeDlgImpl::ExchangeFromControls()
{
    // Without a window the fields already hold the last values, so nothing is read; getters stay
    // usable after EndDialog has destroyed the window.
    if (!HasWindow()) return;
    using dialogs::EExchange;
    dialogs::ExchangeText(m_hWnd, IDC_SPLIT_PATH, splitPathText_, EExchange::FromControls);
    dialogs::ExchangeText(m_hWnd, IDC_MERGE_PATH, mergePathText_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_SPLIT_DELETE_SOURCE, splitDeleteSource_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_MERGE_DELETE_SOURCE, mergeDeleteSource_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_SPLIT_OPEN_RESULT, splitOpenResult_, EExchange::FromControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_MERGE_OPEN_RESULT, mergeOpenResult_, EExchange::FromControls);
    // Only the merge radio decides: anything but checked counts as split.
    mode_ = ::IsDlgButtonChecked(m_hWnd, IDC_MERGE_MODE) == BST_CHECKED ? 1 : 0;
    ExchangeSizeText();
}

void SplitMergeDlgImpl::ExchangeToControls()
{
    // The size text is not pushed here; OnInitDialog writes it into the combo's edit once that
    // control exists.
    if (!HasWindow()) return;
    using dialogs::EExchange;
    dialogs::ExchangeText(m_hWnd, IDC_SPLIT_PATH, splitPathText_, EExchange::ToControls);
    dialogs::ExchangeText(m_hWnd, IDC_MERGE_PATH, mergePathText_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_SPLIT_DELETE_SOURCE, splitDeleteSource_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_MERGE_DELETE_SOURCE, mergeDeleteSource_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_SPLIT_OPEN_RESULT, splitOpenResult_, EExchange::ToControls);
    dialogs::ExchangeCheck(m_hWnd, IDC_MERGE_OPEN_RESULT, mergeOpenResult_, EExchange::ToControls);
    ::CheckDlgButton(m_hWnd, IDC_SPLIT_MODE, mode_ == 0 ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_MERGE_MODE, mode_ == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void SplitMergeDlgImpl::ExchangeSizeText()
{
    if (!sizeField_ || !sizeField_->IsWindow()) return;
    // The text of the field's edit: what the user typed, or the chosen entry's.
    HWND edit = sizeField_->GetEditCtrl();
    // The buffer holds the text plus its terminator, and the resize keeps only the characters
    // copied: "10 MB" gives a buffer of 6 cut back to 5.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, &text[0], static_cast<int>(text.size()))));
    sizeText_ = text;
    // Example: selection 2 with its text unchanged gives 2; the same selection with edited text
    // gives presetTexts_.size().
    const int selected = sizeField_->GetCurSel();
    // A preset counts while the field still shows its text; anything typed is a size of one's own.
    sizeIndex_ = selected >= 0 && static_cast<size_t>(selected) < presetTexts_.size() &&
                         presetTexts_[static_cast<size_t>(selected)] == sizeText_
                     ? selected
                     : static_cast<int>(presetTexts_.size());
}

void SplitMergeDlgImpl::Enable(std::initializer_list<int> ids, bool enable)
{
    // Before the window exists only the stored enabled-state fields record the request;
    // OnInitDialog applies them later.
    if (!HasWindow()) return;
    for (int id : ids) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

std::wstring SplitMergeDlgImpl::GetSplitPath()
{
    ExchangeFromControls();
    return splitPathText_;
}

std::wstring SplitMergeDlgImpl::GetMergePath()
{
    ExchangeFromControls();
    return mergePathText_;
}

bool SplitMergeDlgImpl::GetSplitDeleteSource()
{
    ExchangeFromControls();
    return splitDeleteSource_;
}

bool SplitMergeDlgImpl::GetMergeDeleteSource()
{
    ExchangeFromControls();
    return mergeDeleteSource_;
}

bool SplitMergeDlgImpl::GetSplitOpenResult()
{
    ExchangeFromControls();
    return splitOpenResult_;
}

bool SplitMergeDlgImpl::GetMergeOpenResult()
{
    ExchangeFromControls();
    return mergeOpenResult_;
}

void SplitMergeDlgImpl::EnableSplitControls(bool enable)
{
    splitControlsEnabled_ = enable;
    Enable({IDC_SPLIT_PATH, IDC_SPLIT_BROWSE, IDC_SPLIT_DELETE_SOURCE, IDC_SPLIT_PATH_LABEL, IDC_SPLIT_SIZE_LABEL},
           enable);
    // The dependent option stays disabled while the option it depends on is checked.
    Enable({IDC_SPLIT_OPEN_RESULT}, enable && splitOpenEnabled_);
    // The size field is not in the ID list above and exists only after OnInitDialog has created
    // it.
    if (sizeField_ && sizeField_->IsWindow()) sizeField_->EnableWindow(enable);
}

void SplitMergeDlgImpl::EnableSplitOptions(bool enable)
{
    splitOptionsEnabled_ = enable;
    // Both options are enabled together here, without regard to splitOpenEnabled_; the front
    // follows an enabling call with OnOptionChanged, which sets the open-result state again.
    Enable({IDC_SPLIT_DELETE_SOURCE, IDC_SPLIT_OPEN_RESULT}, enable);
}

void SplitMergeDlgImpl::EnableMergeControls(bool enable)
{
    mergeControlsEnabled_ = enable;
    Enable({IDC_MERGE_PATH, IDC_MERGE_BROWSE, IDC_MERGE_DELETE_SOURCE, IDC_MERGE_PATH_LABEL}, enable);
    Enable({IDC_MERGE_OPEN_RESULT}, enable && mergeOpenEnabled_);
}

void SplitMergeDlgImpl::EnableMergeRadio(bool enable)
{
    mergeRadioEnabled_ = enable;
    Enable({IDC_MERGE_MODE}, enable);
}

bool SplitMergeDlgImpl::IsSplit()
{
    // Read from the radio on each call so a click is seen at once; without a window the stored
    // mode answers.
    if (HasWindow()) mode_ = ::IsDlgButtonChecked(m_hWnd, IDC_MERGE_MODE) == BST_CHECKED ? 1 : 0;
    return mode_ == 0;
}

void SplitMergeDlgImpl::SetSplitPath(const std::wstring& path)
{
    splitPathText_ = path;
    if (HasWindow()) ::SetDlgItemTextW(m_hWnd, IDC_SPLIT_PATH, path.c_str());
}

void SplitMergeDlgImpl::SetMergePath(const std::wstring& path)
{
    mergePathText_ = path;
    if (HasWindow()) ::SetDlgItemTextW(m_hWnd, IDC_MERGE_PATH, path.c_str());
}

void SplitMergeDlgImpl::SetSplitMode(bool split)
{
    // Stored first so the mode survives until ExchangeToControls sets the radios.
    mode_ = split ? 0 : 1;
    if (!HasWindow()) return;
    ::CheckDlgButton(m_hWnd, IDC_SPLIT_MODE, split ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_MERGE_MODE, split ? BST_UNCHECKED : BST_CHECKED);
}

void SplitMergeDlgImpl::AddSizePreset(int stringId)
{
    // The texts are kept so the field can be filled when it is created later, and so
    // ExchangeSizeText can tell whether the field still shows a preset.
    presetTexts_.push_back(dialogs::LoadText(stringId));
    if (sizeField_ && sizeField_->IsWindow()) sizeField_->AddString(presetTexts_.back());
}

int SplitMergeDlgImpl::GetSizeIndex()
{
    // Reads only the size field, not every control.
    ExchangeSizeText();
    return sizeIndex_;
}

std::wstring SplitMergeDlgImpl::GetSizeText()
{
    ExchangeFromControls();
    return sizeText_;
}

void SplitMergeDlgImpl::SetSplitOpenResult(bool value, bool enable)
{
    splitOpenResult_ = value;
    // Both are stored even without a window; the checkbox is enabled only while the split section
    // is enabled too, so a disabled section keeps it greyed.
    splitOpenEnabled_ = enable;
    if (!HasWindow()) return;
    ::CheckDlgButton(m_hWnd, IDC_SPLIT_OPEN_RESULT, value ? BST_CHECKED : BST_UNCHECKED);
    Enable({IDC_SPLIT_OPEN_RESULT}, enable && splitControlsEnabled_);
}

void SplitMergeDlgImpl::SetMergeOpenResult(bool value, bool enable)
{
    mergeOpenResult_ = value;
    mergeOpenEnabled_ = enable;
    if (!HasWindow()) return;
    ::CheckDlgButton(m_hWnd, IDC_MERGE_OPEN_RESULT, value ? BST_CHECKED : BST_UNCHECKED);
    Enable({IDC_MERGE_OPEN_RESULT}, enable && mergeControlsEnabled_);
}

LRESULT SplitMergeDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow(GetParent());
    // Runs first so values set before the window existed appear in the controls.
    ExchangeToControls();

    // The size field takes the place of its placeholder, with room below for its list.
    fw::CWindow placeholder = GetDlgItem(IDC_SPLIT_SIZE_PLACEHOLDER);
    RECT rect{};
    placeholder.GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // A combo box's window height includes its dropped list, so without this the list would open
    // with no room for entries.
    rect.bottom += kSizeListHeight;
    // The OK button's handle lets the field move the focus there after a choice.
    sizeField_.reset(new CustomCombo(GetDlgItem(IDOK)));
    sizeField_->SetTipText(dialogs::LoadText(IDS_SPLIT_SIZE_TIP));
    // If creation fails, the field has no window; the calls that use it check IsWindow, and the
    // size text then reads as empty.
    if (sizeField_->Create(m_hWnd, rect)) {
        ::SetWindowLongPtrW(sizeField_->m_hWnd, GWLP_ID, IDC_SPLIT_SIZE);
        // In the tab order where the placeholder is.
        ::SetWindowPos(sizeField_->m_hWnd, placeholder.m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Presets added before the window existed; those added later by the front go straight into
        // the field in AddSizePreset.
        for (const std::wstring& text : presetTexts_) sizeField_->AddString(text);
        if (!sizeText_.empty()) ::SetWindowTextW(sizeField_->GetEditCtrl(), sizeText_.c_str());
    }
    placeholder.ShowWindow(SW_HIDE);

    // Enabled states asked for earlier are applied now that the controls exist; EnableSplitOptions
    // is called only to disable, since enabling here would enable the open-result option
    // regardless of splitOpenEnabled_.
    EnableSplitControls(splitControlsEnabled_);
    if (!splitOptionsEnabled_) EnableSplitOptions(false);
    EnableMergeControls(mergeControlsEnabled_);
    EnableMergeRadio(mergeRadioEnabled_);
    // Called last, so the front's setters and AddSizePreset find the window and the size field and
    // write into them directly.
    handler_.OnInitDialog();
    return 0;
}

LRESULT SplitMergeDlgImpl::OnOk(WORD, WORD, HWND, BOOL&)
{
    // Values are read before the handler checks them and stay in the fields after EndDialog
    // destroys the window, for GetChoice.
    ExchangeFromControls();
    // A refused OK leaves the dialog open for correction.
    if (handler_.OnOk()) EndDialog(IDOK);
    return 0;
}

LRESULT SplitMergeDlgImpl::OnCancel(WORD, WORD, HWND, BOOL&)
{
    handler_.OnCancel();
    // Read even on cancel, so the getters reflect the last state shown.
    ExchangeFromControls();
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT SplitMergeDlgImpl::OnModeClicked(WORD, WORD, HWND, BOOL&)
{
    // Notifies only on a real change: clicking the radio that is already checked also sends
    // BN_CLICKED but leaves mode_ as it was.
    const int before = mode_;
    IsSplit();
    if (mode_ != before) handler_.OnModeChanged();
    return 0;
}

LRESULT SplitMergeDlgImpl::OnOptionClicked(WORD, WORD, HWND, BOOL&)
{
    handler_.OnOptionChanged();
    return 0;
}

LRESULT SplitMergeDlgImpl::OnBrowseClicked(WORD, WORD, HWND, BOOL&)
{
    handler_.OnBrowse();
    return 0;
}

LRESULT SplitMergeDlgImpl::OnPathChange(WORD, WORD, HWND, BOOL&)
{
    handler_.OnPathChanged();
    return 0;
}

LRESULT SplitMergeDlgImpl::OnSizeSelected(WORD, WORD, HWND, BOOL&)
{
    // The notification reaches the dialog as WM_COMMAND under the ID that OnInitDialog gave the
    // field.
    if (sizeField_) sizeField_->OnSelectionChanged();
    return 0;
}
