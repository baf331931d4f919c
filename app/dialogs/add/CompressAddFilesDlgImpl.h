// The add-files dialog: the system's Open dialog (explorer style, every file listed) with the
// option template below its own controls, hooked for its remembered place, its size limits and
// the edits of its file-name box. The options are kept in members while the window does not
// exist and exchanged with the controls while it does. GUI thread only.
#pragma once

#include "CommonOpenSaveDlg.h"
#include "dialogs/DialogResizer.h"
#include "ICompressAddFilesDlg.h"

#include <windows.h>
#include <commdlg.h>

#include <memory>
#include <string>
#include <vector>

class AddFileOpenDlg;

class CompressAddFilesDlgImpl : public ICompressAddFilesDlg, public CommonOpenSaveDlg {
public:
    // Reads the folded state and the remembered place from the settings.
    CompressAddFilesDlgImpl(ICompressAddFilesDlgHandler& handler, bool multiSelect);
    // Writes the folded state and the place back.
    ~CompressAddFilesDlgImpl() override;

    // IAddFilesBase
    int DoModal(const std::wstring& initialFolder) override;
    double GetVolumeSize() override;
    int GetVolumeSizeIndex() override;
    void GetSelectedFiles(std::vector<std::wstring>& files) override;
    bool GetEncrypt() override { return encrypt_ == BST_CHECKED; }
    bool GetIncludeHidden() override { return includeHidden_ == BST_CHECKED; }
    bool GetStoreFullPaths() override { return fullPaths_ == BST_CHECKED; }
    bool GetIncludeSubfolders() override { return subfolders_ == BST_CHECKED; }
    bool GetArchiveAttributeOnly() override { return archiveAttribute_ == BST_CHECKED; }
    bool GetOptionBit5() override { return optionBit5_ == BST_CHECKED; }
    int GetAddMode() override { return addMode_; }
    void SetEncrypt(bool on) override { encrypt_ = on; }
    void SetIncludeHidden(bool on) override { includeHidden_ = on; }
    void SetStoreFullPaths(bool on) override { fullPaths_ = on; }
    void SetIncludeSubfolders(bool on) override { subfolders_ = on; }
    void SetArchiveAttributeOnly(bool on) override { archiveAttribute_ = on; }
    void SetOptionBit5(bool on) override { optionBit5_ = on; }
    void SetAddMode(int mode) override { addMode_ = mode; }
    void EnableMaskOptions(bool enable) override { maskOptionsAllowed_ = enable; }
    void SetInfoText(const std::wstring& text) override;
    void SetTitle(const std::wstring& title) override { title_ = title; }
    void AddVolumeSizePreset(int stringId, const std::wstring& text) override;
    void EnableSplit(bool enable) override;
    void EnableEncryption(bool enable) override;

    // ICompressAddFilesDlg
    HWND GetWindow() override { return child_; }
    std::wstring GetTypedName() override;
    std::wstring GetCurrentFolder() override { return currentFolder_; }

    // The folder the dialog opens in; an empty one leaves the system's choice.
    void SetInitialFolder(const std::wstring& folder);
    bool IsNarrow() const { return narrow_; }

    // CommonOpenSaveDlg
    void OnFileNameChange(const std::wstring& text) override;

private:
    static UINT_PTR CALLBACK ChildHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void OnInitDialog();
    LRESULT OnNotify(const OFNOTIFYW& notify);
    void OnCommand(WORD id, WORD code);
    void OnAddModeChange();
    void ToggleFold();
    // Reading stores the controls into the members; filling does the reverse.
    void ExchangeControls(bool reading);
    bool ExchangeText(int id, std::wstring& text, bool reading);
    void ApplyEnabling();
    HWND Parent() const { return ::GetParent(child_); }

    ICompressAddFilesDlgHandler& handler_;
    OPENFILENAMEW ofn_{};
    std::vector<wchar_t> fileBuffer_;
    int encrypt_ = 0;
    int split_ = 0;
    int includeHidden_ = 0;
    int fullPaths_ = 0;
    int archiveAttribute_ = 0;
    int optionBit5_ = 0;
    int subfolders_ = 0;
    bool maskOptionsAllowed_ = true;
    bool splitAllowed_ = false;
    bool encryptionAllowed_ = false;
    std::wstring lastValidVolumeText_;
    std::wstring infoText_;
    std::wstring currentFolder_;
    std::wstring title_;
    std::wstring initialFolder_;
    bool multiSelect_;
    bool finishedByHandler_ = false;
    int addMode_ = 0;
    std::wstring modeCaption_;
    HWND modeCombo_ = nullptr;
    HWND volumeCombo_ = nullptr;
    HWND child_ = nullptr;
    std::unique_ptr<AddFileOpenDlg> layout_;
    dialogs::DialogResizer childLayout_;
    bool narrow_;
    std::vector<std::wstring> presets_;
};
