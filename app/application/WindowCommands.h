// The commands of the main window and its view: the tool bar's look, the status bar, the
// window's title, the view's styles, selection, sorting and printing, opening and viewing of
// items, the archive's properties, the window's placement when it is shown, and the end.
//
// They act on the window's parts, which the composition root makes and owns: the view, the tool
// bar and the status controller exist once the window is built, and are looked up when a
// command runs. GUI thread.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ArchiveModel;
class ArchiveView;
class CMainFrame;
class CommandManager;
class CommandToolBarCtrl;
class HelpCommands;
class IMainWindowProvider;
class IStatusController;
struct ViewPageChanges;

class WindowCommands {
public:
    // The references are the root's own pointers; showCommand is the program's show state.
    WindowCommands(const boost::shared_ptr<CMainFrame>& frame, IMainWindowProvider& mainWindow,
                   const boost::shared_ptr<ArchiveModel>& model, const boost::shared_ptr<ArchiveView>& view,
                   const std::unique_ptr<CommandToolBarCtrl>& toolBar, const boost::shared_ptr<IStatusController>& status,
                   HelpCommands& help, int showCommand)
        : frame_(frame), mainWindow_(mainWindow), model_(model), view_(view), toolBar_(toolBar), status_(status),
          help_(help), showCommand_(showCommand)
    {
    }
    WindowCommands(const WindowCommands&) = delete;
    WindowCommands& operator=(const WindowCommands&) = delete;

    // The window's commands, before the window is built.
    void Register(CommandManager& commands);
    // The view's own commands, once the view is made.
    void RegisterViewCommands(CommandManager& commands);

    // The saved placement, shown with the program's show state.
    void RestoreWindowPlacement();

private:
    void Exit(bool);
    void OpenPaths(const std::vector<std::wstring>& paths);
    void ViewSelectedFileDefault();
    void ViewSelectedFile(bool view);
    void SetToolbarView(int view);
    void ApplyToolbarText();
    void SizeToolbarBand();
    // Command 48: the view settings as stored; of the values the window may show otherwise
    // (sort, list mode, tool bar, status bar) only the changed ones.
    void ApplyViewSettings(const ViewPageChanges& changes);
    void UpdateTitle();
    void UpdateStatusBar();
    void RefreshView();
    void OnShowMainWindow();

    const boost::shared_ptr<CMainFrame>& frame_;
    IMainWindowProvider& mainWindow_;
    const boost::shared_ptr<ArchiveModel>& model_;
    const boost::shared_ptr<ArchiveView>& view_;
    const std::unique_ptr<CommandToolBarCtrl>& toolBar_;
    const boost::shared_ptr<IStatusController>& status_;
    HelpCommands& help_;
    int showCommand_;
};
