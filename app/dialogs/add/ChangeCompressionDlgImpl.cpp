/*
 * The compression dialog keeps the chosen method, level index and level text in members, which the
 * constructor and the setters preset before the dialog runs. On WM_INITDIALOG it fills both combo
 * boxes from the compressor's lists and selects the preset entries. OK reads the selections back
 * into the members, and Cancel ends the dialog with them untouched.
 */
#include "ChangeCompressionDlgImpl.h"

#include <vector>

ChangeCompressionDlgImpl::ChangeCompressionDlgImpl(const CompressorInfo& compressor)
    : levelIndex_(compressor.defaultLevel), compressor_(compressor)
{
    if (!compressor.methods.empty()) methodName_ = compressor.methods.front();
    // The level text is set only for a default level that indexes the list; otherwise it stays
    // empty while levelIndex_ still holds the default.
    if (compressor.defaultLevel >= 0 && static_cast<size_t>(compressor.defaultLevel) < compressor.levels.size())
        levelName_ = compressor.levels[compressor.defaultLevel];
}

void ChangeCompressionDlgImpl::SetLevelIndex(unsigned index)
{
    // An out-of-range index leaves both the index and the text as they were, so the two stay in
    // step.
    if (index >= compressor_.levels.size()) return;
    levelIndex_ = static_cast<int>(index);
    levelName_ = compressor_.levels[index];
}

LRESULT ChangeCompressionDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow(GetParent());
    FillControls();
    return TRUE;
}

void ChangeCompressionDlgImpl::FillControls()
{
    HWND methods = ::GetDlgItem(m_hWnd, IDC_COMPRESSION_METHOD);
    ::SendMessageW(methods, CB_RESETCONTENT, 0, 0);
    for (const auto& method : compressor_.methods)
        ::SendMessageW(methods, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(method.c_str()));
    // With -1 as the start, CB_FINDSTRINGEXACT searches the whole list, ignoring case; a method
    // that is not in the list falls back to the first entry.
    LRESULT found = ::SendMessageW(methods, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(methodName_.c_str()));
    ::SendMessageW(methods, CB_SETCURSEL, found == CB_ERR ? 0 : found, 0);

    HWND levels = ::GetDlgItem(m_hWnd, IDC_COMPRESSION_LEVEL);
    ::SendMessageW(levels, CB_RESETCONTENT, 0, 0);
    for (const auto& level : compressor_.levels)
        ::SendMessageW(levels, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level.c_str()));
    // The cast turns a negative levelIndex_ into a large unsigned value, so a negative index and
    // one past the list both select the first level.
    const auto count = static_cast<unsigned>(::SendMessageW(levels, CB_GETCOUNT, 0, 0));
    ::SendMessageW(levels, CB_SETCURSEL, static_cast<unsigned>(levelIndex_) < count ? levelIndex_ : 0, 0);
}

std::wstring ChangeCompressionDlgImpl::SelectedText(int comboId, int& selection)
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    // selection receives CB_GETCURSEL's result, which is CB_ERR (-1) when nothing is selected; the
    // text is empty in that case and whenever reading it fails.
    selection = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (selection < 0) return std::wstring();
    LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, selection, 0);
    if (length == CB_ERR) return std::wstring();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    if (::SendMessageW(combo, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text.data())) == CB_ERR)
        return std::wstring();
    return std::wstring(text.data());
}

LRESULT ChangeCompressionDlgImpl::OnOk(WORD, WORD, HWND, BOOL&)
{
    int level = -1, method = -1;
    // With no selection, levelIndex_ becomes -1 and the text becomes empty, yet the dialog still
    // ends with IDOK.
    levelName_ = SelectedText(IDC_COMPRESSION_LEVEL, level);
    levelIndex_ = level;
    methodName_ = SelectedText(IDC_COMPRESSION_METHOD, method);
    EndDialog(IDOK);
    return 0;
}

LRESULT ChangeCompressionDlgImpl::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}
