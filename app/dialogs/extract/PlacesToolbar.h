// The places bar: four large buttons for the desktop, the documents folder, the computer and
// the network, drawn with the system theme's places-bar look where there is one. A click tells
// the handler which place was chosen; the owner checks the button of the place it shows.
// GUI thread only.
#pragma once

#include "framework/ToolBarCtrl.h"
#include "framework/WindowImpl.h"
#include "Handles.h"

#include <windows.h>

#include <memory>
#include <vector>

class IPlacesToolbarHandler {
public:
    virtual ~IPlacesToolbarHandler() = default;
    virtual void OnDesktop() = 0;
    virtual void OnMyDocuments() = 0;
    virtual void OnMyComputer() = 0;
    virtual void OnNetwork() = 0;
};

class PlacesToolBarImpl;

// The facade: it owns the tool bar and a message-only window that receives the bar's commands
// and notifications.
class PlacesToolbarCtrl : public fw::CWindowImpl<PlacesToolbarCtrl, fw::CWindow,
                                                 fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN>> {
public:
    // handler may be null.
    PlacesToolbarCtrl(IPlacesToolbarHandler* handler, HWND parent, const RECT& rect);
    ~PlacesToolbarCtrl() override;
    PlacesToolbarCtrl(const PlacesToolbarCtrl&) = delete;
    PlacesToolbarCtrl& operator=(const PlacesToolbarCtrl&) = delete;

    HWND GetHwnd() const;
    void CheckDesktop();
    void CheckMyDocuments();
    void CheckMyComputer();
    void CheckNetwork();
    void UncheckAll();

    FW_BEGIN_MSG_MAP(PlacesToolbarCtrl)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnGetToolTip)
        FW_NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, OnCustomDraw)
    FW_END_MSG_MAP()

private:
    void Check(int place, bool checked);
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetToolTip(int, NMHDR* header, BOOL&);
    LRESULT OnCustomDraw(int, NMHDR* header, BOOL&);

    IPlacesToolbarHandler* handler_;
    std::unique_ptr<PlacesToolBarImpl> bar_;
};

// The shell's info tip of a special folder, cut to what a tool tip's own buffer holds
// (79 characters); empty when the shell has none.
std::wstring GetPlaceInfoTip(int csidl);
