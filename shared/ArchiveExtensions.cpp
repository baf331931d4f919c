/*
 * Keeps the lower-cased extensions that isExcluded does not reject, and matches a path by
 * lower-casing its extension the same way, so "Data.ZIP" matches an entry "zip".
 */
#include "ArchiveExtensions.h"

#include "PathUtils.h"

#include <boost/algorithm/string/case_conv.hpp>

ArchiveExtensions::ArchiveExtensions(const std::vector<std::wstring>& extensions,
                                     const std::function<bool(const std::wstring&)>& isExcluded)
{
    for (const std::wstring& extension : extensions) {
        std::wstring lower = boost::algorithm::to_lower_copy(extension);
        if (!isExcluded(lower)) lowerCased_.insert(lower);
    }
}

bool ArchiveExtensions::NamesArchive(const std::wstring& path) const
{
    return lowerCased_.count(boost::algorithm::to_lower_copy(GetExtensionPart(path))) != 0;
}
