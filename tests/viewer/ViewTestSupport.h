// What the tests of viewing files share: items of an archive made by hand, an archive view that
// records the extractions asked of it, executors that record what they were given, and the
// temporary files manager over a folder of the test's own.
#pragma once

#include "dialogs/IViewHost.h"
#include "dialogs/ViewDlg.h"
#include "model/ArchiveItem.h"
#include "temps/ITempsManagerHandler.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

boost::shared_ptr<ArchiveItem> File(const std::wstring& name, const std::wstring& folderPath = std::wstring());
boost::shared_ptr<ArchiveItem> Folder(const std::wstring& name);

class FakeHost : public IViewHost {
public:
    struct Request {
        std::wstring folder;
        ViewPlacements files;
        boost::function<void(bool)> done;
        bool flagWhenAsked;   // extractingForView when the extraction was asked for
    };
    ViewItems GetSelectedItems() override { return selected; }
    ViewItems GetAllFiles() override { return all; }
    void ExtractForView(const std::wstring& folder, const ViewPlacements& files,
                        const boost::function<void(bool)>& done) override;

    ViewItems selected;
    ViewItems all;
    std::vector<Request> requests;
    bool failToAsk = false;   // the request itself throws
};

// Executors that only record: "viewer", "shell", "system dialog" or "program <path>", and the file.
class RecordingExecutors {
public:
    struct Call {
        std::wstring executor;
        ViewedFile file;
    };
    ViewExecutors Executors();
    std::vector<Call> calls;
};

class NoQuestions : public ITempsManagerHandler {
public:
    int AskUpdate(const std::wstring&) override { return KeepWatching; }
    bool UpdateArchive(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    void ReportTempFolderError(const std::wstring&) override {}
    void ReportKeptFiles(const std::wstring&) override {}
};

// A temporary files manager with the archive's folder open, below a folder of the test's own.
class TestTemps {
public:
    TestTemps();
    ~TestTemps();
    testsupport::TempDir dir;
    NoQuestions handler;
    std::unique_ptr<TempsManager> manager;
};

bool ExtractingForView();

} // namespace viewtest
