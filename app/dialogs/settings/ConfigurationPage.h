// The template of every settings page (and of the file-type dialog): a dialog over the page
// class T with the template DialogId, which keeps the page's exchangers and loads and saves them.
//
// Made with a parent window it is a child dialog of that window at once, hidden until told to
// show; made without one the owner runs it modally. A page window loads its controls only once
// the loop of the dialog around it runs (a posted message), so every page of the settings
// dialog is made before the first one loads.
#pragma once

#include "framework/DialogImpl.h"
#include "framework/UxTheme.h"
#include "PageLogic.h"

#include <uxtheme.h>

#include <vector>

// Posted by a page to itself when its window is made: time to load.
const UINT kPageInitMessage = 0x7E9;

template <class T, int DialogId>
class ConfigurationPage : public fw::CDialogImpl<T>, public IPageLogic {
public:
    enum { IDD = DialogId };

    ConfigurationPage() = default;
    explicit ConfigurationPage(HWND parent) { this->Create(parent); }
    ConfigurationPage(const ConfigurationPage&) = delete;
    ConfigurationPage& operator=(const ConfigurationPage&) = delete;

    void OnInit() override { LoadAll(); }
    void Move(const RECT& r) override
    {
        ::MoveWindow(this->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    void Show(bool visible) override { ::ShowWindow(this->m_hWnd, visible ? SW_SHOWNORMAL : SW_HIDE); }
    void LoadAll() override
    {
        for (IExchangeLogic* exchanger : exchangers_) exchanger->Exchange(false);
    }
    boost::optional<MessageFormat> CheckBeforeSave() override { return boost::none; }
    void SaveAll() override
    {
        for (IExchangeLogic* exchanger : exchangers_) exchanger->Exchange(true);
    }
    HWND GetItem(int id) override { return ::GetDlgItem(this->m_hWnd, id); }
    void AddExchanger(IExchangeLogic* exchanger) override { exchangers_.push_back(exchanger); }

    FW_BEGIN_MSG_MAP(ConfigurationPage)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(kPageInitMessage, OnPageInit)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        UxEnableThemeDialogTexture(this->m_hWnd, ETDT_ENABLETAB);
        ::PostMessageW(this->m_hWnd, kPageInitMessage, 0, 0);
        return TRUE;
    }
    LRESULT OnPageInit(UINT, WPARAM, LPARAM, BOOL&)
    {
        OnInit();
        return 1;
    }

    std::vector<IExchangeLogic*> exchangers_;
};
