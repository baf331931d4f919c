// Support of the tests that write archives: a scripted client callback, trees of files
// read back from disk, and what the independent 7zz says about an archive.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "IArchiveObject.h"
#include "TestSupport.h"

namespace writetest {

// Records every call; answers as scripted.
class ScriptedCallback : public IClientCallback {
public:
    std::vector<std::wstring> calls;                              // "Start", "Finish:1", "ReportError:8", ...
    std::vector<std::pair<std::wstring, EArchiveError>> errors;   // subject, code
    std::vector<std::wstring> itemsDone;
    int passwordRequests = 0;

    std::wstring password;                  // answered with ResultContinue when passwordAnswer is
    ECallbackResult passwordAnswer = ResultContinue;
    std::map<EArchiveError, ECallbackResult> errorAnswers;   // default ResultContinue
    int abortAfterCompleted = -1;           // answer ResultAbort from the n-th SetCompleted on
    std::function<void()> onFirstItemDone;  // runs once, inside the first ItemDone
    std::function<void()> onStart;          // runs inside Start, once the writing begins
    std::function<void()> onCompleted;      // runs inside every SetCompleted
    std::function<void(EArchiveError)> onReportError;   // runs before the answer is given

    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override;
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>& out) override;
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override {
        return ResultAbort;
    }

    // The calls joined with spaces, for messages and comparisons.
    std::wstring Trace() const;
    bool Reported(EArchiveError code) const;

private:
    int completedCalls_ = 0;
};

// A new archive object of the engine, its registry loaded from the deliverables' folder.
boost::shared_ptr<IArchiveObject> NewArchive();

// Every file and folder under root as (disk path, path in the archive below `prefix`).
ArchiveFileList FilesOf(const std::wstring& root, const std::wstring& prefix);

struct TreeEntry {
    bool isFolder = false;
    std::string bytes;
    uint64_t modified = 0;   // FILETIME as a number
};
typedef std::map<std::wstring, TreeEntry> Tree;   // by path relative to the root, '\' separated

Tree ReadTree(const std::wstring& root);
// Equal names, kinds, contents and modification times (to the second: some formats keep no more).
void ExpectSameTree(const Tree& expected, const Tree& actual, uint64_t timeTolerance = 20000000);

// Runs 7zz in the folder and returns its result.
testsupport::RunResult Run7zzIn(const std::wstring& folder, const std::string& arguments);
// The items of `7zz l -slt`, each a map of its "Name = value" lines, by path.
std::map<std::string, std::map<std::string, std::string>> ListSlt(const std::wstring& archive,
                                                                   const std::string& extra = std::string());
// The paths of the items of `7zz l -slt`, in the order it lists them.
std::vector<std::string> ListedPaths(const std::wstring& archive);
// Archive-level "Name = value" lines of `7zz l -slt` (before the item list).
std::map<std::string, std::string> ArchiveSlt(const std::wstring& archive, const std::string& extra = std::string());

std::string Q(const std::wstring& windowsPath);   // quoted Unix form
uint64_t FileSizeOf(const std::wstring& path);
bool Exists(const std::wstring& path);

} // namespace writetest
