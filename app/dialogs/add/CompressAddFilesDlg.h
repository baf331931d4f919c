// The add-files dialog as its callers use it: construct it for the format to write, run it,
// and take the chosen items (path on disk, name in the archive) and the compression settings.
// The options are preset from the settings and stored back after a confirmed run by the add
// logic behind it. GUI thread only.
#pragma once

#include "addfiles/AddDlgLogic.h"
#include "CompressorInfo.h"
#include "CompressorProperties.h"
#include "ICompressAddFilesDlg.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <functional>
#include <memory>

class CompressAddFilesDlg : private ICompressAddFilesDlgHandler {
public:
    // Makes the dialog window for a front (the real one, or a stand-in in tests).
    using DialogMaker =
        std::function<boost::shared_ptr<ICompressAddFilesDlg>(ICompressAddFilesDlgHandler& handler, bool multiSelect)>;

    // A format that stores a single file lets one file be chosen. owner is not used: the
    // system's dialog is owned by the window that is active when it runs.
    CompressAddFilesDlg(const CompressorInfo& compressor, HWND owner, bool splitAllowed);
    CompressAddFilesDlg(const CompressorInfo& compressor, bool splitAllowed, const DialogMaker& makeDialog);
    ~CompressAddFilesDlg() override;
    CompressAddFilesDlg(const CompressAddFilesDlg&) = delete;
    CompressAddFilesDlg& operator=(const CompressAddFilesDlg&) = delete;

    // True when the user accepted a selection (with the Open button or the mode button) and
    // its items were collected; false after Cancel, whatever happened before it.
    bool DoModal();
    AddItemList GetFiles() { return logic_->GetFiles(); }
    CompressorProperties GetCompressorProperties() { return logic_->GetCompressorProperties(); }

private:
    void OnChangeCompression() override;
    void OnAddByMask() override;
    bool OnCommit() override;

    boost::shared_ptr<ICompressAddFilesDlg> dialog_;
    std::unique_ptr<AddDlgLogic> logic_;
    bool done_ = false;
};

// The dialog window of the program (the system's Open dialog with the option template).
boost::shared_ptr<ICompressAddFilesDlg> MakeCompressAddFilesDlgImpl(ICompressAddFilesDlgHandler& handler,
                                                                     bool multiSelect);
