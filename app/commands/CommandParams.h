// The argument records of the parameterised commands (ICommandDispatcher.h). The issuer builds a
// record, wraps a copy in boost::any and runs the command; the handler reads it through the
// getters. Every record is a small value: copying copies every member. A completion may be
// empty; when it is not, the operation the handler starts calls it once with the outcome, and
// a handler that ends before starting one calls it with false.
#pragma once

#include "ArchItemProperties.h"
#include "CompressorProperties.h"
#include "model/ArchiveItem.h"
#include "progress/OperationOutcome.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using CommandCompletion = boost::function<void(OperationOutcome)>;
// (path on disk, path inside the archive)
using FilePairList = std::vector<std::pair<std::wstring, std::wstring>>;
using ItemList = std::vector<boost::shared_ptr<ArchiveItem>>;
// Paths of files and folders on disk, expanded into a FilePairList by a folder scan.
using SourceList = std::vector<std::wstring>;

// Command 1. An empty path asks for one with the open dialog. With async the engine opens the
// archive on the archive's worker and the command returns at once; without it the archive is
// open (or refused) when the command returns. A password, when given, answers the archive's
// first request for one (encrypted names); the user is asked only when it does not open it.
class OpenArchiveParam {
public:
    OpenArchiveParam(const std::wstring& archivePath, const CommandCompletion& onFinish, bool async,
                     const std::wstring& password = std::wstring())
        : onFinish_(onFinish), archivePath_(archivePath), async_(async), password_(password) {}
    CommandCompletion GetOnFinish() const { return onFinish_; }
    std::wstring GetArchivePath() const { return archivePath_; }
    bool GetAsync() const { return async_; }
    std::wstring GetPassword() const { return password_; }
private:
    CommandCompletion onFinish_;
    std::wstring archivePath_;
    bool async_;
    std::wstring password_;
};

