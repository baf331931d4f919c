// The question asked of an archive file before it is opened: can it be read (and written)?
#pragma once

#include <string>

// The answer of CheckArchiveFileAccess.
enum ArchiveFileAccess {
    FileAccessible = 0,
    FileAccessOtherError = 1,
    FileMissing = 2,      // also an unreachable network path
    FileInUse = 3,        // another program holds it without sharing it for reading
    FileAccessDenied = 4, // also a read-only file when the write check is asked for
};

// Opens the file for reading (shared for reading) and closes it again; with writeCheck a
// read-only file counts as denied.
int CheckArchiveFileAccess(const std::wstring& path, bool writeCheck);
