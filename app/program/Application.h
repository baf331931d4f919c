// The one object that holds the program together: it owns the main frame, the archive model,
// the command-line processor, the resource library and the pieces of the user interface; it
// registers the numbered commands and carries out the application-level ones.
//
// Towards the frame it is the GUIBuilder that builds and takes down the user interface; towards
// every other part it is the IMainWindowProvider reached through GetMainWindowProvider. It lives
// on the run function's stack, on the GUI thread.
#pragma once

#include "AddCommands.h"
#include "ArchiveSession.h"
#include "ArchiveToolCommands.h"
#include "CommandParams.h"
#include "CommandTables.h"
#include "ExtractCommands.h"
#include "GUIBuilder.h"
#include "Handles.h"
#include "IdleJob.h"
#include "IUpdateController.h"
#include "MainWindowProvider.h"
#include "MessageLoop.h"
#include "Module.h"
#include "TransferCommands.h"
#include "WindowLockCount.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class ApplicationProviderProxyHolder;
class ArchiveModel;
class ArchiveView;
class ArchiveWriteBack;
class CMainFrame;
class CommandLineProcessor;
class CommandMenu;
class CommandToolBarCtrl;
class DeleteTestSfxCommands;
class DeleteTestSfxHost;
class IObserver;
class IRecentArchives;
class IStatusController;
class TempsHandler;

// Lexorn.dll could not be loaded: without it the program has no texts, menus or dialogs.
class ResourceLibraryMissing : public std::runtime_error {
public:
    ResourceLibraryMissing() : std::runtime_error("Lexorn.dll cannot be loaded") {}
};

class Application : public GUIBuilder,
                    public IMainWindowProvider,
                    private ICommandState,
                    private IArchiveSessionHost,
                    private IAddCommandsHost,
                    private IArchiveToolsHost,
                    private IExtractCommandsHost {
public:
    // Builds everything, creates the main window and hands the command line over; the window
    // is shown unless the command line names something to do. Throws ResourceLibraryMissing.
    Application(const std::wstring& commandLine, fw::Module* module, int showCommand);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The GUI thread's message loop; returns the program's exit code (ExitCodes.h).
    int Run();

    // GUIBuilder
    void BuildUI(CMainFrame& frame) override;
    void DestroyUI() override;

    // IMainWindowProvider
    void LockMainWindow(bool waitCursor) override;
    void UnlockMainWindow() override;
    HWND GetMainWindow() override;
    IClipboardHandler* GetClipboardHandler() override;
    IAddingFilesHandler* GetAddingFilesHandler() override;

    // Enable tests of the menu bar and tool bar.
    bool IsArchiveOpen() override;
    bool IsArchiveCreated() override;
    bool CanRunOperation(int operation) override;
    bool CanCheckForUpdates() override;

    // Lock and unlock on the GUI thread: the first lock disables the frame, the last unlock
    // enables it again; an unlock without a lock is ignored.
    void LockOnGuiThread(bool waitCursor);
    void UnlockOnGuiThread();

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

    // IExtractCommandsHost, and the extract commands (ApplicationExtract.cpp)
    IExtractSource* GetExtractSource() override;
    void OpenFolderWindow(const std::wstring& folder) override;
    void RegisterExtractCommands();
    ExtractCommands& Extracting();
    void OnStdExtract();
    void StdExtractFromArchive(const StdExtarctArchiveParam& param);
    void TempExtract(const TempExtarctArchiveParam& param);
    void BatchExtractFromArchive(const BatchExtractArchiveParam& param);
    void SelectiveExtract(const SelectiveExtractArchiveParam& param);

    // IAddCommandsHost, and the add commands (ApplicationAdd.cpp)
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) override;
    bool ShowAddDroppedDialog(const std::vector<std::wstring>& paths) override;
    void ExitProgram() override;
    void RegisterAddCommands();
    AddCommands& Adding();

    // IArchiveToolsHost, and the commands on the archive as a whole (ApplicationTools.cpp)
    bool AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice) override;
    bool AskEncryptionPassword(bool zip, std::wstring& password) override;
    void RegisterToolCommands();
    ArchiveToolCommands& Tools();
    // Command 60 with a completion, waited for: the temporary files' write-back.
    bool WriteBackThroughCommand(const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                 const std::wstring& password);

    // Start-up
    void LoadResourceLibrary();
    void RegisterCommands();
    void RegisterViewCommands();
    void BuildMainMenu();
    bool CreateMainFrame();
    void RestoreWindowPlacement();
    void CheckAssociationsAtStartup();
    void RunAfterFirstPaint();

    // Commands of the archive (the opening and closing are the session's)
    void OnOpenArchive();
    bool OpenArchive(const OpenArchiveParam& param) override;
    void OpenArchiveFromRecent(unsigned commandId);
    void CloseArchive();
    void CloseArchiveWithTimes(const CloseArchiveParam& param);

    // Window and view commands
    void Exit(bool);
    void OpenPaths(const std::vector<std::wstring>& paths);
    void ViewSelectedFileDefault();
    void ViewSelectedFile(bool view);
    void SetToolbarView(int view);
    void ApplyToolbarText();
    void SizeToolbarBand();
    void ApplyViewSettings();
    void CheckForUpdates(bool manual);
    void UpdateTitle();
    void UpdateStatusBar();
    void RefreshView();
    void OnShowMainWindow();
    void SetPassword();

    fw::Module* module_;
    fw::CMessageLoop loop_;
    boost::shared_ptr<handles::ModuleHandle> resourceLibrary_;
    boost::shared_ptr<CMainFrame> mainFrame_;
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
    boost::shared_ptr<IUpdateController> updateController_;
    boost::shared_ptr<IObserver> statusView_;
    std::unique_ptr<ArchiveWriteBack> writeBack_;
    boost::shared_ptr<TempsHandler> tempsHandler_;
    std::unique_ptr<ArchiveSession> session_;
    std::unique_ptr<ApplicationProviderProxyHolder> providerProxy_;
    std::unique_ptr<AddCommands> addCommands_;
    std::unique_ptr<ArchiveToolCommands> toolCommands_;
    std::unique_ptr<ExtractCommands> extractCommands_;
    std::unique_ptr<IExtractSource> extractSource_;
    WindowLockCount windowLocks_;   // GUI thread only

    // Delete, test and self-extractor (commands 9, 25, 23), the comment and about boxes (49, 54)
    void RegisterDeleteTestSfxCommands();
    void OnDelete();
    void DeleteFromArchive(const DeleteFromArchiveParam& param);
    void OnTestArchive();
    void TestArchive(const TestParam& param);
    void OnMakeSfx();
    boost::shared_ptr<DeleteTestSfxHost> deleteTestSfxHost_;
    boost::shared_ptr<DeleteTestSfxCommands> deleteTestSfx_;
};
