// A read-only table of facts (template IDD_PROPERTIES): rows of a label and a value on the one
// page of a tab control, laid out when the window is made, and OK. The values can be selected
// and copied but not changed. While the object exists nothing is dropped on the main window.
#pragma once

#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ValuesDlg;

class PropertiesDlgImpl : public fw::CDialogImpl<PropertiesDlgImpl> {
public:
    enum { IDD = IDD_PROPERTIES };

    explicit PropertiesDlgImpl(const std::wstring& title);
    ~PropertiesDlgImpl() override;

    void SetTitle(const std::wstring& title) { title_ = title; }
    void AddRow(const std::wstring& label, const std::wstring& value) { rows_.emplace_back(label, value); }

    const std::wstring& GetTitle() const { return title_; }
    const std::vector<std::pair<std::wstring, std::wstring>>& GetRows() const { return rows_; }

    FW_BEGIN_MSG_MAP(PropertiesDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnClose)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnClose)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(WORD, WORD, HWND, BOOL&);
    void LayOut(HWND tab);
    void AddRowWindows(int labelWidth, int pageWidth);

    std::wstring title_;
    std::vector<std::pair<std::wstring, std::wstring>> rows_;
    std::unique_ptr<ValuesDlg> values_;
    DialogOpenGuard guard_;
};
