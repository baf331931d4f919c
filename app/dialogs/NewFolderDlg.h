// The name of a folder to make inside the open archive (template IDD_NEW_FOLDER): the folder it
// goes into as a label and an edit field for the name. OK stays disabled while the name is
// empty, and a name that no folder on Windows can have is refused with a message while the
// dialog stays open.
#pragma once

#include <memory>
#include <string>

// True for a name that no folder extracted on Windows could carry:
//   - empty;
//   - holding a control character (below 32) or one of < > : " / \ | * ?;
//   - ending in a space or a dot, which the file system drops (so also a name made only of
//     spaces and dots);
//   - a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case) before its
//     first dot, blanks before the dot ignored: "con.txt.bak" names the console as "con" does.
bool IsInvalidFolderName(const std::wstring& name);

class INewFolderDlgHandler {
public:
    virtual ~INewFolderDlgHandler() = default;
    // The name was confirmed; true lets the dialog end with OK.
    virtual bool OnOK() = 0;
    // The name field changed.
    virtual void OnNameChanged() = 0;
};

class NewFolderDlgImpl;

class NewFolderDlg : public INewFolderDlgHandler {
public:
    // location: the path inside the archive of the folder the new one goes into ("\" at the root).
    explicit NewFolderDlg(const std::wstring& location);
    ~NewFolderDlg() override;
    NewFolderDlg(const NewFolderDlg&) = delete;
    NewFolderDlg& operator=(const NewFolderDlg&) = delete;

    // Runs over the active window of the calling thread; true when it ended with OK.
    bool DoModal();
    std::wstring GetName() const;

    bool OnOK() override;
    void OnNameChanged() override;

private:
    std::unique_ptr<NewFolderDlgImpl> impl_;
};
