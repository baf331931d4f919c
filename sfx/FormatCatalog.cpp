/*
 * Lists the formats the linked format library offers, each as a name and class id. From that list
 * it picks the self-extractor's payload formats in a fixed order, and it creates an archive
 * handler for a chosen class id.
 */
#include "FormatCatalog.h"

#include "FormatLibraryExtras.h"
#include "PropValue.h"

#include <cstring>

namespace sfx {

std::vector<FormatEntry> ListFormats()
{
    std::vector<FormatEntry> formats;
    UInt32 count = 0;
    if (GetNumberOfFormats(&count) != S_OK) return formats;
    for (UInt32 i = 0; i < count; ++i) {
        PropValue name;
        PropValue id;
        // A format whose name or class id cannot be read is left out instead of failing the whole
        // list.
        if (GetHandlerProperty2(i, HandlerProp::Name, name.Put()) != S_OK) continue;
        if (GetHandlerProperty2(i, HandlerProp::ClassId, id.Put()) != S_OK) continue;
        auto text = name.AsString();
        // The class id arrives as a BSTR holding the raw GUID bytes; a value of any other size is
        // skipped.
        if (!text || id.Get().vt != VT_BSTR || SysStringByteLen(id.Get().bstrVal) != sizeof(GUID)) continue;
        FormatEntry entry;
        entry.name = *text;
        std::memcpy(&entry.classId, id.Get().bstrVal, sizeof(GUID));
        formats.push_back(entry);
    }
    return formats;
}

std::vector<FormatEntry> PayloadFormats()
{
    static const wchar_t* const kOrder[] = {L"7z", L"zip", L"gzip", L"bzip2", L"tar"};
    const std::vector<FormatEntry> all = ListFormats();
    std::vector<FormatEntry> ordered;
    // Matching is case-insensitive, and formats not named in kOrder are dropped.
    for (const wchar_t* wanted : kOrder)
        for (const FormatEntry& entry : all)
            if (_wcsicmp(entry.name.c_str(), wanted) == 0) ordered.push_back(entry);
    return ordered;
}

handles::ComPtr<IInArchive> CreateArchiveHandler(const GUID& classId)
{
    handles::ComPtr<IInArchive> archive;
    // On failure the pointer is emptied, so callers test the pointer instead of the result code.
    if (CreateObject(&classId, &IID_IInArchive, reinterpret_cast<void**>(archive.Put())) != S_OK) archive.Reset();
    return archive;
}

} // namespace sfx
