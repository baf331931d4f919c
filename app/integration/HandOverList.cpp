/*
 * Serialises a path list into a wide XML archive under "root"; the inner block lets the archive
 * finish its document before the text is read.
 */
#include "HandOverList.h"

#include "ShellProperty.h"

#include <boost/archive/xml_woarchive.hpp>

#include <sstream>

std::wstring WriteHandOverList(const std::vector<std::wstring>& paths)
{
    std::wostringstream stream;
    {
        boost::archive::xml_woarchive archive(stream);
        ShellProperty<std::vector<std::wstring>> property(paths);
        archive << boost::serialization::make_nvp("root", property);
    }
    return stream.str();
}
