/*
 * Builds hand-made archive items, a host that stores each extraction request instead of
 * extracting, executors that record their calls, and a temporary files manager rooted in a test
 * directory. The host captures the view flag at request time and hands back done, so tests decide
 * when and how an extraction finishes.
 */
#include "ViewTestSupport.h"

#include "settings/SettingManager.h"

#include <stdexcept>

namespace viewtest {

boost::shared_ptr<ArchiveItem> File(const std::wstring& name, const std::wstring& folderPath)
{
    boost::shared_ptr<ArchiveItem> file(new ArchiveFile(name));
    // An empty folderPath leaves the file's folder path as ArchiveFile sets it.
    if (!folderPath.empty()) file->SetFolderPath(folderPath);
    return file;
}

boost::shared_ptr<ArchiveItem> Folder(const std::wstring& name)
{
    boost::shared_ptr<ArchiveItem> folder(new ArchiveFolder(name));
    folder->SetFolderPath(name);
    return folder;
}

void FakeHost::ExtractForView(const std::wstring& folder, const ViewPlacements& files,
                              const boost::function<void(bool)>& done)
{
    if (failToAsk) throw std::runtime_error("no extract command");
    // Storing done lets the test finish the extraction later with success or failure.
    requests.push_back(Request{folder, files, done, ExtractingForView()});
}

ViewExecutors RecordingExecutors::Executors()
{
    ViewExecutors executors;
    // The recorders capture this, so the RecordingExecutors must outlive every executor it
    // returns.
    auto recorder = [this](const std::wstring& name) {
        return ViewExecutor([this, name](const ViewedFile& file) { calls.push_back(Call{name, file}); });
    };
    executors.internalViewer = recorder(L"viewer");
    executors.shell = recorder(L"shell");
    executors.openWithDialog = recorder(L"system dialog");
    // A specific-program executor is made for each program, and its name includes the path.
    executors.specific = [recorder](const std::wstring& program) { return recorder(L"program " + program); };
    return executors;
}

TestTemps::TestTemps()
{
    AssignWithoutSaving(GetSettingManager()->GetFolders().temporaryFolder, dir.Path() + L"\\temp");
    manager.reset(new TempsManager());
    manager->SetHandler(&handler);
    // The temp folder is opened once the handler is set, and the destructor closes it.
    manager->OpenTempFolder();
}

TestTemps::~TestTemps() { manager->CloseTempFolder(); }

bool ExtractingForView() { return GetSettingManager()->GetArchiver().extractingForView.Get(); }

} // namespace viewtest
