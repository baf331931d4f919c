#include "HandOverList.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <sstream>

// Not an anonymous namespace: the serialisation library keeps its types in process-wide
// registries that are torn down at exit, which types without a linkage name upset.
namespace handover_list {

// The list as a vector's serialisation lays it out (count, item version, items), read item by
// item into a list that keeps what was read when the document breaks off.
struct PathListReader {
    std::vector<std::wstring>* paths = nullptr;

    template <class Archive>
    void load(Archive& archive, unsigned int)
    {
        boost::serialization::collection_size_type count(0);
        archive >> boost::serialization::make_nvp("count", count);
        if (archive.get_library_version() > boost::archive::library_version_type(3)) {
            boost::serialization::item_version_type version(0);
            archive >> boost::serialization::make_nvp("item_version", version);
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::wstring path;
            archive >> boost::serialization::make_nvp("item", path);
            paths->push_back(path);
        }
    }
    template <class Archive>
    void save(Archive&, unsigned int) const
    {
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The wrapper the shell extension writes: one member, "value", holding the list.
struct HandOverReader {
    PathListReader value;
    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive& boost::serialization::make_nvp("value", value);
    }
};

struct HandOverWriter {
    std::vector<std::wstring> value;
    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive& boost::serialization::make_nvp("value", value);
    }
};

} // namespace handover_list

using handover_list::HandOverReader;
using handover_list::HandOverWriter;

// A vector is written without class information; the reader of its content reads it the same way.
BOOST_CLASS_IMPLEMENTATION(handover_list::PathListReader, boost::serialization::object_serializable)

std::vector<std::wstring> ReadHandOverList(const std::wstring& document)
{
    std::vector<std::wstring> paths;
    try {
        std::wistringstream stream(document);
        boost::archive::xml_wiarchive archive(stream);
        HandOverReader reader;
        reader.value.paths = &paths;
        archive >> boost::serialization::make_nvp("filelist", reader);
    } catch (...) {
        // Damaged, foreign or broken off: the paths read so far stay.
    }
    return paths;
}

std::wstring WriteHandOverList(const std::vector<std::wstring>& paths)
{
    std::wostringstream stream;
    {
        boost::archive::xml_woarchive archive(stream);
        HandOverWriter writer;
        writer.value = paths;
        archive << boost::serialization::make_nvp("root", writer);
    }
    return stream.str();
}
