/*
 * The extract dialog. ExtractFromArchiveDlg reads the view's settings, hands the options to
 * ExtractFromArchiveDlgImpl, runs it modally and, after OK, stores the folder-names setting and
 * the recent folders. The implementation places a ChildFolderDialogImpl tree and a places toolbar
 * in placeholders; WM_INITDIALOG posts WM_START_TREE, whose handler runs the browse dialog's modal
 * loop nested, and the dialog is placed and shown in OnChildInitialized. The destination text is
 * kept in line between the combo box, the tree's reports and requestedFolder_. OK stores the
 * destination and closes the tree, and the dialog then ends in OnChildEnd, or at once when no tree
 * runs.
 */
#include "ExtractFromArchiveDlg.h"

#include "ChildFolderDialog.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogResizer.h"
#include "dialogs/DialogTexts.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageFormat.h"
#include "framework/DialogImpl.h"
#include "framework/Module.h"
#include "operations/DialogOpenGuard.h"
#include "PathUtils.h"
#include "PlacesToolbar.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <boost/format.hpp>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

namespace {

// Posted rather than handled in WM_INITDIALOG, so the browse dialog's modal loop starts only after
// initialization has returned.
constexpr UINT WM_START_TREE = WM_USER + 1;
constexpr int kToolIconSize = 16;
// The minimum height counts at most this many places buttons.
constexpr int kMaxPlaceButtons = 4;

// An item-identifier list of a special folder, freed with the object.
class SpecialFolderItem {
public:
    SpecialFolderItem(HWND owner, int csidl)
    {
        // On failure item_ stays null and Get() returns null; every caller checks it.
        if (FAILED(::SHGetSpecialFolderLocation(owner, csidl, &item_))) item_ = nullptr;
    }
    ~SpecialFolderItem()
    {
        // Shell item-identifier lists come from the COM task allocator, so CoTaskMemFree frees
        // them.
        if (item_) ::CoTaskMemFree(item_);
    }
    SpecialFolderItem(const SpecialFolderItem&) = delete;
    SpecialFolderItem& operator=(const SpecialFolderItem&) = delete;
    PCIDLIST_ABSOLUTE Get() const { return item_; }

private:
    PIDLIST_ABSOLUTE item_ = nullptr;
};

std::wstring PathOfItem(PCIDLIST_ABSOLUTE list)
{
    wchar_t path[MAX_PATH + 1] = {};
    // Empty for a null list or for an item with no file-system path, such as a virtual folder.
    if (!list || !::SHGetPathFromIDListW(list, path)) return std::wstring();
    return path;
}

} // namespace

class ExtractFromArchiveDlgImpl : public fw::CDialogImpl<ExtractFromArchiveDlgImpl>,
                                  public IChildFolderDialogHandler,
                                  public IPlacesToolbarHandler {
public:
    enum { IDD = IDD_EXTRACT };

    ExtractFromArchiveDlgImpl(IExtractFromArchiveDlgHandler& handler) : handler_(handler) {}
    ~ExtractFromArchiveDlgImpl() override
    {
        if (toolImages_) ImageList_Destroy(toolImages_);
    }

    // Set before the dialog runs.
    void SetOptions(const ExtractDialogOptions& options)
    {
        options_ = options;
        // The folder-names answer starts from the options, so the check box shows it when the
        // dialog opens.
        answers_.useDirFromRootNames = options.useDirFromRootNames;
    }
    // Readable after the dialog has gone.
    const ExtractDialogAnswers& GetAnswers() const { return answers_; }

    FW_BEGIN_MSG_MAP(ExtractFromArchiveDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_START_TREE, OnStartTree)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_ID_HANDLER(IDC_EXTRACT_GO, OnGo)
        FW_COMMAND_ID_HANDLER(IDC_EXTRACT_NEW_FOLDER, OnNewFolder)
        FW_COMMAND_RANGE_HANDLER(IDC_EXTRACT_SELECTED, IDC_EXTRACT_BY_MASK, OnScopeClicked)
        FW_COMMAND_HANDLER(IDC_EXTRACT_MASK, EN_CHANGE, OnMaskChanged)
        FW_COMMAND_HANDLER(IDC_EXTRACT_OVERWRITE, BN_CLICKED, OnOverwriteClicked)
        FW_COMMAND_HANDLER(IDC_EXTRACT_NEWER_ONLY, BN_CLICKED, OnNewerOnlyClicked)
        FW_COMMAND_HANDLER(IDC_EXTRACT_DESTINATION, CBN_EDITCHANGE, OnDestinationTyped)
        FW_COMMAND_HANDLER(IDC_EXTRACT_DESTINATION, CBN_EDITUPDATE, OnDestinationTyped)
        FW_COMMAND_HANDLER(IDC_EXTRACT_DESTINATION, CBN_SELCHANGE, OnDestinationChosen)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnToolTip)
    FW_END_MSG_MAP()

    // IChildFolderDialogHandler
    void OnChildInitialized() override;
    void OnChildSelChanged(PCIDLIST_ABSOLUTE list) override;
    void OnChildEnd(int code) override;

    // IPlacesToolbarHandler
    void OnDesktop() override;
    void OnMyDocuments() override { SelectPlace(CSIDL_PERSONAL); }
    void OnMyComputer() override { SelectPlace(CSIDL_DRIVES); }
    void OnNetwork() override { SelectPlace(CSIDL_NETWORK); }

