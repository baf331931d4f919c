/*
 * Ties the add-files window to the add logic. The window object comes from a maker, which the
 * second constructor takes as an argument, and the AddDlgLogic is built on that window; the
 * handler calls here are passed on to the logic. DoModal runs the logic's modal loop and counts
 * the run as accepted when the logic accepts it or when a commit went through during it.
 */
#include "CompressAddFilesDlg.h"

#include "AddFilesDlgRules.h"
#include "CompressAddFilesDlgImpl.h"
#include "operations/DialogOpenGuard.h"

boost::shared_ptr<ICompressAddFilesDlg> MakeCompressAddFilesDlgImpl(ICompressAddFilesDlgHandler& handler,
                                                                     bool multiSelect)
{
    return boost::shared_ptr<ICompressAddFilesDlg>(new CompressAddFilesDlgImpl(handler, multiSelect));
}

CompressAddFilesDlg::CompressAddFilesDlg(const CompressorInfo& compressor, HWND, bool splitAllowed)
    : CompressAddFilesDlg(compressor, splitAllowed, &MakeCompressAddFilesDlgImpl)
{
}

CompressAddFilesDlg::CompressAddFilesDlg(const CompressorInfo& compressor, bool splitAllowed,
                                         const DialogMaker& makeDialog)
    : dialog_(makeDialog(*this, !compressor.singleFile)), logic_(new AddDlgLogic(dialog_))
{
    logic_->Init(compressor, splitAllowed);
}

CompressAddFilesDlg::~CompressAddFilesDlg()
{
    // The logic is released first, while the window object it was built on still exists.
    logic_.reset();
    dialog_.reset();
}

bool CompressAddFilesDlg::DoModal()
{
    DialogOpenGuard dialogOpen;
    // done_ is reset for each run, so a commit from an earlier run does not count for this one.
    done_ = false;
    const bool accepted = logic_->DoModal();
    return accepted || done_;
}

void CompressAddFilesDlg::OnChangeCompression()
{
    logic_->ChangeCompression();
}

void CompressAddFilesDlg::OnAddByMask()
{
    const std::wstring mask = dialog_->GetTypedName();
    const bool subfolders = dialog_->GetIncludeSubfolders();
    // An empty typed name leaves the file list as it was. Any other name clears the list, and then
    // each match the logic can make an item of is added.
    if (mask.empty()) return;
    logic_->ClearFiles();
    const std::wstring folder = dialog_->GetCurrentFolder();
    addfiles::ForEachMaskMatch(folder, mask, subfolders, [this, &folder](const std::wstring& path) {
        AddItem item;
        if (logic_->MakeItem(path, item, folder)) logic_->AddFile(item);
    });
}

bool CompressAddFilesDlg::OnCommit()
{
    // Only a commit that went through makes the run count as done: a refused one (no file, or
    // the password dialog cancelled) leaves nothing for the caller to add.
    const bool committed = logic_->Apply();
    if (committed) done_ = true;
    return committed;
}
