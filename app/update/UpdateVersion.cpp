/*
 * Converts a version between dotted text and four integers. Parse splits on dots with runs
 * compressed, reads at most four parts with wcstol and leaves the rest 0. ToString prints all four
 * through boost::format.
 */
#include "UpdateTypes.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/format.hpp>

#include <cstdlib>
#include <vector>

namespace Updater {

Version Version::Parse(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    boost::split(parts, text, boost::is_any_of(L"."), boost::token_compress_on);
    Version version;
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        version.components[i] = static_cast<int>(std::wcstol(parts[i].c_str(), nullptr, 10));
    return version;
}

std::wstring Version::ToString() const
{
    return (boost::wformat(L"%1%.%2%.%3%.%4%") % components[0] % components[1] % components[2] % components[3]).str();
}

} // namespace Updater
