// How settings values go into the wide XML archives. Included only by the files that read or
// write the settings and the recent-archives files.
#pragma once

#include "Property.h"

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <type_traits>
#include <vector>

namespace Detail {

// Reads a stored vector in the layout the archive library writes for std::vector, item by
// item. The library's own reader sizes the vector from the stored count before reading a
// single item, so a forged count would allocate without bound; here a count larger than the
// items present simply ends in the archive's error at the first missing item. The items read
// before such an error stay in the vector.
template <class T>
class CheckedVector {
public:
    explicit CheckedVector(std::vector<T>& items) : items_(items) {}

    template <class Archive>
    void serialize(Archive& ar, unsigned int) {
        static_assert(Archive::is_loading::value, "written through std::vector itself");
        boost::serialization::collection_size_type count;
        ar >> boost::serialization::make_nvp("count", count);
        // The library writes no item version for vectors of bool.
        boost::serialization::item_version_type itemVersion(0);
        if (!std::is_same<T, bool>::value &&
            boost::serialization::library_version_type(3) < ar.get_library_version()) {
            ar >> boost::serialization::make_nvp("item_version", itemVersion);
        }
        items_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            T item{};
            ar >> boost::serialization::make_nvp("item", item);
            items_.push_back(item);
        }
    }

private:
    std::vector<T>& items_;
};

template <class Archive, class T>
void SerializeValue(Archive& ar, T& value) {
    ar & boost::serialization::make_nvp("value", value);
}

template <class Archive, class T>
void SerializeValue(Archive& ar, std::vector<T>& value) {
    if constexpr (Archive::is_loading::value) {
        CheckedVector<T> checked(value);
        ar & boost::serialization::make_nvp("value", checked);
    } else {
        ar & boost::serialization::make_nvp("value", value);
    }
}

template <typename T>
template <class Archive>
void BaseProperty<T>::serialize(Archive& ar, unsigned int) {
    std::lock_guard<std::mutex> lock(mutex_);
    SerializeValue(ar, value_);
}

} // namespace Detail

namespace boost {
namespace serialization {

// The checked reader stands for std::vector in the archive: the same class entry, or none.
template <class T>
struct implementation_level<Detail::CheckedVector<T>> : implementation_level<std::vector<T>> {};

} // namespace serialization
} // namespace boost
