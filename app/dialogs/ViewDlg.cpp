/*
 * Implements viewing. ViewDlg picks an executor: View takes it from the remembered defaults,
 * OpenWith from the modal ViewDlgImpl, and OpenWithSystemDialog uses the system's dialog. Execute
 * then extracts the selected non-folder items below a fresh temp folder through the host, and runs
 * the executor on each extracted file once the host reports completion. The choice per extension
 * lives in the viewer settings' checkDefault map; DefaultChoice and PresetFor read it, while
 * StoreChoice and OpenWith write it. A counter in this file keeps the archiver's extractingForView
 * flag raised while any view extraction is pending.
 */
#include "ViewDlg.h"

#include "DataExchange.h"
#include "dialogs/viewer/ExtensionKey.h"
#include "dialogs/viewer/InternalViewerDlg.h"
#include "DialogServices.h"
#include "DialogTexts.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "framework/DialogImpl.h"
#include "PathUtils.h"
#include "resource.h"
#include "SecurityWarningDlg.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"
#include "ViewPaths.h"

#include <boost/bind.hpp>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

namespace {

// Paths of this length and more keep their long-path prefix for the shell.
const size_t kShortPathLimit = 260;

// False when the attributes cannot be read, so a missing path counts as not a folder.
bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The flag that makes extractions register their files for writing back. It stands while any
// extraction for viewing runs, so a second request does not lose it when the first one ends.
int g_viewExtractions = 0;   // GUI thread only

void RaiseViewExtractionFlag()
{
    // Only the step from 0 to 1 sets the flag; with two requests in flight the counter is 2, and
    // the flag stays set until both have completed.
    if (g_viewExtractions++ == 0) GetSettingManager()->GetArchiver().extractingForView.Set(true);
}

void LowerViewExtractionFlag()
{
    // The test for a positive count keeps an unmatched lower from taking the counter below zero;
    // only the step from 1 to 0 clears the flag.
    if (g_viewExtractions > 0 && --g_viewExtractions == 0)
        GetSettingManager()->GetArchiver().extractingForView.Set(false);
}

// The completion of a view's extraction, whatever its outcome.
void OnExtracted(bool success, const ViewExecutor& executor, const ViewedFiles& files)
{
    // Lowered on failure too, so a failed extraction still releases the raise Execute made for it.
    LowerViewExtractionFlag();
    // The executor runs once per file, in the order Execute built the list; nothing runs when the
    // extraction failed or no executor is set.
    if (success && executor) std::for_each(files.begin(), files.end(), executor);
}

void ShowProgramError(const MessageFormat& text)
{
    ShowError(text, MessageFormat(IDS_PROGRAM_NAME), MB_OK, nullptr, true);
}

// The executors ------------------------------------------------------------------------------

void RunInternalViewer(IMainWindowProvider* mainWindow, const ViewedFile& file)
{
    // Folders are skipped without any message.
    if (IsDirectory(file.first)) return;
    try {
        InternalViewerDlg viewer(file.first, file.second);
        // The lock lives only until the end of the try block, so the main window is released as
        // soon as the modal viewer returns or throws.
        MainWindowLock lock(mainWindow, false);
        viewer.DoModal(dialogs::GetMainWindowHandle());
    } catch (const std::exception& error) {
        // A std::exception from constructing or running the viewer becomes one error box naming
        // the item; other exceptions propagate.
        ShowProgramError(MessageFormat(IDS_VIEWER_CANNOT_OPEN) % file.second % std::string(error.what()));
    }
}

void RunAssociatedProgram(const ViewedFile& file)
{
    const std::wstring path = StripLongPathPrefix(file.first);
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, nullptr, QuotePath(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Only the missing-association error falls back to the open-with dialog; other ShellExecute
    // failures show nothing.
    if (reinterpret_cast<INT_PTR>(result) == SE_ERR_NOASSOC) ShowOpenWithDialog(path);
}

void RunProgram(const std::wstring& program, const ViewedFile& file)
{
    const std::wstring path = StripLongPathPrefix(file.first);
    // The folder test runs on the stripped path, which is the one the program receives.
    if (IsDirectory(path)) return;
    ::ShellExecuteW(nullptr, nullptr, program.c_str(), QuotePath(path).c_str(), nullptr, SW_SHOWNORMAL);
}

void RunOpenWithDialog(const ViewedFile& file) { ShowOpenWithDialog(StripLongPathPrefix(file.first)); }

// Binds the program by value, so each call of specific yields an executor tied to that one
// program.
ViewExecutor ProgramExecutor(const std::wstring& program) { return boost::bind(&RunProgram, program, _1); }

} // namespace

ViewExecutors SystemViewExecutors(IMainWindowProvider* mainWindow)
{
    ViewExecutors executors;
    // Only the internal viewer needs state, the main window pointer; the other executors are plain
    // functions.
    executors.internalViewer = boost::bind(&RunInternalViewer, mainWindow, _1);
    executors.shell = &RunAssociatedProgram;
    executors.openWithDialog = &RunOpenWithDialog;
    executors.specific = &ProgramExecutor;
    return executors;
}

std::wstring StripLongPathPrefix(const std::wstring& path)
{
    // For example, a prefixed path 100 characters long loses its prefix, while one of 300
    // characters is returned unchanged.
    return path.size() < kShortPathLimit ? WithoutLongPathPrefix(path) : path;
}

void ShowOpenWithDialog(const std::wstring& path)
{
    if (IsVistaOrLater()) {
        OPENASINFO info{};
        info.pcszFile = path.c_str();
        info.oaifInFlags = OAIF_EXEC;
        const HRESULT result = ::SHOpenWithDialog(nullptr, &info);
        // Success and a cancel by the user both end here; any other failure falls through to the
        // verb.
        if (SUCCEEDED(result) || result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return;
        // Some systems offer no such dialog: the verb of older systems may still work.
    }
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof(execute);
    // SEE_MASK_FLAG_NO_UI keeps the shell from showing its own error, so a failure is reported
    // only by the message below.
    execute.fMask = SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"openas";
    execute.lpFile = path.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&execute)) return;
    ShowProgramError(MessageFormat(IDS_OPEN_WITH_UNAVAILABLE) % GetFileNamePart(path));
}

