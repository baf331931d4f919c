// What the item list shows of an archive item in each of its nine columns, and the order in
// which it sorts them. The same texts serve the printed list and the properties windows.
#pragma once

#include "progress/ops/ItemText.h"
#include "settings/Settings.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

class Archive;
class ArchiveItem;

// The column ids are the values of Settings::View::ColumnIndex (0 to 8); the list has no
// sort column while it sorts by kNoSortColumn.
const int kNoSortColumn = 10;

struct ColumnDescription {
    int titleId;         // string of the resource library
    int alignment;       // 0 left, 1 right, as the list control takes it
    unsigned width;      // default width
};

// The description of a column id 0 to 8.
const ColumnDescription& DescribeColumn(int column);

bool IsEncryptedFile(const ArchiveItem& item);
std::wstring FormatItemModified(const ArchiveItem& item);
std::wstring FormatItemSize(const ArchiveItem& item);
std::wstring FormatItemPacked(const ArchiveItem& item);
std::wstring FormatItemRatio(const ArchiveItem& item);
std::wstring FormatItemCRC(const ArchiveItem& item);
std::wstring FormatItemAttributes(const ArchiveItem& item);
// The shell's description of the item's kind, judged by its name alone; empty when the shell
// has none. Descriptions are remembered by extension (and folder or file), since the shell is
// asked about the name and not about a file on disk.
std::wstring GetShellTypeName(const ArchiveItem& item);
// The item's remembered description; asks the shell and remembers the answer when there is
// none yet (an empty answer is asked again next time).
std::wstring FormatItemType(ArchiveItem& item);
std::wstring FormatItemPath(const Archive& archive, const ArchiveItem& item);
std::wstring FormatFolderFilesCount(const Archive& archive, ArchiveItem& item);
std::wstring FormatFolderFilesSize(const Archive& archive, ArchiveItem& item);

// Texts compared as the C run time's case-insensitive comparison does: only the letters A to Z
// are folded (to lower case), everything else compares by its code. -1, 0 or 1.
int CompareTextsFoldingAsciiCase(std::wstring_view a, std::wstring_view b);

// The name column's text: the name, with "*" after an encrypted file's.
std::wstring FormatItemName(const ArchiveItem& item);

// What one sort orders by.
struct ItemSortState {
    std::vector<bool> directions;     // per column id; true = ascending
    int sortColumn = kNoSortColumn;
    boost::shared_ptr<ArchiveItem> parentEntry;   // shown as "..", first in every order

    bool IsAscending(int column) const
    {
        return column >= 0 && static_cast<size_t>(column) < directions.size() && directions[column];
    }
};

// The path column's order: the folder paths (a folder's own path) as texts. -1, 0 or 1.
int CompareFolderPaths(const ArchiveItem& a, const ArchiveItem& b);

// The order of items that their sort column finds alike, whatever the column: by their path
// inside the archive, that is by folder path as the path column orders them, then by name as
// the name column orders them; then by their index in the archive's listing, since an archive
// may list one path twice. -1, 0 or 1.
int CompareAlikeItemsByPath(const ArchiveItem& a, const ArchiveItem& b);

// Negative when a goes first, positive when b goes first, 0 only for an item and itself (and
// for items with the same path, both missing from the archive's listing), or when there is no
// sort column. Items alike in the sort column go by their path, in the column's direction, so
// that one direction is the other turned around. Sorting by type remembers the items' type
// descriptions.
int CompareArchiveItems(const ItemSortState& state, ArchiveItem& a, ArchiveItem& b);
