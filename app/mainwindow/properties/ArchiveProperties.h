// The properties window of the open archive: where it is, its name, its size on disk, the
// number of files in it, their compression ratio and when it was last written. A new archive
// not written yet shows size and time 0.
#pragma once

#include <memory>

class ArchiveModel;
class PropertiesDlgImpl;

class ArchiveProperties {
public:
    explicit ArchiveProperties(ArchiveModel* model);
    ~ArchiveProperties();
    ArchiveProperties(const ArchiveProperties&) = delete;
    ArchiveProperties& operator=(const ArchiveProperties&) = delete;

    // Modal over the active window; nothing is shown when no archive is open.
    void Show();

private:
    ArchiveModel* model_;
    std::unique_ptr<PropertiesDlgImpl> dialog_;
};
