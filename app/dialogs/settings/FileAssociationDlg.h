// The dialog offered at start-up: which archive types should open with the program, and a box
// not to be asked again (stored also on Cancel).
#pragma once

#include <memory>

class FileAssociationDlgImpl;

class FileAssociationDlg {
public:
    FileAssociationDlg();
    ~FileAssociationDlg();
    FileAssociationDlg(const FileAssociationDlg&) = delete;
    FileAssociationDlg& operator=(const FileAssociationDlg&) = delete;

    // Runs over the active window: 1 after OK, 2 after Cancel.
    int DoModal();

private:
    std::unique_ptr<FileAssociationDlgImpl> impl_;
};
