// The numbered commands of the application that the archive view runs itself.
#pragma once

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ArchiveItem;

enum ViewCommand : unsigned {
    kCommandDelete = 9,
    kCommandExtract = 10,
    kCommandViewFile = 16,
    kCommandCopy = 17,
    kCommandPaste = 18,
    kCommandSelectAll = 19,
    kCommandDeselectAll = 20,
    kCommandInvertSelection = 21,
    kCommandSelectByMask = 22,
    kCommandListModeDetails = 35,
    kCommandListModeIcons = 36,
    kCommandListModeList = 37,
    kCommandListModeTiles = 38,
    kCommandFolderListView2 = 56,
};

// Runs the command without argument on the calling thread.
void RunViewCommand(unsigned number);
// Runs the command with an argument record on the calling thread.
void RunViewCommand(unsigned number, const boost::any& argument);

// Tells the user that the command's window is not part of the program yet.
void ReportNotAvailableYet();

// Extracts the items, asking for the destination in the extract dialog.
void RunExtractCommand(const std::vector<boost::shared_ptr<ArchiveItem>>& items);
