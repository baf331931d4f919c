// The delete, test and self-extractor commands of the application, and the comment and about
// boxes: registration, and what the commands take from the application around them.
#include "Application.h"

#include "AboutDlg.h"
#include "ArchiveView.h"
#include "CommandExecutors.h"
#include "CommandManager.h"
#include "CommentsDlg.h"
#include "DeleteDlg.h"
#include "DeleteTestSfxCommands.h"
#include "OperationLauncher.h"

#include <boost/bind/bind.hpp>

using boost::placeholders::_1;

namespace {

// A dialog front made on the stack, run and dropped; its answer is not used.
template <class Dialog>
void ShowDialog()
{
    Dialog dialog;
    dialog.DoModal();
}

} // namespace

// The application as the delete, test and self-extractor commands see it.
class DeleteTestSfxHost : public IDeleteTestSfxHost {
public:
    // view: the application's own pointer, which holds the view once the window exists.
    DeleteTestSfxHost(Application& application, ArchiveModel& model, ArchiveSession& session,
                      const boost::shared_ptr<ArchiveView>& view)
        : application_(application), model_(model), session_(session), view_(view)
    {
    }

    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        return ::CreateOperationCallback(application_.GetMainWindow(), &model_, operation, completion,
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
    Application& application_;
    ArchiveModel& model_;
    ArchiveSession& session_;
    const boost::shared_ptr<ArchiveView>& view_;
};

void Application::RegisterDeleteTestSfxCommands()
{
    // The view is made later, with the window: the host finds it when a command runs.
    deleteTestSfxHost_.reset(new DeleteTestSfxHost(*this, *model_, *session_, archiveView_));
    deleteTestSfx_.reset(new DeleteTestSfxCommands(*model_, *deleteTestSfxHost_));
    CommandManager* commands = CommandManager::Instance();
    commands->SetCommand(ECommand::DeleteFromArchive, boost::bind(&Application::OnDelete, this));
    commands->SetParamCommand<void, const DeleteFromArchiveParam&>(
        ECommand::DeleteFromArchive, boost::bind(&Application::DeleteFromArchive, this, _1));
    commands->SetCommand(ECommand::TestArchive, boost::bind(&Application::OnTestArchive, this));
    commands->SetParamCommand<void, const TestParam&>(ECommand::TestArchive,
                                                      boost::bind(&Application::TestArchive, this, _1));
    commands->SetCommand(ECommand::MakeSfx, boost::bind(&Application::OnMakeSfx, this));
    commands->SetCommand(ECommand::EditComment, &ShowDialog<CommentsDlg>);
    commands->SetCommand(ECommand::ShowAbout, &ShowDialog<AboutDlg>);
}

void Application::OnDelete()
{
    deleteTestSfx_->OnDelete();
}

void Application::DeleteFromArchive(const DeleteFromArchiveParam& param)
{
    deleteTestSfx_->DeleteFromArchive(param);
}

void Application::OnTestArchive()
{
    deleteTestSfx_->OnTestArchive();
}

void Application::TestArchive(const TestParam& param)
{
    deleteTestSfx_->TestArchive(param);
}

void Application::OnMakeSfx()
{
    deleteTestSfx_->OnMakeSfx();
}
