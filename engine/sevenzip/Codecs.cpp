#include "Codecs.h"

#include <cstdlib>
#include <cstring>

#include "CompareNames.h"
#include "GuardedCall.h"
#include "PropVariant.h"
#include "WorkingFolder.h"

namespace {

// Compared as the IUnknown identity in the QueryInterface below.
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

template <class Func>
Func GetExport(HMODULE module, const char* name) {
    // GetProcAddress gives null for a missing export, so every caller tests the result; the cast
    // goes through void* to turn the generic export pointer into the typed one.
    return reinterpret_cast<Func>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Reads a GUID from a string value whose first 16 bytes hold it.
bool ReadGuid(const PropVariant& value, GUID& out) {
    // A non-string, a null string, or one shorter than 16 bytes gives false and leaves out
    // untouched.
    if (value.vt != VT_BSTR || !value.bstrVal || SysStringByteLen(value.bstrVal) < sizeof(GUID)) return false;
    std::memcpy(&out, value.bstrVal, sizeof(GUID));
    return true;
}

// Runs of spaces and leading or trailing spaces give no empty parts: "a  b " gives {"a", "b"}.
std::vector<std::wstring> SplitAtSpaces(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == L' ') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// A string property: a string is taken, empty gives "", anything else fails.
HRESULT ReadStringProperty(GetHandlerProperty2Func get2, GetHandlerPropertyFunc get1, UInt32 index,
                           PROPID id, std::wstring& out) {
    PropVariant value;
    // With get2 the format index is passed; the older single-format export takes no index, so
    // index is ignored there.
    HRESULT hr = get2 ? get2(index, id, &value) : get1(id, &value);
    if (FAILED(hr)) return hr;
    if (value.vt == VT_BSTR) {
        out = value.String();
        return S_OK;
    }
    if (value.vt == VT_EMPTY) {
        out.clear();
        return S_OK;
    }
    return E_FAIL;
}

// The slot that publishes the process-wide registry; the holder keeps one reference
// until the engine is unloaded.
handles::ComPtr<CCodecs>* volatile g_registryHolder = nullptr;

void ReleaseRegistryAtUnload() {
    // Taking the pointer out with an atomic exchange means a second call finds null, and delete on
    // null does nothing.
    handles::ComPtr<CCodecs>* holder = static_cast<handles::ComPtr<CCodecs>*>(
        ::InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&g_registryHolder), nullptr));
    delete holder;
}

} // namespace

std::wstring CArcInfoEx::MainExtension() const {
    return Extensions.empty() ? std::wstring() : Extensions.front().Extension;
}

int CArcInfoEx::FindExtension(const std::wstring& extension) const {
    for (size_t i = 0; i < Extensions.size(); ++i)
        if (CompareNamesNoCase(Extensions[i].Extension, extension) == 0) return static_cast<int>(i);
    return -1;
}

bool CArcInfoEx::MayOpenFileWithExtension(const std::wstring& extension) const {
    return !(Flags & FormatFlag::OpensByExtensionOnly) || FindExtension(extension) >= 0;
}

handles::ComPtr<CCodecs> CCodecs::Instance() {
    // Fast path: once published, the holder is never replaced until unload, so copying its ComPtr
    // adds one reference.
    handles::ComPtr<CCodecs>* published = g_registryHolder;
    if (published) return *published;

    // Built before publishing, so two threads may each load the libraries; only the
    // compare-exchange below decides which registry stays.
    auto* holder = new handles::ComPtr<CCodecs>(LoadFrom(ResolveLibraryFolder(GetWorkingFolder())));
    PVOID previous = ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&g_registryHolder),
                                                         holder, nullptr);
    if (previous == nullptr) {
        // Registered only by the thread that published, so the holder is deleted exactly once at
        // exit.
        std::atexit(ReleaseRegistryAtUnload);
        return *holder;
    }
    // Another thread won the race: its registry is the one; ours goes with its libraries.
    delete holder;
    return *static_cast<handles::ComPtr<CCodecs>*>(previous);
}

handles::ComPtr<CCodecs> CCodecs::LoadFrom(const std::wstring& baseFolder) {
    handles::ComPtr<CCodecs> registry(new CCodecs());
    // A relative or empty folder leaves the registry empty, with no formats and no codecs, rather
    // than failing.
    if (IsAbsoluteFolder(baseFolder)) registry->Load(baseFolder);
    return registry;
}

