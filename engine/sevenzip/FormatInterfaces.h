// Declarations of the format library's COM-style interfaces and exports, in the slot
// order the library expects. On Windows these are plain COM interfaces over the SDK's
// IUnknown: no virtual destructor, every method STDMETHODCALLTYPE.
// The declarations live in a namespace of their own: the format code, when it is linked
// statically into a program, defines interface ids of the same names as global symbols.
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <oleauto.h>
#include <propidl.h>

#include <cstdint>

// These aliases are the library's own type names. They sit outside namespace formatlib, so they
// are global.
typedef uint32_t UInt32;
typedef int32_t Int32;
typedef uint64_t UInt64;
typedef int64_t Int64;

namespace formatlib {

// Every interface identifier of the library is {23170F69-40C1-278A-0000-00gg00ii0000}.
constexpr GUID FormatLibraryIid(unsigned char group, unsigned char id) {
    // Data1 to Data3 are fixed; group and id fill bytes 3 and 5 of Data4. For IInArchive, group
    // 0x06 and id 0x60 give Data4 {00,00,00,06,00,60,00,00}, that is …-0000-000600600000.
    return GUID{0x23170F69, 0x40C1, 0x278A, {0x00, 0x00, 0x00, group, 0x00, id, 0x00, 0x00}};
}

// The macro forward-declares the struct and defines IID_name as an inline constexpr variable, so
// every translation unit shares one definition. It then reopens the struct, so the base list and
// body written after the macro call complete the definition.
#define RAVO_FORMAT_IFACE(name, group, id)                                   \
    struct name;                                                             \
    inline constexpr GUID IID_##name = FormatLibraryIid(group, id);          \
    struct name

// Streams (group 03)
RAVO_FORMAT_IFACE(ISequentialInStream, 0x03, 0x01) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processedSize) = 0;
};
RAVO_FORMAT_IFACE(ISequentialOutStream, 0x03, 0x02) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processedSize) = 0;
};
// A derived interface's vtable holds its base's slots first and then its own. IInStream is
// therefore Read followed by Seek, and the library calls by slot. Reordering or inserting methods
// in any of these structs breaks every call.
RAVO_FORMAT_IFACE(IInStream, 0x03, 0x03) : public ISequentialInStream {
    virtual HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) = 0;
};
// COutFileStream and COutMultiVolStream implement this interface. Because it derives from
// ISequentialOutStream, either can be passed where the library asks for a sequential output
// stream, such as IOutArchive::UpdateItems.
RAVO_FORMAT_IFACE(IOutStream, 0x03, 0x04) : public ISequentialOutStream {
    virtual HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) = 0;
};
// This interface is separate from IInStream, so a stream offers it only through QueryInterface.
// CInFileStream implements both.
RAVO_FORMAT_IFACE(IStreamGetSize, 0x03, 0x06) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSize(UInt64* size) = 0;
};

// Progress (group 00)
RAVO_FORMAT_IFACE(IProgress, 0x00, 0x05) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) = 0;
};

// Coders (group 04)
RAVO_FORMAT_IFACE(ICompressProgressInfo, 0x04, 0x04) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetRatioInfo(const UInt64* inSize, const UInt64* outSize) = 0;
};
// A coder reads from a sequential input and writes to a sequential output. Progress comes back
// through ICompressProgressInfo as input and output byte counts.
RAVO_FORMAT_IFACE(ICompressCoder, 0x04, 0x05) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Code(ISequentialInStream* inStream, ISequentialOutStream* outStream,
                                           const UInt64* inSize, const UInt64* outSize,
                                           ICompressProgressInfo* progress) = 0;
};
RAVO_FORMAT_IFACE(ICompressGetInStreamProcessedSize, 0x04, 0x24) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetInStreamProcessedSize(UInt64* value) = 0;
};
// Codecs are addressed by an index taken from GetNumMethods. Their descriptions are read through
// GetProperty with the MethodProp numbers below.
RAVO_FORMAT_IFACE(ICompressCodecsInfo, 0x04, 0x60) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetNumMethods(UInt32* numMethods) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDecoder(UInt32 index, const GUID* iid, void** coder) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateEncoder(UInt32 index, const GUID* iid, void** coder) = 0;
};
RAVO_FORMAT_IFACE(ISetCompressCodecsInfo, 0x04, 0x61) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCompressCodecsInfo(ICompressCodecsInfo* codecsInfo) = 0;
};

