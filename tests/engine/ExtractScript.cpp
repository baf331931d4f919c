/*
 * Implements the scripted client callback that the extraction tests use, plus the helpers around
 * it. Each callback appends a tag to calls and records its arguments in the public vectors. It
 * then answers from the front of the matching queue, or with a fixed default once that queue is
 * empty. After an operation, Trace and the two Count overloads read those records back. The free
 * helpers create an engine archive after setting the working folder, list files recursively or by
 * prefix, read times and attributes, and turn an archive's item list into a selection.
 */
#include "ExtractScript.h"

#include <algorithm>

#include "Archive.h"
#include "Handles.h"
#include "PathUtils.h"
#include "TestSupport.h"
#include "WorkingFolder.h"

namespace extracttest {

ECallbackResult ExtractScript::Start() {
    calls.push_back(L"Start");
    return ResultContinue;
}

ECallbackResult ExtractScript::Finish(bool success) {
    calls.push_back(success ? L"Finish:1" : L"Finish:0");
    return ResultContinue;
}

// Every call increments the counter, starting from 0. With abortAtCompleted = 2, calls 0 and 1
// continue and every later call aborts. Any negative value never aborts. A test may set the field
// in the middle of an operation: setting it to 0 aborts from the next call on.
ECallbackResult ExtractScript::SetCompleted(uint64_t) {
    const int call = completedCalls_++;
    return abortAtCompleted >= 0 && call >= abortAtCompleted ? ResultAbort : ResultContinue;
}

ECallbackResult ExtractScript::SetCurrentItem(const std::wstring& name) {
    currentItems.push_back(name);
    return ResultContinue;
}

// The error is recorded before onReportError runs, so the hook already finds it in errors. The
// answer is popped only afterwards. For example, with errorAnswers[code] = {ResultRetry}, the
// first report of that code retries and every later one continues.
ECallbackResult ExtractScript::ReportError(const std::wstring& subject, EArchiveError code) {
    calls.push_back(L"ReportError:" + std::to_wstring(static_cast<int>(code)));
    errors.emplace_back(subject, code);
    if (onReportError) onReportError(code);
    auto it = errorAnswers.find(code);
    if (it == errorAnswers.end() || it->second.empty()) return ResultContinue;
    const ECallbackResult answer = it->second.front();
    it->second.pop_front();
    return answer;
}

ECallbackResult ExtractScript::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                            boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                            FILETIME modified) {
    // The three overwrite vectors grow together, so index i of each describes the same question.
    calls.push_back(L"AskOverwrite");
    overwriteTargets.push_back(target);
    overwriteItemIsNewer.push_back(itemIsNewer);
    overwriteItems.emplace_back(size, modified);
    // With no scripted answer the existing target is skipped, and newName is left untouched.
    if (overwriteAnswers.empty()) return ResultSkip;
    const Answer answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    // Only a rename fills newName. Any other answer leaves it as the caller passed it.
    if (answer.result == ResultRename) newName.reset(new std::wstring(answer.text));
    return answer.result;
}

ECallbackResult ExtractScript::ItemDone(const std::wstring& name) {
    calls.push_back(L"ItemDone");
    itemsDone.push_back(name);
    if (onItemDone) onItemDone();
    return ResultContinue;
}

// With an empty queue the request is aborted and password is not set. A scripted answer always
// sets the password text, whatever its result, ResultSkip included.
ECallbackResult ExtractScript::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) {
    calls.push_back(L"GetPassword");
    passwordSubjects.push_back(subject);
    if (passwordAnswers.empty()) return ResultAbort;
    const Answer answer = passwordAnswers.front();
    passwordAnswers.pop_front();
    password.reset(new std::wstring(answer.text));
    return answer.result;
}

// Each tag is followed by one space, so a full trace ends in a space. Expected traces such as
// "Start Finish:1 " are written that way.
std::wstring ExtractScript::Trace() const {
    std::wstring text;
    for (const std::wstring& call : calls) text += call + L" ";
    return text;
}

int ExtractScript::Count(EArchiveError code) const {
    return static_cast<int>(std::count_if(errors.begin(), errors.end(),
                                          [code](const auto& error) { return error.second == code; }));
}

int ExtractScript::Count(const std::wstring& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The working folder is set to the binaries' folder before the archive is constructed, as every
// test gets its archive through here.
boost::shared_ptr<IArchiveObject> NewArchive() {
    SetWorkingFolder(testsupport::BinDir());
    return boost::shared_ptr<IArchiveObject>(new Archive());
}

namespace {

// Walks depth-first and appends the files of a subfolder where that folder is met. FilesBelow's
// sort sets the final order. Folders themselves, empty ones included, are never added. A folder
// that cannot be listed adds nothing.
void Walk(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& out) {
    WIN32_FIND_DATAW data;
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    handles::FindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        // Skipping the self and parent entries keeps the recursion from looping back on itself.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Walk(root, path, out);
        else
            out.push_back(path);
    } while (::FindNextFileW(find.Get(), &data));
}

} // namespace

std::vector<std::wstring> FilesBelow(const std::wstring& root) {
    std::vector<std::wstring> files;
    Walk(root, std::wstring(), files);
    // Sorting makes the result comparable to literal expected vectors, whatever order the file
    // system lists entries in.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::wstring> FilesStartingWith(const std::wstring& folder, const std::wstring& prefix) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    // Only the single folder is searched, and the result is in the order the system lists entries.
    // An unmatched pattern gives an empty vector.
    handles::FindHandle find(::FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &data));
    if (!find) return names;
    do names.push_back(data.cFileName);
    while (::FindNextFileW(find.Get(), &data));
    return names;
}

std::wstring LongForm(const std::wstring& path) {
    return ToLongPath(path);
}

uint64_t LastWriteTime(const std::wstring& path) {
    // Asked without opening the path, which a folder would need a flag of its own for.
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A missing path yields 0, the same value the header documents for an unreadable time.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // Joins the FILETIME halves into one 100-nanosecond count, the form the tests compare against.
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

DWORD Attributes(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

ExtractSelection SelectAll(IArchiveObject& archive) {
    boost::shared_ptr<const ArchItemList> items;
    ExtractSelection selection;
    // If the item list cannot be read, the selection stays empty, and extracting an empty
    // selection does nothing.
    if (!archive.GetItems(items)) return selection;
    // The key is the item's index in the archive. The value is the output path relative to the
    // destination, here the item's own path.
    for (uint32_t i = 0; i < items->size(); ++i) selection[i] = (*items)[i].path;
    return selection;
}

ExtractSelection Select(IArchiveObject& archive, const std::map<std::wstring, std::wstring>& outputs) {
    boost::shared_ptr<const ArchItemList> items;
    ExtractSelection selection;
    if (!archive.GetItems(items)) return selection;
    // Items whose path is not a key of outputs are left out. Keys that match no item are silently
    // dropped, so the size of the result shows how many matched.
    for (uint32_t i = 0; i < items->size(); ++i) {
        auto it = outputs.find((*items)[i].path);
        if (it != outputs.end()) selection[i] = it->second;
    }
    return selection;
}

} // namespace extracttest
