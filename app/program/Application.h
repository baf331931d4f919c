// The program's composition root: it makes and owns the command table, the main frame with the
// main window's provider, the archive model and session, the command-line processor, the
// resource library, the pieces of the user interface and the command groups, and hands each
// part references to what it uses. The command groups register their own commands; the root
// answers what they ask of the program around them.
//
// Towards the frame it is the GUIBuilder that builds and takes down the user interface. It
// lives on the run function's stack, on the GUI thread.
#pragma once

#include "application/AddCommands.h"
#include "application/ArchiveSession.h"
#include "application/ArchiveToolCommands.h"
#include "application/CommandManager.h"
#include "application/ExtractCommands.h"
#include "application/TransferCommands.h"
#include "commands/CommandParams.h"
#include "commands/CommandTables.h"
#include "framework/IdleJob.h"
#include "framework/MessageLoop.h"
#include "framework/Module.h"
#include "Handles.h"
#include "MainFrameProvider.h"
#include "mainwindow/GUIBuilder.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class ArchiveModel;
class ArchiveView;
class ArchiveWriteBack;
class CMainFrame;
class CommandLineProcessor;
class CommandMenu;
class CommandToolBarCtrl;
class DeleteTestSfxCommands;
class HelpCommands;
class SettingsCommands;
class DeleteTestSfxHost;
class IObserver;
class IRecentArchives;
class IStatusController;
class TempsHandler;
class WindowCommands;

// Lexorn.dll could not be loaded: without it the program has no texts, menus or dialogs.
class ResourceLibraryMissing : public std::runtime_error {
public:
    ResourceLibraryMissing() : std::runtime_error("Lexorn.dll cannot be loaded") {}
};

class Application : public GUIBuilder,
                    private ICommandState,
                    private IArchiveSessionHost,
                    private IAddCommandsHost,
                    private IArchiveToolsHost,
                    private IExtractCommandsHost {
public:
    // Builds everything, creates the main window and hands the command line over; the window
    // is shown unless the command line names something to do. Throws ResourceLibraryMissing.
    Application(const std::wstring& commandLine, fw::Module* module, int showCommand);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The GUI thread's message loop; returns the program's exit code (ExitCodes.h).
    int Run();

    // The table of the numbered commands and the main window's provider, as the root hands
    // them to the parts it makes.
    CommandManager& Commands() { return commands_; }
    IMainWindowProvider& MainWindow() { return mainWindow_; }
    HWND GetMainWindow() { return mainWindow_.GetMainWindow(); }

    // GUIBuilder
    void BuildUI(CMainFrame& frame) override;
    void DestroyUI() override;

    // Enable tests of the menu bar and tool bar.
    bool IsArchiveOpen() override;
    bool IsArchiveCreated() override;
    bool CanRunOperation(int operation) override;
    bool CanCheckForUpdates() override;

private:
    // ICommandState (the view's answers)
    bool HasItems() override;
    bool CanPaste() override;

    // IArchiveSessionHost
    HWND GetOwnerWindow() override { return GetMainWindow(); }
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override;
    void ClearOwnClipboard() override;
    boost::shared_ptr<IRecentArchives> GetRecentArchives() override { return recentArchives_; }
    bool AskArchiveToOpen(std::wstring& path) override;
    void OnOpenEnded(const std::wstring& path, bool opened) override;

    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion,
                                                               const std::vector<std::wstring>& archives) override;

    // IExtractCommandsHost (ApplicationExtract.cpp)
    IExtractSource* GetExtractSource() override;
    void OpenFolderWindow(const std::wstring& folder) override;

    // IAddCommandsHost (ApplicationAdd.cpp)
    bool OpenArchive(const OpenArchiveParam& param) override;
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) override;
    bool ShowAddDroppedDialog(const std::vector<std::wstring>& paths) override;
    void ExitProgram() override;

    // IArchiveToolsHost (ApplicationTools.cpp)
    bool AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice) override;
    bool AskEncryptionPassword(bool zip, std::wstring& password) override;

    // Start-up
    void LoadResourceLibrary();
    void MakeCommandGroups();
    void MakeDeleteTestSfxCommands();
    void RegisterCommands();
    void BuildMainMenu();
    bool CreateMainFrame();
    void CheckAssociationsAtStartup();
    void RunAfterFirstPaint();

    fw::Module* module_;
    fw::CMessageLoop loop_;
    boost::shared_ptr<handles::ModuleHandle> resourceLibrary_;
    // The table outlives every part that registers or issues commands.
    CommandManager commands_;
    // The groups whose handlers run on the window's parts outlive those parts.
    std::unique_ptr<WindowCommands> windowCommands_;
    std::unique_ptr<SettingsCommands> settingsCommands_;
    boost::shared_ptr<CMainFrame> mainFrame_;
    MainFrameProvider mainWindow_;
    int showCommand_;
    // A start with a command line makes the shell's icon lists beside the window's creation and
    // gives them to the view as it is built; a start without one gives them once it is painted.
    bool iconListsWithTheWindow_;
    // The file-type question and the update check of a start without a command line, after the
    // window's first paint: the file types come from the engine, whose libraries they load.
    std::unique_ptr<fw::CIdleJob> afterFirstPaint_;
    std::unique_ptr<CommandMenu> commandMenu_;
    std::unique_ptr<CommandToolBarCtrl> commandToolBar_;
    boost::shared_ptr<ArchiveModel> model_;
    TransferCommands transferCommands_;
    boost::shared_ptr<ArchiveView> archiveView_;
    boost::shared_ptr<IRecentArchives> recentArchives_;
    std::unique_ptr<CommandLineProcessor> commandLineProcessor_;
    boost::shared_ptr<IStatusController> statusController_;
    boost::shared_ptr<IObserver> statusView_;
    std::unique_ptr<ArchiveWriteBack> writeBack_;
    boost::shared_ptr<TempsHandler> tempsHandler_;
    std::unique_ptr<ArchiveSession> session_;

    // The command groups, with what they ask of the program around them.
    std::unique_ptr<AddCommands> addCommands_;
    std::unique_ptr<ArchiveToolCommands> toolCommands_;
    std::unique_ptr<ExtractCommands> extractCommands_;
    std::unique_ptr<IExtractSource> extractSource_;
    boost::shared_ptr<DeleteTestSfxHost> deleteTestSfxHost_;
    boost::shared_ptr<DeleteTestSfxCommands> deleteTestSfx_;
    std::unique_ptr<HelpCommands> helpCommands_;
};