CCodecs::~CCodecs() {
    // Formats and codecs go before the libraries whose indices they hold; each library object is
    // then destroyed in order before the vector is emptied.
    formats_.clear();
    codecs_.clear();
    for (auto& library : libraries_) library.reset();
    libraries_.clear();
}

std::vector<std::wstring> CCodecs::LibraryPaths() const {
    std::vector<std::wstring> paths;
    for (const auto& library : libraries_) paths.push_back(library->Path);
    return paths;
}

HRESULT CCodecs::Load(const std::wstring& baseFolder) {
    std::wstring base = baseFolder;
    // "C:\x" becomes "C:\x\", so the three paths are "C:\x\7z.dll", "C:\x\Codecs\" and
    // "C:\x\Formats\". The first failing step stops the rest; a missing 7z.dll is not a failure,
    // since LoadLibraryFile returns S_OK for files it cannot map.
    if (base.empty() || (base.back() != L'\\' && base.back() != L'/')) base += L'\\';
    HRESULT hr = LoadLibraryFile(base + L"7z.dll");
    if (hr == S_OK) hr = LoadFolder(base + L"Codecs\\");
    if (hr == S_OK) hr = LoadFolder(base + L"Formats\\");
    return hr;
}

HRESULT CCodecs::LoadFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    handles::FindHandle find(::FindFirstFileW((folder + L"*").c_str(), &data));
    // A missing folder or one with no entries is not an error.
    if (!find) return S_OK;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;  // also "." and ".."
        HRESULT hr = LoadLibraryFile(folder + data.cFileName);
        // A library whose reading fails stops the whole folder walk and is passed up through Load.
        if (hr != S_OK) return hr;
    } while (::FindNextFileW(find.Get(), &data));
    return S_OK;
}

