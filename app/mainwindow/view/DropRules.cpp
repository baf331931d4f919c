#include "DropRules.h"

#include "PathUtils.h"
#include "Tarnel.h"

#include <cwctype>

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

} // namespace

bool NamesArchiveToOpen(const std::wstring& path)
{
    const std::wstring extension = Lower(GetExtensionPart(GetFileNamePart(path)));
    if (extension.empty()) return false;
    boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions();
    if (!supported) return false;
    for (const std::wstring& candidate : *supported) {
        if (Lower(candidate) == extension && !IsExcludeExtension(candidate.c_str())) return true;
    }
    return false;
}

std::wstring DroppedArchiveToOpen(bool archiveOpen, const std::vector<std::wstring>& paths)
{
    if (archiveOpen || paths.size() != 1) return std::wstring();
    std::wstring archive = paths.front();
    GetFirstVolumePath(archive);
    return NamesArchiveToOpen(archive) ? archive : std::wstring();
}