OpenWithPreset PresetFor(const std::wstring& extension, const ChoiceDefaults& defaults,
                         std::vector<std::wstring>& programs)
{
    OpenWithPreset preset;
    // An empty extension, as GetSelectedExtension gives for anything but one selected item,
    // presets the program choice and remembers nothing.
    if (extension.empty()) {
        preset.choice = ViewDlg::ChoiceProgram;
        return preset;
    }
    const auto remembered = defaults.find(extension);
    // An unseen extension keeps the default choice with index 0, and the caller records it as
    // associated.
    if (remembered == defaults.end()) {
        preset.rememberAssociated = true;
        return preset;
    }
    const int choice = remembered->second.first;
    const std::wstring& program = remembered->second.second;
    // A remembered program missing from the list is appended so that it can be preselected; for
    // example, list {notepad} with remembered (2, editor) becomes {notepad, editor} with index 1.
    if (choice == ViewDlg::ChoiceProgram && !program.empty() &&
        std::find(programs.begin(), programs.end(), program) == programs.end())
        programs.push_back(program);
    const auto at = std::find(programs.begin(), programs.end(), program);
    preset.choice = choice;
    // The viewer and associated choices are stored with an empty program, which gives index 0
    // unless the list itself holds an empty entry.
    preset.programIndex = at == programs.end() ? 0 : static_cast<int>(at - programs.begin());
    return preset;
}

// The open-with dialog --------------------------------------------------------------------------

class ViewDlgImpl : public fw::CDialogImpl<ViewDlgImpl> {
public:
    enum { IDD = IDD_OPEN_WITH };

    // ViewDlg passes itself and owns this object, so the handler outlives the dialog.
    explicit ViewDlgImpl(IViewDlgHandler& handler) : handler_(handler) {}

    // Must be called before DoModal, because OnInitDialog reads these values to set the radio
    // buttons and the combo selection.
    void SetChoice(int choice, int programIndex)
    {
        choice_ = choice;
        programIndex_ = programIndex;
    }
    void SetPrograms(const std::vector<std::wstring>& programs) { programs_ = programs; }
    // After OK this is the combo's full list as read back; after Cancel it is still the list given
    // to SetPrograms.
    std::vector<std::wstring> GetPrograms() const { return programs_; }
    std::wstring GetProgram() const { return programText_; }

