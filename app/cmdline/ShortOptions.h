// The one-letter options of a command line as a plain record: each letter reported by the
// parser is applied to it in turn, and the record then decides, with the plain arguments,
// what the command line does (ShortOperation.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// How an extraction of letter e treats files that exist already.
enum class ExtractOverwrite {
    Ask,              // no value, "d", "t" or anything else
    Overwrite,        // "o": overwrite every existing file without asking
    OverwriteOlder,   // "s": overwrite without asking when the archived item is newer, else skip
    Never,            // "-": never overwrite, never ask
};

struct ShortOptions {
    bool extractFiles = false;        // e
    bool addFiles = false;            // a, m, s, i, u, f, p, P, k and a valid l
    std::vector<std::wstring> excludePatterns;   // x, as given
    bool freshenOnly = false;         // f, m with "f"
    bool updateOnly = false;          // u, m with "u"
    bool moveFiles = false;           // m
    bool deleteFiles = false;         // d
    bool extractWithFolders = false;  // e with "d": extract with the items' paths
    bool storeFolderNames = false;    // p, P
    bool storeBaseFolderName = false; // P
    bool recurseFolders = false;      // r
    DWORD excludedAttributes = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;   // W adds, w removes
    DWORD unstoredAttributes = 0;     // j adds, J removes: left out of the stored attributes
    bool archiveBitOnly = false;      // i
    bool keepArchiveBits = false;     // i with "-"
    bool clearArchiveBits = false;    // a with "+"
    bool newerThanGiven = false;      // t
    FILETIME newerThan = {};
    bool notNewerThanGiven = false;   // T
    FILETIME notNewerThan = {};
    bool keepArchiveTimes = false;    // k
    bool encrypt = false;             // s
    std::wstring password;            // the value of s
    bool compressionGiven = false;    // a valid l
    unsigned methodIndex = 0;
    unsigned levelIndex = 0;
    bool testInsteadOfExtract = false;   // e with "t"
    ExtractOverwrite overwrite = ExtractOverwrite::Ask;
    std::wstring temporaryFolder;     // b, when its value names an existing folder
};

// Applies one letter and its value (empty for a switch or an optional value left out). Letters
// are case-sensitive; an unknown one changes nothing. Throws CBadDateParam for a bad date of t
// or T; x with "@name" reads the plain list file at once.
void ApplyShortOption(ShortOptions& options, const std::wstring& name, const std::wstring& value);
