// Questions asked of an archive file before it is opened: can it be read (and written), and
// which file is the first volume of the set it belongs to.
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

// Turns the path of any volume of a multi-volume set into the path of the set's first volume,
// in place: name.7z.003 -> name.7z.001, name.r05 -> name.rar, name.part07.rar ->
// name.part01.rar. The path changes only when the first volume exists; otherwise, and for every
// path that names no volume, it stays as it is.
void GetFirstVolumePath(std::wstring& path);
