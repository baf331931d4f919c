#include "ArchiveModel.h"

#include <boost/smart_ptr/shared_ptr.hpp>

#include "PathUtils.h"
#include "Tarnel.h"

ArchiveModel::ArchiveModel() {}

boost::shared_ptr<Archive> ArchiveModel::GetArchive() const { return boost::atomic_load(&archive_); }

boost::shared_ptr<Archive> ArchiveModel::Exchange(const boost::shared_ptr<Archive>& archive)
{
    return boost::atomic_exchange(&archive_, archive);
}

boost::shared_ptr<Archive> ArchiveModel::OpenArchive(const std::wstring& path,
                                                     boost::shared_ptr<IClientCallback> callback, bool async)
{
    try {
        boost::shared_ptr<Archive> archive(new Archive(path, callback, async));
        if (!async) {
            archive->Refresh();
            observers_.NotifyAll();
        }
        // The previous archive goes with this holder's reference, after the exchange.
        boost::shared_ptr<Archive> previous = Exchange(archive);
        return archive;
    } catch (const ArchiveWrongException&) {
        return boost::shared_ptr<Archive>();
    }
}

void ArchiveModel::CloseArchive()
{
    boost::shared_ptr<Archive> previous = Exchange(boost::shared_ptr<Archive>());
    observers_.NotifyAll();
}

boost::shared_ptr<Archive> ArchiveModel::CreateArchive(const std::wstring& path,
                                                       std::vector<std::pair<std::wstring, std::wstring>> files,
                                                       const CompressorProperties& settings,
                                                       boost::shared_ptr<IClientCallback> callback)
{
    try {
        boost::shared_ptr<Archive> archive(new Archive(path, settings, callback, files));
        boost::shared_ptr<Archive> previous = Exchange(archive);
        observers_.NotifyAll();
        return archive;
    } catch (const ArchiveNotCreatedException&) {
        return GetArchive();
    }
}

bool ArchiveModel::CreateShortcut()
{
    boost::shared_ptr<Archive> archive = GetArchive();
    if (!archive) return false;
    std::wstring desktop = GetDesktopDirectoryPath();
    if (desktop.empty()) return false;
    const std::wstring& name = archive->GetFileName();
    size_t dot = name.rfind(L'.');
    std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    return CreateShellShortcut(desktop + L"\\" + stem + L".lnk", archive->GetPath(), L"Ravo archive Shortcut");
}

void FindCompressorForPath(const std::wstring& path, CompressorInfo& out)
{
    std::wstring name = GetFileNamePart(path);
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return;
    std::wstring extension = name.substr(dot + 1);
    boost::shared_ptr<std::vector<CompressorInfo>> table = GetAvailableCompressors();
    if (!table) return;
    for (const CompressorInfo& entry : *table) {
        for (const std::wstring& candidate : entry.extensions) {
            if (CompareNoCase(candidate, extension) == 0) {
                out = entry;
                return;
            }
        }
    }
}
