// Everything the extension shows or decides, read once per process from the two libraries
// beside it (the texts and icon of Lexorn.dll, the archive extensions of Tarnel.dll), which are
// freed again at once: no menu operation loads a library or reads a resource.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ravoshell {

class IResourceProvider {
public:
    virtual std::wstring GetString(int32_t id) = 0;
    virtual HICON GetIcon(int32_t id) = 0;
    // The extensions without their dot, as the engine reports them; null when it gave none.
    virtual boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() = 0;
    // Compared character for character with the engine's excluded ones.
    virtual bool IsExcludedExtension(const std::wstring& extension) = 0;
    // Something was read from the resource library; only then is a menu offered.
    virtual bool IsValid() = 0;

    // The process's provider, made by its first caller from the libraries beside the extension.
    static IResourceProvider& Instance();

protected:
    ~IResourceProvider() = default;
};

class ResourceProvider final : public IResourceProvider {
public:
    // Reads Lexorn.dll and Tarnel.dll of the folder; the engine looks for its format library there.
    explicit ResourceProvider(const std::wstring& folder);

    std::wstring GetString(int32_t id) override;
    HICON GetIcon(int32_t id) override;
    boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() override;
    bool IsExcludedExtension(const std::wstring& extension) override;
    bool IsValid() override;

private:
    void LoadResourceLibrary(const std::wstring& folder, const std::vector<int32_t>& stringIds,
                             const std::vector<int32_t>& iconIds);
    void LoadEngineLibrary(const std::wstring& folder);

    std::map<int32_t, std::wstring> strings_;
    std::map<int32_t, handles::Icon> icons_;
    boost::shared_ptr<std::vector<std::wstring>> supported_;
    std::vector<std::wstring> excluded_;
};

// The engine's text, in which every extension is followed by ";", split at every ";" without
// the first empty entry: "zip;7z;" gives zip and 7z, "zip;;7z;" gives zip, 7z and an empty
// entry, ";" an empty entry alone, "" nothing.
std::vector<std::wstring> SplitExtensionText(const std::wstring& text);

} // namespace ravoshell
