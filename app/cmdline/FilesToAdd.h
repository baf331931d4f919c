// The files that a one-letter add command line stores: a walk through the base folder that
// the first pattern names, the files and folders that the later patterns name, the name
// patterns, the attribute, archive-bit and date filters, and the names under which the files
// are stored.
#pragma once

#include "FileSelection.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// (path on disk, name in the archive)
using FileEntry = std::pair<std::wstring, std::wstring>;

struct AddFilter {
    DWORD excludedAttributes = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
    bool archiveBitOnly = false;               // only files whose archive attribute is set
    bool newerThanGiven = false;               // only files written after newerThan
    FILETIME newerThan = {};
    bool notNewerThanGiven = false;            // only files written at or before notNewerThan
    FILETIME notNewerThan = {};
    std::wstring archivePath;                  // the archive being written is never added to itself
};

struct FileSearch {
    NamePatterns patterns;           // include patterns absolute and lower-cased
    std::wstring firstPattern;       // the first include pattern, absolute, in its own case
    // The later include patterns, absolute, in their own case. One that names a file or folder
    // on disk is taken from its own folder as the first is: a folder is walked, a file taken.
    std::vector<std::wstring> laterPatterns;
    bool recurse = false;            // subfolders too, and the folders become entries
    bool storeFolderNames = false;   // names keep their folders below the root
    bool storeBaseFolderName = false;// the root is the base folder's parent
    AddFilter filter;
};

// The folder the walk starts in: the first pattern when it names a folder, else its parent
// folder; the start folder when that leaves nothing. No trailing separator but in a drive root.
std::wstring BaseFolderOf(const std::wstring& firstPattern, const std::wstring& startFolder);

// The entry of one path found below root with the attributes its folder's listing gave, and
// whether the filters keep it. The name is the bare last element, or with storeFolderNames the
// path below root with "/" separators. The file is asked for its time only by a date filter.
bool MakeFileEntry(const std::wstring& path, DWORD attributes, const std::wstring& root, bool storeFolderNames,
                   const AddFilter& filter, FileEntry& entry);

struct FilesFound {
    std::vector<FileEntry> entries;   // in the order found, each path on disk once
    // Files that an entry before them leaves out: the archive would hold both under one name
    // (names compare without regard to case). Two folders of one name are one folder.
    std::vector<std::wstring> sameNameLeftOut;
};

// Every entry that the walk of the first pattern's folder finds, then those of the files and
// folders that later patterns name, that the patterns and filters let through.
FilesFound CollectFiles(const FileSearch& search, const std::wstring& startFolder);

// Clears the archive attribute of every entry's file; a file that cannot be read is left alone.
void ClearArchiveAttributes(const std::vector<FileEntry>& entries);

struct FileTimes {
    FILETIME creation = {};
    FILETIME lastAccess = {};
    FILETIME lastWrite = {};
};

// The three times of a file; the current time for all three when the file cannot be read.
FileTimes ReadFileTimes(const std::wstring& path);