HRESULT CCodecs::LoadLibraryFile(const std::wstring& path) {
    {
        // Mapped as data only, so that no code of a file that is no module runs.
        handles::ModuleHandle probe(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        // Files that cannot be mapped, such as text or data files in the plug-in folders, are
        // skipped with S_OK, as are modules without a CreateObject export.
        if (!probe) return S_OK;
    }
    auto library = std::make_unique<CCodecLib>();
    library->Path = path;
    library->Module.Reset(::LoadLibraryW(path.c_str()));
    if (!library->Module) return S_OK;
    library->CreateObject = GetExport<CreateObjectFunc>(library->Module.Get(), "CreateObject");
    if (!library->CreateObject) return S_OK;
    library->GetMethodProperty = GetExport<GetMethodPropertyFunc>(library->Module.Get(), "GetMethodProperty");
    // ReadCodecs and ReadFormats both work on libraries_.back(), so the push must come before
    // them.
    libraries_.push_back(std::move(library));

    // A library that throws out of its exports counts as one whose call failed.
    const size_t codecsBefore = codecs_.size();
    HRESULT hr = GuardedCall([this]() { return ReadCodecs(); });
    const bool codecsGrew = codecs_.size() > codecsBefore;
    const size_t formatsBefore = formats_.size();
    // ReadFormats is skipped when reading codecs failed; codecs already added stay, and so does
    // their library.
    if (hr == S_OK) hr = GuardedCall([this]() { return ReadFormats(); });
    const bool formatsGrew = formats_.size() > formatsBefore;
    // The library is dropped only when no codec or format refers to it, which keeps every stored
    // LibraryIndex pointing at the right slot.
    if (!codecsGrew && !formatsGrew) libraries_.pop_back();
    return hr;
}

HRESULT CCodecs::ReadCodecs() {
    CCodecLib& library = *libraries_.back();
    if (!library.GetMethodProperty) return S_OK;
    // Without a GetNumberOfMethods export the library is taken to describe exactly one method,
    // index 0.
    UInt32 count = 1;
    if (auto getCount = GetExport<GetNumberOfMethodsFunc>(library.Module.Get(), "GetNumberOfMethods")) {
        HRESULT hr = getCount(&count);
        if (hr != S_OK) return hr;
    }
    for (UInt32 i = 0; i < count; ++i) {
        CDllCodecInfo codec;
        codec.LibraryIndex = static_cast<int>(libraries_.size() - 1);
        codec.IndexInLibrary = i;
        const PROPID ids[2] = {MethodProp::EncoderId, MethodProp::DecoderId};
        for (PROPID id : ids) {
            PropVariant value;
            HRESULT hr = library.GetMethodProperty(i, id, &value);
            if (hr != S_OK) return hr;
            // An empty id means that side is absent: a codec may have only a decoder, only an
            // encoder, or neither.
            if (value.vt == VT_EMPTY) continue;
            GUID guid;
            // A present but malformed id aborts the library; codecs pushed for earlier indices
            // remain.
            if (!ReadGuid(value, guid)) return E_FAIL;
            if (id == MethodProp::EncoderId) {
                codec.EncoderId = guid;
                codec.HasEncoder = true;
            } else {
                codec.DecoderId = guid;
                codec.HasDecoder = true;
            }
        }
        codecs_.push_back(codec);
    }
    return S_OK;
}

HRESULT CCodecs::ReadFormats() {
    CCodecLib& library = *libraries_.back();
    HMODULE module = library.Module.Get();
    auto get2 = GetExport<GetHandlerProperty2Func>(module, "GetHandlerProperty2");
    GetHandlerPropertyFunc get1 = nullptr;
    if (!get2) {
        get1 = GetExport<GetHandlerPropertyFunc>(module, "GetHandlerProperty");
        // Neither property export means the module offers no formats, which is not an error.
        if (!get1) return S_OK;
    }
    // The count defaults to 1 and is asked for only through the indexed export, so a module with
    // only GetHandlerProperty always gives one format.
    UInt32 count = 1;
    if (get2) {
        if (auto getCount = GetExport<GetNumberOfFormatsFunc>(module, "GetNumberOfFormats")) {
            HRESULT hr = getCount(&count);
            if (hr != S_OK) return hr;
        }
    }
    for (UInt32 i = 0; i < count; ++i) {
        CArcInfoEx format;
        format.LibraryIndex = static_cast<int>(libraries_.size() - 1);
        format.IndexInLibrary = i;
        HRESULT hr = ReadStringProperty(get2, get1, i, HandlerProp::Name, format.Name);
        // Name and extension strings are required: a failure aborts the rest of this library.
        if (hr != S_OK) return hr;
        {
            PropVariant value;
            hr = get2 ? get2(i, HandlerProp::ClassId, &value) : get1(HandlerProp::ClassId, &value);
            // A format without a readable class id is skipped alone, since CreateHandler could
            // never create it.
            if (hr != S_OK || !ReadGuid(value, format.ClassId)) continue;
        }
        std::wstring extensions, addExtensions;
        hr = ReadStringProperty(get2, get1, i, HandlerProp::Extensions, extensions);
        if (hr != S_OK) return hr;
        hr = ReadStringProperty(get2, get1, i, HandlerProp::AddExtensions, addExtensions);
        if (hr != S_OK) return hr;
        const std::vector<std::wstring> exts = SplitAtSpaces(extensions);
        const std::vector<std::wstring> adds = SplitAtSpaces(addExtensions);
        for (size_t e = 0; e < exts.size(); ++e) {
            CArcExtInfo info;
            info.Extension = exts[e];
            // Add-extensions pair with extensions by position, and "*" means none: "tar tgz" with
            // "* tar" gives tar with no add-extension and tgz with tar.
            if (e < adds.size() && adds[e] != L"*") info.AddExtension = adds[e];
            format.Extensions.push_back(info);
        }
        {
            PropVariant value;
            hr = get2 ? get2(i, HandlerProp::CanUpdate, &value) : get1(HandlerProp::CanUpdate, &value);
            // CanUpdate, Signature and Flags are optional: a failed call or an unexpected type
            // leaves the defaults (not updatable, no signature, flags 0).
            if (hr == S_OK && value.vt == VT_BOOL) format.Updatable = value.boolVal != VARIANT_FALSE;
        }
        {
            PropVariant value;
            hr = get2 ? get2(i, HandlerProp::Signature, &value) : get1(HandlerProp::Signature, &value);
            if (hr == S_OK && value.vt == VT_BSTR && value.bstrVal) {
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(value.bstrVal);
                format.Signature.assign(bytes, bytes + SysStringByteLen(value.bstrVal));
            }
        }
        {
            PropVariant value;
            hr = get2 ? get2(i, HandlerProp::Flags, &value) : get1(HandlerProp::Flags, &value);
            // Flags are set only when the call succeeded and the value reads as an unsigned
            // number; the 64-bit value is narrowed to 32 bits.
            const std::optional<uint64_t> flags = UnsignedNumber(value);
            if (hr == S_OK && flags) format.Flags = static_cast<UInt32>(*flags);
        }
        formats_.push_back(format);
    }
    return S_OK;
}

int CCodecs::FindWritableFormat(const std::wstring& name) const {
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i].Updatable && CompareNamesNoCase(formats_[i].Name, name) == 0) return static_cast<int>(i);
    return -1;
}

