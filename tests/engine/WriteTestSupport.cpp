/*
 * Gives the write tests a scripted client callback, folder walks and parsers for 7zz output.
 * ScriptedCallback records each call in `calls` and answers from its public fields; Trace joins
 * those calls into the strings the tests compare against. Walk is the single traversal behind both
 * FilesOf, which lists the sources, and ReadTree, which captures names, kinds, contents and times
 * for ExpectSameTree. The `l -slt` helpers run 7zz on the path that Q gives and split the output
 * with Lines. NewArchive sets the working folder to BinDir before it builds each engine object.
 */
#include "WriteTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Archive.h"
#include "WorkingFolder.h"

using namespace testsupport;

namespace writetest {

// The call is logged before onStart runs, so "Start" stays in the trace even if the hook throws.
// The answer is always ResultContinue.
ECallbackResult ScriptedCallback::Start() {
    calls.push_back(L"Start");
    if (onStart) onStart();
    return ResultContinue;
}

ECallbackResult ScriptedCallback::Finish(bool success) {
    // Success is written as "Finish:1" or "Finish:0", the exact forms the tests compare Trace
    // against.
    calls.push_back(success ? L"Finish:1" : L"Finish:0");
    return ResultContinue;
}

ECallbackResult ScriptedCallback::SetCompleted(uint64_t) {
    // The count is raised before the comparison. With abortAfterCompleted 2, calls one and two
    // continue and call three (3 > 2) and every later call abort. With 0 the first call aborts,
    // and with -1 no call ever aborts.
    ++completedCalls_;
    if (onCompleted) onCompleted();
    if (abortAfterCompleted >= 0 && completedCalls_ > abortAfterCompleted) return ResultAbort;
    return ResultContinue;
}

ECallbackResult ScriptedCallback::ReportError(const std::wstring& subject, EArchiveError code) {
    // The code is logged as its integer, for example "ReportError:8", and the subject is kept
    // apart in `errors`.
    calls.push_back(L"ReportError:" + std::to_wstring(static_cast<int>(code)));
    errors.emplace_back(subject, code);
    // The hook runs before the answer is looked up, so it can change what a retry will meet. Codes
    // with no scripted answer continue.
    if (onReportError) onReportError(code);
    auto answer = errorAnswers.find(code);
    return answer == errorAnswers.end() ? ResultContinue : answer->second;
}

ECallbackResult ScriptedCallback::AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&,
                                               uint64_t, FILETIME) {
    // Logged and always answered with ResultAbort, so any overwrite question ends the operation
    // and shows in the trace.
    calls.push_back(L"AskOverwrite");
    return ResultAbort;
}

ECallbackResult ScriptedCallback::ItemDone(const std::wstring& name) {
    // The hook is copied and cleared before it runs, so it fires at most once, even if it throws
    // or ItemDone is called again from inside it.
    itemsDone.push_back(name);
    if (onFirstItemDone) {
        auto once = onFirstItemDone;
        onFirstItemDone = nullptr;
        once();
    }
    return ResultContinue;
}

ECallbackResult ScriptedCallback::GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>& out) {
    // Each request counts, and the caller gets a new copy of `password` together with whatever
    // `passwordAnswer` holds.
    ++passwordRequests;
    calls.push_back(L"GetPassword");
    out.reset(new std::wstring(password));
    return passwordAnswer;
}

std::wstring ScriptedCallback::Trace() const {
    std::wstring text;
    // A space goes only between entries: {"Start", "Finish:1"} gives "Start Finish:1", and no
    // calls give an empty string.
    for (const std::wstring& call : calls) text += (text.empty() ? L"" : L" ") + call;
    return text;
}

bool ScriptedCallback::Reported(EArchiveError code) const {
    for (const auto& error : errors)
        if (error.second == code) return true;
    return false;
}

boost::shared_ptr<IArchiveObject> NewArchive() {
    // The working folder is set on every call, before the Archive is constructed.
    SetWorkingFolder(BinDir());
    return boost::shared_ptr<IArchiveObject>(new Archive());
}

