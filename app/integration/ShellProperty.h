// The wrapper in which the shell extension hands a list of paths to the program, in the list
// file named on the command line and in the hand-over message of a running window. Its one
// member is stored as the element "value".
//
// The list of paths loads item by item: each path is appended as soon as it has been read,
// and the stored count never sizes anything, so a list that breaks off keeps the paths before
// the break and a hostile count costs nothing. After a load, IsWhole tells whether exactly
// the announced number of paths and the end of the list were read.
#pragma once

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

namespace shelllist {

// Reads the stored vector's content (count, item version, items) into a vector it does not
// own; stands in for the vector on loading only.
class ItemByItemLoader {
public:
    explicit ItemByItemLoader(std::vector<std::wstring>& items) : items_(items) {}

    // Every announced item was read (the archive may skip an object it takes for one it has
    // read already; that is no whole list).
    bool Completed() const { return completed_; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/)
    {
        items_.clear();
        boost::serialization::collection_size_type count(0);
        ar >> boost::serialization::make_nvp("count", count);
        if (ar.get_library_version() > boost::serialization::library_version_type(3)) {
            boost::serialization::item_version_type itemVersion(0);
            ar >> boost::serialization::make_nvp("item_version", itemVersion);
        }
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            std::wstring item;
            ar >> boost::serialization::make_nvp("item", item);
            items_.push_back(item);
        }
        completed_ = true;
    }

private:
    std::vector<std::wstring>& items_;
    bool completed_ = false;
};

} // namespace shelllist

template <class T>
class ShellProperty;

template <>
class ShellProperty<std::vector<std::wstring>> {
public:
    ShellProperty() = default;
    explicit ShellProperty(const std::vector<std::wstring>& value) : value_(value) {}

    const std::vector<std::wstring>& Value() const { return value_; }
    // The last load read the whole list and its end.
    bool IsWhole() const { return whole_; }

    template <class Archive>
    void save(Archive& ar, unsigned int /*version*/) const
    {
        ar << boost::serialization::make_nvp("value", value_);
    }

    template <class Archive>
    void load(Archive& ar, unsigned int /*version*/)
    {
        whole_ = false;
        shelllist::ItemByItemLoader loader(value_);
        ar >> boost::serialization::make_nvp("value", loader);
        whole_ = loader.Completed();
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<std::wstring> value_;
    bool whole_ = false;
};
