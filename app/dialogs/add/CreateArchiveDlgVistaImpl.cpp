/*
 * Shows the archive-name dialog through the system's IFileDialog object: an Open dialog in open
 * mode and a Save dialog in new mode. The constructor makes and configures the object and attaches
 * the embedded sink, which forwards each event to this object as its notifier; only OnFileOk and
 * OnTypeChange act on them. Filters and the filter index are gathered first, then DoModal hands
 * them to the dialog, starts the window search, shows the dialog and detaches the sink. OnFileOk
 * captures the accepted name, which GetFileName prefers over what the dialog reports. The volume
 * and path-root helpers serve the choice of the starting folder.
 */
#include "CreateArchiveDlgVistaImpl.h"

#include "foundation/ResourceStrings.h"
#include "framework/ModalOwner.h"
#include "PathUtils.h"
#include "resource.h"

#include <process.h>
#include <sddl.h>
#include <shlobj.h>

#include <atomic>

namespace {

// The system keeps a dialog's last folder and size under these, apart for the two modes.
const GUID kOpenClientGuid = {0x2d6e4b91, 0x7c30, 0x4a58, {0xb1, 0xf2, 0x93, 0xe0, 0x7d, 0x5c, 0x8a, 0x46}};
const GUID kNewClientGuid = {0x6f1a9c27, 0x3b84, 0x4d0e, {0x8e, 0x75, 0xc4, 0x2b, 0x19, 0xd6, 0x0f, 0x3a}};

// How long the search looks for the window: it ends earlier when it finds it or the dialog ends.
const DWORD kSearchStepMs = 100;
// At most 600 steps of 100 ms each, about one minute of searching.
const int kSearchSteps = 600;

// Guests and anonymous users get no access to the search thread.
const wchar_t kThreadSecurity[] = L"D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

// A text the dialog hands out in memory of the task allocator.
std::wstring ShellString(IFileDialog* dialog, HRESULT (STDMETHODCALLTYPE IFileDialog::*get)(LPWSTR*))
{
    PWSTR text = nullptr;
    // The text was allocated by the dialog. A failure or a null answer gives an empty string;
    // otherwise the text is copied before the memory is freed.
    if (FAILED((dialog->*get)(&text)) || !text) return std::wstring();
    const std::wstring copy = text;
    ::CoTaskMemFree(text);
    return copy;
}

// The file-system path of an item; empty for a virtual one.
std::wstring ItemPath(IShellItem* item)
{
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::wstring();
    // The copy is taken before CoTaskMemFree releases the string the item allocated.
    const std::wstring copy = path;
    ::CoTaskMemFree(path);
    return copy;
}

} // namespace

struct CreateArchiveDlgVistaImpl::WindowSearch {
    // The stop event is manual-reset and starts unset, so once StopWindowSearch sets it, every
    // later wait of the thread returns at once.
    WindowSearch(const std::wstring& caption, DWORD threadId)
        : caption(caption), threadId(threadId), stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~WindowSearch()
    {
        if (stop) ::CloseHandle(stop);
    }
    WindowSearch(const WindowSearch&) = delete;
    WindowSearch& operator=(const WindowSearch&) = delete;

    const std::wstring caption;
    const DWORD threadId;      // the thread that shows the dialog
    // Written once by the search thread and read by GetWindow on the GUI thread, hence atomic.
    std::atomic<HWND> window{nullptr};
    HANDLE stop;               // set when the dialog has ended
};

namespace {

struct CaptionMatch {
    const std::wstring* caption;
    HWND found;
};

BOOL CALLBACK FindByCaption(HWND window, LPARAM context)
{
    auto* match = reinterpret_cast<CaptionMatch*>(context);
    // Hidden windows are skipped. The caption must match the whole window text exactly, and the
    // text is read up to 511 characters.
    if (!::IsWindowVisible(window)) return TRUE;
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    if (*match->caption != text) return TRUE;
    match->found = window;
    // FALSE ends the enumeration at the first match.
    return FALSE;
}

// The search thread holds only the shared state: once the dialog has ended (or the search
// limit is reached) it stops, and whatever it finds afterwards is never written anywhere.
unsigned __stdcall FindDialogWindowByCaption(void* argument)
{
    // The thread owns the heap shared_ptr handed to it, so the WindowSearch lives as long as
    // either the thread or the dialog object holds it.
    std::unique_ptr<boost::shared_ptr<CreateArchiveDlgVistaImpl::WindowSearch>> held(
        static_cast<boost::shared_ptr<CreateArchiveDlgVistaImpl::WindowSearch>*>(argument));
    CreateArchiveDlgVistaImpl::WindowSearch& search = **held;
    for (int step = 0; step < kSearchSteps; ++step) {
        // The wait on stop also serves as the step's pause: any result other than a timeout, such
        // as the event being set, ends the search.
        if (::WaitForSingleObject(search.stop, kSearchStepMs) != WAIT_TIMEOUT) return 0;
        CaptionMatch match{&search.caption, nullptr};
        ::EnumThreadWindows(search.threadId, &FindByCaption, reinterpret_cast<LPARAM>(&match));
        if (match.found) {
            search.window.store(match.found);
            return 0;
        }
    }
    return 0;
}

} // namespace

