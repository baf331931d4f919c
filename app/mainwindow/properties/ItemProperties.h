// The properties window of one item of the open archive. A folder shows its own path inside
// the archive, which names it, the number and total size of the files below it and its time; a file its name, type, size, packed size, ratio, time, folder and checksum, as the
// item list's columns write them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>

class Archive;
class ArchiveItem;
class PropertiesDlgImpl;

class ItemProperties {
public:
    ItemProperties(ArchiveItem* item, boost::shared_ptr<Archive> archive);
    ~ItemProperties();
    ItemProperties(const ItemProperties&) = delete;
    ItemProperties& operator=(const ItemProperties&) = delete;

    // Modal over the active window.
    void Show();

private:
    ArchiveItem* item_;
    boost::shared_ptr<Archive> archive_;
    std::unique_ptr<PropertiesDlgImpl> dialog_;
};
