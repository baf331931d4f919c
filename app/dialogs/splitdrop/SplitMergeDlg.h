// The split and merge dialog: splits the open archive into volumes of a chosen size, or merges
// the open volume set into one archive. The front holds the logic and checks what can be
// checked before the operation starts (the size text against the archive's size, the
// destination's extension against the format, the destination folder, an existing
// destination); the window behind ISplitMergeDlgImpl only shows and reads the controls.
// GUI thread only.
#pragma once

#include "CompressorInfo.h"
#include "SplitMergeChoice.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the window calls on the front.
class ISplitMergeDlgHandler {
public:
    virtual bool OnOk() = 0;
    virtual void OnCancel() = 0;
    virtual void OnModeChanged() = 0;
    virtual void OnOptionChanged() = 0;
    virtual void OnBrowse() = 0;
    virtual void OnInitDialog() = 0;
    virtual void OnPathChanged() = 0;
    virtual ~ISplitMergeDlgHandler() = default;
};

// What the front calls on the window. Setters keep their values while there is no window and
// put them into the controls while there is one; getters read the controls first.
class ISplitMergeDlgImpl {
public:
    virtual INT_PTR DoModal() = 0;
    virtual std::wstring GetSplitPath() = 0;
    virtual std::wstring GetMergePath() = 0;
    virtual bool GetSplitDeleteSource() = 0;
    virtual bool GetMergeDeleteSource() = 0;
    virtual void EnableSplitControls(bool enable) = 0;
    virtual void EnableSplitOptions(bool enable) = 0;
    virtual void EnableMergeControls(bool enable) = 0;
    virtual void EnableMergeRadio(bool enable) = 0;
    virtual bool IsSplit() = 0;
    virtual void SetSplitPath(const std::wstring& path) = 0;
    virtual void SetMergePath(const std::wstring& path) = 0;
    virtual void SetSplitMode(bool split) = 0;
    virtual void AddSizePreset(int stringId) = 0;
    // The chosen preset while the size text is its text; otherwise the number of presets.
    virtual int GetSizeIndex() = 0;
    virtual std::wstring GetSizeText() = 0;
    virtual HWND GetWindow() = 0;
    virtual bool GetSplitOpenResult() = 0;
    virtual bool GetMergeOpenResult() = 0;
    virtual void SetSplitOpenResult(bool value, bool enable) = 0;
    virtual void SetMergeOpenResult(bool value, bool enable) = 0;
    virtual ~ISplitMergeDlgImpl() = default;
};

class SplitMergeDlg : public ISplitMergeDlgHandler {
public:
    // Asks for the path of a file of one extension (without its dot), starting from the given
    // path; false when cancelled.
    using TargetBrowser = std::function<bool(HWND owner, const std::wstring& extension, std::wstring& path)>;

    // Over the dialog window of the resource library.
    explicit SplitMergeDlg(const SplitMergeSource& source);
    // Over another face of the dialog (tests).
    SplitMergeDlg(const SplitMergeSource& source, std::unique_ptr<ISplitMergeDlgImpl> impl);
    ~SplitMergeDlg() override;
    SplitMergeDlg(const SplitMergeDlg&) = delete;
    SplitMergeDlg& operator=(const SplitMergeDlg&) = delete;

    // 1 when the user confirmed a choice that passed every check.
    INT_PTR DoModal();
    bool IsSplit();
    std::wstring GetTargetPath();
    uint64_t GetVolumeSize() const { return volumeSize_; }
    bool GetFirstOption();    // delete the source after success
    bool GetSecondOption();   // open the result after success
    SplitMergeChoice GetChoice();

    void SetTargetBrowser(const TargetBrowser& browser) { browser_ = browser; }

    // ISplitMergeDlgHandler
    bool OnOk() override;
    void OnCancel() override {}
    void OnModeChanged() override;
    void OnOptionChanged() override;
    void OnBrowse() override;
    void OnInitDialog() override;
    void OnPathChanged() override;

private:
    bool CheckVolumeSize();
    // The checks of the destination common to both modes.
    bool CheckTarget(const std::wstring& target, bool split);
    void ShowCheckError(int textId);
    bool IsTheSource(const std::wstring& path) const;

    std::unique_ptr<ISplitMergeDlgImpl> impl_;
    SplitMergeSource source_;
    uint64_t volumeSize_ = 0;
    std::vector<uint64_t> presetSizes_;
    TargetBrowser browser_;
};