int CCodecs::FindFormat(const std::wstring& name) const {
    for (size_t i = 0; i < formats_.size(); ++i)
        if (CompareNamesNoCase(formats_[i].Name, name) == 0) return static_cast<int>(i);
    return -1;
}

int CCodecs::FindWritableFormatForPath(const std::wstring& path) const {
    const size_t dot = path.rfind(L'.');
    // Only the part after the last dot counts, and only when that dot lies after the last
    // backslash: "C:\a.b\file" gives -1, "D:\out\x.7z" gives "7z". Only each writable format's
    // main extension is compared.
    if (path.empty() || dot == std::wstring::npos) return -1;
    const size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos && dot < slash) return -1;
    const std::wstring extension = path.substr(dot + 1);
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (!formats_[i].Updatable) continue;
        const std::wstring main = formats_[i].MainExtension();
        if (!main.empty() && CompareNamesNoCase(main, extension) == 0) return static_cast<int>(i);
    }
    return -1;
}

HRESULT CCodecs::CreateHandler(int formatIndex, IInArchive** handler) const {
    *handler = nullptr;
    if (formatIndex < 0 || static_cast<size_t>(formatIndex) >= formats_.size()) return E_INVALIDARG;
    const CArcInfoEx& format = formats_[formatIndex];
    // LibraryIndex is valid for every stored format, since LoadLibraryFile drops a library only
    // when it added no entries.
    return libraries_[format.LibraryIndex]->CreateObject(&format.ClassId, &IID_IInArchive,
                                                         reinterpret_cast<void**>(handler));
}

HRESULT STDMETHODCALLTYPE CCodecs::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only the IUnknown identity is answered; every other IID gets E_NOINTERFACE with *object
    // null.
    if (IsEqualIID(iid, kIidUnknown)) return HandOutInterface(static_cast<IUnknown*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CCodecs::GetNumMethods(UInt32* numMethods) {
    *numMethods = static_cast<UInt32>(codecs_.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCodecs::GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) {
    if (index >= codecs_.size()) return E_INVALIDARG;
    const CDllCodecInfo& codec = codecs_[index];
    // Presence is answered from the flags read at load time; every other property is passed to the
    // owning library under the codec's index inside that library.
    if (propId == MethodProp::DecoderPresent || propId == MethodProp::EncoderPresent) {
        PropVariant answer;
        answer.SetBool(propId == MethodProp::DecoderPresent ? codec.HasDecoder : codec.HasEncoder);
        return answer.Detach(value);
    }
    return libraries_[codec.LibraryIndex]->GetMethodProperty(codec.IndexInLibrary, propId, value);
}

HRESULT STDMETHODCALLTYPE CCodecs::CreateDecoder(UInt32 index, const GUID* iid, void** coder) {
    if (index >= codecs_.size()) return E_INVALIDARG;
    const CDllCodecInfo& codec = codecs_[index];
    // With no decoder, S_OK is returned without creating anything, so callers must test *coder.
    // CreateEncoder below does the same.
    if (!codec.HasDecoder) return S_OK;
    return libraries_[codec.LibraryIndex]->CreateObject(&codec.DecoderId, iid, coder);
}

HRESULT STDMETHODCALLTYPE CCodecs::CreateEncoder(UInt32 index, const GUID* iid, void** coder) {
    if (index >= codecs_.size()) return E_INVALIDARG;
    const CDllCodecInfo& codec = codecs_[index];
    if (!codec.HasEncoder) return S_OK;
    return libraries_[codec.LibraryIndex]->CreateObject(&codec.EncoderId, iid, coder);
}
