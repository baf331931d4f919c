// The window of the split and merge dialog (template IDD_SPLIT_MERGE). It keeps the values of
// its controls, so the front reads them also after the window has closed.
#pragma once

#include "framework/ComboWithTip.h"
#include "framework/DialogImpl.h"
#include "resource.h"
#include "SplitMergeDlg.h"

#include <memory>
#include <string>

// The volume-size field: a combo box with a hint. Choosing an entry from its list puts the
// focus on OK; choosing its last entry (a size of one's own) empties the field for typing.
class CustomCombo : public ComboWithTip {
public:
    explicit CustomCombo(HWND okButton) : okButton_(okButton) {}
    // The dialog hears the field's selection change and passes it on.
    void OnSelectionChanged();
    int LastSelection() const { return lastSelection_; }

    FW_BEGIN_MSG_MAP(CustomCombo)
        FW_MESSAGE_HANDLER(kAfterSelection, OnAfterSelection)
        FW_CHAIN_MSG_MAP(ComboWithTip)
    FW_END_MSG_MAP()

private:
    static const UINT kAfterSelection = WM_APP + 1;
    LRESULT OnAfterSelection(UINT, WPARAM, LPARAM, BOOL&);

    int lastSelection_ = -1;
    HWND okButton_;
};

class SplitMergeDlgImpl : public fw::CDialogImpl<SplitMergeDlgImpl>, public ISplitMergeDlgImpl {
public:
    enum { IDD = IDD_SPLIT_MERGE };

    explicit SplitMergeDlgImpl(ISplitMergeDlgHandler& handler);
    ~SplitMergeDlgImpl() override;

    INT_PTR DoModal() override;
    std::wstring GetSplitPath() override;
    std::wstring GetMergePath() override;
    bool GetSplitDeleteSource() override;
    bool GetMergeDeleteSource() override;
    void EnableSplitControls(bool enable) override;
    void EnableSplitOptions(bool enable) override;
    void EnableMergeControls(bool enable) override;
    void EnableMergeRadio(bool enable) override;
    bool IsSplit() override;
    void SetSplitPath(const std::wstring& path) override;
    void SetMergePath(const std::wstring& path) override;
    void SetSplitMode(bool split) override;
    void AddSizePreset(int stringId) override;
    int GetSizeIndex() override;
    std::wstring GetSizeText() override;
    HWND GetWindow() override { return m_hWnd; }
    bool GetSplitOpenResult() override;
    bool GetMergeOpenResult() override;
    void SetSplitOpenResult(bool value, bool enable) override;
    void SetMergeOpenResult(bool value, bool enable) override;

    FW_BEGIN_MSG_MAP(SplitMergeDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_HANDLER(IDC_SPLIT_MODE, BN_CLICKED, OnModeClicked)
        FW_COMMAND_HANDLER(IDC_MERGE_MODE, BN_CLICKED, OnModeClicked)
        FW_COMMAND_HANDLER(IDC_SPLIT_DELETE_SOURCE, BN_CLICKED, OnOptionClicked)
        FW_COMMAND_HANDLER(IDC_MERGE_DELETE_SOURCE, BN_CLICKED, OnOptionClicked)
        FW_COMMAND_HANDLER(IDC_SPLIT_BROWSE, BN_CLICKED, OnBrowseClicked)
        FW_COMMAND_HANDLER(IDC_MERGE_BROWSE, BN_CLICKED, OnBrowseClicked)
        FW_COMMAND_HANDLER(IDC_SPLIT_PATH, EN_CHANGE, OnPathChange)
        FW_COMMAND_HANDLER(IDC_MERGE_PATH, EN_CHANGE, OnPathChange)
        FW_COMMAND_HANDLER(IDC_SPLIT_SIZE, CBN_SELCHANGE, OnSizeSelected)
    FW_END_MSG_MAP()

private:
    bool HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    void ExchangeFromControls();
    void ExchangeToControls();
    void ExchangeSizeText();
    void Enable(std::initializer_list<int> ids, bool enable);

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnModeClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnOptionClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnBrowseClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnPathChange(WORD, WORD, HWND, BOOL&);
    LRESULT OnSizeSelected(WORD, WORD, HWND, BOOL&);

    ISplitMergeDlgHandler& handler_;
    std::wstring splitPathText_;
    std::wstring mergePathText_;
    bool splitDeleteSource_ = false;
    bool mergeDeleteSource_ = false;
    bool splitOpenResult_ = false;
    bool mergeOpenResult_ = false;
    int mode_ = 0;   // 0 split, 1 merge
    std::unique_ptr<CustomCombo> sizeField_;
    std::vector<std::wstring> presetTexts_;
    std::wstring sizeText_;
    int sizeIndex_ = -1;
    // The enabled states asked for before the window existed.
    bool splitControlsEnabled_ = true;
    bool splitOptionsEnabled_ = true;
    bool mergeControlsEnabled_ = true;
    bool mergeRadioEnabled_ = true;
    bool splitOpenEnabled_ = true;
    bool mergeOpenEnabled_ = true;
};
