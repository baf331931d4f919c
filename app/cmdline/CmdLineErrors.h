// Command lines that the one-letter syntax cannot carry out. Each class stands for one kind of
// unusable command line and knows the string id of its message; the parser catches the family
// by reference and shows that message. The family has no other base: it is not a standard
// exception, so a catch of std::exception never takes it for an internal failure.
#pragma once

#include "resource.h"

class CmdLineException {
public:
    virtual ~CmdLineException() = default;
    virtual unsigned GetMessageId() const = 0;
};

// More than one of the modes extract, add and delete.
class CManyParams : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_ONE_OPERATION; }
};

// Extract without an archive.
class CBadExtractParam : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_NAME_ARCHIVE_TO_EXTRACT; }
};

// Add or delete without an archive.
class CBadFilesParam : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_NAME_ARCHIVE_AND_FILES; }
};

// A date of t or T that is neither empty, YYMMDD nor YYYYMMDD, or names no calendar day.
class CBadDateParam : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_BAD_DATE; }
};

// Add or delete, and no writable format claims the archive's extension.
class CUnknownArchiveFormat : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_TYPE_NOT_WRITABLE; }
};

// One-letter options were given, but none of them chooses an operation.
class CBadParam : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_NOTHING_TO_DO; }
};

// A list of paths handed over on the command line that is not a whole list: it breaks off,
// holds more or fewer paths than it announces, or names an empty path.
class CDamagedList : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_CMDLINE_DAMAGED_LIST; }
};

// The run's temporary folder, in which an archive to be mailed is made, could not be created.
class CNoRunTempFolder : public CmdLineException {
public:
    unsigned GetMessageId() const override { return IDS_NO_TEMP_FOLDER; }
};
