/*
 * Provides the window-backed IAddDialogs. Each method runs a modal dialog and copies its results
 * into the caller's output parameters only when the dialog is accepted. GetWindowAddDialogs
 * returns one function-static instance.
 */
#include "AddDialogs.h"

#include "CompressAddFilesDlg.h"
#include "CreateArchiveDlg.h"

namespace {

class WindowAddDialogs : public IAddDialogs {
public:
    bool AskNewArchive(HWND owner, const std::wstring& initialPath, NewArchiveChoice& choice) override
    {
        CreateArchiveDlg dialog(owner, false);
        // Only end code 1 counts as accepted; any other code leaves choice untouched.
        if (dialog.DoModal(initialPath) != 1) return false;
        choice.path = dialog.GetArchivePath();
        dialog.GetCompressorInfo(choice.format);
        choice.singleFile = dialog.GetFileName();
        choice.properties = dialog.GetCompressorProperties();
        return true;
    }

    bool AskFilesToAdd(HWND owner, const CompressorInfo& format, bool newArchive, AddItemList& files,
                       CompressorProperties& settings) override
    {
        CompressAddFilesDlg dialog(format, owner, newArchive);
        // A zero end code means cancel, and then files and settings are left as they were.
        if (!dialog.DoModal()) return false;
        files = dialog.GetFiles();
        settings = dialog.GetCompressorProperties();
        return true;
    }
};

} // namespace

IAddDialogs& GetWindowAddDialogs()
{
    static WindowAddDialogs dialogs;
    return dialogs;
}
