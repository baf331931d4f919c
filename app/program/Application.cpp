/*
 * Builds the program at start, runs its message loop and takes it down again. The constructor
 * loads the resource library, makes and registers the command groups, and creates the main frame.
 * It then wires the model's observers, the write-back and the temps handler, and hands the command
 * line to its processor. The destructor stops the command-line worker first and clears the model
 * and view pointers before those objects go. The remaining methods answer the menu and tool bar
 * enable tests and what the session and command groups ask of the program, each checking that the
 * object it reaches exists.
 */
#include "Application.h"

#include "addfiles/ArchiveWriteBack.h"
#include "addfiles/TempsHandler.h"
#include "application/CommandExecutors.h"
#include "application/DeleteTestSfxCommands.h"
#include "application/HelpCommands.h"
#include "application/OperationLauncher.h"
#include "application/SettingsCommands.h"
#include "application/WindowCommands.h"
#include "cmdline/CommandLineProcessor.h"
#include "dialogs/add/CreateArchiveDlg.h"
#include "dialogs/update/ProgramUpdateCheck.h"
#include "ExitCodes.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TimerManager.h"
#include "mainwindow/CommandMenu.h"
#include "mainwindow/CommandToolBarCtrl.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/StatusController.h"
#include "mainwindow/StatusView.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "progress/ops/OperationChecks.h"
#include "progress/ViewedFiles.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "settings/SettingsSaveReports.h"
#include "temps/TempsManager.h"
#include "update/IUpdateController.h"

#include <boost/make_shared.hpp>

// Members are built in declaration order, so mainFrame_ receives a reference to mainWindow_ before
// that member is constructed; the frame may keep the reference but not call through it yet. An
// empty command line leaves iconListsWithTheWindow_ false.
Application::Application(const std::wstring& commandLine, fw::Module* module, int showCommand)
    : module_(module), mainFrame_(boost::make_shared<CMainFrame>(*this, commands_, mainWindow_)),
      mainWindow_(*mainFrame_, archiveView_), showCommand_(showCommand),
      iconListsWithTheWindow_(!commandLine.empty()), transferCommands_(commands_)
{
    model_ = boost::make_shared<ArchiveModel>();
    // The session binds to *model_, so the model has to exist first.
    session_.reset(new ArchiveSession(*model_, *TempsManager::Instance(), *this, mainWindow_));
    commandLineProcessor_.reset(new CommandLineProcessor(commands_, &mainWindow_));
    // The loop is added before the try, so the catch can always remove it again.
    module_->AddMessageLoop(&loop_);
    try {
        LoadResourceLibrary();
        // The groups are made before they register, because RegisterCommands calls through their
        // pointers, which are null until then.
        MakeCommandGroups();
        RegisterCommands();
        // Creating the window builds the user interface (BuildUI).
        if (!CreateMainFrame()) throw std::runtime_error("The main window cannot be created.");

        // The callback factory and its logics live on this thread from now on.
        CreateOperationCallback(OpGeneric, OperationCompletion(), std::vector<std::wstring>());
        model_->AddObserver(archiveView_);
        model_->AddObserver(statusView_);
        // From here on, locks from other threads are carried to this thread instead of running
        // where they are called.
        mainWindow_.CarryLocksToGuiThread();
        GUIThreadCommandExecutor::Instance();
        GetTimerManager()->Create();
        CreateMessageFactory();
        ReportAutoSaveFailures();

        ITempsManager* temps = TempsManager::Instance();
        // The write-back is made after registration; the starter built in MakeCommandGroups reads
        // writeBack_ only when a command runs.
        writeBack_.reset(new ArchiveWriteBack(*model_, *temps, &mainWindow_));
        SetViewedFileRegistry(writeBack_.get());
        tempsHandler_ = boost::make_shared<TempsHandler>(
            [this](const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password) {
                return ArchiveToolCommands::WriteBackThroughCommand(commands_, files, password);
            });
        // The temps manager gets a raw pointer, while tempsHandler_ keeps the object alive.
        temps->SetHandler(tempsHandler_.get());
        helpCommands_->StartUpdates(CreateUpdateController());

        // When Process returns true the command line has taken over and the frame stays hidden;
        // otherwise the saved placement is restored.
        if (commandLineProcessor_->Process(commandLine)) {
            mainFrame_->ShowWindow(SW_HIDE);
            archiveView_->AttachIconLists();
        } else {
            windowCommands_->RestoreWindowPlacement();
            // Painted: the list and the tree get their icons now, before the message loop runs.
            archiveView_->AttachIconLists();
            // The questions of a start come once the loop has painted the window.
            if (showCommand_ != SW_HIDE)
                afterFirstPaint_.reset(new fw::CIdleJob(loop_, [this] { RunAfterFirstPaint(); }));
        }
    } catch (...) {
        // The catch runs however far the try got, so each undo step has to cope with a part never
        // set up, as the m_hWnd check does for the window. The rethrow passes
        // ResourceLibraryMissing or the runtime_error on to the caller.
        StopReportingAutoSaveFailures();
        ReleaseMessageFactory();
        SetViewedFileRegistry(nullptr);
        if (mainFrame_->m_hWnd) mainFrame_->DestroyWindow();
        module_->RemoveMessageLoop();
        throw;
    }
}

