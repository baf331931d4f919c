/*
 * Decides whether dropped paths open an archive: only a single path, with no archive open, whose
 * first volume has an extension the engine supports and does not exclude.
 */
#include "DropRules.h"

#include "ArchiveExtensions.h"
#include "PathUtils.h"
#include "Tarnel.h"

bool NamesArchiveToOpen(const std::wstring& path)
{
    boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions();
    if (!supported) return false;
    const ArchiveExtensions archives(*supported, [](const std::wstring& extension) {
        return IsExcludeExtension(extension.c_str());
    });
    return archives.NamesArchive(path);
}

std::wstring DroppedArchiveToOpen(bool archiveOpen, const std::vector<std::wstring>& paths)
{
    if (archiveOpen || paths.size() != 1) return std::wstring();
    std::wstring archive = paths.front();
    // Rewrites the path in place to the set's first volume.
    GetFirstVolumePath(archive);
    return NamesArchiveToOpen(archive) ? archive : std::wstring();
}
