/*
 * Rules of the extract dialog that need no window. MakeOptions and InitialScope set how the dialog
 * opens, ItemsOfScope turns the chosen scope into items read from an IExtractSource, the
 * recent-folder functions keep the destination history, OverwriteBoxes and FlagsFromAnswers link
 * the two overwrite boxes, and FitRectToWorkArea and IsStoredRectEmpty handle the stored window
 * rectangle.
 */
#include "ExtractDlgLogic.h"

#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "PathUtils.h"
#include "progress/ops/OperationChecks.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>

namespace extractdlg {

namespace {

// An NMTTDISPINFOW text buffer holds 80 characters, so 79 leaves room for the terminator.
constexpr size_t kToolTipChars = 79;

std::wstring LowerCase(const std::wstring& text)
{
    return boost::algorithm::to_lower_copy(text);
}

// The list's parent entry ("..") is the folder above the current one; its own path is shorter
// than the current folder's, while every entry of the folder has a longer one.
bool IsAboveFolder(const ArchiveItem& item, const std::wstring& currentFolderPath)
{
    // At the root no entry lies above the folder, so none counts as the parent entry.
    if (!item.IsFolder() || currentFolderPath == L"\\") return false;
    return item.GetFolderPath().size() < currentFolderPath.size();
}

} // namespace

ExtractDialogOptions MakeOptions(bool flatView, bool useDirFromRootNamesSetting, bool hasSelection,
                                 const std::wstring& currentFolderPath)
{
    ExtractDialogOptions options;
    options.flatView = flatView;
    // The folder scope is offered only outside the flat view, and the folder-names choice is kept
    // only inside it.
    options.folderScopeAllowed = !flatView;
    options.useDirFromRootNames = flatView && useDirFromRootNamesSetting;
    options.hasSelection = hasSelection;
    std::wstring folder = currentFolderPath;
    TrimTrailingChar(folder, L'\\');
    // The root "\" leaves nothing once the trailing backslash is trimmed, so it does not count as
    // a subfolder; "\docs\" leaves "\docs" and does.
    options.inSubfolder = !folder.empty();
    return options;
}

int InitialScope(const ExtractDialogOptions& options)
{
    // A selection wins over the subfolder: with both, the dialog opens on the selected items.
    if (options.hasSelection) return ExtractSelected;
    if (options.inSubfolder) return ExtractFolderContents;
    return ExtractAll;
}

std::vector<std::wstring> RecentFoldersOrDefault(const std::vector<std::wstring>& stored,
                                                 const std::wstring& documentsFolder)
{
    if (!stored.empty()) return stored;
    return std::vector<std::wstring>(1, documentsFolder);
}

std::vector<std::wstring> AddRecentFolder(const std::vector<std::wstring>& folders, const std::wstring& destination)
{
    std::wstring native = destination;
    // Slashes become backslashes before comparing and storing; e.g. destination "D:/X" with
    // {"C:\A", "d:\x"} gives {"D:\X", "C:\A"}.
    std::replace(native.begin(), native.end(), L'/', L'\\');
    const std::wstring key = LowerCase(native);
    std::vector<std::wstring> result(1, native);
    bool dropped = false;
    for (const std::wstring& folder : folders) {
        // Only the first entry equal to the destination, case ignored, is dropped; later
        // duplicates stay.
        if (!dropped && LowerCase(folder) == key) {
            dropped = true;
            continue;
        }
        result.push_back(folder);
    }
    return result;
}

bool IsFolderOrParentOf(const std::wstring& folder, const std::wstring& path)
{
    std::wstring above = LowerCase(folder);
    const std::wstring below = LowerCase(path);
    if (above.empty()) return false;
    if (above == below) return true;
    // The backslash is added so only whole names match: "C:\Data" is a parent of "c:\data\sub" but
    // not of "c:\database".
    if (above.back() != L'\\') above += L'\\';
    return below.compare(0, above.size(), above) == 0;
}

bool IsUseDirFromRootNames(bool flatView, bool useDirFromRootNamesSetting)
{
    // Outside the flat view folder names are always kept; inside it the setting decides.
    return !flatView || useDirFromRootNamesSetting;
}

ExtractItems ItemsOfScope(const ExtractDialogAnswers& answers, bool flatView, bool useDirFromRootNamesSetting,
                          IExtractSource& source)
{
    ExtractItems items;
    switch (answers.scope) {
    case ExtractSelected:
        return source.GetSelectedItems();
    case ExtractFolderContents: {
        const std::wstring current = source.GetCurrentFolderPath();
        for (const boost::shared_ptr<ArchiveItem>& item : source.GetListItems())
            if (item && !IsAboveFolder(*item, current)) items.push_back(item);
        return items;
    }
    case ExtractAll: {
        boost::shared_ptr<Archive> archive = source.GetArchive();
        // With no archive open, every archive-based scope yields no items.
        if (!archive) return items;
        // In the flat view without folder names every file is taken as one flat set; otherwise the
        // root folder's direct children are taken.
        if (flatView && !useDirFromRootNamesSetting) {
            ArchiveItemSet files = archive->GetAllFiles();
            return ExtractItems(files.begin(), files.end());
        }
        if (boost::shared_ptr<ArchiveFolder> root = archive->GetRootFolder()) {
            const ArchiveItem::Children& children = root->GetChildren();
            items.assign(children.begin(), children.end());
        }
        return items;
    }
    case ExtractByMask: {
        boost::shared_ptr<Archive> archive = source.GetArchive();
        if (!archive) return items;
        for (const boost::shared_ptr<ArchiveItem>& file : archive->GetAllFiles())
            if (answers.mask.empty() || MatchWildcard(file->GetName(), answers.mask, false) != -1)
                items.push_back(file);
        return items;
    }
    default:
        return items;
    }
}

void OverwriteBoxes::SetOverwrite(bool checked)
{
    overwrite = checked;
    newerOnlyEnabled = checked;
    // Unchecking overwrite also clears and disables newer-only.
    if (!checked) newerOnly = false;
}

void OverwriteBoxes::SetNewerOnly(bool checked)
{
    // A click on newer-only counts only while the box is enabled.
    newerOnly = newerOnlyEnabled && checked;
}

OverwriteFlags FlagsFromAnswers(bool overwriteWithoutAsking, bool newerOnly)
{
    OverwriteFlags flags;
    flags.overwriteWithoutAsking = overwriteWithoutAsking;
    flags.askBeforeOverwrite = !overwriteWithoutAsking;
    // Asking and overwriting without asking are exact opposites; skipExisting needs both answers
    // checked.
    flags.skipExisting = overwriteWithoutAsking && newerOnly;
    return flags;
}

RECT FitRectToWorkArea(RECT rect, const RECT& work)
{
    const LONG workWidth = work.right - work.left;
    const LONG workHeight = work.bottom - work.top;
    // The size is capped first, then the rectangle shifted. Example: {-50,0,950,600} in
    // {0,0,800,600} becomes right 750, then is shifted 50 right to {0,0,800,600}.
    if (rect.right - rect.left > workWidth) rect.right = rect.left + workWidth;
    if (rect.bottom - rect.top > workHeight) rect.bottom = rect.top + workHeight;
    if (rect.left < work.left) ::OffsetRect(&rect, work.left - rect.left, 0);
    else if (rect.right > work.right) ::OffsetRect(&rect, work.right - rect.right, 0);
    if (rect.top < work.top) ::OffsetRect(&rect, 0, work.top - rect.top);
    else if (rect.bottom > work.bottom) ::OffsetRect(&rect, 0, work.bottom - rect.bottom);
    return rect;
}

bool IsStoredRectEmpty(const std::vector<int>& stored)
{
    // Fewer than four values, or the first four all zero, count as never saved.
    return stored.size() < 4 || std::all_of(stored.begin(), stored.begin() + 4, [](int v) { return v == 0; });
}

std::wstring ToolTipText(const std::wstring& text)
{
    // Longer texts are cut to the first 79 characters; shorter ones are returned unchanged.
    return text.size() > kToolTipChars ? text.substr(0, kToolTipChars) : text;
}

} // namespace extractdlg
