// A stand-in for a format or codec plug-in: just the exports the registry looks up,
// answering with fixed values. Which exports exist is chosen at build time:
//   FAKE_FORMATS  several formats through GetNumberOfFormats and GetHandlerProperty2,
//                 some of them with a class id that is missing or malformed;
//   FAKE_SINGLE   one format through GetHandlerProperty only, with a count export that claims more;
//   FAKE_NO_ID    one format through GetHandlerProperty whose class id is malformed;
//   FAKE_CODEC    one codec through GetMethodProperty, without GetNumberOfMethods;
//   FAKE_BARE     no exports at all;
//   FAKE_THROWS   one format whose every property query throws a C++ exception.
#include <cstring>
#include <stdexcept>

#include "FakePlugIn.h"
#include "FormatInterfaces.h"

using namespace fakeplugin;

#define FAKE_EXPORT extern "C" __declspec(dllexport)

#ifndef FAKE_BARE
namespace {

#ifndef FAKE_THROWS
HRESULT SetString(PROPVARIANT* value, const wchar_t* text) {
    value->vt = VT_BSTR;
    value->bstrVal = ::SysAllocString(text);
    return value->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetBytes(PROPVARIANT* value, const void* bytes, UINT size) {
    value->vt = VT_BSTR;
    value->bstrVal = ::SysAllocStringByteLen(static_cast<const char*>(bytes), size);
    return value->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetGuid(PROPVARIANT* value, unsigned char n) {
    const GUID id = ClassId(n);
    return SetBytes(value, &id, sizeof(id));
}
#endif

#if !defined(FAKE_CODEC) && !defined(FAKE_THROWS)
struct FormatRow {
    const wchar_t* name;
    enum { GoodId, EmptyId, NumberId, ShortId, FailingId } idKind;
    unsigned char id;
    const wchar_t* extensions;
    const wchar_t* addExtensions;
    bool updatable;
};

HRESULT FormatProperty(const FormatRow& row, PROPID propId, PROPVARIANT* value) {
    switch (propId) {
    case HandlerProp::Name: return SetString(value, row.name);
    case HandlerProp::ClassId:
        switch (row.idKind) {
        case FormatRow::GoodId: return SetGuid(value, row.id);
        case FormatRow::EmptyId: return S_OK;
        case FormatRow::NumberId: value->vt = VT_UI4; value->ulVal = row.id; return S_OK;
        case FormatRow::ShortId: return SetBytes(value, "\x01\x02\x03", 3);
        case FormatRow::FailingId: return E_FAIL;
        }
        return E_FAIL;
    case HandlerProp::Extensions: return SetString(value, row.extensions);
    case HandlerProp::AddExtensions: return row.addExtensions ? SetString(value, row.addExtensions) : S_OK;
    case HandlerProp::CanUpdate:
        value->vt = VT_BOOL;
        value->boolVal = row.updatable ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case HandlerProp::Signature: return row.id == kFakeFormat ? SetBytes(value, "FK\0\x01", 4) : S_OK;
    default: return S_OK;
    }
}

#if defined(FAKE_FORMATS)
const FormatRow kFormats[] = {
    {L"Fake", FormatRow::GoodId, kFakeFormat, L"fk  fkz", L"* tar extra", true},
    {L"NoId", FormatRow::EmptyId, 0, L"n1", nullptr, true},
    {L"NumberId", FormatRow::NumberId, 9, L"n2", nullptr, true},
    {L"ShortId", FormatRow::ShortId, 0, L"n3", nullptr, true},
    {L"FailingId", FormatRow::FailingId, 0, L"n4", nullptr, true},
    {L"zip", FormatRow::GoodId, kZipFormat, L"zip", nullptr, true},
};
#elif defined(FAKE_SINGLE)
const FormatRow kFormats[] = {{L"Single", FormatRow::GoodId, kSingleFormat, L"sgl", nullptr, false}};
#elif defined(FAKE_NO_ID)
const FormatRow kFormats[] = {{L"Unnamed", FormatRow::ShortId, 0, L"nid", nullptr, true}};
#endif
#endif // FAKE_CODEC

bool KnownClass(const GUID& classId, unsigned char n) {
    const GUID known = ClassId(n);
    return std::memcmp(&classId, &known, sizeof(GUID)) == 0;
}

} // namespace

FAKE_EXPORT HRESULT WINAPI CreateObject(const GUID* classId, const GUID* iid, void** object) {
    *object = nullptr;
    for (unsigned char n : {kFakeFormat, kZipFormat, kSingleFormat}) {
        if (!KnownClass(*classId, n)) continue;
        return std::memcmp(iid, &IID_IInArchive, sizeof(GUID)) == 0 ? CreatedResult(n) : E_NOINTERFACE;
    }
    return KnownClass(*classId, kEncoder) ? CreatedResult(kEncoder) : CLASS_E_CLASSNOTAVAILABLE;
}

#if defined(FAKE_FORMATS) || defined(FAKE_SINGLE)
FAKE_EXPORT HRESULT WINAPI GetNumberOfFormats(UInt32* count) {
#ifdef FAKE_SINGLE
    *count = 5;  // only the one that GetHandlerProperty describes exists
#else
    *count = sizeof(kFormats) / sizeof(kFormats[0]);
#endif
    return S_OK;
}
#endif

#ifdef FAKE_FORMATS
FAKE_EXPORT HRESULT WINAPI GetHandlerProperty2(UInt32 index, PROPID propId, PROPVARIANT* value) {
    if (index >= sizeof(kFormats) / sizeof(kFormats[0])) return E_INVALIDARG;
    return FormatProperty(kFormats[index], propId, value);
}
#endif

#if defined(FAKE_SINGLE) || defined(FAKE_NO_ID)
FAKE_EXPORT HRESULT WINAPI GetHandlerProperty(PROPID propId, PROPVARIANT* value) {
    return FormatProperty(kFormats[0], propId, value);
}
#endif

#ifdef FAKE_CODEC
FAKE_EXPORT HRESULT WINAPI GetMethodProperty(UInt32 index, PROPID propId, PROPVARIANT* value) {
    if (index != 0) return E_INVALIDARG;
    if (propId == MethodProp::EncoderId) return SetGuid(value, kEncoder);
    if (propId == 1) return SetString(value, L"FakeCodec");  // the method name
    return S_OK;  // no decoder
}
#endif

#ifdef FAKE_THROWS
FAKE_EXPORT HRESULT WINAPI GetNumberOfFormats(UInt32* count) {
    *count = 1;
    return S_OK;
}

FAKE_EXPORT HRESULT WINAPI GetHandlerProperty2(UInt32, PROPID, PROPVARIANT*) {
    throw std::runtime_error("a plug-in that throws");
}
#endif

#endif // FAKE_BARE