    FW_BEGIN_MSG_MAP(ViewDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_RANGE_HANDLER(IDC_OPEN_WITH_VIEWER, IDC_OPEN_WITH_PROGRAM, OnChoiceClicked)
        FW_COMMAND_ID_HANDLER(IDC_OPEN_WITH_BROWSE, OnBrowse)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    HWND Combo() const { return ::GetDlgItem(m_hWnd, IDC_OPEN_WITH_PROGRAMS); }

    // Each entry's length is asked first, and its text is read into a buffer one character longer
    // for the terminator, then trimmed; entries whose length cannot be read are skipped.
    std::vector<std::wstring> ComboEntries() const
    {
        std::vector<std::wstring> entries;
        const int count = static_cast<int>(::SendMessageW(Combo(), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const LRESULT length = ::SendMessageW(Combo(), CB_GETLBTEXTLEN, i, 0);
            if (length == CB_ERR) continue;
            std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
            ::SendMessageW(Combo(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&entry[0]));
            entry.resize(static_cast<size_t>(length));
            entries.push_back(entry);
        }
        return entries;
    }

    void EnableProgramControls()
    {
        // Only the program choice enables the combo and Browse.
        const BOOL enable = choice_ == ViewDlg::ChoiceProgram ? TRUE : FALSE;
        ::EnableWindow(Combo(), enable);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_OPEN_WITH_BROWSE), enable);
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(::GetParent(m_hWnd));
        // The text is pushed before the list is filled, then read back after programIndex_ is
        // selected, so programText_ ends up holding the preselected entry's text.
        dialogs::ExchangeText(m_hWnd, IDC_OPEN_WITH_PROGRAMS, programText_, dialogs::EExchange::ToControls);
        dialogs::ExchangeRadio(m_hWnd, IDC_OPEN_WITH_VIEWER, choice_, dialogs::EExchange::ToControls);
        for (const std::wstring& program : programs_)
            ::SendMessageW(Combo(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(program.c_str()));
        ::SendMessageW(Combo(), CB_SETCURSEL, static_cast<WPARAM>(programIndex_), 0);
        dialogs::ExchangeText(m_hWnd, IDC_OPEN_WITH_PROGRAMS, programText_, dialogs::EExchange::FromControls);
        // Reading the radio back makes choice_ match what the buttons show before the controls are
        // enabled.
        dialogs::ExchangeRadio(m_hWnd, IDC_OPEN_WITH_VIEWER, choice_, dialogs::EExchange::FromControls);
        EnableProgramControls();
        return TRUE;
    }

    LRESULT OnChoiceClicked(WORD code, WORD, HWND, BOOL& handled)
    {
        // The handled range covers the radio ids; notifications other than clicks are passed on
        // unhandled.
        if (code != BN_CLICKED) {
            handled = FALSE;
            return 0;
        }
        dialogs::ExchangeRadio(m_hWnd, IDC_OPEN_WITH_VIEWER, choice_, dialogs::EExchange::FromControls);
        EnableProgramControls();
        return 0;
    }

    // A program chosen by browsing comes first in the list, once.
    LRESULT OnBrowse(WORD, WORD, HWND, BOOL&)
    {
        const std::wstring program = handler_.OnBrowseProgram();
        if (program.empty()) return 0;
        const std::vector<std::wstring> entries = ComboEntries();
        const auto at = std::find(entries.begin(), entries.end(), program);
        // The old copy is deleted first, so a program never appears twice; for example, entries
        // {a, b} after browsing to b become {b, a}, with b selected.
        if (at != entries.end()) ::SendMessageW(Combo(), CB_DELETESTRING, static_cast<WPARAM>(at - entries.begin()), 0);
        ::SendMessageW(Combo(), CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(program.c_str()));
        ::SendMessageW(Combo(), CB_SETCURSEL, 0, 0);
        return 0;
    }

    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        dialogs::ExchangeText(m_hWnd, IDC_OPEN_WITH_PROGRAMS, programText_, dialogs::EExchange::FromControls);
        dialogs::ExchangeRadio(m_hWnd, IDC_OPEN_WITH_VIEWER, choice_, dialogs::EExchange::FromControls);
        // The whole combo list is kept, including browsed programs, so that OpenWith can save it.
        programs_ = ComboEntries();
        // The end code is choice_ itself, which OpenWith compares with the EChoice values.
        EndDialog(choice_);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // OpenWith neither executes nor stores ChoiceCancel.
        EndDialog(ViewDlg::ChoiceCancel);
        return 0;
    }