// Passwords (group 05)
RAVO_FORMAT_IFACE(ICryptoGetTextPassword, 0x05, 0x10) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) = 0;
};
// Unlike ICryptoGetTextPassword, this form reports through passwordIsDefined whether a password
// was given at all, alongside the string.
RAVO_FORMAT_IFACE(ICryptoGetTextPassword2, 0x05, 0x11) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CryptoGetTextPassword2(Int32* passwordIsDefined, BSTR* password) = 0;
};

// Archives (group 06)
RAVO_FORMAT_IFACE(ISetProperties, 0x06, 0x03) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetProperties(const wchar_t* const* names, const PROPVARIANT* values,
                                                    UInt32 count) = 0;
};
RAVO_FORMAT_IFACE(IArchiveOpenCallback, 0x06, 0x10) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetTotal(const UInt64* files, const UInt64* bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* files, const UInt64* bytes) = 0;
};
// Because this derives from IProgress, SetTotal and SetCompleted take the first slots before
// GetStream. askExtractMode carries an AskMode value, and SetOperationResult takes an
// OperationResult value.
RAVO_FORMAT_IFACE(IArchiveExtractCallback, 0x06, 0x20) : public IProgress {
    virtual HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** outStream,
                                                Int32 askExtractMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrepareOperation(Int32 askExtractMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) = 0;
};
RAVO_FORMAT_IFACE(IArchiveOpenVolumeCallback, 0x06, 0x30) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetProperty(PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStream(const wchar_t* name, IInStream** inStream) = 0;
};
RAVO_FORMAT_IFACE(IInArchiveGetStream, 0x06, 0x40) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** stream) = 0;
};
RAVO_FORMAT_IFACE(IArchiveOpenSetSubArchiveName, 0x06, 0x50) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetSubArchiveName(const wchar_t* name) = 0;
};
// Ten methods follow the IUnknown slots in this fixed order. Item properties are read with
// ItemProp numbers and archive properties with ArchiveProp numbers.
RAVO_FORMAT_IFACE(IInArchive, 0x06, 0x60) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(IInStream* stream, const UInt64* maxCheckStartPosition,
                                           IArchiveOpenCallback* openCallback) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfItems(UInt32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Extract(const UInt32* indices, UInt32 count, Int32 testMode,
                                              IArchiveExtractCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArchiveProperty(PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfProperties(UInt32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyInfo(UInt32 index, BSTR* name, PROPID* propId,
                                                      VARTYPE* varType) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfArchiveProperties(UInt32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArchivePropertyInfo(UInt32 index, BSTR* name, PROPID* propId,
                                                             VARTYPE* varType) = 0;
};
// This also derives from IProgress, so its first two slots after IUnknown are SetTotal and
// SetCompleted.
RAVO_FORMAT_IFACE(IArchiveUpdateCallback, 0x06, 0x80) : public IProgress {
    virtual HRESULT STDMETHODCALLTYPE GetUpdateItemInfo(UInt32 index, Int32* newData, Int32* newProperties,
                                                        UInt32* indexInArchive) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** inStream) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) = 0;
};
// Archive output goes to a plain sequential stream. A multi-volume target is passed as
// COutMultiVolStream, which splits that stream into volume files.
RAVO_FORMAT_IFACE(IOutArchive, 0x06, 0xA0) : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE UpdateItems(ISequentialOutStream* outStream, UInt32 count,
                                                  IArchiveUpdateCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFileTimeType(UInt32* type) = 0;
};

#undef RAVO_FORMAT_IFACE

// Exports of a format or codec library.
typedef HRESULT(WINAPI* CreateObjectFunc)(const GUID* classId, const GUID* iid, void** object);
// The Property2 form takes a format index from 0 to count minus 1, where the count comes from
// GetNumberOfFormats.
typedef HRESULT(WINAPI* GetNumberOfFormatsFunc)(UInt32* count);
typedef HRESULT(WINAPI* GetHandlerPropertyFunc)(PROPID propId, PROPVARIANT* value);
typedef HRESULT(WINAPI* GetHandlerProperty2Func)(UInt32 index, PROPID propId, PROPVARIANT* value);
typedef HRESULT(WINAPI* GetNumberOfMethodsFunc)(UInt32* count);
typedef HRESULT(WINAPI* GetMethodPropertyFunc)(UInt32 index, PROPID propId, PROPVARIANT* value);

// Property numbers of a format (handler) description.
namespace HandlerProp {
// The library fixes these numbers and they are not consecutive, so any new entry needs its own
// explicit value.
enum : PROPID { Name = 0, ClassId = 1, Extensions = 2, AddExtensions = 3, CanUpdate = 4, Signature = 6, Flags = 11 };
}
// Bits of a format's flags (HandlerProp::Flags).
namespace FormatFlag {
// The handler accepts almost any content, so it is asked only for files with one of its extensions.
const UInt32 OpensByExtensionOnly = 1u << 12;
}
// Property numbers of a codec description.
namespace MethodProp {
// These also follow the library's numbering, with gaps between values, so new entries need
// explicit values.
enum : PROPID { DecoderId = 2, EncoderId = 3, DecoderPresent = 7, EncoderPresent = 8 };
}
// Item properties.
namespace ItemProp {
// Item property numbers are passed to IInArchive::GetProperty and
// IArchiveUpdateCallback::GetProperty. Values are explicit and must match the library.
enum : PROPID {
    Path = 3, Name = 4, IsFolder = 6, Size = 7, PackedSize = 8, Attributes = 9,
    CreationTime = 10, AccessTime = 11, ModificationTime = 12, Encrypted = 15, Crc = 19,
    IsAnti = 21, PosixAttributes = 53
};
}
// Archive properties: the error flags of an opened archive.
namespace ArchiveProp {
// These are read with IInArchive::GetArchiveProperty after Open. The result is a bit mask made of
// ArchiveErrorFlag bits.
enum : PROPID { ErrorFlags = 71, WarningFlags = 72 };
}
namespace ArchiveErrorFlag {
// The flags combine with OR. An archive that is cut short and also has a bad checksum reports
// UnexpectedEnd | CrcError = 0x20 | 0x400 = 0x420.
enum : UInt32 {
    IsNotArchive = 1u << 0, HeadersError = 1u << 1, EncryptedHeadersError = 1u << 2,
    UnavailableStart = 1u << 3, UnconfirmedStart = 1u << 4, UnexpectedEnd = 1u << 5,
    DataAfterEnd = 1u << 6, UnsupportedMethod = 1u << 7, UnsupportedFeature = 1u << 8,
    DataError = 1u << 9, CrcError = 1u << 10
};
}

// Ask modes of an extraction stream request, and per-item results.
namespace AskMode {
// These are the values of askExtractMode in IArchiveExtractCallback::GetStream and
// PrepareOperation.
enum : Int32 { Extract = 0, Test = 1, Skip = 2 };
}
namespace OperationResult {
// Each item gets exactly one of these values, unlike the error flags above, which are bits that
// can be combined.
enum : Int32 {
    Ok = 0, UnsupportedMethod = 1, DataError = 2, CrcError = 3,
    Unavailable = 4, UnexpectedEnd = 5, DataAfterEnd = 6, IsNotArchive = 7, HeadersError = 8, WrongPassword = 9
};
}

} // namespace formatlib

using namespace formatlib;