private:
    void Exchange(dialogs::EExchange direction);
    void ExchangeOptions(dialogs::EExchange direction);
    void InitToolBar();
    void LimitHeightForPlaces();
    void FillRecentFolders();
    void PlaceWindow();
    void SelectDestination(std::wstring folder);   // a copy: the tree's reports change the members
    void SetDestinationText(const std::wstring& text);
    void SelectPlace(int csidl);
    void EnableOk(bool enable) { GetDlgItem(IDOK).EnableWindow(enable); }
    RECT PlaceholderRect(HWND placeholder) const;

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnStartTree(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnGo(WORD, WORD, HWND, BOOL&);
    LRESULT OnNewFolder(WORD, WORD, HWND, BOOL&);
    LRESULT OnScopeClicked(WORD code, WORD, HWND, BOOL& handled);
    LRESULT OnMaskChanged(WORD, WORD, HWND, BOOL&);
    LRESULT OnOverwriteClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnNewerOnlyClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnDestinationTyped(WORD, WORD, HWND, BOOL&);
    LRESULT OnDestinationChosen(WORD, WORD, HWND, BOOL&);
    LRESULT OnToolTip(int, NMHDR* header, BOOL& handled);

    IExtractFromArchiveDlgHandler& handler_;
    DialogOpenGuard guard_;
    ExtractDialogOptions options_;
    ExtractDialogAnswers answers_;
    // The combo box's text as last read or written; OK takes the destination from it.
    std::wstring destinationText_;
    // The file-system path of the tree's last report; empty for a virtual folder.
    std::wstring treePath_;
    std::wstring requestedFolder_;   // asked of the tree by path, until the user chooses
    extractdlg::OverwriteBoxes overwrite_;
    std::unique_ptr<ChildFolderDialogImpl> tree_;
    std::unique_ptr<PlacesToolbarCtrl> places_;
    HIMAGELIST toolImages_ = nullptr;
    dialogs::DialogResizer resizer_;
    int minTrackHeight_ = 0;
    HWND combo_ = nullptr;
    HWND treePlace_ = nullptr;
    HWND placesPlace_ = nullptr;
    HWND toolBar_ = nullptr;
    // Set by OnChildInitialized; OnStartTree uses it to tell whether the tree ever initialized.
    bool treeStarted_ = false;
    // True while the dialog writes the combo text itself, so OnDestinationTyped ignores the
    // notifications that causes.
    bool settingText_ = false;
};

// Data exchange -------------------------------------------------------------------------------

