/*
 * Turns the client's compressor settings into named property values for the format library and
 * passes them to a handler. LevelValueFor maps a level index to a level number,
 * GetCompressionDefaults gives each method's dictionary and word size at that level, and
 * BuildCompressionProperties combines these with the client's overrides into a list.
 * ApplyCompressionProperties then hands that list to the handler through ISetProperties.
 */
#include "CompressionProperties.h"

#include "CompareNames.h"
#include "CompressorTable.h"
#include "Handles.h"

namespace {

// Build compares these names exactly; FormatCanEncrypt compares them without regard to case.
const wchar_t kSevenZip[] = L"7z";
const wchar_t kZip[] = L"Zip";
const wchar_t kPpmd[] = L"PPMd";

// Level values by position, for a format that the compressor table does not list.
const int kLevelValues[] = {0, 1, 3, 5, 7, 9};

struct NamedLevel {
    const wchar_t* name;
    int value;
};
// A level name from the compressor table that is not listed here gives -1.
const NamedLevel kNamedLevels[] = {{L"Store", 0}, {L"Fastest", 1}, {L"Fast", 3},
                                   {L"Normal", 5}, {L"Maximum", 7}, {L"Ultra", 9}};

void AddNumber(CompressionPropertyList& list, const std::wstring& name, uint32_t value) {
    list.emplace_back();
    list.back().name = name;
    list.back().value.SetUInt32(value);
}

void AddText(CompressionPropertyList& list, const std::wstring& name, const std::wstring& value) {
    list.emplace_back();
    list.back().name = name;
    list.back().value.SetString(value);
}

} // namespace

// With names {Store, Fast, Normal}, index 1 finds "Fast" and gives 3. With no names, index 2 gives
// kLevelValues[2] = 3, and index 6 gives -1. An index beyond a non-empty list also gives -1.
int LevelValueFor(const std::wstring& formatName, int32_t levelIndex) {
    if (levelIndex < 0) return -1;
    const std::vector<std::wstring> names = CompressorLevelNames(formatName);
    if (static_cast<size_t>(levelIndex) < names.size()) {
        for (const NamedLevel& level : kNamedLevels)
            if (names[levelIndex] == level.name) return level.value;
    }
    if (names.empty() && levelIndex < static_cast<int32_t>(sizeof(kLevelValues) / sizeof(kLevelValues[0])))
        return kLevelValues[levelIndex];
    return -1;
}

// For LZMA at level 5, the dictionary is 4 << 20 bytes (4 MiB) and the word size is 32; below
// level 3 it is 64 KiB. An unknown method leaves both at 0, so nothing is added for them.
void GetCompressionDefaults(const std::wstring& method, int level, uint32_t& dictionarySize, uint32_t& wordSize) {
    dictionarySize = 0;
    wordSize = 0;
    if (method == L"LZMA") {
        dictionarySize = level >= 9 ? 64u << 20 : level >= 7 ? 16u << 20 : level >= 5 ? 4u << 20
                                                           : level >= 3 ? 1u << 20 : 64u << 10;
        wordSize = level >= 7 ? 64 : 32;
    } else if (method == kPpmd) {
        dictionarySize = level >= 9 ? 192u << 20 : level >= 7 ? 64u << 20 : level >= 5 ? 16u << 20 : 4u << 20;
        wordSize = level >= 9 ? 32 : level >= 7 ? 16 : level >= 5 ? 6 : 4;
    } else if (method == L"Deflate" || method == L"Deflate64") {
        dictionarySize = method == L"Deflate" ? 32u << 10 : 64u << 10;
        wordSize = level >= 9 ? 128 : level >= 7 ? 64 : 32;
    } else if (method == L"BZip2") {
        // BZip2 gets no word size.
        dictionarySize = level >= 5 ? 900u << 10 : level >= 3 ? 500u << 10 : 100u << 10;
    }
}

CompressionPropertyList BuildCompressionProperties(const CompressorProperties& settings) {
    CompressionPropertyList list;
    const bool sevenZip = settings.formatName == kSevenZip;
    // For 7z, method properties carry the "0" prefix; other formats take them unprefixed.
    const std::wstring prefix = sevenZip ? L"0" : L"";
    const int level = LevelValueFor(settings.formatName, settings.levelIndex);

    // A level of -1 adds no property, which leaves the handler at its own default.
    if (level >= 0) AddNumber(list, L"x", static_cast<uint32_t>(level));
    // Level 0 stores the data, so no method, dictionary or word size is sent.
    if (level > 0) {
        if (!settings.methodName.empty()) AddText(list, sevenZip ? L"0" : L"m", settings.methodName);
        uint32_t dictionary = 0, word = 0;
        GetCompressionDefaults(settings.methodName, level, dictionary, word);
        if (settings.dictionarySize != CompressorProperties::DefaultSize) dictionary = settings.dictionarySize;
        if (settings.wordSize != CompressorProperties::DefaultSize) word = settings.wordSize;
        const bool ppmd = settings.methodName == kPpmd;
        // Deflate's window is fixed by the method: its coder refuses any dictionary size.
        if (settings.methodName == L"Deflate" || settings.methodName == L"Deflate64") dictionary = 0;
        // The library takes a plain number here as a power of two: bytes are written out.
        if (dictionary != 0) AddText(list, prefix + (ppmd ? L"mem" : L"d"), std::to_wstring(dictionary) + L"b");
        // For PPMd the word size is sent as "o"; for other methods it is sent as "fb".
        if (word != 0) AddNumber(list, prefix + (ppmd ? L"o" : L"fb"), word);
    }
    if (settings.encryptHeaders) AddText(list, L"he", L"on");
    if (settings.multithreaded) AddText(list, L"mt", L"on");
    if (sevenZip) AddText(list, L"s", settings.solid ? L"on" : L"off");
    // The engine writes the self-extractor module itself; of the writable formats only the 7z
    // and Zip handlers know the flag, the others refuse it and would fail the whole write.
    if (settings.selfExtracting && (sevenZip || settings.formatName == kZip)) AddText(list, L"rsfx", L"on");
    // Encryption method 1 asks for AES256 only outside 7z.
    if (settings.encryptionMethod == 1 && !sevenZip) AddText(list, L"em", L"AES256");
    return list;
}

bool FormatCanEncrypt(const std::wstring& formatName) {
    return CompareNamesNoCase(formatName, kSevenZip) == 0 || CompareNamesNoCase(formatName, kZip) == 0;
}

HRESULT ApplyCompressionProperties(IInArchive* handler, const CompressionPropertyList& properties) {
    // An empty list succeeds without querying the handler.
    if (properties.empty()) return S_OK;
    handles::ComPtr<ISetProperties> setter;
    // A handler without ISetProperties gives E_NOINTERFACE.
    if (!handler || handler->QueryInterface(IID_ISetProperties, reinterpret_cast<void**>(setter.Put())) != S_OK ||
        !setter)
        return E_NOINTERFACE;
    // These point into the list's strings, which outlive the call.
    std::vector<const wchar_t*> names;
    std::vector<PROPVARIANT> values;
    for (const CompressionProperty& property : properties) {
        names.push_back(property.name.c_str());
        values.push_back(property.value);  // shallow: the list keeps ownership
    }
    return setter->SetProperties(names.data(), values.data(), static_cast<UInt32>(properties.size()));
}