    std::wstring programText_;
    int choice_ = ViewDlg::ChoiceAssociated;
    int programIndex_ = 0;
    IViewDlgHandler& handler_;
    std::vector<std::wstring> programs_;
};

// ViewDlg ----------------------------------------------------------------------------------------

ViewDlg::ViewDlg(IViewHost& host, ITempsManager& temps, const ViewExecutors& executors)
    : impl_(new ViewDlgImpl(*this)), host_(host), temps_(temps), executors_(executors)
{
}

ViewDlg::~ViewDlg() = default;

// textKinds maps an extension to a kind. Only kind 0 together with a remembered viewer choice
// gives the viewer: {txt:0} with {txt:(0,"")} gives ChoiceViewer, while {txt:1} gives
// ChoiceAssociated whatever is remembered.
ViewDlg::EChoice ViewDlg::DefaultChoice(const std::wstring& extension, const std::map<std::wstring, int>& textKinds,
                                        const ChoiceDefaults& defaults)
{
    if (extension.empty()) return ChoiceAssociated;
    const auto kind = textKinds.find(extension);
    if (kind == textKinds.end() || kind->second != 0) return ChoiceAssociated;
    const auto remembered = defaults.find(extension);
    if (remembered == defaults.end() || remembered->second.first != ChoiceViewer) return ChoiceAssociated;
    return ChoiceViewer;
}

std::wstring ViewDlg::GetSelectedExtension()
{
    const ViewItems selected = host_.GetSelectedItems();
    // Several items, none, or a null entry give an empty extension, and then OpenWith remembers
    // nothing.
    if (selected.size() != 1 || !selected.front()) return std::wstring();
    return ExtensionKey(selected.front()->GetName());
}

void ViewDlg::View()
{
    const std::wstring extension = GetSelectedExtension();
    Settings::Viewer& viewer = GetSettingManager()->GetViewer();
    // View never asks; a remembered program choice still opens the files with the associated
    // program here.
    const EChoice choice = DefaultChoice(extension, viewer.extStatic.Get(), viewer.checkDefault.Get());
    Execute(choice == ChoiceViewer ? executors_.internalViewer : executors_.shell);
}

void ViewDlg::OpenWith()
{
    const ViewItems selected = host_.GetSelectedItems();
    // Goes on only when at least one non-null item that is not a folder is selected.
    if (std::none_of(selected.begin(), selected.end(),
                     [](const boost::shared_ptr<ArchiveItem>& item) { return item && !item->IsFolder(); })) {
        ShowInformation(MessageFormat(IDS_VIEW_SELECT_FILE), MessageFormat(IDS_PROGRAM_NAME), MB_OK, nullptr, true);
        return;
    }
    Settings::Viewer& viewer = GetSettingManager()->GetViewer();
    std::vector<std::wstring> programs = viewer.specProgs.Get();
    // An empty saved list gets the system notepad path, so the combo never starts empty.
    if (programs.empty()) programs.push_back(CombinePath(GetSystemDirectoryPath(), L"notepad.exe"));

    const std::wstring extension = GetSelectedExtension();
    const OpenWithPreset preset = PresetFor(extension, viewer.checkDefault.Get(), programs);
    // Recorded before the dialog runs, so even a cancelled dialog leaves the extension remembered
    // as associated.
    if (preset.rememberAssociated) {
        ChoiceDefaults defaults = viewer.checkDefault.Get();
        defaults[extension] = std::make_pair(static_cast<int>(ChoiceAssociated), std::wstring());
        viewer.checkDefault.Set(defaults);
    }
    impl_->SetChoice(preset.choice, preset.programIndex);
    impl_->SetPrograms(programs);
    const INT_PTR code = impl_->DoModal(DialogOwner());

    switch (code) {
    case ChoiceViewer:
        Execute(executors_.internalViewer);
        break;
    case ChoiceAssociated:
        // The associated program may be the file itself: a program or a script of the archive.
        if (AllowsSelectedFiles(host_)) Execute(executors_.shell);
        break;
    case ChoiceProgram: {
        const std::wstring program = impl_->GetProgram();
        // A path that is not an existing file shows a message and runs nothing; the choice is
        // still stored below.
        if (!FileExists(program))
            ShowProgramError(MessageFormat(IDS_VIEWER_MISSING));
        else
            Execute(executors_.specific(program));
        break;
    }
    default:
        break;
    }
    // Only codes 0 to 2 are stored: a negative code from a failed DoModal and Cancel are skipped,
    // and an empty extension stores nothing.
    if (!extension.empty() && code >= 0 && code != ChoiceCancel) StoreChoice(extension, static_cast<int>(code));
    viewer.specProgs.Set(impl_->GetPrograms());   // saves the settings, also after Cancel
}

