/*
 * Builds the format list offered for new archives from a fixed table of each format's methods,
 * level names, default level and flags, and adds the extensions the codec registry lists for the
 * format of the same name. It also gathers every registered format's extensions, joins them into
 * one string, copies that string into a caller's buffer after agreeing its size, and checks an
 * extension against a fixed exclusion list.
 */
#include "CompressorTable.h"

#include <cstring>
#include <cwctype>
#include <locale>

#include "Codecs.h"

namespace {

// defaultLevel is an index into levels, not a level value: 7z's 3 and GZip's 0 both pick "Normal",
// as does BZip2's 2.
struct CompressorRow {
    const wchar_t* name;
    std::vector<const wchar_t*> methods;
    std::vector<const wchar_t*> levels;
    int defaultLevel;
    bool singleFile;
    bool canEncrypt;
    bool capability3;
    bool capability4;
};

// Built once, on the first call, and shared by BuildCompressorTable and CompressorLevelNames; the
// table's row order is the order of the list handed out.
const std::vector<CompressorRow>& Rows() {
    static const std::vector<CompressorRow> rows = {
        {L"7z", {L"LZMA", L"PPMd", L"BZip2"}, {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"},
         3, false, true, true, true},
        {L"Zip", {L"Deflate", L"Deflate64", L"BZip2"},
         {L"Store", L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"}, 3, false, true, false, false},
        {L"GZip", {L"Deflate"}, {L"Normal", L"Maximum", L"Ultra"}, 0, true, false, false, false},
        {L"BZip2", {L"BZip2"}, {L"Fastest", L"Fast", L"Normal", L"Maximum", L"Ultra"}, 2, true, false, false, false},
        {L"Tar", {}, {L"Store"}, 0, false, false, false, false},
    };
    return rows;
}

const wchar_t* const kExcludedExtensions[] = {L"exe", L"chm", L"chi", L"chq", L"chw", L"hxs", L"hxi",
                                              L"hxr", L"lit", L"msi", L"doc", L"xls", L"ppt"};

} // namespace

boost::shared_ptr<std::vector<CompressorInfo>> BuildCompressorTable(const CCodecs& registry) {
    boost::shared_ptr<std::vector<CompressorInfo>> table(new std::vector<CompressorInfo>());
    for (const CompressorRow& row : Rows()) {
        CompressorInfo info;
        info.name = row.name;
        info.methods.assign(row.methods.begin(), row.methods.end());
        info.levels.assign(row.levels.begin(), row.levels.end());
        info.singleFile = row.singleFile;
        info.canEncrypt = row.canEncrypt;
        info.capability3 = row.capability3;
        info.capability4 = row.capability4;
        info.defaultLevel = row.defaultLevel;
        // When the registry finds no format for the name (a negative index), the row is still
        // added, only without extensions.
        const int format = registry.FindWritableFormat(info.name);
        if (format >= 0)
            for (const CArcExtInfo& extension : registry.Formats()[format].Extensions)
                info.extensions.push_back(extension.Extension);
        table->push_back(info);
    }
    return table;
}

std::vector<std::wstring> CompressorLevelNames(const std::wstring& formatName) {
    for (const CompressorRow& row : Rows())
        if (formatName == row.name) return std::vector<std::wstring>(row.levels.begin(), row.levels.end());
    return std::vector<std::wstring>();
}

boost::shared_ptr<std::vector<std::wstring>> CollectSupportedExtensions(const CCodecs& registry) {
    boost::shared_ptr<std::vector<std::wstring>> list(new std::vector<std::wstring>());
    for (const CArcInfoEx& format : registry.Formats())
        for (const CArcExtInfo& extension : format.Extensions) list->push_back(extension.Extension);
    return list;
}

std::wstring JoinExtensions(const std::vector<std::wstring>& extensions) {
    std::wstring joined;
    for (const std::wstring& extension : extensions) {
        joined += extension;
        // Every extension is followed by a separator: {"7z", "zip"} gives "7z;zip;", and an empty
        // list gives "".
        joined += L';';
    }
    return joined;
}

bool CopyExtensionsToBuffer(const std::wstring& joined, wchar_t* buffer, int* size) {
    // Counts bytes with the terminating NUL: "7z;" is 3 characters, so 4 wchar_t, or 8 bytes with
    // a 2-byte wchar_t.
    const int needed = static_cast<int>((joined.size() + 1) * sizeof(wchar_t));
    bool copied = false;
    // A null or too small buffer gets nothing and the call returns false, but *size still receives
    // the bytes needed, so a caller can ask once for the size and then call again.
    if (buffer && size && *size >= needed) {
        std::memset(buffer, 0, needed);
        std::memcpy(buffer, joined.c_str(), needed);
        copied = true;
    }
    if (size) *size = needed;
    return copied;
}

bool IsExcludedExtension(const wchar_t* extension) {
    if (!extension) return false;
    std::wstring lower(extension);
    const std::locale locale;
    // Lower-cases with the global locale before an exact comparison, so "EXE" matches "exe" while
    // "exe " or ".exe" does not.
    for (wchar_t& c : lower) c = std::tolower(c, locale);
    for (const wchar_t* excluded : kExcludedExtensions)
        if (lower == excluded) return true;
    return false;
}
