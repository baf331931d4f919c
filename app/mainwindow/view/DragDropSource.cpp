/*
 * Runs a blocking OLE drag of a file list built from the paths. The drop source is made around the
 * handler, and the data object holds the list under the file-list format. The dragging flag stays
 * set for the whole call.
 */
#include "DragDropSource.h"

#include "framework/DataObject.h"
#include "framework/FileDropList.h"
#include "Handles.h"

#include <ole2.h>

namespace {

class DraggingFlag {
public:
    explicit DraggingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~DraggingFlag() { flag_ = false; }
    DraggingFlag(const DraggingFlag&) = delete;
    DraggingFlag& operator=(const DraggingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

void DragDropSource::DoDrag(const std::vector<std::wstring>& paths)
{
    // Set first, so that every early return below still clears the flag on leaving.
    DraggingFlag dragging(dragging_);
    const std::vector<BYTE> block = fw::BuildDropFiles(paths);
    fw::GlobalBlock memory = fw::CopyToGlobal(block.data(), block.size());
    if (!memory) return;

    handles::ComPtr<IDropSource> source;
    if (FAILED(fw::CreateDropSource(handler_, source.Put()))) return;
    std::vector<fw::DataRecord> records;
    records.push_back(fw::DataRecord{fw::FileListFormat(), std::move(memory)});
    handles::ComPtr<IDataObject> data;
    if (FAILED(fw::CreateDataObject(std::move(records), data.Put()))) return;

    DWORD effect = DROPEFFECT_NONE;   // what the target did is not used
    ::DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
}