void ExtractFromArchiveDlgImpl::Exchange(dialogs::EExchange direction)
{
    // The scope is the index of the checked button in the radio group that starts at
    // IDC_EXTRACT_SELECTED.
    dialogs::ExchangeRadio(m_hWnd, IDC_EXTRACT_SELECTED, answers_.scope, direction);
    dialogs::ExchangeText(m_hWnd, IDC_EXTRACT_MASK, answers_.mask, direction);
    dialogs::ExchangeText(m_hWnd, IDC_EXTRACT_DESTINATION, destinationText_, direction);
    ExchangeOptions(direction);
}

void ExtractFromArchiveDlgImpl::ExchangeOptions(dialogs::EExchange direction)
{
    dialogs::ExchangeCheck(m_hWnd, IDC_EXTRACT_OPEN_FOLDER, answers_.openFolderAfter, direction);
    dialogs::ExchangeCheck(m_hWnd, IDC_EXTRACT_OVERWRITE, answers_.overwriteWithoutAsking, direction);
    dialogs::ExchangeCheck(m_hWnd, IDC_EXTRACT_NEWER_ONLY, answers_.newerOnly, direction);
    dialogs::ExchangeCheck(m_hWnd, IDC_EXTRACT_FOLDER_NAMES, answers_.useDirFromRootNames, direction);
}

// Initialisation ------------------------------------------------------------------------------

LRESULT ExtractFromArchiveDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    // Keeps the dialog from painting over the embedded tree and toolbar.
    ModifyStyle(0, WS_CLIPCHILDREN);
    using R = dialogs::DialogResizer;
    // The tree placeholder grows both ways, the destination box widens, and the scope group,
    // options and buttons move with the bottom and right edges.
    resizer_.Init(m_hWnd, {{IDC_EXTRACT_DESTINATION, R::SizeX},
                           {IDC_EXTRACT_TOOLBAR, R::MoveX},
                           {IDC_EXTRACT_PLACES_PLACE, R::SizeY},
                           {IDC_EXTRACT_TREE_PLACE, R::SizeX | R::SizeY},
                           {IDC_EXTRACT_SCOPE_FRAME, R::SizeX | R::MoveY},
                           {IDC_EXTRACT_MASK, R::SizeX | R::MoveY},
                           {IDC_EXTRACT_SELECTED, R::MoveY},
                           {IDC_EXTRACT_FOLDER_CONTENTS, R::MoveY},
                           {IDC_EXTRACT_ALL, R::MoveY},
                           {IDC_EXTRACT_BY_MASK, R::MoveY},
                           {IDC_EXTRACT_OPEN_FOLDER, R::MoveX | R::MoveY},
                           {IDC_EXTRACT_OVERWRITE, R::MoveX | R::MoveY},
                           {IDC_EXTRACT_NEWER_ONLY, R::MoveX | R::MoveY},
                           {IDC_EXTRACT_FOLDER_NAMES, R::MoveX | R::MoveY},
                           {IDOK, R::MoveX | R::MoveY},
                           {IDCANCEL, R::MoveX | R::MoveY}});
    combo_ = GetDlgItem(IDC_EXTRACT_DESTINATION);
    treePlace_ = GetDlgItem(IDC_EXTRACT_TREE_PLACE);
    placesPlace_ = GetDlgItem(IDC_EXTRACT_PLACES_PLACE);
    toolBar_ = GetDlgItem(IDC_EXTRACT_TOOLBAR);

    // The folder-names box is offered only in the flat view.
    GetDlgItem(IDC_EXTRACT_FOLDER_NAMES).ShowWindow(options_.flatView ? SW_SHOW : SW_HIDE);
    answers_.scope = extractdlg::InitialScope(options_);
    answers_.mask.clear();
    destinationText_.clear();
    Exchange(dialogs::EExchange::ToControls);
    GetDlgItem(IDC_EXTRACT_SELECTED).EnableWindow(options_.hasSelection);
    GetDlgItem(IDC_EXTRACT_FOLDER_CONTENTS).EnableWindow(options_.folderScopeAllowed);
    // The overwrite boxes start from the stored answer; newer-only is enabled only while overwrite
    // is checked.
    overwrite_.SetOverwrite(answers_.overwriteWithoutAsking);
    GetDlgItem(IDC_EXTRACT_NEWER_ONLY).EnableWindow(overwrite_.newerOnlyEnabled);
    // OK stays disabled until a destination is known.
    EnableOk(false);

    // Created with the placeholder's client rectangle as its layout and limited to file-system
    // folders; it starts running in OnStartTree.
    tree_.reset(new ChildFolderDialogImpl(*this, treePlace_, PlaceholderRect(treePlace_), BIF_RETURNONLYFSDIRS));
    places_.reset(new PlacesToolbarCtrl(this, placesPlace_, PlaceholderRect(placesPlace_)));
    InitToolBar();
    // Needs the places bar created just above.
    LimitHeightForPlaces();
    FillRecentFolders();
    // The tree starts once the message loop runs.
    PostMessage(WM_START_TREE);
    return TRUE;
}

