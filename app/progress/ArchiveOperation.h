// The kinds of archive operations: each selects the progress logic and the title of the
// operation, and keys the check that refuses an operation on the open archive.
#pragma once

enum ArchiveOperation : unsigned {
    OpGeneric = 0,
    OpCreate = 1,
    OpExtract = 2,
    OpBatchExtract = 3,
    OpAdd = 4,
    OpTest = 5,
    OpDelete = 6,
    OpNewFolder = 7,
    OpUpdate = 8,
    OpEncrypt = 9,
    OpReserved = 10,   // no logic; checked like OpSplitMerge
    OpOpen = 11,
    OpSplitMerge = 12
};
