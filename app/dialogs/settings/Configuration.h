// The settings dialog: a tab control over four pages (General, Folders, Shell integration,
// View). OK saves every page in tab order, unless a page refuses what it shows: then the dialog
// shows that page and says why, and nothing is saved. Cancel only closes: what a page stored
// before (a chosen folder, the reset buttons) stays stored.
#pragma once

#include "PageLogic.h"
#include "ViewPageChanges.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// The dialog's events, as its window hands them on.
class IConfigurationHandler {
public:
    virtual void CreatePages() = 0;
    virtual void OnOk() = 0;
    virtual void OnCancel() = 0;
    virtual void OnTabChanged() = 0;
    virtual ~IConfigurationHandler() = default;
};

// The dialog window.
class IConfigurationImpl {
public:
    // The tab control's display area in the dialog's client coordinates.
    virtual void GetPageRect(RECT& rect) = 0;
    virtual int GetCurSel() = 0;
    virtual void SetCurSel(int index) = 0;
    virtual void InsertTab(int index, const std::wstring& title) = 0;
    virtual HWND GetHwnd() = 0;
    virtual void End(int result) = 0;
    virtual int DoModal(HWND parent) = 0;
    virtual ~IConfigurationImpl() = default;
};

class Configuration : public IConfigurationHandler {
public:
    // applyViewSettings has the main window apply the view settings (the View page runs it
    // when it is saved, with what the user changed there).
    explicit Configuration(const boost::function<void(const ViewPageChanges&)>& applyViewSettings =
                               boost::function<void(const ViewPageChanges&)>());
    ~Configuration() override;
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Runs the dialog modally over the main window: 1 after OK, 2 after Cancel, -1 when it
    // cannot be shown.
    int Show();

    void CreatePages() override;
    void OnOk() override;
    void OnCancel() override;
    void OnTabChanged() override;

private:
    void AddPage(const boost::shared_ptr<IPageLogic>& page);
    void LayoutPages();

    boost::function<void(const ViewPageChanges&)> applyViewSettings_;
    std::vector<boost::shared_ptr<IPageLogic>> pages_;
    // The window object; the dialog-open flag is raised while it exists, whatever the run's end.
    std::unique_ptr<IConfigurationImpl> impl_;
};
