// The dialog in which the user picks the compression method and level of one compressor.
// OK takes the chosen method, level index and level text; Cancel leaves them.
#pragma once

#include "CompressorInfo.h"
#include "framework/DialogImpl.h"
#include "framework/MessageMap.h"
#include "resource.h"

#include <string>

class ChangeCompressionDlgImpl : public fw::CDialogImpl<ChangeCompressionDlgImpl> {
public:
    enum { IDD = IDD_COMPRESSION };

    // Starts with the compressor's first method and its default level.
    explicit ChangeCompressionDlgImpl(const CompressorInfo& compressor);
    ~ChangeCompressionDlgImpl() override = default;

    // Replaces the method without checking it against the compressor's list.
    void SetMethodName(const std::wstring& method) { methodName_ = method; }
    // Ignored for an index that is not below the number of levels.
    void SetLevelIndex(unsigned index);
    std::wstring GetMethodName() const { return methodName_; }
    int GetLevelIndex() const { return levelIndex_; }
    std::wstring GetLevelName() const { return levelName_; }

    FW_BEGIN_MSG_MAP(ChangeCompressionDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    void FillControls();
    std::wstring SelectedText(int comboId, int& selection);

    std::wstring methodName_;
    int levelIndex_;
    std::wstring levelName_;
    CompressorInfo compressor_;
};