RECT ExtractFromArchiveDlgImpl::PlaceholderRect(HWND placeholder) const
{
    RECT rect{};
    ::GetClientRect(placeholder, &rect);
    return rect;
}

void ExtractFromArchiveDlgImpl::InitToolBar()
{
    fw::CWindow bar(toolBar_);
    bar.SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    bar.SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(kToolIconSize, kToolIconSize));
    bar.SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(kToolIconSize, kToolIconSize));
    toolImages_ = ImageList_Create(kToolIconSize, kToolIconSize, ILC_COLOR32 | ILC_MASK, 2, 1);
    for (int icon : {IDI_EXTRACT_GO, IDI_EXTRACT_NEW_FOLDER}) {
        HICON loaded = static_cast<HICON>(::LoadImageW(fw::GetModule().GetResourceInstance(), MAKEINTRESOURCEW(icon),
                                                       IMAGE_ICON, kToolIconSize, kToolIconSize, 0));
        // An icon that fails to load adds no image.
        if (!loaded) continue;
        ImageList_AddIcon(toolImages_, loaded);
        ::DestroyIcon(loaded);
    }
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolImages_));
    TBBUTTON buttons[2] = {};
    buttons[0].iBitmap = 0;
    buttons[0].idCommand = IDC_EXTRACT_GO;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[1].iBitmap = 1;
    buttons[1].idCommand = IDC_EXTRACT_NEW_FOLDER;
    buttons[1].fsState = TBSTATE_ENABLED;
    bar.SendMessage(TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
}

// The places bar shows all its buttons: the dialog is never made lower than that needs.
void ExtractFromArchiveDlgImpl::LimitHeightForPlaces()
{
    fw::CWindow bar(places_->GetHwnd());
    // Without a places bar no minimum height is set.
    if (!bar.m_hWnd) return;
    RECT barWindow{}, barClient{}, dialog{};
    bar.GetWindowRect(&barWindow);
    bar.GetClientRect(&barClient);
    GetWindowRect(&dialog);
    // Example: bar window 200 high with a client 196 high gives 4 of frame; the last counted
    // button ending at 160 needs 164; a dialog 400 high then needs 400 - 200 + 164 = 364.
    const int count = std::min(kMaxPlaceButtons, static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT)));
    int needed = (barWindow.bottom - barWindow.top) - (barClient.bottom - barClient.top);
    if (count > 0) {
        RECT button{};
        bar.SendMessage(TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&button));
        needed += button.bottom;
    }
    const int height = (dialog.bottom - dialog.top) - (barWindow.bottom - barWindow.top) + needed;
    // Kept as the largest height found; OnGetMinMaxInfo applies it.
    minTrackHeight_ = std::max(minTrackHeight_, height);
}

void ExtractFromArchiveDlgImpl::FillRecentFolders()
{
    std::vector<std::wstring> folders;
    handler_.GetRecentFolders(folders);
    // Inserted in stored order, and the first (the most recent) is selected.
    for (size_t i = 0; i < folders.size(); ++i)
        ::SendMessageW(combo_, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(folders[i].c_str()));
    ::SendMessageW(combo_, CB_SETCURSEL, 0, 0);
}