namespace {

// Walk is depth-first and visits each entry before the contents of a folder, so a folder comes
// before what it holds. Siblings come in the order FindFirstFileW/FindNextFileW return them. A
// folder that cannot be listed yields nothing and reports no error.
void Walk(const std::wstring& root, const std::wstring& relative, const std::function<void(const std::wstring&,
                                                                                            const WIN32_FIND_DATAW&)>& visit) {
    WIN32_FIND_DATAW data;
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        // "." and ".." are skipped; otherwise the walk would recurse into the same folder or its
        // parent without end.
        if (name == L"." || name == L"..") continue;
        const std::wstring child = relative.empty() ? name : relative + L"\\" + name;
        visit(child, data);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Walk(root, child, visit);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The high part is shifted above the low part: high 1 and low 2 give 4294967298.
uint64_t AsNumber(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

// The root itself is never listed. With prefix "data", the entry sub\x.txt becomes
// (root\sub\x.txt, data\sub\x.txt); with an empty prefix the stored path is just sub\x.txt.
ArchiveFileList FilesOf(const std::wstring& root, const std::wstring& prefix) {
    ArchiveFileList files;
    Walk(root, L"", [&](const std::wstring& relative, const WIN32_FIND_DATAW&) {
        files.emplace_back(root + L"\\" + relative, prefix.empty() ? relative : prefix + L"\\" + relative);
    });
    return files;
}

// Every entry gets its kind and last-write time, but only files have their bytes read, so folders
// keep empty bytes.
Tree ReadTree(const std::wstring& root) {
    Tree tree;
    Walk(root, L"", [&](const std::wstring& relative, const WIN32_FIND_DATAW& data) {
        TreeEntry entry;
        entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.modified = AsNumber(data.ftLastWriteTime);
        if (!entry.isFolder) entry.bytes = ReadFileBytes(root + L"\\" + relative);
        tree[relative] = entry;
    });
    return tree;
}

void ExpectSameTree(const Tree& expected, const Tree& actual, uint64_t timeTolerance) {
    // Entries that appear only in `actual` show up solely through this size check. The loop
    // compares only what `expected` lists.
    EXPECT_EQ(expected.size(), actual.size());
    for (const auto& entry : expected) {
        auto found = actual.find(entry.first);
        if (found == actual.end()) {
            ADD_FAILURE() << "missing " << Utf8(entry.first);
            continue;
        }
        EXPECT_EQ(entry.second.isFolder, found->second.isFolder) << Utf8(entry.first);
        // For folders only the kind is compared; their times are ignored.
        if (entry.second.isFolder) continue;
        EXPECT_TRUE(entry.second.bytes == found->second.bytes) << "content of " << Utf8(entry.first);
        // The difference is taken in whichever order keeps it non-negative, so the unsigned
        // subtraction cannot wrap. The default tolerance of 20000000 FILETIME units of 100 ns is
        // two seconds.
        const uint64_t a = entry.second.modified, b = found->second.modified;
        EXPECT_LE(a > b ? a - b : b - a, timeTolerance) << "time of " << Utf8(entry.first);
    }
}

RunResult Run7zzIn(const std::wstring& folder, const std::string& arguments) {
    // The folder goes to 7zz in Unix form, so relative names in `arguments` are resolved inside
    // it.
    return Run7zz(arguments, UnixPath(folder));
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trailing carriage returns are dropped, so lines that end in CRLF compare the same as
        // lines that end in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The items of `7zz l -slt`, each a map of its "Name = value" lines, in the order listed.
std::vector<std::map<std::string, std::string>> SltItemsInOrder(const std::wstring& archive, const std::string& extra) {
    std::vector<std::map<std::string, std::string>> items;
    RunResult result = Run7zz("l -slt " + extra + " " + Q(archive));
    // Lines before the first dashed line are archive-level values and are skipped. After it, a
    // blank line closes an item and each "Name = value" line fills the current one. Empty maps are
    // never pushed, and the final flush keeps a last item that has no blank line after it. The
    // exit code of 7zz is not checked, so a failed listing simply yields fewer items or none.
    bool inItems = false;
    std::map<std::string, std::string> current;
    auto flush = [&]() {
        if (!current.empty()) items.push_back(current);
        current.clear();
    };
    for (const std::string& line : Lines(result.output)) {
        if (line.rfind("----------", 0) == 0) {
            inItems = true;
            continue;
        }
        if (!inItems) continue;
        if (line.empty()) {
            flush();
            continue;
        }
        const size_t eq = line.find(" = ");
        // The line is split at the first " = ", so a value that itself contains " = " stays whole.
        if (eq != std::string::npos) current[line.substr(0, eq)] = line.substr(eq + 3);
    }
    flush();
    return items;
}

} // namespace

std::map<std::string, std::map<std::string, std::string>> ListSlt(const std::wstring& archive,
                                                                   const std::string& extra) {
    std::map<std::string, std::map<std::string, std::string>> items;
    for (auto& item : SltItemsInOrder(archive, extra)) {
        // An item without a Path is filed under the empty string. A later item with the same path
        // replaces the earlier one.
        const std::string path = item.count("Path") ? item["Path"] : std::string();
        items[path] = std::move(item);
    }
    return items;
}

std::vector<std::string> ListedPaths(const std::wstring& archive) {
    std::vector<std::string> paths;
    for (const auto& item : SltItemsInOrder(archive, std::string())) {
        const auto path = item.find("Path");
        // Items without a Path are left out, so only named items keep their listed order.
        if (path != item.end()) paths.push_back(path->second);
    }
    return paths;
}

std::map<std::string, std::string> ArchiveSlt(const std::wstring& archive, const std::string& extra) {
    std::map<std::string, std::string> values;
    RunResult result = Run7zz("l -slt " + extra + " " + Q(archive));
    for (const std::string& line : Lines(result.output)) {
        // Reading stops at the first dashed line, so item values never overwrite archive-level
        // ones.
        if (line.rfind("----------", 0) == 0) break;
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return values;
}

std::string Q(const std::wstring& windowsPath) {
    return ShellQuote(UnixPath(windowsPath));
}

uint64_t FileSizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Failure returns 0, which cannot be told apart from an empty file.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace writetest
