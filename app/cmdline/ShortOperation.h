// What a one-letter command line does, decided from its options and plain arguments before
// anything runs: extract, test, add or delete, on which archive, with which patterns and files.
#pragma once

#include "FileSelection.h"
#include "FilesToAdd.h"
#include "ShortOptions.h"

#include "CompressorInfo.h"
#include "CompressorProperties.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

enum class ShortMode { Extract, Test, Add, Delete };

struct ShortOperation {
    ShortMode mode = ShortMode::Extract;
    std::wstring archivePath;        // absolute
    NamePatterns patterns;           // include patterns lower-cased
    // Extract: where to, and whether with the items' paths.
    std::wstring destinationFolder;
    bool keepPaths = false;
    // Add.
    std::vector<FileEntry> filesToAdd;
    std::vector<std::wstring> sameNameLeftOut;   // files found that another's name in the archive leaves out
    std::wstring formatName;         // the writable format found for the archive's extension
    CompressorProperties properties;
    int addMode = 0;                 // Settings::Archiver::AddMode
    FileTimes archiveTimes;          // as the archive had them before, to give them back with k
};

// Looks up the writable format for an archive path (out stays empty when none claims it).
using CompressorLookup = boost::function<void(const std::wstring&, CompressorInfo&)>;

// Decides the operation. Throws CManyParams (more than one mode), CBadParam (no mode),
// CBadExtractParam (extract without an archive), CBadFilesParam (add or delete without one) and
// CUnknownArchiveFormat (add or delete to an archive that no writable format claims). Adding
// walks the folders to find the files.
ShortOperation PlanShortOperation(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                                  const std::wstring& startFolder, const CompressorLookup& findCompressor);

// The add mode the options ask for: 0 add and replace, 1 move, 2 freshen, 3 update, 4 freshen
// and move.
int AddModeOf(const ShortOptions& options);
