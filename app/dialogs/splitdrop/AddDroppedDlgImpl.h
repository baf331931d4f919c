// The window of the dropped-files dialog (template IDD_ADD_DROPPED): the target archive, the
// options of the add-files dialog and an option area that folds away. It keeps the values of
// its controls, so they can be read after the window has closed.
#pragma once

#include "AddDroppedDlg.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <string>
#include <vector>

// Derives from the framework dialog for the window and from IAddDroppedDlgImpl for the logic and
// the controller. Each value has a member copy, so it exists before DoModal and after EndDialog.
class AddDroppedDlgImpl : public fw::CDialogImpl<AddDroppedDlgImpl>, public IAddDroppedDlgImpl {
public:
    enum { IDD = IDD_ADD_DROPPED };

    explicit AddDroppedDlgImpl(IAddDroppedDlgHandler& handler);
    ~AddDroppedDlgImpl() override;

    // IAddFilesBase
    int DoModal(const std::wstring& initialFolder) override;
    // Returns 0 while the split box is off.
    double GetVolumeSize() override;
    // Returns -1 while splitting is off or not allowed.
    int GetVolumeSizeIndex() override;
    // The paths come from the controller, not from any control.
    void GetSelectedFiles(std::vector<std::wstring>& files) override { handler_.GetFiles(files); }
    bool GetEncrypt() override { return encrypt_; }
    bool GetIncludeHidden() override { return includeHidden_; }
    bool GetStoreFullPaths() override { return fullPaths_; }
    // Dropped folders always keep their subfolders, whatever the box shows.
    bool GetIncludeSubfolders() override { return true; }
    bool GetArchiveAttributeOnly() override { return archiveAttributeOnly_; }
    bool GetOptionBit5() override { return optionBit5_; }
    // Reads the combo into addMode_ while the window exists, so it also changes state.
    int GetAddMode() override;
    void SetEncrypt(bool on) override { SetOption(encrypt_, IDC_DROP_ENCRYPT, on); }
    void SetIncludeHidden(bool on) override { SetOption(includeHidden_, IDC_DROP_INCLUDE_HIDDEN, on); }
    void SetStoreFullPaths(bool on) override { SetOption(fullPaths_, IDC_DROP_FULL_PATHS, on); }
    void SetIncludeSubfolders(bool on) override { SetOption(includeSubfolders_, IDC_DROP_SUBFOLDERS, on); }
    void SetArchiveAttributeOnly(bool on) override { SetOption(archiveAttributeOnly_, IDC_DROP_ARCHIVE_ATTRIBUTE, on); }
    void SetOptionBit5(bool on) override { SetOption(optionBit5_, IDC_DROP_OPTION_BIT5, on); }
    void SetAddMode(int mode) override;
    // This window has no mask controls, so the call does nothing.
    void EnableMaskOptions(bool) override {}
    void SetInfoText(const std::wstring& text) override;
    // The template's caption stays.
    void SetTitle(const std::wstring&) override {}
    // Sizes given before creation fill the volume list; later ones are not shown.
    void AddVolumeSizePreset(int stringId, const std::wstring& text) override;
    void EnableSplit(bool enable) override;
    void EnableEncryption(bool enable) override;

    // IAddDroppedDlgImpl
    void SetFileCountText(size_t count) override;
    void SetArchivePath(const std::wstring& path) override;
    std::wstring GetArchivePath() override;
    void SetLayout(bool expanded) override;
    // nullptr before creation; the controller uses it as the owner of its messages.
    HWND GetWindow() override { return m_hWnd; }

    // Both browse buttons share OnBrowse, which tells them apart by id. Each change to the target
    // field goes to the controller.
    FW_BEGIN_MSG_MAP(AddDroppedDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(kMakeAddDefault, OnMakeAddDefault)
        FW_COMMAND_ID_HANDLER(IDC_DROP_ADD, OnAdd)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_HANDLER(IDC_DROP_BROWSE_NEW, BN_CLICKED, OnBrowse)
        FW_COMMAND_HANDLER(IDC_DROP_BROWSE_EXISTING, BN_CLICKED, OnBrowse)
        FW_COMMAND_HANDLER(IDC_DROP_COMPRESSION, BN_CLICKED, OnChangeCompression)
        FW_COMMAND_HANDLER(IDC_DROP_TOGGLE_OPTIONS, BN_CLICKED, OnToggleOptions)
        FW_COMMAND_HANDLER(IDC_DROP_SPLIT, BN_CLICKED, OnSplitClicked)
        FW_COMMAND_HANDLER(IDC_DROP_VOLUME_SIZE, CBN_EDITCHANGE, OnVolumeSizeEdited)
        FW_COMMAND_HANDLER(IDC_DROP_TARGET, EN_CHANGE, OnTargetEdited)
    FW_END_MSG_MAP()

private:
    // Posted at the end of the window's creation: Add becomes the default button.
    static const UINT kMakeAddDefault = WM_APP + 0x1A1;

    // Requires m_hWnd to be set and still to name a window.
    bool HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    void SetOption(bool& member, int id, bool on);
    void FillControls();
    // Reads the texts, and when they could be read the option boxes; false when a text failed.
    bool ReadControls();
    void EnableControl(int id, bool enable);

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMakeAddDefault(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnAdd(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnBrowse(WORD, WORD id, HWND, BOOL&);
    LRESULT OnChangeCompression(WORD, WORD, HWND, BOOL&);
    LRESULT OnToggleOptions(WORD, WORD, HWND, BOOL&);
    LRESULT OnSplitClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnVolumeSizeEdited(WORD, WORD, HWND, BOOL&);
    LRESULT OnTargetEdited(WORD, WORD, HWND, BOOL&);

    // The controller given at construction, held by reference.
    IAddDroppedDlgHandler& handler_;
    DialogOpenGuard guard_;
    std::wstring fileCountText_;
    std::wstring archivePath_;
    std::wstring infoText_;
    std::wstring toggleText_;
    // Captured in OnInitDialog and null before it; the methods that use them check for that.
    HWND modeCombo_ = nullptr;
    HWND volumeCombo_ = nullptr;
    HWND foldMeasure_ = nullptr;
    bool encrypt_ = false;
    bool fullPaths_ = false;
    bool includeHidden_ = false;
    bool archiveAttributeOnly_ = false;
    bool includeSubfolders_ = false;
    bool optionBit5_ = false;
    bool split_ = false;
    // True until the logic says otherwise, so OnInitDialog enables both boxes if no one has set
    // them.
    bool splitAllowed_ = true;
    bool encryptionAllowed_ = true;
    // An index into kAddModeTexts.
    int addMode_ = 0;
    // The fold state SetLayout last received. OnInitDialog applies it once the window exists.
    bool expanded_ = false;
    // Only the first layout may skip the shift, since the template is unfolded.
    bool firstLayout_ = true;
    // Filled only before the window exists, then copied into the volume list by OnInitDialog.
    std::vector<std::wstring> presetTexts_;
    std::wstring lastValidVolumeText_;
};
