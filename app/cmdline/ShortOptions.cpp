/*
 * Turns each one-letter option and its value into fields of a ShortOptions record, one call per
 * letter in the order the parser reports them. Letters that imply adding set addFiles themselves,
 * so the later plan sees an add without any separate letter. The attribute letters share one
 * helper that maps s, h and r to file attribute bits. Paired letters set and clear the same mask,
 * so the last one given wins. Letters b and x reach the file system at once.
 */
#include "ShortOptions.h"

#include "FileSelection.h"

namespace {

bool Holds(const std::wstring& value, wchar_t letter) { return value.find(letter) != std::wstring::npos; }

// Only j and J pass withReadOnly, so r counts for the stored attributes but never for exclusion.
// For example, "shr" without it gives SYSTEM|HIDDEN.
DWORD AttributesNamed(const std::wstring& value, bool withReadOnly)
{
    DWORD attributes = 0;
    if (Holds(value, L's')) attributes |= FILE_ATTRIBUTE_SYSTEM;
    if (Holds(value, L'h')) attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (withReadOnly && Holds(value, L'r')) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ApplyExtractValue(ShortOptions& options, const std::wstring& value)
{
    options.extractFiles = true;
    // Each e resets the choice to Ask, so a later e without o, s or - undoes an earlier one.
    options.overwrite = ExtractOverwrite::Ask;
    if (value == L"d") options.extractWithFolders = true;
    else if (value == L"t") options.testInsteadOfExtract = true;
    else if (value == L"o") options.overwrite = ExtractOverwrite::Overwrite;
    else if (value == L"s") options.overwrite = ExtractOverwrite::OverwriteOlder;
    else if (value == L"-") options.overwrite = ExtractOverwrite::Never;
}

void ApplyCompression(ShortOptions& options, const std::wstring& value)
{
    // The value must be a method letter followed by a level digit. For example, "e5" gives
    // methodIndex 1 and levelIndex 5. An unknown method letter keeps the earlier methodIndex but
    // still sets the level, and a non-digit level becomes 0.
    if (value.size() != 2) return;
    if (value[0] == L'd') options.methodIndex = 0;
    else if (value[0] == L'e') options.methodIndex = 1;
    else if (value[0] == L'b') options.methodIndex = 2;
    options.levelIndex = value[1] >= L'0' && value[1] <= L'9' ? static_cast<unsigned>(value[1] - L'0') : 0;
    options.compressionGiven = true;
    options.addFiles = true;
}

} // namespace

void ApplyShortOption(ShortOptions& options, const std::wstring& name, const std::wstring& value)
{
    if (name == L"e") {
        ApplyExtractValue(options, value);
    } else if (name == L"a") {
        options.addFiles = true;
        if (value == L"+") options.clearArchiveBits = true;
    } else if (name == L"m") {
        options.addFiles = options.moveFiles = true;
        if (value == L"u") options.updateOnly = true;
        else if (value == L"f") options.freshenOnly = true;
    } else if (name == L"s") {
        options.addFiles = options.encrypt = true;
        options.password = value;
    } else if (name == L"i") {
        options.addFiles = options.archiveBitOnly = true;
        if (value == L"-") options.keepArchiveBits = true;
    } else if (name == L"t") {
        options.newerThan = ParseDate(value);
        options.newerThanGiven = true;
    } else if (name == L"T") {
        options.notNewerThan = ParseDate(value);
        options.notNewerThanGiven = true;
    } else if (name == L"x") {
        // "@name" reads the list file named after the @. Any other value, an empty one included,
        // is stored as one pattern.
        if (!value.empty() && value[0] == L'@') ReadListFile(value.substr(1), options.excludePatterns);
        else options.excludePatterns.push_back(value);
    } else if (name == L"W") {
        options.excludedAttributes |= AttributesNamed(value, false);
    } else if (name == L"w") {
        // Since excludedAttributes starts with system and hidden, w with "sh" lets such files be
        // selected again.
        options.excludedAttributes &= ~AttributesNamed(value, false);
    } else if (name == L"j") {
        options.unstoredAttributes |= AttributesNamed(value, true);
    } else if (name == L"J") {
        options.unstoredAttributes &= ~AttributesNamed(value, true);
    } else if (name == L"b") {
        // A value that names no existing folder is dropped, so any earlier b value stays.
        if (IsFolder(value)) options.temporaryFolder = value;
    } else if (name == L"u") {
        options.addFiles = options.updateOnly = true;
    } else if (name == L"f") {
        options.addFiles = options.freshenOnly = true;
    } else if (name == L"d") {
        options.deleteFiles = true;
    } else if (name == L"p") {
        options.addFiles = options.storeFolderNames = true;
    } else if (name == L"P") {
        options.addFiles = options.storeFolderNames = options.storeBaseFolderName = true;
    } else if (name == L"r") {
        options.recurseFolders = true;
    } else if (name == L"k") {
        options.addFiles = options.keepArchiveTimes = true;
    } else if (name == L"l") {
        ApplyCompression(options, value);
    }
}
