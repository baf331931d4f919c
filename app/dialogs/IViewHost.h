// What viewing the files of an archive needs of the archive view that asks for it: the
// selection, the archive's files, and their extraction into a folder of the temporary files.
#pragma once

#include "model/ArchiveItem.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

using ViewItems = std::vector<boost::shared_ptr<ArchiveItem>>;

// A file to extract for viewing, and its path below the view folder.
struct ViewPlacement {
    boost::shared_ptr<ArchiveItem> item;
    std::wstring path;
};
using ViewPlacements = std::vector<ViewPlacement>;

class IViewHost {
public:
    // The items selected in the archive view, in selection order.
    virtual ViewItems GetSelectedItems() = 0;
    // Every file of the open archive, in every folder; empty when none is open.
    virtual ViewItems GetAllFiles() = 0;
    // Extracts the files into the folder for viewing, each to its own path below it. Calls done
    // once, on the GUI thread, with true when the extraction succeeded and false after a failure
    // or a cancel; may return before the extraction ends.
    virtual void ExtractForView(const std::wstring& folder, const ViewPlacements& files,
                                const boost::function<void(bool)>& done) = 0;

protected:
    ~IViewHost() = default;
};