LRESULT ExtractFromArchiveDlgImpl::OnStartTree(UINT, WPARAM, LPARAM, BOOL&)
{
    // Returns when this dialog closes the browse dialog.
    tree_->DoModal();
    // The browse dialog ended without initializing: the dialog is still placed and shown through
    // the same path.
    if (!treeStarted_) {
        // Without the system's folder tree the dialog still takes a typed destination.
        OnChildInitialized();
    }
    return 1;
}

void ExtractFromArchiveDlgImpl::OnChildInitialized()
{
    treeStarted_ = true;
    std::vector<std::wstring> folders;
    handler_.GetRecentFolders(folders);
    // The tree opens on the first recent folder, which is the documents folder when none are
    // stored.
    treePath_ = folders.empty() ? std::wstring() : folders.front();
    PlaceWindow();
    ShowWindow(SW_SHOW);
    SelectDestination(treePath_);
}

// The tree shows the folder, or as far towards it as it can (a hidden folder is not in the
// tree): the destination stays the requested folder, never one of its parents.
void ExtractFromArchiveDlgImpl::SelectDestination(std::wstring folder)
{
    // Set before the tree is asked, so the reports the tree makes on its way are matched against
    // it in OnChildSelChanged.
    requestedFolder_ = folder;
    tree_->SelectFolderPath(folder);
    // The text is written only when it differs, so an unchanged destination triggers no combo
    // notifications.
    if (destinationText_ != folder) SetDestinationText(folder);
    EnableOk(!destinationText_.empty());
}

// The text goes into the combo box's edit, as typing would put it: the combo box then reports
// the user's next change as usual.
void ExtractFromArchiveDlgImpl::SetDestinationText(const std::wstring& text)
{
    destinationText_ = text;
    // The combo box's edit child gets the text; without one, the combo box itself does.
    HWND edit = ::FindWindowExW(combo_, nullptr, L"Edit", nullptr);
    settingText_ = true;
    ::SetWindowTextW(edit ? edit : combo_, text.c_str());
    settingText_ = false;
}

