// What the extract commands ask of the program around them: the archive view as the extract
// dialog reads it, and the file manager's window.
#include "Application.h"

#include "dialogs/extract/ExtractDlgLogic.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"

#include <boost/weak_ptr.hpp>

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