Application::~Application()
{
    // The command line's worker may still be running a command: it ends before the objects
    // its commands reach.
    commandLineProcessor_.reset();
    // The add commands and the session go before the model they hold references to.
    addCommands_.reset();
    session_.reset();
    // Swapping into locals nulls model_ and archiveView_ before the objects are destroyed, so an
    // enable test reached meanwhile, such as IsArchiveOpen or HasItems, returns false. The model
    // is released before the view.
    boost::shared_ptr<ArchiveModel> model;
    model.swap(model_);
    boost::shared_ptr<ArchiveView> view;
    view.swap(archiveView_);
    model.reset();
    view.reset();
    StopReportingAutoSaveFailures();
    ReleaseMessageFactory();
    SetViewedFileRegistry(nullptr);
    module_->RemoveMessageLoop();
}

int Application::Run()
{
    loop_.Run();
    // Example: any failure reported by the command line gives kExitFailed (1); otherwise the
    // result is kExitSucceeded (0).
    return commandLineProcessor_->RunFailed() ? kExitFailed : kExitSucceeded;
}

void Application::RegisterCommands()
{
    addCommands_->Register(commands_);
    toolCommands_->Register(commands_);
    session_->Register(commands_);
    deleteTestSfx_->Register(commands_);
    extractCommands_->Register(commands_);
    settingsCommands_->Register(commands_);
    helpCommands_->Register(commands_);
    windowCommands_->Register(commands_);
}

void Application::MakeCommandGroups()
{
    // Made here, on the GUI thread, before any command can reach them from another thread.
    ITempsManager& temps = *TempsManager::Instance();
    addCommands_.reset(new AddCommands(*model_, temps, *this, GetWindowAddDialogs()));
    // The write-back object is made after the commands are registered: it is looked up when
    // the command runs.
    WriteBackStarter writeBack = [this](const UpdateArchiveParam& param) {
        // If no write-back exists yet, the finish callback, when one was given, gets false, so the
        // caller is not left waiting.
        if (writeBack_) {
            writeBack_->Start(param.GetFiles(), param.GetPassword(), param.GetOnFinish());
            return;
        }
        if (CommandCompletion done = param.GetOnFinish()) done(false);
    };
    toolCommands_.reset(new ArchiveToolCommands(*model_, temps, *this, writeBack));
    extractCommands_.reset(new ExtractCommands(*model_, *this));
    MakeDeleteTestSfxCommands();
    settingsCommands_.reset(new SettingsCommands);
    helpCommands_.reset(new HelpCommands);
    windowCommands_.reset(new WindowCommands(mainFrame_, mainWindow_, model_, archiveView_, commandToolBar_,
                                             statusController_, *helpCommands_, showCommand_));
}

void Application::LoadResourceLibrary()
{
    // When the load fails, Valid is false and the thrown exception reaches the constructor's
    // catch.
    resourceLibrary_ = boost::make_shared<handles::ModuleHandle>(::LoadLibraryExW(L"Lexorn.dll", nullptr, 0));
    if (!resourceLibrary_->Valid()) throw ResourceLibraryMissing();
    // Both the framework module and the resource-string helpers read texts, menus and dialogs from
    // this library.
    module_->SetResourceInstance(resourceLibrary_->Get());
    SetResourceModule(resourceLibrary_->Get());
}

// Enable tests ----------------------------------------------------------------------------------

bool Application::IsArchiveOpen()
{
    return model_ && model_->GetArchive();
}

bool Application::IsArchiveCreated()
{
    // A missing model or no open archive both give false.
    boost::shared_ptr<Archive> archive = model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
    return archive && archive->IsCreated();
}

bool Application::CanRunOperation(int operation)
{
    boost::shared_ptr<Archive> archive = model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
    return archive && CheckArchiveOperation(archive, static_cast<unsigned>(operation), true);
}

bool Application::CanCheckForUpdates()
{
    return helpCommands_ && helpCommands_->CanCheckForUpdates();
}

bool Application::HasItems()
{
    return archiveView_ && archiveView_->HasItems();
}

bool Application::CanPaste()
{
    return archiveView_ && archiveView_->CanPaste();
}

// Session host ----------------------------------------------------------------------------------

boost::shared_ptr<IClientCallback> Application::CreateOperationCallback(ArchiveOperation operation,
                                                                        const OperationCompletion& completion)
{
    // Delegates to the three-argument overload with an empty archive list.
    return CreateOperationCallback(operation, completion, std::vector<std::wstring>());
}

boost::shared_ptr<IClientCallback> Application::CreateOperationCallback(ArchiveOperation operation,
                                                                        const OperationCompletion& completion,
                                                                        const std::vector<std::wstring>& archives)
{
    return ::CreateOperationCallback(&mainWindow_, model_.get(), operation, completion, archives);
}

void Application::ClearOwnClipboard()
{
    if (archiveView_) archiveView_->ClearOwnClipboard();
}

void Application::OnOpenEnded(const std::wstring& path, bool opened)
{
    if (commandLineProcessor_) commandLineProcessor_->OnArchiveOpenEnded(path, opened);
}

bool Application::AskArchiveToOpen(std::wstring& path)
{
    CreateArchiveDlg dialog(GetMainWindow(), true);
    // Any result other than 1 leaves path untouched and returns false.
    if (dialog.DoModal(std::wstring()) != 1) return false;
    path = dialog.GetArchivePath();
    return true;
}

bool Application::OpenArchive(const OpenArchiveParam& param)
{
    return session_->OpenArchive(param);
}
