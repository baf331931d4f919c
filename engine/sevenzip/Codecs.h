// The process-wide registry of the formats and codecs that the format library 7z.dll
// and the plug-ins in Codecs\ and Formats\ offer. Built once, then only read.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormatInterfaces.h"
#include "Handles.h"
#include "UnknownImpl.h"

struct CCodecLib {
    handles::ModuleHandle Module;
    GetMethodPropertyFunc GetMethodProperty = nullptr;
    CreateObjectFunc CreateObject = nullptr;
    std::wstring Path;
};

struct CDllCodecInfo {
    GUID EncoderId = GUID();
    GUID DecoderId = GUID();
    bool HasEncoder = false;
    bool HasDecoder = false;
    int LibraryIndex = -1;
    UInt32 IndexInLibrary = 0;
};

struct CArcExtInfo {
    std::wstring Extension;     // without the dot
    std::wstring AddExtension;  // kept by the single item inside; empty when none
};

struct CArcInfoEx {
    int LibraryIndex = -1;
    UInt32 IndexInLibrary = 0;
    GUID ClassId = GUID();
    bool Updatable = false;
    UInt32 Flags = 0;           // FormatFlag bits
    std::wstring Name;
    std::vector<CArcExtInfo> Extensions;   // the first is the main extension
    std::vector<unsigned char> Signature;

    std::wstring MainExtension() const;
    int FindExtension(const std::wstring& extension) const;
    // Whether the format may be tried on a file with this extension (without the dot).
    bool MayOpenFileWithExtension(const std::wstring& extension) const;
};

class CCodecs final : public ICompressCodecsInfo {
    RAVO_UNKNOWN_REFCOUNT
public:
    // The process-wide registry, built on first use from the working folder; one more reference.
    static handles::ComPtr<CCodecs> Instance();

    // A registry of its own, loaded from a base folder (absolute; anything else loads nothing).
    static handles::ComPtr<CCodecs> LoadFrom(const std::wstring& baseFolder);

    const std::vector<CArcInfoEx>& Formats() const { return formats_; }
    const std::vector<CDllCodecInfo>& Codecs() const { return codecs_; }
    std::vector<std::wstring> LibraryPaths() const;

    int FindWritableFormat(const std::wstring& name) const;
    int FindWritableFormatForPath(const std::wstring& path) const;
    int FindFormat(const std::wstring& name) const;
    HRESULT CreateHandler(int formatIndex, IInArchive** handler) const;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // ICompressCodecsInfo
    HRESULT STDMETHODCALLTYPE GetNumMethods(UInt32* numMethods) override;
    HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) override;
    HRESULT STDMETHODCALLTYPE CreateDecoder(UInt32 index, const GUID* iid, void** coder) override;
    HRESULT STDMETHODCALLTYPE CreateEncoder(UInt32 index, const GUID* iid, void** coder) override;

private:
    CCodecs() = default;
    ~CCodecs();

    HRESULT Load(const std::wstring& baseFolder);
    HRESULT LoadFolder(const std::wstring& folder);
    HRESULT LoadLibraryFile(const std::wstring& path);
    HRESULT ReadCodecs();
    HRESULT ReadFormats();

    std::vector<std::unique_ptr<CCodecLib>> libraries_;
    std::vector<CDllCodecInfo> codecs_;
    std::vector<CArcInfoEx> formats_;
};