void ExtractFromArchiveDlgImpl::PlaceWindow()
{
    const std::vector<int> stored = GetSettingManager()->GetAppState().posExtractDlg.Get();
    // Never saved: the dialog is centred on its parent at its resource size.
    if (extractdlg::IsStoredRectEmpty(stored)) {
        CenterWindow(GetParent());
        return;
    }
    RECT rect{stored[0], stored[1], stored[2], stored[3]};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The nearest monitor's work area; without monitor information the stored rectangle is used as
    // it is.
    if (::GetMonitorInfoW(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor))
        rect = extractdlg::FitRectToWorkArea(rect, monitor.rcWork);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The tree and the places ----------------------------------------------------------------------

void ExtractFromArchiveDlgImpl::OnChildSelChanged(PCIDLIST_ABSOLUTE list)
{
    static const int places[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_DRIVES, CSIDL_NETWORK};
    int matched = -1;
    for (int place : places) {
        // Each place's list is fetched for every report and freed at the end of its iteration.
        SpecialFolderItem item(m_hWnd, place);
        if (item.Get() && list && ::ILIsEqual(list, item.Get())) {
            matched = place;
            break;
        }
    }
    switch (matched) {
    case CSIDL_DESKTOP: places_->CheckDesktop(); break;
    case CSIDL_PERSONAL: places_->CheckMyDocuments(); break;
    case CSIDL_DRIVES: places_->CheckMyComputer(); break;
    case CSIDL_NETWORK: places_->CheckNetwork(); break;
    // A folder that is none of the four places unchecks every place button.
    default: places_->UncheckAll(); break;
    }
    treePath_ = PathOfItem(list);
    // The tree reports its way towards a requested folder (or stops above a hidden one): the
    // requested folder stays the destination until the user chooses in the tree.
    if (tree_->TakeUserInput()) requestedFolder_.clear();
    // Example: requested "C:\Data\Hidden", report "C:\Data": the text stays the requested folder
    // and OK is enabled; a report of "D:\" drops the request and the text follows the tree.
    if (!requestedFolder_.empty() && extractdlg::IsFolderOrParentOf(treePath_, requestedFolder_)) {
        SetDestinationText(requestedFolder_);
        EnableOk(true);
        return;
    }
    requestedFolder_.clear();
    SetDestinationText(treePath_);
    // A virtual folder gives an empty path and disables OK.
    EnableOk(!treePath_.empty());
}

void ExtractFromArchiveDlgImpl::SelectPlace(int csidl)
{
    // Picking a place is the user's choice, so the requested folder no longer holds.
    requestedFolder_.clear();
    SpecialFolderItem item(m_hWnd, csidl);
    if (item.Get()) tree_->SelectFolderPidl(item.Get());
}

void ExtractFromArchiveDlgImpl::OnDesktop()
{
    // On Windows 2000 the tree's first root item is selected; otherwise the desktop's item list
    // is.
    if (IsWindows2000()) tree_->SelectRoot();
    else SelectPlace(CSIDL_DESKTOP);
}

void ExtractFromArchiveDlgImpl::OnChildEnd(int code)
{
    // Cancel in the browse dialog ends this dialog with Cancel.
    if (code == 2) {
        EndDialog(IDCANCEL);
        return;
    }
    // A typed destination wins over a tree that shows no file-system folder.
    if (!answers_.destination.empty()) EndDialog(IDOK);
}

// Commands ------------------------------------------------------------------------------------

LRESULT ExtractFromArchiveDlgImpl::OnOk(WORD, WORD, HWND, BOOL&)
{
    Exchange(dialogs::EExchange::FromControls);
    // Newer-only counts only with overwrite checked.
    answers_.newerOnly = answers_.overwriteWithoutAsking && answers_.newerOnly;
    // Without a destination OK does nothing and the dialog stays open.
    if (destinationText_.empty()) return 0;
    // Stored before the tree is closed, so OnChildEnd(1), reached from within Close, finds it and
    // ends the dialog with IDOK.
    answers_.destination = destinationText_;
    tree_->Close(true);
    // Without a running tree there is nothing to wait for.
    if (!tree_->GetBrowseWindow()) EndDialog(IDOK);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnCancel(WORD, WORD, HWND, BOOL&)
{
    // The tree is closed first so its nested modal loop ends before this dialog does.
    tree_->Close(false);
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnGo(WORD, WORD, HWND, BOOL&)
{
    // The typed text is read fresh, since Go can be pressed without the combo box reporting an
    // edit.
    dialogs::ExchangeText(m_hWnd, IDC_EXTRACT_DESTINATION, destinationText_, dialogs::EExchange::FromControls);
    // An existing folder becomes the destination and is selected in the tree; otherwise a message
    // names the folder and nothing changes.
    if (FileExists(destinationText_)) {
        SelectDestination(destinationText_);
        return 0;
    }
    const std::wstring text = (boost::wformat(dialogs::LoadText(IDS_FOLDER_DOES_NOT_EXIST)) % destinationText_).str();
    ::MessageBoxW(m_hWnd, text.c_str(), dialogs::LoadText(IDS_PROGRAM_NAME).c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnNewFolder(WORD, WORD, HWND, BOOL&)
{
    // The tree gets the focus, then the browse dialog's own new-folder command runs; the new
    // folder's name is reported through the tree's label-edit handling.
    if (HWND tree = tree_->GetTreeWindow()) ::SetFocus(tree);
    tree_->PressNewFolderButton();
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnScopeClicked(WORD code, WORD, HWND, BOOL& handled)
{
    // Other notifications of the radio buttons pass on unhandled.
    if (code != BN_CLICKED) {
        handled = FALSE;
        return 0;
    }
    Exchange(dialogs::EExchange::FromControls);
    // Choosing by mask moves the focus to the mask; any other scope empties it.
    if (answers_.scope == ExtractByMask) {
        GetDlgItem(IDC_EXTRACT_MASK).SetFocus();
    } else {
        answers_.mask.clear();
        SetDlgItemText(IDC_EXTRACT_MASK, L"");
    }
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnMaskChanged(WORD, WORD, HWND, BOOL&)
{
    dialogs::ExchangeText(m_hWnd, IDC_EXTRACT_MASK, answers_.mask, dialogs::EExchange::FromControls);
    // Typing a mask switches the scope to by-mask; emptying it leaves the scope as it is.
    if (!answers_.mask.empty()) {
        answers_.scope = ExtractByMask;
        dialogs::ExchangeRadio(m_hWnd, IDC_EXTRACT_SELECTED, answers_.scope, dialogs::EExchange::ToControls);
    }
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnOverwriteClicked(WORD, WORD, HWND, BOOL&)
{
    ExchangeOptions(dialogs::EExchange::FromControls);
    // Example: unchecking overwrite clears newer-only, writes the cleared box back, and disables
    // it.
    overwrite_.SetOverwrite(answers_.overwriteWithoutAsking);
    answers_.newerOnly = overwrite_.newerOnly;
    ExchangeOptions(dialogs::EExchange::ToControls);
    GetDlgItem(IDC_EXTRACT_NEWER_ONLY).EnableWindow(overwrite_.newerOnlyEnabled);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnNewerOnlyClicked(WORD, WORD, HWND, BOOL&)
{
    ExchangeOptions(dialogs::EExchange::FromControls);
    // Only the box state is updated here; OnOk again masks newer-only with overwrite.
    overwrite_.SetNewerOnly(answers_.newerOnly);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnDestinationTyped(WORD, WORD, HWND, BOOL&)
{
    if (settingText_) return 0;   // the dialog's own change, not the user's
    // Typing is the user's choice, so a requested folder no longer holds.
    requestedFolder_.clear();
    dialogs::ExchangeText(m_hWnd, IDC_EXTRACT_DESTINATION, destinationText_, dialogs::EExchange::FromControls);
    EnableOk(!destinationText_.empty());
    return 0;
}

// Choosing a recent folder makes it the destination, as typing it would.
LRESULT ExtractFromArchiveDlgImpl::OnDestinationChosen(WORD, WORD, HWND, BOOL&)
{
    const LRESULT index = ::SendMessageW(combo_, CB_GETCURSEL, 0, 0);
    // No list entry selected: the text stays as it is.
    if (index == CB_ERR) return 0;
    const LRESULT length = ::SendMessageW(combo_, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return 0;
    // One more character for the terminator; the text is then cut at its first NUL.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::wcslen(text.c_str()));
    destinationText_ = text;
    EnableOk(!destinationText_.empty());
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnToolTip(int, NMHDR* header, BOOL& handled)
{
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    int textId = 0;
    // Only tools named by id (the toolbar's buttons) get a text here; others pass on.
    if (!(info->uFlags & TTF_IDISHWND)) {
        if (header->idFrom == IDC_EXTRACT_GO) textId = ID_ADDRESS_GO;
        else if (header->idFrom == IDC_EXTRACT_NEW_FOLDER) textId = ID_ADDRESS_NEW_FOLDER;
    }
    if (!textId) {
        handled = FALSE;
        return 0;
    }
    // At most 79 characters, so the copy and its terminator fit the 80-character szText buffer.
    const std::wstring text = extractdlg::ToolTipText(dialogs::LoadText(textId));
    std::wmemcpy(info->szText, text.c_str(), text.size());
    info->szText[text.size()] = 0;
    info->lpszText = info->szText;
    return 0;
}

// Layout ---------------------------------------------------------------------------------------

LRESULT ExtractFromArchiveDlgImpl::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // The resizer moves the controls and placeholders first; the places bar and the tree are then
    // sized to their placeholders' new client areas.
    resizer_.Layout();
    if (places_ && places_->GetHwnd()) {
        RECT place = PlaceholderRect(placesPlace_);
        ::SetWindowPos(places_->GetHwnd(), nullptr, 0, 0, place.right, place.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (tree_ && tree_->GetBrowseWindow()) {
        RECT place = PlaceholderRect(treePlace_);
        // Unlocked only during this call, so the tree's OnSize adopts the new size into its layout
        // instead of undoing it.
        tree_->layoutLocked = false;
        ::SetWindowPos(tree_->GetBrowseWindow(), nullptr, 0, 0, place.right, place.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        tree_->layoutLocked = true;
    }
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    resizer_.LimitTrackSize(info);
    // The resizer's limits are applied, then raised to the height the places bar needs.
    info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minTrackHeight_);
    return 0;
}

LRESULT ExtractFromArchiveDlgImpl::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    RECT rect{};
    GetWindowRect(&rect);
    // Stored as left, top, right, bottom for PlaceWindow to read next time.
    GetSettingManager()->GetAppState().posExtractDlg.Set({rect.left, rect.top, rect.right, rect.bottom});
    handled = FALSE;
    return 0;
}

// The front ------------------------------------------------------------------------------------

ExtractFromArchiveDlg::ExtractFromArchiveDlg(IExtractSource& view)
    : impl_(new ExtractFromArchiveDlgImpl(*this)), view_(view)
{
}

ExtractFromArchiveDlg::~ExtractFromArchiveDlg() = default;

bool ExtractFromArchiveDlg::DoModal()
{
    Settings::View& viewSettings = GetSettingManager()->GetView();
    // The flat view is the FlatList view style.
    flatView_ = viewSettings.styleView.Get() == Settings::View::FlatList;
    impl_->SetOptions(extractdlg::MakeOptions(flatView_, viewSettings.useDirFromRootNames.Get(),
                                              !view_.GetSelectedItems().empty(), view_.GetCurrentFolderPath()));
    // Any end other than IDOK leaves the settings unchanged and reports false.
    if (impl_->DoModal(DialogOwner()) != IDOK) return false;

    const ExtractDialogAnswers& answers = impl_->GetAnswers();
    // The folder-names box is shown only in the flat view, so only there is its answer stored.
    if (flatView_) viewSettings.useDirFromRootNames.Set(answers.useDirFromRootNames);
    std::vector<std::wstring> folders;
    GetRecentFolders(folders);
    // The destination goes to the front of the stored recent folders, with its earlier duplicate
    // removed.
    GetSettingManager()->GetAppState().lastDirs.Set(extractdlg::AddRecentFolder(folders, answers.destination));
    return true;
}

ExtractItems ExtractFromArchiveDlg::GetItemsToExtract()
{
    // Computed on each call from the answers and the view's current state, with the folder-names
    // setting as DoModal stored it.
    return extractdlg::ItemsOfScope(impl_->GetAnswers(), flatView_,
                                    GetSettingManager()->GetView().useDirFromRootNames.Get(), view_);
}

std::wstring ExtractFromArchiveDlg::GetDestinationFolder() const { return impl_->GetAnswers().destination; }
bool ExtractFromArchiveDlg::IsOpenFolderAfterExtract() const { return impl_->GetAnswers().openFolderAfter; }
bool ExtractFromArchiveDlg::IsOverwriteWithoutAsking() const { return impl_->GetAnswers().overwriteWithoutAsking; }
bool ExtractFromArchiveDlg::IsOverwriteNewerOnly() const { return impl_->GetAnswers().newerOnly; }

bool ExtractFromArchiveDlg::IsUseDirFromRootNames() const
{
    return extractdlg::IsUseDirFromRootNames(flatView_, GetSettingManager()->GetView().useDirFromRootNames.Get());
}

void ExtractFromArchiveDlg::GetRecentFolders(std::vector<std::wstring>& folders)
{
    // The documents folder stands alone when no recent folders are stored.
    folders = extractdlg::RecentFoldersOrDefault(GetSettingManager()->GetAppState().lastDirs.Get(),
                                                 GetSpecialFolderPath(CSIDL_PERSONAL));
}