void ViewDlg::OpenWithSystemDialog()
{
    // The system's dialog may run the file itself.
    if (!AllowsSelectedFiles(host_)) return;
    Execute(executors_.openWithDialog);
}

void ViewDlg::StoreChoice(const std::wstring& extension, int code)
{
    Settings::Viewer& viewer = GetSettingManager()->GetViewer();
    ChoiceDefaults defaults = viewer.checkDefault.Get();
    // Only the program choice keeps a path; the others store an empty program, which PresetFor
    // maps to index 0.
    defaults[extension] = std::make_pair(code, code == ChoiceProgram ? impl_->GetProgram() : std::wstring());
    viewer.checkDefault.Set(defaults);
}

void ViewDlg::Execute(const ViewExecutor& executor)
{
    ViewItems files = host_.GetSelectedItems();
    // Folders and null entries are dropped first, so files, itemPaths and paths below all share
    // one index.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const boost::shared_ptr<ArchiveItem>& item) { return !item || item->IsFolder(); }),
                files.end());
    std::vector<std::wstring> itemPaths;
    for (const boost::shared_ptr<ArchiveItem>& file : files)
        itemPaths.push_back(CombinePath(file->GetFolderPath(), temps_.GetTempFileName(file->GetName())));
    const std::vector<std::wstring> paths = ViewPathsBelowFolder(itemPaths);
    ViewPlacements placements;
    for (size_t i = 0; i < files.size(); ++i)
        if (!paths[i].empty()) placements.push_back(ViewPlacement{files[i], paths[i]});
    // With nothing left, no temp folder is made, the flag is not raised and no executor runs.
    if (placements.empty()) return;

    const std::wstring folder = temps_.GetUniqueTempPath();
    if (folder.empty()) {
        ShowProgramError(MessageFormat(IDS_NO_TEMP_FOLDER));
        return;
    }
    ViewedFiles viewed;
    for (const ViewPlacement& placement : placements)
        viewed.push_back(
            ViewedFile(CombinePath(folder, placement.path), temps_.GetTempFileName(placement.item->GetName())));
    // Raised just before the hand-off; if ExtractForView throws, the catch lowers it and rethrows,
    // so the counter stays balanced.
    RaiseViewExtractionFlag();
    try {
        // The completion holds what it needs by value: this object may be replaced by the
        // next request before the extraction ends.
        host_.ExtractForView(folder, placements, boost::bind(&OnExtracted, _1, executor, viewed));
    } catch (...) {
        LowerViewExtractionFlag();
        throw;
    }
}

std::wstring ViewDlg::OnBrowseProgram()
{
    std::wstring filters = dialogs::LoadText(IDS_PROGRAM_FILTERS);
    // The resource text separates filter parts with '|'; these become NULs, and two more NULs end
    // the list as GetOpenFileName expects, so "Programs|*.exe" becomes "Programs\0*.exe\0\0\0".
    std::replace(filters.begin(), filters.end(), L'|', L'\0');
    filters += L'\0';
    filters += L'\0';
    wchar_t name[MAX_PATH] = {};
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = DialogOwner();
    open.lpstrFilter = filters.c_str();
    open.nFilterIndex = 1;
    open.lpstrFile = name;
    open.nMaxFile = MAX_PATH;
    open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // Cancel or failure gives an empty string, which OnBrowse ignores; the chosen name is limited
    // to MAX_PATH characters.
    return ::GetOpenFileNameW(&open) ? std::wstring(name) : std::wstring();
}
