/*
 * Turns the letters of a one-letter command line and its plain arguments into one planned extract,
 * test, add or delete. PlanShortOperation lets at most one of the three action letters through and
 * passes the arguments to its planner; every planner takes the first argument as the archive, made
 * absolute from the start folder, and an optional "@" list file right after it. Extract and delete
 * patterns stay relative to the archive's items; add makes its patterns absolute, walks the disk
 * through CollectFiles and asks the compressor lookup for format, methods and levels. Include
 * patterns are lower-cased, exclusions kept as given.
 */
#include "ShortOperation.h"

#include "CmdLineErrors.h"

#include <algorithm>

namespace {

// Stands for every name when neither a pattern nor a list file follows the archive.
const wchar_t kEveryName[] = L"*.*";

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The text after "@" is the list file's name, made absolute before it is read.
bool IsListFileArgument(const std::wstring& argument) { return !argument.empty() && argument[0] == L'@'; }

std::wstring WithBackslashes(std::wstring text)
{
    for (wchar_t& ch : text)
        if (ch == L'/') ch = L'\\';
    return text;
}

std::wstring Trim(const std::wstring& text)
{
    // An argument of blanks only trims to empty.
    const size_t begin = text.find_first_not_of(L" \t\r\n\v\f");
    if (begin == std::wstring::npos) return std::wstring();
    const size_t end = text.find_last_not_of(L" \t\r\n\v\f");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::wstring> LowerCased(std::vector<std::wstring> patterns)
{
    for (std::wstring& pattern : patterns) pattern = LowerCase(pattern);
    return patterns;
}

// Archive, optional "@" list file, optional existing destination folder, patterns.
ShortOperation PlanExtract(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                           const std::wstring& startFolder)
{
    // Extract needs at least the archive argument.
    if (arguments.empty()) throw CBadExtractParam();
    ShortOperation operation;
    operation.mode = options.testInsteadOfExtract ? ShortMode::Test : ShortMode::Extract;
    operation.archivePath = MakeAbsolute(arguments[0], startFolder);
    // Without an existing folder argument, items land in the start folder.
    operation.destinationFolder = startFolder;
    operation.keepPaths = options.extractWithFolders;

    std::vector<std::wstring> include;
    size_t next = 1;
    bool listFileNamed = false;
    // A list file is recognised only directly after the archive; its entries come before any typed
    // patterns.
    if (next < arguments.size() && IsListFileArgument(arguments[next])) {
        ReadListFile(MakeAbsolute(arguments[next].substr(1), startFolder), include);
        listFileNamed = true;
        ++next;
    }
    if (next < arguments.size()) {
        // A relative destination is taken from the start folder, as every other path here.
        const std::wstring candidate = MakeAbsolute(Trim(arguments[next]), startFolder);
        // An argument that is not an existing folder stays a pattern: with "a.zip out *.txt", out
        // is the destination only when that folder exists, else "out" joins "*.txt" as a pattern.
        if (IsFolder(candidate)) {
            operation.destinationFolder = candidate;
            ++next;
        }
    }
    for (; next < arguments.size(); ++next) include.push_back(WithBackslashes(arguments[next]));
    // An empty list file leaves no include pattern, so no name passes MatchesPatterns and nothing
    // is extracted.
    if (include.empty() && !listFileNamed) include.push_back(kEveryName);

    operation.patterns.include = LowerCased(include);
    operation.patterns.exclude = options.excludePatterns;
    return operation;
}

// The archive and the patterns of add and delete: archive, optional "@" list file, patterns.
void ResolveArchive(const std::vector<std::wstring>& arguments, const std::wstring& startFolder,
                    const CompressorLookup& findCompressor, ShortOperation& operation, CompressorInfo& compressor,
                    std::vector<std::wstring>& include)
{
    if (arguments.empty()) throw CBadFilesParam();
    operation.archivePath = MakeAbsolute(arguments[0], startFolder);
    // Read before the format lookup; when the archive cannot be read yet, ReadFileTimes gives the
    // current time.
    operation.archiveTimes = ReadFileTimes(operation.archivePath);
    findCompressor(operation.archivePath, compressor);
    // The lookup signals an unsupported archive by leaving the name empty.
    if (compressor.name.empty()) throw CUnknownArchiveFormat();

    bool listFileNamed = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        // Only the second argument may be a list file; a later "@" argument is kept as a pattern.
        if (i == 1 && IsListFileArgument(arguments[i])) {
            ReadListFile(MakeAbsolute(arguments[i].substr(1), startFolder), include);
            listFileNamed = true;
        } else {
            include.push_back(WithBackslashes(arguments[i]));
        }
    }
    if (include.empty() && !listFileNamed) include.push_back(kEveryName);
}

CompressorProperties MakeProperties(const ShortOptions& options, const CompressorInfo& compressor)
{
    CompressorProperties properties;
    // Without letter l the format's own method and level apply.
    if (options.compressionGiven) {
        if (!compressor.methods.empty())
            properties.methodName = compressor.methods[std::min<size_t>(options.methodIndex, compressor.methods.size() - 1)];
        if (!compressor.levels.empty())
            properties.levelIndex = static_cast<int32_t>(std::min<size_t>(options.levelIndex, compressor.levels.size() - 1));
    }
    properties.excludedAttributes = options.unstoredAttributes;
    properties.encrypt = options.encrypt;
    return properties;
}

ShortOperation PlanAdd(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                       const std::wstring& startFolder, const CompressorLookup& findCompressor)
{
    ShortOperation operation;
    operation.mode = ShortMode::Add;
    CompressorInfo compressor;
    std::vector<std::wstring> include;
    ResolveArchive(arguments, startFolder, findCompressor, operation, compressor, include);

    FileSearch search;
    // Patterns become absolute before lower-casing, so firstPattern and laterPatterns keep the
    // case used for disk paths while matching uses lower case.
    for (std::wstring& pattern : include) pattern = MakeAbsolute(pattern, startFolder);
    search.firstPattern = include.empty() ? std::wstring() : include.front();
    if (include.size() > 1) search.laterPatterns.assign(include.begin() + 1, include.end());
    search.patterns.include = LowerCased(include);
    search.patterns.exclude = options.excludePatterns;
    search.recurse = options.recurseFolders;
    search.storeFolderNames = options.storeFolderNames;
    search.storeBaseFolderName = options.storeBaseFolderName;
    search.filter.excludedAttributes = options.excludedAttributes;
    search.filter.archiveBitOnly = options.archiveBitOnly;
    search.filter.newerThanGiven = options.newerThanGiven;
    search.filter.newerThan = options.newerThan;
    search.filter.notNewerThanGiven = options.notNewerThanGiven;
    search.filter.notNewerThan = options.notNewerThan;
    // Lets MakeFileEntry recognise the archive itself and keep it out of the files to add.
    search.filter.archivePath = operation.archivePath;
    // Without any pattern (an empty list file) nothing is selected.
    if (!include.empty()) {
        FilesFound found = CollectFiles(search, startFolder);
        operation.filesToAdd = std::move(found.entries);
        operation.sameNameLeftOut = std::move(found.sameNameLeftOut);
    }

    // The absolute lower-cased patterns, not the relative ones typed.
    operation.patterns = search.patterns;
    operation.formatName = compressor.name;
    operation.properties = MakeProperties(options, compressor);
    operation.addMode = AddModeOf(options);
    return operation;
}

ShortOperation PlanDelete(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                          const std::wstring& startFolder, const CompressorLookup& findCompressor)
{
    ShortOperation operation;
    operation.mode = ShortMode::Delete;
    CompressorInfo compressor;
    std::vector<std::wstring> include;
    ResolveArchive(arguments, startFolder, findCompressor, operation, compressor, include);
    // The patterns match paths inside the archive: they stay relative.
    operation.patterns.include = LowerCased(include);
    operation.patterns.exclude = options.excludePatterns;
    return operation;
}

} // namespace

int AddModeOf(const ShortOptions& options)
{
    // Freshen wins over update when both letters are given; move adds to each: 0 add, 1 move, 2
    // freshen, 3 update, 4 freshen and move, 5 update and move.
    if (options.freshenOnly) return options.moveFiles ? 4 : 2;
    // A move keeps the update rule: an archive copy newer than its source is never replaced.
    if (options.updateOnly) return options.moveFiles ? 5 : 3;
    if (options.moveFiles) return 1;
    return 0;
}

ShortOperation PlanShortOperation(const ShortOptions& options, const std::vector<std::wstring>& arguments,
                                  const std::wstring& startFolder, const CompressorLookup& findCompressor)
{
    // Counts the action letters: two or more are refused, none is CBadParam.
    const int modes = (options.extractFiles ? 1 : 0) + (options.addFiles ? 1 : 0) + (options.deleteFiles ? 1 : 0);
    if (modes > 1) throw CManyParams();
    if (options.extractFiles) return PlanExtract(options, arguments, startFolder);
    if (options.addFiles) return PlanAdd(options, arguments, startFolder, findCompressor);
    if (options.deleteFiles) return PlanDelete(options, arguments, startFolder, findCompressor);
    throw CBadParam();
}
