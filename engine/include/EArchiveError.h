// Error and question codes that the engine (and the program's own checks) report
// through IClientCallback::ReportError, together with the file or item concerned.
#pragma once

enum EArchiveError : int {
    ErrorUnknownItemResult = 0,        // item failed with a result the engine does not know
    ErrorCrc = 1,
    ErrorWrongPassword = 2,
    ErrorData = 3,
    ErrorUnsupportedMethod = 4,        // also: the format cannot delete items
    ErrorUnsupportedEncryptedMethod = 5,   // also: an add asked to encrypt got no password
    ErrorItemNotInArchive = 6,
    ErrorCannotOpenForReading = 7,
    ErrorCannotCreateOutput = 8,
    ErrorOutputVolumeReadOnly = 9,
    ErrorCannotOpenForWriting = 10,
    ErrorFileLocked = 11,
    ErrorNothingToWrite = 12,
    ErrorDiskFull = 13,
    ErrorNotAnArchive = 14,
    ErrorTargetReadOnly = 15,
    ErrorWrittenAsVolumes = 16,
    ErrorPathTooLong = 17,
    ErrorKindMismatch = 18,
    ErrorAccessDenied = 20
};
