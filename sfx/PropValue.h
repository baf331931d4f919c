// A property value read from the format library, cleared when it goes out of scope.
#pragma once

#include "LibraryInterfaces.h"

#include <optional>
#include <string>

namespace sfx {

class PropValue {
public:
    PropValue() { PropVariantInit(&value_); }
    ~PropValue() { PropVariantClear(&value_); }
    PropValue(const PropValue&) = delete;
    PropValue& operator=(const PropValue&) = delete;

    PROPVARIANT* Put()
    {
        PropVariantClear(&value_);
        return &value_;
    }
    const PROPVARIANT& Get() const { return value_; }

    bool IsEmpty() const { return value_.vt == VT_EMPTY; }
    std::optional<std::wstring> AsString() const;
    std::optional<bool> AsBool() const;
    std::optional<UInt64> AsUInt64() const;   // any unsigned or signed integer type
    std::optional<FILETIME> AsFileTime() const;

private:
    PROPVARIANT value_;
};

// Shortcuts for one property of an item or of the archive.
class ItemProperties {
public:
    ItemProperties(IInArchive* archive, UInt32 index) : archive_(archive), index_(index) {}
    std::optional<std::wstring> String(PROPID id) const;
    std::optional<bool> Bool(PROPID id) const;
    std::optional<UInt64> Number(PROPID id) const;
    std::optional<FILETIME> Time(PROPID id) const;
private:
    IInArchive* archive_;
    UInt32 index_;
};

std::optional<UInt64> ArchiveNumber(IInArchive* archive, PROPID id);

} // namespace sfx
