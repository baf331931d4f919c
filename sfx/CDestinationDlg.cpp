/*
 * Dialog that shows where an archive will be extracted and lets the user type a folder or pick one
 * in the shell's folder browser. OnInitDialog fills the prompt and the edit box from the stored
 * values. OnBrowse writes a chosen folder into the edit box. OnOk copies the edit box into folder_
 * only when it is not blank, then closes with IDOK, so Folder() holds the user's choice only after
 * an IDOK result.
 */
#include "CDestinationDlg.h"

#include "Texts.h"

#include <shlobj.h>

namespace sfx {

namespace {

// Once the browser is ready, it preselects the folder whose string pointer OnBrowse passed as
// lParam; every other message is ignored.
int CALLBACK BrowseCallback(HWND window, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

} // namespace

LRESULT CDestinationDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowText(LoadText(IDS_TITLE));
    SetDlgItemText(IDC_DEST_PROMPT, FormatText(IDS_DEST_PROMPT, archiveName_).c_str());
    SetDlgItemText(IDC_DEST_FOLDER, folder_.c_str());
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SFX));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CenterWindow();
    SetForegroundWindow();
    // TRUE lets the system give the default control the focus.
    return TRUE;
}

LRESULT CDestinationDlg::OnBrowse(WORD, WORD, HWND, BOOL&)
{
    std::wstring current = GetDlgItemText(IDC_DEST_FOLDER);
    std::wstring title = LoadText(IDS_BROWSE_TITLE);
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    // The pointer stays valid because current lives until SHBrowseForFolderW returns.
    info.lParam = reinterpret_cast<LPARAM>(current.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    // Null means the user cancelled; the edit box keeps its text.
    if (!chosen) return 0;
    wchar_t path[MAX_PATH] = {};
    // A selection with no file system path makes SHGetPathFromIDListW fail and leaves the edit box
    // as it was; the ID list is freed either way.
    if (SHGetPathFromIDListW(chosen, path)) SetDlgItemText(IDC_DEST_FOLDER, path);
    CoTaskMemFree(chosen);
    return 0;
}

LRESULT CDestinationDlg::OnOk(WORD, WORD, HWND, BOOL&)
{
    std::wstring folder = GetDlgItemText(IDC_DEST_FOLDER);
    while (!folder.empty() && folder.back() == L' ') folder.pop_back();
    // Trailing spaces were dropped first, so a folder of only spaces counts as empty; the dialog
    // then stays open with the focus back on the edit box.
    if (folder.empty()) {
        GetDlgItem(IDC_DEST_FOLDER).SetFocus();
        return 0;
    }
    folder_ = folder;
    EndDialog(IDOK);
    return 0;
}

LRESULT CDestinationDlg::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

} // namespace sfx