// Command 0. An empty path asks for one; empty sources and files ask for them with the add-files
// dialog; an empty format name takes the format of the path's extension.
class NewArchiveParam {
public:
    NewArchiveParam(const std::wstring& archivePath, const SourceList& sources, const CommandCompletion& onFinish,
                    const FilePairList& files, const CompressorProperties& properties)
        : archivePath_(archivePath), sources_(sources), onFinish_(onFinish), files_(files), properties_(properties) {}
    std::wstring GetArchivePath() const { return archivePath_; }
    SourceList GetSources() const { return sources_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
    FilePairList GetFiles() const { return files_; }
    CompressorProperties GetProperties() const { return properties_; }
private:
    std::wstring archivePath_;
    SourceList sources_;
    CommandCompletion onFinish_;
    FilePairList files_;
    CompressorProperties properties_;
};

// Command 8. Ready-made files are added as they are; otherwise the sources are scanned, or the
// add-files dialog asks. exitWhenDone runs command 7 after the scan-and-add path.
class AddToArchiveParam {
public:
    AddToArchiveParam(const SourceList& sources, const CommandCompletion& onFinish, const FilePairList& files,
                      const CompressorProperties& properties, bool async, bool exitWhenDone)
        : sources_(sources), onFinish_(onFinish), async_(async), files_(files), properties_(properties),
          exitWhenDone_(exitWhenDone) {}
    SourceList GetSources() const { return sources_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
    bool GetAsync() const { return async_; }
    FilePairList GetFiles() const { return files_; }
    CompressorProperties GetProperties() const { return properties_; }
    bool GetExitWhenDone() const { return exitWhenDone_; }
private:
    SourceList sources_;
    CommandCompletion onFinish_;
    bool async_;
    FilePairList files_;
    CompressorProperties properties_;
    bool exitWhenDone_;
};

// Command 2 with the times to give the archive file back after it has been closed.
class CloseArchiveParam {
public:
    CloseArchiveParam(DWORD creationLow, DWORD creationHigh, DWORD accessLow, DWORD accessHigh, DWORD writeLow,
                      DWORD writeHigh, const std::wstring& archivePath)
        : creationTime_{creationLow, creationHigh}, lastAccessTime_{accessLow, accessHigh},
          lastWriteTime_{writeLow, writeHigh}, archivePath_(archivePath) {}
    FILETIME GetCreationTime() const { return creationTime_; }
    FILETIME GetLastAccessTime() const { return lastAccessTime_; }
    FILETIME GetLastWriteTime() const { return lastWriteTime_; }
    std::wstring GetArchivePath() const { return archivePath_; }
private:
    FILETIME creationTime_;
    FILETIME lastAccessTime_;
    FILETIME lastWriteTime_;
    std::wstring archivePath_;
};

// Command 25.
class TestParam {
public:
    explicit TestParam(const CommandCompletion& onFinish) : onFinish_(onFinish) {}
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    CommandCompletion onFinish_;
};

// Command 9. With showDialog the delete dialog confirms and chooses what goes.
class DeleteFromArchiveParam {
public:
    DeleteFromArchiveParam(const ItemList& items, bool showDialog, const CommandCompletion& onFinish)
        : items_(items), showDialog_(showDialog), onFinish_(onFinish) {}
    ItemList GetItems() const { return items_; }
    bool GetShowDialog() const { return showDialog_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    ItemList items_;
    bool showDialog_;
    CommandCompletion onFinish_;
};

// Command 10 (the name is spelled so). An empty destination asks with the extract dialog,
// whose choice of items then replaces the given ones; folders stand for their contents.
class StdExtarctArchiveParam {
public:
    StdExtarctArchiveParam(const std::wstring& destination, const ItemList& items, const CommandCompletion& onFinish)
        : destination_(destination), items_(items), onFinish_(onFinish) {}
    std::wstring GetDestination() const { return destination_; }
    ItemList GetItems() const { return items_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    std::wstring destination_;
    ItemList items_;
    CommandCompletion onFinish_;
};

// Command 11 (spelled so): engine item index -> output path below the destination.
class TempExtarctArchiveParam {
public:
    TempExtarctArchiveParam(const std::wstring& destination, const std::map<unsigned, std::wstring>& selection,
                            const CommandCompletion& onFinish)
        : destination_(destination), selection_(selection), onFinish_(onFinish) {}
    std::wstring GetDestination() const { return destination_; }
    std::map<unsigned, std::wstring> GetSelection() const { return selection_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    std::wstring destination_;
    std::map<unsigned, std::wstring> selection_;
    CommandCompletion onFinish_;
};

// Command 12: one destination per archive by position; one destination serves them all; none
// asks once.
class BatchExtractArchiveParam {
public:
    BatchExtractArchiveParam(const std::vector<std::wstring>& destinations, const std::vector<std::wstring>& archives,
                             const CommandCompletion& onFinish)
        : destinations_(destinations), archives_(archives), onFinish_(onFinish) {}
    std::vector<std::wstring> GetDestinations() const { return destinations_; }
    std::vector<std::wstring> GetArchives() const { return archives_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    std::vector<std::wstring> destinations_;
    std::vector<std::wstring> archives_;
    CommandCompletion onFinish_;
};

// Accepts an item of the engine's list for a selective extraction.
using ItemFilter = boost::function<bool(const ArchItemProperties&)>;

// Command 13: the items of an archive file that the filter accepts, with their paths inside the
// archive (keepPaths) or as bare file names without folders.
class SelectiveExtractArchiveParam {
public:
    SelectiveExtractArchiveParam(const std::wstring& destination, const std::wstring& archivePath, bool keepPaths,
                                 const ItemFilter& itemFilter, const CommandCompletion& onFinish)
        : destination_(destination), archivePath_(archivePath), keepPaths_(keepPaths), onFinish_(onFinish),
          itemFilter_(itemFilter) {}
    std::wstring GetDestination() const { return destination_; }
    std::wstring GetArchivePath() const { return archivePath_; }
    bool GetKeepPaths() const { return keepPaths_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
    ItemFilter GetItemFilter() const { return itemFilter_; }
private:
    std::wstring destination_;
    std::wstring archivePath_;
    bool keepPaths_;
    CommandCompletion onFinish_;
    ItemFilter itemFilter_;
};

// Command 14: files dropped on, or handed over to, a target archive. Note the constructor
// takes showDialog before exitWhenDone.
class DropArchiveParam {
public:
    DropArchiveParam(const std::wstring& targetArchive, const std::vector<std::wstring>& paths, bool showDialog,
                     bool exitWhenDone, const CommandCompletion& onFinish)
        : targetArchive_(targetArchive), paths_(paths), exitWhenDone_(exitWhenDone), showDialog_(showDialog),
          onFinish_(onFinish) {}
    std::wstring GetTargetArchive() const { return targetArchive_; }
    std::vector<std::wstring> GetPaths() const { return paths_; }
    bool GetExitWhenDone() const { return exitWhenDone_; }
    bool GetShowDialog() const { return showDialog_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    std::wstring targetArchive_;
    std::vector<std::wstring> paths_;
    bool exitWhenDone_;
    bool showDialog_;
    CommandCompletion onFinish_;
};

// Command 60: changed temporary files with their paths inside the archive, and the password
// they were extracted with (empty: the current password stays).
class UpdateArchiveParam {
public:
    UpdateArchiveParam(const FilePairList& files, const std::wstring& password,
                       const CommandCompletion& onFinish = CommandCompletion())
        : files_(files), password_(password), onFinish_(onFinish) {}
    FilePairList GetFiles() const { return files_; }
    std::wstring GetPassword() const { return password_; }
    CommandCompletion GetOnFinish() const { return onFinish_; }
private:
    FilePairList files_;
    std::wstring password_;
    CommandCompletion onFinish_;
};

// Command 66, passed by value: the items of the archive file go into the caller's set; the
// password is tried first when the archive asks for one to be opened.
class ItemsGetterParam {
public:
    ItemsGetterParam(std::set<boost::shared_ptr<ArchiveItem>>* result, const std::wstring& archivePath,
                     const std::wstring& password)
        : archivePath_(archivePath), password_(password), result_(result) {}
    std::wstring GetArchivePath() const { return archivePath_; }
    std::wstring GetPassword() const { return password_; }
    std::set<boost::shared_ptr<ArchiveItem>>* GetResult() const { return result_; }
private:
    std::wstring archivePath_;
    std::wstring password_;
    std::set<boost::shared_ptr<ArchiveItem>>* result_;
};

// Command 67 for the adds to an archive of the format named: the password dialog offers the
// encryption methods only where the format has a choice. The plain command offers them always.
class SetPasswordParam {
public:
    explicit SetPasswordParam(const std::wstring& formatName) : formatName_(formatName) {}
    std::wstring GetFormatName() const { return formatName_; }
private:
    std::wstring formatName_;
};
