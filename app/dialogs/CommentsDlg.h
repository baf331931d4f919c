// The archive comment dialog (template IDD_COMMENT). It shows an empty comment field: no
// comment is read from or written to the archive.
#pragma once

#include <memory>

class CommentsDlgImpl;

class CommentsDlg {
public:
    CommentsDlg();
    ~CommentsDlg();
    CommentsDlg(const CommentsDlg&) = delete;
    CommentsDlg& operator=(const CommentsDlg&) = delete;

    // Runs over the active window of the calling thread: 1 after OK, 2 otherwise.
    int DoModal();

private:
    std::unique_ptr<CommentsDlgImpl> impl_;
};
