// The extract commands of the application: registration, and the archive view as the extract
// dialog reads it.
#include "Application.h"

#include "ArchiveModel.h"
#include "ArchiveView.h"
#include "CommandManager.h"
#include "ExtractDlgLogic.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

using boost::placeholders::_1;

namespace {

// The archive view's selection, list, current folder and archive; nothing once the view is
// gone.
class ArchiveViewExtractSource : public IExtractSource {
public:
    explicit ArchiveViewExtractSource(const boost::shared_ptr<ArchiveView>& view) : view_(view) {}

    ExtractItems GetSelectedItems() override
    {
        boost::shared_ptr<ArchiveView> view = view_.lock();
        return view ? view->GetSelectedItems() : ExtractItems();
    }
    ExtractItems GetListItems() override
    {
        boost::shared_ptr<ArchiveView> view = view_.lock();
        return view ? view->GetListItems() : ExtractItems();
    }
    std::wstring GetCurrentFolderPath() override
    {
        boost::shared_ptr<ArchiveView> view = view_.lock();
        return view ? view->GetCurrentFolderPath() : std::wstring(L"\\");
    }
    boost::shared_ptr<Archive> GetArchive() override
    {
        boost::shared_ptr<ArchiveView> view = view_.lock();
        ArchiveModel* model = view ? view->GetModel() : nullptr;
        return model ? model->GetArchive() : boost::shared_ptr<Archive>();
    }

private:
    boost::weak_ptr<ArchiveView> view_;
};

} // namespace

void Application::RegisterExtractCommands()
{
    // Made here, on the GUI thread, before any command can reach it from another thread.
    Extracting();
    CommandManager* commands = CommandManager::Instance();
    commands->SetCommand(ECommand::ExtractFromArchive, boost::bind(&Application::OnStdExtract, this));
    commands->SetParamCommand<void, const StdExtarctArchiveParam&>(
        ECommand::ExtractFromArchive, boost::bind(&Application::StdExtractFromArchive, this, _1));
    commands->SetParamCommand<void, const TempExtarctArchiveParam&>(
        ECommand::ExtractToTemp, boost::bind(&Application::TempExtract, this, _1));
    commands->SetParamCommand<void, const BatchExtractArchiveParam&>(
        ECommand::BatchExtract, boost::bind(&Application::BatchExtractFromArchive, this, _1));
    commands->SetParamCommand<void, const SelectiveExtractArchiveParam&>(
        ECommand::SelectiveExtract, boost::bind(&Application::SelectiveExtract, this, _1));
}

ExtractCommands& Application::Extracting()
{
    if (!extractCommands_) extractCommands_.reset(new ExtractCommands(*model_, *this));
    return *extractCommands_;
}

IExtractSource* Application::GetExtractSource()
{
    if (!archiveView_) return nullptr;
    if (!extractSource_) extractSource_.reset(new ArchiveViewExtractSource(archiveView_));
    return extractSource_.get();
}

void Application::OpenFolderWindow(const std::wstring& folder)
{
    StartFileManager(folder);
}

void Application::OnStdExtract()
{
    Extracting().OnStdExtract();
}

void Application::StdExtractFromArchive(const StdExtarctArchiveParam& param)
{
    Extracting().StdExtractFromArchive(param);
}

void Application::TempExtract(const TempExtarctArchiveParam& param)
{
    Extracting().TempExtract(param);
}

void Application::BatchExtractFromArchive(const BatchExtractArchiveParam& param)
{
    Extracting().BatchExtractFromArchive(param);
}

void Application::SelectiveExtract(const SelectiveExtractArchiveParam& param)
{
    Extracting().SelectiveExtract(param);
}
