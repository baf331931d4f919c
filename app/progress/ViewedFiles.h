// Where files extracted for viewing are registered, so that changes to them are watched and
// offered for writing back into the archive. The application installs the manager of
// temporary files here.
#pragma once

#include <string>

class IViewedFileRegistry {
public:
    virtual ~IViewedFileRegistry() = default;
    // diskPath: the extracted file; archivePath: the item it came from; password: the one
    // typed for it, or empty.
    virtual void RegisterFile(const std::wstring& diskPath, const std::wstring& archivePath,
                              const std::wstring& password) = 0;
};

// Returns the registry it replaced; null removes it.
IViewedFileRegistry* SetViewedFileRegistry(IViewedFileRegistry* registry);
IViewedFileRegistry* GetViewedFileRegistry();

// Installs a registry for its lifetime and puts back the one it replaced.
class ViewedFileRegistryInstallation {
public:
    explicit ViewedFileRegistryInstallation(IViewedFileRegistry* registry)
        : previous_(SetViewedFileRegistry(registry))
    {
    }
    ~ViewedFileRegistryInstallation() { SetViewedFileRegistry(previous_); }
    ViewedFileRegistryInstallation(const ViewedFileRegistryInstallation&) = delete;
    ViewedFileRegistryInstallation& operator=(const ViewedFileRegistryInstallation&) = delete;

private:
    IViewedFileRegistry* previous_;
};
