/*
 * Reads, once per process, the strings and icon the menu needs from Lexorn.dll and the engine's
 * archive extensions from Tarnel.dll, both in the extension's own folder, and keeps copies so that
 * later calls touch no library. The constructor reads the resource library first and the engine
 * second. Each step returns early when its library or exports are missing, and leaves its members
 * empty. Instance builds the one provider on its first call, and the getters afterwards only read
 * the maps and lists filled then.
 */
#include "ResourceProvider.h"

#include "framework/Singleton.h"
#include "framework/StringResources.h"
#include "ModuleFolder.h"
#include "PathUtils.h"
#include "resource.h"
#include "Tarnel.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>

namespace ravoshell {

namespace {

const int32_t kStringIds[] = {IDS_PROGRAM_NAME,      IDS_SHELL_EXTRACT_EACH,     IDS_SHELL_SETTINGS,
                              IDS_SHELL_ADD_TO_ARCHIVE, IDS_SHELL_ADD_TO_ZIP,    IDS_SHELL_ADD_TO_ZIP_EMAIL,
                              IDS_SHELL_OPEN,        IDS_SHELL_EXTRACT,          IDS_SHELL_EXTRACT_HERE,
                              IDS_SHELL_EXTRACT_TO_FOLDER, IDS_SHELL_PROGRAM_MISSING, IDS_SHELL_MENU_NAME};
const int32_t kIconIds[] = {IDI_PROGRAM};
const int kIconSize = 16;

// Returns null when the library lacks the named export, which LoadEngineLibrary checks before any
// call.
template <class Function>
Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace

std::vector<std::wstring> SplitExtensionText(const std::wstring& text)
{
    std::vector<std::wstring> entries;
    boost::split(entries, text, boost::is_any_of(L";"));
    // One empty entry is the text after the final ";", which is no extension. Empty entries are
    // alike: taking out the first keeps an empty extension that the engine listed.
    const auto firstEmpty = std::find(entries.begin(), entries.end(), std::wstring());
    // Example: ";;" splits into three empty entries, and two of them are kept.
    if (firstEmpty != entries.end()) entries.erase(firstEmpty);
    return entries;
}

ResourceProvider::ResourceProvider(const std::wstring& folder)
{
    LoadResourceLibrary(folder, std::vector<int32_t>(std::begin(kStringIds), std::end(kStringIds)),
                        std::vector<int32_t>(std::begin(kIconIds), std::end(kIconIds)));
    LoadEngineLibrary(folder);
}

void ResourceProvider::LoadResourceLibrary(const std::wstring& folder, const std::vector<int32_t>& stringIds,
                                           const std::vector<int32_t>& iconIds)
{
    handles::ModuleHandle library(::LoadLibraryExW(CombinePath(folder, L"Lexorn.dll").c_str(), nullptr, 0));
    // Without the library nothing is stored, not even this module's own icon, so IsValid reports
    // false.
    if (!library) return;
    for (int32_t id : stringIds) {
        std::wstring text;
        // A string the library lacks is left out of the map, so GetString returns an empty text
        // for it.
        if (fw::ReadStringResource(library.Get(), id, text)) strings_[id] = text;
    }
    for (int32_t id : iconIds) {
        // The library's icon wins, and this module's icon of the same id is the fallback; the
        // first one that loads ends the search.
        for (HMODULE source : {library.Get(), OwnModule()}) {
            handles::Icon icon(static_cast<HICON>(
                ::LoadImageW(source, MAKEINTRESOURCEW(id), IMAGE_ICON, kIconSize, kIconSize, 0)));
            if (!icon) continue;
            icons_[id] = std::move(icon);
            break;
        }
    }
}

void ResourceProvider::LoadEngineLibrary(const std::wstring& folder)
{
    handles::ModuleHandle engine(::LoadLibraryExW(CombinePath(folder, L"Tarnel.dll").c_str(), nullptr, 0));
    if (!engine) return;
    auto setWorkingDir = Export<SetWorkingDirFunc>(engine.Get(), "SetWorkingDir");
    auto getExtensions = Export<GetSupportedExtensionsCFunc>(engine.Get(), "GetSupportedExtensionsC");
    auto isExcluded = Export<IsExcludeExtensionFunc>(engine.Get(), "IsExcludeExtension");
    // Any missing export leaves supported_ null and excluded_ empty.
    if (!setWorkingDir || !getExtensions || !isExcluded) return;

    std::wstring workingFolder = folder;
    TrimTrailingChar(workingFolder, L'\\');
    setWorkingDir(workingFolder.c_str());
    int size = 0;
    // The first call only asks for the size, which the division below treats as bytes: 10 gives
    // five characters plus one spare NUL, six in all.
    getExtensions(nullptr, &size);
    std::wstring text;
    if (size >= 2) {
        std::vector<wchar_t> buffer(static_cast<size_t>(size) / sizeof(wchar_t) + 1, L'\0');
        // A failing second call leaves text empty, and an empty text splits to no extensions, so
        // supported_ is then set but empty rather than null.
        if (getExtensions(buffer.data(), &size)) text = buffer.data();
    }
    supported_.reset(new std::vector<std::wstring>(SplitExtensionText(text)));
    for (const std::wstring& extension : *supported_)
        if (isExcluded(extension.c_str())) excluded_.push_back(extension);
}

std::wstring ResourceProvider::GetString(int32_t id)
{
    auto found = strings_.find(id);
    return found == strings_.end() ? std::wstring() : found->second;
}

HICON ResourceProvider::GetIcon(int32_t id)
{
    auto found = icons_.find(id);
    return found == icons_.end() ? nullptr : found->second.Get();
}

boost::shared_ptr<std::vector<std::wstring>> ResourceProvider::GetSupportedExtensions() { return supported_; }

bool ResourceProvider::IsExcludedExtension(const std::wstring& extension)
{
    for (const std::wstring& excluded : excluded_)
        if (excluded == extension) return true;
    return false;
}

bool ResourceProvider::IsValid() { return !strings_.empty() || !icons_.empty(); }

IResourceProvider& IResourceProvider::Instance()
{
    return *fw::ProcessSingleton<ResourceProvider>::Get(
        [] { return new ResourceProvider(GetModuleDirectory(OwnModule())); });
}

} // namespace ravoshell
