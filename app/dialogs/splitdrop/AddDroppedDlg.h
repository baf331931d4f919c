// The dialog for files dropped on the program, pasted into it or handed to it by the shell:
// it proposes the archive they go into (the open one, or one named after them), lets the
// user choose another, new or existing, with the options of the add-files dialog, and on Add
// hands back whether they go into the open archive, a new archive or an existing one
// (AddDroppedChoice.h). GUI thread only.
#pragma once

#include "AddDroppedChoice.h"
#include "addfiles/IAddFilesBase.h"
#include "CompressorInfo.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class AddDlgLogic;
class MessageFormat;
class ArchiveModel;

// What the window calls on the front.
class IAddDroppedDlgHandler {
public:
    // Settles the choice, once Validate has accepted the target and before the dialog ends, so
    // that what it asks (a password) stands over the dialog.
    virtual void OnAdd() = 0;
    // Whether the target can take the dropped paths; a refusal has been explained.
    virtual bool Validate() = 0;
    // The target's field now holds this text: the options follow the format it names.
    virtual void OnTargetEdited(const std::wstring& target) = 0;
    virtual void OnChangeCompression() = 0;
    // The user chose another archive: the options start again for its format.
    virtual void SetCompressor(const CompressorInfo& format, bool splitAllowed) = 0;
    virtual void ToggleLayout() = 0;
    virtual void GetFiles(std::vector<std::wstring>& files) = 0;
    virtual ~IAddDroppedDlgHandler() = default;
};

// What the front calls on the window, besides the face the add logic drives.
class IAddDroppedDlgImpl : public IAddFilesBase {
public:
    virtual void SetFileCountText(size_t count) = 0;
    virtual void SetArchivePath(const std::wstring& path) = 0;
    // The target as typed (the controls are read first while the window exists).
    virtual std::wstring GetArchivePath() = 0;
    // Shows or folds away the option area.
    virtual void SetLayout(bool expanded) = 0;
    virtual HWND GetWindow() = 0;
};

class AddDroppedDlg : public IAddDroppedDlgHandler {
public:
    using ImplFactory = std::function<boost::shared_ptr<IAddDroppedDlgImpl>(IAddDroppedDlgHandler& handler)>;

    // Over the dialog window of the resource library.
    AddDroppedDlg(const std::vector<std::wstring>& paths, ArchiveModel* model);
    // Over another face of the dialog (tests).
    AddDroppedDlg(const std::vector<std::wstring>& paths, ArchiveModel* model, const ImplFactory& makeImpl);
    ~AddDroppedDlg() override;
    AddDroppedDlg(const AddDroppedDlg&) = delete;
    AddDroppedDlg& operator=(const AddDroppedDlg&) = delete;

    // Proposes the target (an empty one lets the dialog propose it) and runs the dialog;
    // returns when it has closed: true when the user chose Add (GetChoice), false when the
    // dialog was cancelled or the add was refused or given up at Add (the password dialog
    // cancelled).
    bool Init(const std::wstring& targetPath);
    const AddDroppedChoice& GetChoice() const { return choice_; }

    // IAddDroppedDlgHandler
    void OnAdd() override;
    bool Validate() override;
    void OnTargetEdited(const std::wstring& target) override;
    void OnChangeCompression() override;
    void SetCompressor(const CompressorInfo& format, bool splitAllowed) override;
    void ToggleLayout() override;
    void GetFiles(std::vector<std::wstring>& files) override { files = paths_; }

private:
    void ShowRefusal(const MessageFormat& text);

    ArchiveModel* model_;
    boost::shared_ptr<IAddDroppedDlgImpl> impl_;
    boost::shared_ptr<AddDlgLogic> logic_;
    bool expanded_;
    std::vector<std::wstring> paths_;
    bool chosen_ = false;
    AddDroppedChoice choice_;
};