// Event sink ------------------------------------------------------------------------------------

HRESULT CreateArchiveEventHandler::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    // Every interface asked for is served by this object itself. No reference is counted, since
    // AddRef does nothing.
    if (iid == IID_IUnknown || iid == IID_IFileDialogEvents) {
        *object = static_cast<IFileDialogEvents*>(this);
    } else if (iid == IID_IFileDialogControlEvents) {
        *object = static_cast<IFileDialogControlEvents*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnFileOk(IFileDialog* dialog)
{
    // Without a notifier, every name is accepted; otherwise the notifier's answer, S_FALSE
    // included, goes back to the dialog.
    return notifier_ ? notifier_->OnFileOk(dialog) : S_OK;
}

HRESULT CreateArchiveEventHandler::OnFolderChanging(IFileDialog* dialog, IShellItem* folder)
{
    if (notifier_) notifier_->OnFolderChanging(dialog, folder);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnFolderChange(IFileDialog* dialog)
{
    if (notifier_) notifier_->OnFolderChange(dialog);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnSelectionChange(IFileDialog* dialog)
{
    if (notifier_) notifier_->OnSelectionChange(dialog);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnShareViolation(IFileDialog* dialog, IShellItem* item,
                                                    FDE_SHAREVIOLATION_RESPONSE* response)
{
    if (notifier_) notifier_->OnShareViolation(dialog, item, response);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnTypeChange(IFileDialog* dialog)
{
    if (notifier_) notifier_->OnTypeChange(dialog);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnOverwrite(IFileDialog* dialog, IShellItem* item, FDE_OVERWRITE_RESPONSE* response)
{
    if (notifier_) notifier_->OnOverwrite(dialog, item, response);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnItemSelected(IFileDialogCustomize* customize, DWORD control, DWORD item)
{
    if (notifier_) notifier_->OnItemSelected(customize, control, item);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnButtonClicked(IFileDialogCustomize* customize, DWORD control)
{
    if (notifier_) notifier_->OnButtonClicked(customize, control);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnCheckButtonToggled(IFileDialogCustomize* customize, DWORD control, BOOL checked)
{
    if (notifier_) notifier_->OnCheckButtonToggled(customize, control, checked);
    return S_OK;
}

HRESULT CreateArchiveEventHandler::OnControlActivating(IFileDialogCustomize* customize, DWORD control)
{
    if (notifier_) notifier_->OnControlActivating(customize, control);
    return S_OK;
}

// The dialog ------------------------------------------------------------------------------------

CreateArchiveDlgVistaImpl::CreateArchiveDlgVistaImpl(ICreateArchiveDlgHandler* handler, HWND owner, bool openMode)
    : handler_(handler), owner_(owner), openMode_(openMode)
{
    // A failing step leaves the dialog unmade. COM stays as the program initialised it.
    if (FAILED(::CoCreateInstance(openMode ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr, CLSCTX_ALL,
                                  IID_IFileDialog, reinterpret_cast<void**>(&dialog_))) ||
        !dialog_)
        return;
    if (FAILED(dialog_->SetClientGuid(openMode ? kOpenClientGuid : kNewClientGuid))) return;
    if (FAILED(dialog_->SetTitle(LoadResourceString(openMode ? IDS_OPEN_ARCHIVE_CAPTION : IDS_NEW_ARCHIVE_CAPTION).c_str())))
        return;
    if (FAILED(dialog_->SetFileNameLabel(LoadResourceString(IDS_ARCHIVE_NAME_LABEL).c_str()))) return;
    {
        // The front decides on the name: it finds an archive typed without its extension and
        // explains a missing one itself, and the callers ask about an existing new one.
        FILEOPENDIALOGOPTIONS options = 0;
        if (FAILED(dialog_->GetOptions(&options))) return;
        // Clears only the two prompts and keeps every other option the object reported.
        if (FAILED(dialog_->SetOptions(options & ~(FOS_OVERWRITEPROMPT | FOS_FILEMUSTEXIST)))) return;
    }
    sink_.SetNotifier(this);
    // The sink hands out its own IFileDialogEvents part. If Advise fails, advised_ stays false and
    // the dialog still shows, but no event reaches OnFileOk, so an accepted name ends as 2.
    if (SUCCEEDED(sink_.QueryInterface(IID_IFileDialogEvents, reinterpret_cast<void**>(&events_))) &&
        SUCCEEDED(dialog_->Advise(events_, &cookie_)))
        advised_ = true;
    made_ = true;
}

CreateArchiveDlgVistaImpl::~CreateArchiveDlgVistaImpl()
{
    // The search is told to stop first. The thread keeps its own share of the state and is not
    // waited for.
    StopWindowSearch();
    if (dialog_ && advised_) dialog_->Unadvise(cookie_);
    if (events_) events_->Release();
    if (dialog_) dialog_->Release();
}

int CreateArchiveDlgVistaImpl::DoModal()
{
    result_ = 3;
    // result_ is set to 3 before any check, so an unmade object or an empty filter list returns at
    // once without showing the dialog.
    if (!made_ || filters_.empty()) return result_;
    std::vector<COMDLG_FILTERSPEC> specs;
    // The specs point into the strings of filters_, which outlive the call below.
    for (const auto& filter : filters_) specs.push_back(COMDLG_FILTERSPEC{filter.first.c_str(), filter.second.c_str()});
    dialog_->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    // Only a positive index is applied; 0 leaves the object's own default.
    if (filterNumber_ > 0) dialog_->SetFileTypeIndex(static_cast<UINT>(filterNumber_));

    // Stays 2 until OnFileOk accepts a name and sets it to 1.
    result_ = 2;
    acceptedName_.clear();
    StartWindowSearch();
    HRESULT shown;
    {
        fw::ModalOwnerScope ownerHold(owner_);
        // Show returns only when the dialog ends; OnFileOk runs inside it, on this thread.
        shown = dialog_->Show(owner_);
    }
    StopWindowSearch();
    // The sink is detached after the run, so a later DoModal on the same object gets no events.
    if (advised_) {
        dialog_->Unadvise(cookie_);
        advised_ = false;
    }
    // Any answer other than S_OK, Cancel among them, gives 3.
    if (shown != S_OK) result_ = 3;
    return result_;
}

std::wstring CreateArchiveDlgVistaImpl::GetFileName()
{
    // Once OnFileOk has accepted a name, that name is returned unchanged.
    if (!acceptedName_.empty()) return acceptedName_;
    if (!dialog_) return std::wstring();
    // The name as typed, in the folder shown: some versions of the system's dialog append the
    // shown type's extension to the result ("b.gz" becoming "b.gz.zip"), and the extension is
    // the front's to decide.
    const std::wstring typed = ShellString(dialog_, &IFileDialog::GetFileName);
    if (!typed.empty()) {
        // A typed name that has a drive or share root is taken as it stands. Example: "D:\b.gz"
        // has the root "D:\" and is returned as typed, while "b.gz" in the folder C:\Data is
        // joined with that folder by CombinePath.
        if (!RootOfPath(typed).empty()) return typed;
        IShellItem* folder = nullptr;
        if (SUCCEEDED(dialog_->GetFolder(&folder)) && folder) {
            const std::wstring path = ItemPath(folder);
            folder->Release();
            if (!path.empty()) return CombinePath(path, typed);
        }
    }
    // Falls back to the dialog's result when nothing was typed or the shown folder has no
    // file-system path.
    IShellItem* item = nullptr;
    if (FAILED(dialog_->GetResult(&item)) || !item) return std::wstring();
    const std::wstring name = ItemPath(item);
    item->Release();
    return name;
}

void CreateArchiveDlgVistaImpl::SetFileName(const std::wstring& name)
{
    if (dialog_) dialog_->SetFileName(name.c_str());
}

void CreateArchiveDlgVistaImpl::SetFilters(const std::wstring& list)
{
    size_t at = 0;
    // Parses name, NUL, pattern, NUL pairs, appends them to filters_, and stops at an empty name.
    // Example: for "Zip\0*.zip\0\0", the name ends at 3 and the pattern at 9, giving ("Zip",
    // "*.zip"); at becomes 10, where the next NUL makes the name empty and ends the loop. A last
    // pattern without its NUL runs to the end of the list.
    while (at < list.size()) {
        const size_t nameEnd = list.find(L'\0', at);
        if (nameEnd == std::wstring::npos || nameEnd == at) break;
        const size_t patternEnd = list.find(L'\0', nameEnd + 1);
        const size_t end = patternEnd == std::wstring::npos ? list.size() : patternEnd;
        filters_.emplace_back(list.substr(at, nameEnd - at), list.substr(nameEnd + 1, end - nameEnd - 1));
        at = end + 1;
    }
}

void CreateArchiveDlgVistaImpl::AddFilter(const std::wstring& name, const std::wstring& pattern)
{
    // Appended after any filters already set; DoModal hands all of them to the dialog in this
    // order.
    filters_.emplace_back(name, pattern);
}

void CreateArchiveDlgVistaImpl::SetFilterIndex(int number)
{
    // Kept so that DoModal can apply it again after SetFileTypes, which runs only there.
    filterNumber_ = number;
    if (dialog_) dialog_->SetFileTypeIndex(static_cast<UINT>(number));
}

int CreateArchiveDlgVistaImpl::GetFilterIndex()
{
    UINT number = 0;
    // The dialog's own index when it answers, otherwise the last one set here (0 when none was
    // set).
    if (dialog_ && SUCCEEDED(dialog_->GetFileTypeIndex(&number))) return static_cast<int>(number);
    return filterNumber_;
}

HWND CreateArchiveDlgVistaImpl::GetWindow()
{
    // Null before the first run and until the search thread has found the window.
    return search_ ? search_->window.load() : nullptr;
}

void CreateArchiveDlgVistaImpl::SetFolderAndFileName(const std::wstring& folder, const std::wstring& name)
{
    if (!dialog_) return;
    std::wstring start = folder;
    // An empty or relative folder has no root and so also counts as not ready. The dialog then
    // starts in the user's Documents folder, or with no folder set when that path cannot be had.
    if (!IsVolumeReady(RootOfPath(start))) {
        wchar_t documents[MAX_PATH] = {};
        start = ::SHGetSpecialFolderPathW(nullptr, documents, CSIDL_PERSONAL, FALSE) ? documents : L"";
    }
    IShellItem* item = nullptr;
    if (!start.empty() &&
        FAILED(::SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item))))
        item = nullptr;
    if (!name.empty()) dialog_->SetFileName(name.c_str());
    if (item) {
        dialog_->SetFolder(item);
        item->Release();
    }
}

HRESULT CreateArchiveDlgVistaImpl::OnFileOk(IFileDialog*)
{
    acceptedName_.clear();
    // S_FALSE keeps the dialog open when the handler refuses the name.
    if (handler_ && !handler_->OnOk()) return S_FALSE;
    // Kept as the front accepted it: the dialog may change its own result after this.
    acceptedName_ = GetFileName();
    result_ = 1;
    return S_OK;
}

void CreateArchiveDlgVistaImpl::OnTypeChange(IFileDialog* dialog)
{
    UINT number = 0;
    if (dialog && SUCCEEDED(dialog->GetFileTypeIndex(&number)) && handler_) handler_->OnTypeChange(static_cast<int>(number));
}

void CreateArchiveDlgVistaImpl::StartWindowSearch()
{
    // A search still running is stopped before a new one replaces search_.
    StopWindowSearch();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kThreadSecurity, SDDL_REVISION_1, &descriptor,
                                                                 nullptr))
        return;
    // The caption comes from the same resource as the title the constructor set, so the thread can
    // match the dialog's window text.
    search_.reset(new WindowSearch(LoadResourceString(openMode_ ? IDS_OPEN_ARCHIVE_CAPTION : IDS_NEW_ARCHIVE_CAPTION),
                                   ::GetCurrentThreadId()));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    // The thread receives its own heap shared_ptr and deletes it on exit; this function deletes it
    // only if the thread could not be started.
    auto* held = new boost::shared_ptr<WindowSearch>(search_);
    const uintptr_t thread = ::_beginthreadex(&attributes, 0, &FindDialogWindowByCaption, held, 0, nullptr);
    ::LocalFree(descriptor);
    // The handle is closed at once; the thread is never joined and ends on its own.
    if (thread) ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    else delete held;
}

void CreateArchiveDlgVistaImpl::StopWindowSearch()
{
    // Does not wait: the thread notices within one 100 ms step.
    if (search_ && search_->stop) ::SetEvent(search_->stop);
}

bool IsVolumeReady(const std::wstring& root)
{
    if (root.empty()) return false;
    // SEM_FAILCRITICALERRORS keeps the system from asking for a medium, for example for an empty
    // drive; the previous mode is restored before returning.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    wchar_t volumeName[MAX_PATH] = {};
    wchar_t fileSystem[MAX_PATH] = {};
    const BOOL ready = ::GetVolumeInformationW(root.c_str(), volumeName, MAX_PATH, nullptr, nullptr, nullptr,
                                               fileSystem, MAX_PATH);
    ::SetErrorMode(previous);
    return ready != FALSE;
}

std::wstring RootOfPath(const std::wstring& path)
{
    // Example: "C:foo" gives "C:\".
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
    const bool network = path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
    if (!network) return std::wstring();
    // \\server\share\ : the separator after the share ends the root.
    size_t at = path.find_first_of(L"\\/", 2);
    if (at == std::wstring::npos) return std::wstring();
    at = path.find_first_of(L"\\/", at + 1);
    return (at == std::wstring::npos ? path : path.substr(0, at)) + L"\\";
}
