// Support of the extraction tests: a client callback that records every call and answers
// from a script, a fresh engine archive object, and small file helpers.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "IArchiveObject.h"

namespace extracttest {

class ExtractScript : public IClientCallback {
public:
    struct Answer {
        ECallbackResult result;
        std::wstring text;  // new name for ResultRename, password for GetPassword
    };

    std::vector<std::wstring> calls;  // "Start", "Finish:1", "ReportError:8", "AskOverwrite", ...
    std::vector<std::pair<std::wstring, EArchiveError>> errors;
    std::vector<std::wstring> itemsDone;
    std::vector<std::wstring> overwriteTargets;
    std::vector<bool> overwriteItemIsNewer;
    std::vector<std::pair<uint64_t, FILETIME>> overwriteItems;  // size and modification time given
    std::vector<std::wstring> passwordSubjects;
    std::vector<std::wstring> currentItems;

    // Scripted answers, taken from the front; when a queue is empty the default answers.
    std::map<EArchiveError, std::deque<ECallbackResult>> errorAnswers;  // default ResultContinue
    std::deque<Answer> overwriteAnswers;                                 // default ResultSkip
    std::deque<Answer> passwordAnswers;                                  // default ResultAbort
    int abortAtCompleted = -1;  // answer ResultAbort from this SetCompleted call on (counting from 0)
    std::function<void()> onItemDone;
    std::function<void(EArchiveError)> onReportError;  // runs before the answer is given

    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override;
    ECallbackResult SetCurrentItem(const std::wstring& name) override;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override {
        return ResultAbort;
    }

    std::wstring Trace() const;
    int Count(EArchiveError code) const;
    int Count(const std::wstring& call) const;

private:
    int completedCalls_ = 0;
};

// A new archive object of the engine, its registry loaded from the deliverables' folder.
boost::shared_ptr<IArchiveObject> NewArchive();

// Every file below root, as paths relative to it with '\' separators.
std::vector<std::wstring> FilesBelow(const std::wstring& root);

// The names of files in `folder` (not below) that start with `prefix`.
std::vector<std::wstring> FilesStartingWith(const std::wstring& folder, const std::wstring& prefix);

// The long form the engine reports output paths in.
std::wstring LongForm(const std::wstring& path);

// The modification time of a file or folder; 0 when it cannot be read.
uint64_t LastWriteTime(const std::wstring& path);
DWORD Attributes(const std::wstring& path);

// Selects every item with its own path as output path.
ExtractSelection SelectAll(IArchiveObject& archive);
// Selects the items with these paths (as listed) under the given output paths.
ExtractSelection Select(IArchiveObject& archive, const std::map<std::wstring, std::wstring>& outputs);

} // namespace extracttest
