// The rules of the extract dialog that need no window: which scope it opens on, which items a
// scope stands for, the list of recent destinations, the overwrite boxes, and where a stored
// window rectangle is placed.
#pragma once

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class Archive;
class ArchiveItem;

typedef std::vector<boost::shared_ptr<ArchiveItem>> ExtractItems;

// Which items the user extracts: the index of the radio group of the dialog.
enum ExtractScope {
    ExtractSelected = 0,        // the view's selected items
    ExtractFolderContents = 1,  // the items shown in the view's list
    ExtractAll = 2,             // the whole archive
    ExtractByMask = 3           // every file whose name matches the mask
};

// What the dialog is told before it runs.
struct ExtractDialogOptions {
    bool flatView = false;              // the view shows one flat list of all files
    bool hasSelection = false;          // items are selected in the view
    bool folderScopeAllowed = true;     // the list shows one folder's contents
    bool inSubfolder = false;           // the view shows a folder below the root
    bool useDirFromRootNames = true;    // keep folder names (offered in the flat view only)
};

// What the user chose; readable after the dialog has gone.
struct ExtractDialogAnswers {
    int scope = ExtractSelected;
    std::wstring mask;
    std::wstring destination;
    bool openFolderAfter = false;
    bool overwriteWithoutAsking = false;
    bool newerOnly = false;
    bool useDirFromRootNames = true;
};

// What the dialog reads of the archive view.
class IExtractSource {
public:
    virtual ~IExtractSource() = default;
    virtual ExtractItems GetSelectedItems() = 0;
    // The entries shown in the list, in display order (a parent entry ".." among them).
    virtual ExtractItems GetListItems() = 0;
    // "\" at the root.
    virtual std::wstring GetCurrentFolderPath() = 0;
    // Empty when no archive is open.
    virtual boost::shared_ptr<Archive> GetArchive() = 0;
};

namespace extractdlg {

// The preparation of the dialog from the view.
ExtractDialogOptions MakeOptions(bool flatView, bool useDirFromRootNamesSetting, bool hasSelection,
                                 const std::wstring& currentFolderPath);

// The scope the dialog opens on.
int InitialScope(const ExtractDialogOptions& options);

// The recent folders the dialog offers: the stored ones, or the documents folder alone.
std::vector<std::wstring> RecentFoldersOrDefault(const std::vector<std::wstring>& stored,
                                                 const std::wstring& documentsFolder);

// The destination in the native form ("/" as "\") at the front; an entry equal to it when
// case is ignored is dropped. The list is not capped.
std::vector<std::wstring> AddRecentFolder(const std::vector<std::wstring>& folders, const std::wstring& destination);

// Whether folder is path itself or a folder above it (case ignored); false for an empty folder.
bool IsFolderOrParentOf(const std::wstring& folder, const std::wstring& path);

// Whether the view's folder names are kept: always outside the flat view.
bool IsUseDirFromRootNames(bool flatView, bool useDirFromRootNamesSetting);

// The items of the chosen scope. The mask is matched anywhere in a file's name, case ignored;
// an empty mask takes every file.
ExtractItems ItemsOfScope(const ExtractDialogAnswers& answers, bool flatView, bool useDirFromRootNamesSetting,
                          IExtractSource& source);

// The two overwrite boxes: the second counts only while the first is checked.
struct OverwriteBoxes {
    bool overwrite = false;
    bool newerOnly = false;
    bool newerOnlyEnabled = false;
    void SetOverwrite(bool checked);
    void SetNewerOnly(bool checked);
};

// The extraction's overwrite flags after the dialog's answers.
struct OverwriteFlags {
    bool askBeforeOverwrite = true;
    bool overwriteWithoutAsking = false;
    bool skipExisting = false;   // with overwriteWithoutAsking: only items newer than the file
};
OverwriteFlags FlagsFromAnswers(bool overwriteWithoutAsking, bool newerOnly);

// The rectangle moved and, where it is larger, shrunk into the work area.
RECT FitRectToWorkArea(RECT rect, const RECT& workArea);
// A stored rectangle (left, top, right, bottom) that was never saved is empty or all zero.
bool IsStoredRectEmpty(const std::vector<int>& stored);

// A tool tip's text as its own buffer holds it: the first 79 characters.
std::wstring ToolTipText(const std::wstring& text);

} // namespace extractdlg
