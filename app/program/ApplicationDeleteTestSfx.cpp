// What the delete, test and self-extractor commands take from the program around them.
#include "Application.h"

#include "application/CommandExecutors.h"
#include "application/DeleteTestSfxCommands.h"
#include "application/OperationLauncher.h"
#include "dialogs/DeleteDlg.h"
#include "mainwindow/view/ArchiveView.h"

// The program as the delete, test and self-extractor commands see it.
class DeleteTestSfxHost : public IDeleteTestSfxHost {
public:
    // view: the application's own pointer, which holds the view once the window exists.
    DeleteTestSfxHost(IMainWindowProvider& mainWindow, ArchiveModel& model, ArchiveSession& session,
                      const boost::shared_ptr<ArchiveView>& view)
        : mainWindow_(mainWindow), model_(model), session_(session), view_(view)
    {
    }

    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        return ::CreateOperationCallback(&mainWindow_, &model_, operation, completion,
                                         std::vector<std::wstring>());
    }

    ItemList GetSelectedItems() override
    {
        ItemList items;
        GUIThreadCommandExecutor::Instance()->Execute([&] {
            if (view_) items = view_->GetSelectedItems();
        });
        return items;
    }

    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) override
    {
        return session_.CheckArchiveOperationAllowed(archive, operation);
    }

    bool AskWhatToDelete(bool hasSelectedItems, int& choice) override
    {
        bool confirmed = false;
        GUIThreadCommandExecutor::Instance()->Execute([&] {
            DeleteDlg dialog(hasSelectedItems);
            confirmed = dialog.DoModal() == IDOK;
            choice = dialog.GetChoice();
        });
        return confirmed;
    }

private:
    IMainWindowProvider& mainWindow_;
    ArchiveModel& model_;
    ArchiveSession& session_;
    const boost::shared_ptr<ArchiveView>& view_;
};

void Application::MakeDeleteTestSfxCommands()
{
    // The view is made later, with the window: the host finds it when a command runs.
    deleteTestSfxHost_.reset(new DeleteTestSfxHost(mainWindow_, *model_, *session_, archiveView_));
    deleteTestSfx_.reset(new DeleteTestSfxCommands(*model_, *deleteTestSfxHost_));
}
