/*
 * Turns a PROPVARIANT read from the format library into an optional typed value, giving nullopt
 * whenever the variant's type does not match the one asked for. ItemProperties and ArchiveNumber
 * fetch one property into a fresh PropValue and apply one of these conversions, so a failed call,
 * an empty value and a mismatched type all come back as nullopt.
 */
#include "PropValue.h"

namespace sfx {

std::optional<std::wstring> PropValue::AsString() const
{
    if (value_.vt != VT_BSTR) return std::nullopt;
    // A null BSTR counts as an empty string, not as a missing value.
    if (!value_.bstrVal) return std::wstring();
    // The length comes from SysStringLen, so zero characters inside the string are kept.
    return std::wstring(value_.bstrVal, SysStringLen(value_.bstrVal));
}

std::optional<bool> PropValue::AsBool() const
{
    if (value_.vt != VT_BOOL) return std::nullopt;
    return value_.boolVal != VARIANT_FALSE;
}

std::optional<UInt64> PropValue::AsUInt64() const
{
    switch (value_.vt) {
    case VT_UI1: return value_.bVal;
    case VT_UI2: return value_.uiVal;
    case VT_UI4: return value_.ulVal;
    case VT_UI8: return value_.uhVal.QuadPart;
    // Negative signed values are refused rather than wrapped: a VT_I4 of -1 gives nullopt, not
    // 4294967295.
    case VT_I2: return value_.iVal < 0 ? std::nullopt : std::optional<UInt64>(value_.iVal);
    case VT_I4: return value_.lVal < 0 ? std::nullopt : std::optional<UInt64>(value_.lVal);
    case VT_I8: return value_.hVal.QuadPart < 0 ? std::nullopt : std::optional<UInt64>(value_.hVal.QuadPart);
    default: return std::nullopt;
    }
}

std::optional<FILETIME> PropValue::AsFileTime() const
{
    if (value_.vt != VT_FILETIME) return std::nullopt;
    return value_.filetime;
}

namespace {
template <class Getter>
auto ReadItem(IInArchive* archive, UInt32 index, PROPID id, Getter get) -> decltype(get(std::declval<PropValue&>()))
{
    PropValue value;
    // Any result other than S_OK, S_FALSE included, counts as the property being absent.
    if (archive->GetProperty(index, id, value.Put()) != S_OK) return std::nullopt;
    return get(value);
}
} // namespace

std::optional<std::wstring> ItemProperties::String(PROPID id) const
{
    return ReadItem(archive_, index_, id, [](PropValue& v) { return v.AsString(); });
}

std::optional<bool> ItemProperties::Bool(PROPID id) const
{
    return ReadItem(archive_, index_, id, [](PropValue& v) { return v.AsBool(); });
}

std::optional<UInt64> ItemProperties::Number(PROPID id) const
{
    return ReadItem(archive_, index_, id, [](PropValue& v) { return v.AsUInt64(); });
}

std::optional<FILETIME> ItemProperties::Time(PROPID id) const
{
    return ReadItem(archive_, index_, id, [](PropValue& v) { return v.AsFileTime(); });
}

std::optional<UInt64> ArchiveNumber(IInArchive* archive, PROPID id)
{
    PropValue value;
    if (archive->GetArchiveProperty(id, value.Put()) != S_OK) return std::nullopt;
    return value.AsUInt64();
}

} // namespace sfx
