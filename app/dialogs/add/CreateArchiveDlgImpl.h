// The archive-name dialog on the classic Open dialog (open mode) or Save dialog (new mode), with
// an empty child template of the program's own, hooked for its remembered place and a height
// that keeps the places bar's first four buttons. The system asks nothing about an existing
// file: the callers do. GUI thread only.
#pragma once

#include "CommonOpenSaveDlg.h"
#include "ICreateArchiveDlg.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

class CreateArchiveDlgImpl : public ICreateArchiveDlg, public CommonOpenSaveDlg {
public:
    CreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool openMode, HWND owner);
    // Stores the place the window had into the settings of its mode.
    ~CreateArchiveDlgImpl() override;

    int DoModal() override;
    std::wstring GetFileName() override;
    void SetFileName(const std::wstring& name) override;
    void SetFilters(const std::wstring& list) override;
    void AddFilter(const std::wstring& name, const std::wstring& pattern) override;
    void SetFilterIndex(int number) override;
    int GetFilterIndex() override { return static_cast<int>(ofn_.nFilterIndex); }
    HWND GetWindow() override { return child_; }
    void SetFolderAndFileName(const std::wstring& folder, const std::wstring& name) override;

    // The filter text as the common dialog reads it (name, NUL, pattern, NUL, ..., NUL).
    const std::vector<wchar_t>& GetFilterText() const { return filterText_; }

    // CommonOpenSaveDlg
    void OnShow() override;

private:
    static UINT_PTR CALLBACK ChildHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND child);
    LRESULT OnNotify(const OFNOTIFYW& notify);

    std::vector<wchar_t> filterText_;
    bool openMode_;
    ICreateArchiveDlgHandler* handler_;
    HWND owner_;
    std::vector<wchar_t> fileName_;
    std::vector<wchar_t> fileTitle_;
    std::wstring initialFolder_;
    OPENFILENAMEW ofn_{};
    HWND child_ = nullptr;
};

// The smallest window height that keeps the places bar's first (at most four) buttons: the
// window's height less the bar's window height, plus the bar's frame and the bottom of the last
// button kept (0 without buttons).
int ClassicMinimumHeight(int windowHeight, int barWindowHeight, int barClientHeight, int keptButtonBottom);
