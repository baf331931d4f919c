// Asks what to delete from the archive (template IDD_DELETE): the selected items or the whole
// content. Without selected items the first choice is disabled and the whole content is
// preselected.
#pragma once

#include <memory>

class DeleteDlgImpl;

class DeleteDlg {
public:
    enum EChoice { WholeContent = 0, SelectedItems = 1 };

    explicit DeleteDlg(bool hasSelectedItems);
    ~DeleteDlg();
    DeleteDlg(const DeleteDlg&) = delete;
    DeleteDlg& operator=(const DeleteDlg&) = delete;

    // Runs over the active window of the calling thread: 1 after OK, 2 after Cancel.
    int DoModal();
    // After OK: an EChoice, or -1 when no choice was checked.
    int GetChoice() const;

private:
    std::unique_ptr<DeleteDlgImpl> impl_;
};
