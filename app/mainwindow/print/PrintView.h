// The printed item list of the archive view: the items the list shows at that moment (not the
// parent entry ".."), in its order, as a table of name, type, modified, size, ratio and packed
// size, with the archive's path and the page on every page and a summary after the last item.
//
// Each page reads the list once, when it asks for the count; its rows and the summary come
// from that reading, so printing stays linear in the number of items. GUI thread only.
#pragma once

#include "IPrintViewHandler.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ArchiveItem;
class ArchiveView;
class PrintViewImpl;

namespace fw {
class IPrintSurface;
}

class PrintView : public IPrintViewHandler {
public:
    explicit PrintView(ArchiveView& view);
    ~PrintView() override;
    PrintView(const PrintView&) = delete;
    PrintView& operator=(const PrintView&) = delete;

    // The print dialog, then the printing on the chosen printer.
    void ShowPrintDialog();
    // The same printing onto another surface (metafile pages); false when it did not start.
    bool Print(fw::IPrintSurface& surface);

    int GetItemCount() override;
    void GetHeader(std::vector<std::wstring>& texts, unsigned page) override;
    void GetColumns(std::vector<PrintColumn>& columns) override;
    void GetRowTexts(std::vector<std::wstring>& texts, unsigned row) override;
    void GetFooter(std::vector<std::wstring>& texts) override;
    int GetTotalWidth() override;

private:
    typedef std::vector<boost::shared_ptr<ArchiveItem>> Items;

    void AddColumn(int titleId, int relativeWidth, unsigned alignment);
    // Reads the list: the shown entries, and how many lead them that are not printed.
    void ReadList();

    ArchiveView& view_;
    std::vector<PrintColumn> columns_;
    int totalWidth_ = 0;
    std::unique_ptr<PrintViewImpl> impl_;
    const Items* shown_ = nullptr;   // the list's own entries, as last read
    size_t skipped_ = 0;             // the parent entry, when it leads them
};
