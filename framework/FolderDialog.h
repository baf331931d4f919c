// The system's browse-for-folder dialog behind an object: it holds the browse parameters, runs
// SHBrowseForFolderW and hands the dialog's callback events to the derived class T, which
// defines OnInitialized, OnSelChanged, OnValidateFailed and OnIUnknown.
//
// COM must be initialised on the calling thread (the new-style dialog needs it).
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace fw {

template <class T>
class CFolderDialogImpl {
public:
    explicit CFolderDialogImpl(UINT flags, HWND owner = nullptr)
    {
        browseInfo_.hwndOwner = owner;
        browseInfo_.pidlRoot = nullptr;
        browseInfo_.pszDisplayName = displayName_;
        browseInfo_.lpszTitle = nullptr;
        browseInfo_.ulFlags = flags;
        browseInfo_.lpfn = &CFolderDialogImpl::BrowseCallback;
        browseInfo_.lParam = reinterpret_cast<LPARAM>(this);
    }
    virtual ~CFolderDialogImpl() { FreeResult(); }
    CFolderDialogImpl(const CFolderDialogImpl&) = delete;
    CFolderDialogImpl& operator=(const CFolderDialogImpl&) = delete;

    // Runs the dialog and returns when it has ended: IDOK when a folder was chosen (and, with
    // BIF_RETURNONLYFSDIRS, its path obtained), else IDCANCEL.
    INT_PTR DoModal()
    {
        FreeResult();
        folderPath_.clear();
        result_ = ::SHBrowseForFolderW(&browseInfo_);
        browseWindow_ = nullptr;
        if (!result_) return IDCANCEL;
        if (browseInfo_.ulFlags & BIF_RETURNONLYFSDIRS) {
            wchar_t path[MAX_PATH + 1] = {};
            if (!::SHGetPathFromIDListW(result_, path)) return IDCANCEL;
            folderPath_ = path;
        }
        return IDOK;
    }

    // While the dialog runs: selects a folder by path or by item-identifier list.
    void SetSelection(const std::wstring& path)
    {
        if (browseWindow_)
            ::SendMessageW(browseWindow_, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    }
    void SetSelection(PCIDLIST_ABSOLUTE list)
    {
        if (browseWindow_) ::SendMessageW(browseWindow_, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(list));
    }

    // The text above the folder tree; it is taken at the next DoModal.
    void SetTitle(const std::wstring& title)
    {
        title_ = title;
        browseInfo_.lpszTitle = title_.empty() ? nullptr : title_.c_str();
    }

    const std::wstring& GetFolderPath() const { return folderPath_; }
    PCIDLIST_ABSOLUTE GetSelectedItem() const { return result_; }

protected:
    UINT GetFlags() const { return browseInfo_.ulFlags; }

private:
    static int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data)
    {
        auto* self = reinterpret_cast<CFolderDialogImpl*>(data);
        T* derived = static_cast<T*>(self);
        switch (message) {
        case BFFM_INITIALIZED:
            self->browseWindow_ = window;
            derived->OnInitialized(window);
            break;
        case BFFM_SELCHANGED:
            derived->OnSelChanged(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
            break;
        case BFFM_VALIDATEFAILEDW:
            return derived->OnValidateFailed(reinterpret_cast<const wchar_t*>(lParam));
        case BFFM_IUNKNOWN:
            derived->OnIUnknown(reinterpret_cast<IUnknown*>(lParam));
            break;
        default:
            break;
        }
        return 0;
    }

    void FreeResult()
    {
        if (result_) ::CoTaskMemFree(result_);
        result_ = nullptr;
    }

    BROWSEINFOW browseInfo_{};
    wchar_t displayName_[MAX_PATH] = {};
    PIDLIST_ABSOLUTE result_ = nullptr;
    std::wstring folderPath_;
    std::wstring title_;
    HWND browseWindow_ = nullptr;
};

// The dialog as it comes, for a caller that needs none of its events.
class CFolderDialog : public CFolderDialogImpl<CFolderDialog> {
public:
    using CFolderDialogImpl<CFolderDialog>::CFolderDialogImpl;
    void OnInitialized(HWND) {}
    void OnSelChanged(PCIDLIST_ABSOLUTE) {}
    int OnValidateFailed(const wchar_t*) { return 0; }
    void OnIUnknown(IUnknown*) {}
};

} // namespace fw
