/*
 * Builds the context menu for a selection. SetFiles stores the files, clears the old items and
 * chooses which groups to add by how many of the selected paths are archives the engine reads.
 * Each item gets a text from the resource provider, an icon and a bound ShellHandler command.
 * Texts that show a file name go through Formatted, which fits the name into a fixed length.
 */
#include "ContextMenu.h"

#include "ArchiveExtensions.h"
#include "ArchiveNameProposals.h"
#include "PathUtils.h"
#include "ResourceProvider.h"
#include "resource.h"

#include <boost/bind/bind.hpp>
#include <boost/format.hpp>

namespace ravoshell {

namespace {

// The length that CompactMiddle is given for names shown inside item texts.
const size_t kShownNameLimit = 64;

} // namespace

size_t CountArchives(const std::vector<std::wstring>& paths, IResourceProvider& provider)
{
    // Without the engine's extension list no path counts as an archive, so the selection gets the
    // add group.
    boost::shared_ptr<std::vector<std::wstring>> supported = provider.GetSupportedExtensions();
    if (!supported) return 0;
    const ArchiveExtensions archives(*supported, [&](const std::wstring& extension) {
        return provider.IsExcludedExtension(extension);
    });
    size_t count = 0;
    for (const std::wstring& path : paths)
        if (archives.NamesArchive(path)) ++count;
    return count;
}

// The resource string is a boost::format pattern with one placeholder, which takes the compacted
// name.
std::wstring ContextMenu::Formatted(int32_t textId, const std::wstring& name)
{
    return (boost::wformat(Provider().GetString(textId)) % CompactMiddle(name, kShownNameLimit)).str();
}

void ContextMenu::AddGroup()
{
    // The proposed name is computed once and shown in both items that add to it.
    const std::wstring archive = ProposeArchiveName(Files());
    AddMenuItem(Provider().GetString(IDS_SHELL_ADD_TO_ARCHIVE), boost::bind(&ShellHandler::AddFile, this), IDI_PROGRAM);
    AddMenuItem(Formatted(IDS_SHELL_ADD_TO_ZIP, archive), boost::bind(&ShellHandler::AddSpecFileName, this),
                IDI_PROGRAM);
    AddMenuItem(Formatted(IDS_SHELL_ADD_TO_ZIP_EMAIL, archive), boost::bind(&ShellHandler::AddSpecFileEmail, this),
                IDI_PROGRAM);
}

void ContextMenu::ExtractGroup()
{
    AddMenuItem(Provider().GetString(IDS_SHELL_EXTRACT), boost::bind(&ShellHandler::ExtractArchive, this),
                IDI_PROGRAM);
    AddMenuItem(Provider().GetString(IDS_SHELL_EXTRACT_HERE), boost::bind(&ShellHandler::ExtractHere, this),
                IDI_PROGRAM);
    // Files() is never empty here, because SetFiles returns on an empty selection before any group
    // is added.
    AddMenuItem(Formatted(IDS_SHELL_EXTRACT_TO_FOLDER, GetArchiveFolderName(Files().front())),
                boost::bind(&ShellHandler::ExtractToFolder, this), IDI_PROGRAM);
}

void ContextMenu::SetFiles(const std::vector<std::wstring>& files)
{
    ShellHandler::SetFiles(files);
    ClearMenuItems();
    // An empty selection has no items at all, not even settings.
    if (files.empty()) return;
    const size_t archives = CountArchives(files, Provider());
    // Example: with three files, two of them archives, 2 < 3 gives only the add group. A single
    // archive gets open and the extract group. Several files that are all archives get both groups
    // plus extract-each.
    if (archives < files.size()) {
        AddGroup();
    } else if (files.size() == 1) {
        AddMenuItem(Provider().GetString(IDS_SHELL_OPEN), boost::bind(&ShellHandler::OpenArchive, this), IDI_PROGRAM);
        ExtractGroup();
    } else {
        AddGroup();
        ExtractGroup();
        AddMenuItem(Provider().GetString(IDS_SHELL_EXTRACT_EACH),
                    boost::bind(&ShellHandler::ExtractHereUsingFilenames, this), IDI_PROGRAM);
    }
    // Every non-empty selection ends with the settings item.
    AddMenuItem(Provider().GetString(IDS_SHELL_SETTINGS), boost::bind(&ShellHandler::ShowSettings, this), IDI_PROGRAM);
}

std::wstring ContextMenu::GetTopLabel() { return Provider().GetString(IDS_PROGRAM_NAME); }

int32_t ContextMenu::GetIconId() { return IDI_PROGRAM; }

} // namespace ravoshell
