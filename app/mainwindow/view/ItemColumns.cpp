/*
 * Turns archive items into the item list's column texts and orders them for sorting. The Format
 * functions read the item, or an ArchiveFile cast of it for the file-only columns, and give empty
 * text where a column does not apply. CompareArchiveItems picks a comparison by the sort column,
 * breaks ties with CompareAlikeItemsByPath, then flips the sign for a descending column. Type
 * names come from the shell once per folder flag and extension. They are kept both in a
 * process-wide cache guarded by a mutex and on the item itself.
 */
#include "ItemColumns.h"

#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "PathUtils.h"

#include <boost/format.hpp>

#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Indexed by column id through DescribeColumn, one entry per column: title string, alignment,
// default width.
const ColumnDescription kColumns[Settings::View::ColumnCount] = {
    {138, 0, 200},   // name
    {139, 0, 80},    // type
    {140, 0, 100},   // modified
    {141, 1, 100},   // size
    {143, 1, 50},    // ratio
    {142, 1, 50},    // packed size
    {146, 0, 50},    // CRC
    {144, 0, 100},   // attributes
    {145, 0, 80},    // path
};

template <class T>
int CompareValues(T a, T b)
{
    // Uses only operator<, so T needs no other comparison; values neither less nor greater give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The columns that only files fill: a file goes before a folder, two folders are alike.
bool CompareFolders(const ArchiveItem& a, const ArchiveItem& b, int& result)
{
    bool aFolder = a.IsFolder(), bFolder = b.IsFolder();
    // False only when both are files, which tells the caller to compare their file fields. A
    // folder against a file gives 1 for the folder, so it goes after.
    if (!aFolder && !bFolder) return false;
    result = aFolder == bFolder ? 0 : (aFolder ? 1 : -1);
    return true;
}

// The shell's answers by (folder flag, lower-case extension): it is asked about a name alone,
// so its answer depends on nothing else.
class TypeNameCache {
public:
    bool Find(const std::pair<bool, std::wstring>& key, std::wstring& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = names_.find(key);
        if (found == names_.end()) return false;
        name = found->second;
        return true;
    }
    void Remember(const std::pair<bool, std::wstring>& key, const std::wstring& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        names_[key] = name;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<bool, std::wstring>, std::wstring> names_;
};

TypeNameCache& TypeNames()
{
    static TypeNameCache* cache = new TypeNameCache;   // lives to the process's end
    return *cache;
}

std::wstring AskShellTypeName(const std::wstring& name, bool folder)
{
    SHFILEINFOW info{};
    DWORD attributes = folder ? (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL) : FILE_ATTRIBUTE_NORMAL;
    // The directory attribute makes a folder get the folder description whatever its name.
    if (!::SHGetFileInfoW(name.c_str(), attributes, &info, sizeof(info), SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES))
        return std::wstring();
    return info.szTypeName;
}

} // namespace

int CompareTextsFoldingAsciiCase(std::wstring_view a, std::wstring_view b)
{
    const size_t length = std::min(a.size(), b.size());
    const wchar_t* x = a.data();
    const wchar_t* y = b.data();
    for (size_t i = 0; i < length; ++i) {
        wchar_t cx = x[i], cy = y[i];
        // Equal codes skip the folding. Only A to Z change, so L'D' against L'c' compares 'd' with
        // 'c' and gives 1.
        if (cx == cy) continue;
        if (cx >= L'A' && cx <= L'Z') cx = static_cast<wchar_t>(cx + (L'a' - L'A'));
        if (cy >= L'A' && cy <= L'Z') cy = static_cast<wchar_t>(cy + (L'a' - L'A'));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter goes first: "ab" against "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const ColumnDescription& DescribeColumn(int column)
{
    // Any id outside the table, kNoSortColumn included, gets the name column's description.
    if (column < 0 || column >= Settings::View::ColumnCount) column = 0;
    return kColumns[column];
}

bool IsEncryptedFile(const ArchiveItem& item)
{
    const ArchiveFile* file = CastToArchiveFile(const_cast<ArchiveItem*>(&item));
    return file && file->IsEncrypted();
}

std::wstring FormatItemName(const ArchiveItem& item)
{
    return IsEncryptedFile(item) ? item.GetName() + L"*" : item.GetName();
}

std::wstring FormatItemModified(const ArchiveItem& item) { return FormatFileTime(*item.GetModifiedTime()); }

std::wstring FormatItemSize(const ArchiveItem& item)
{
    return item.IsFolder() ? std::wstring() : FormatNumber(item.GetSize());
}

std::wstring FormatItemPacked(const ArchiveItem& item)
{
    const ArchiveFile* file = CastToArchiveFile(const_cast<ArchiveItem*>(&item));
    // A packed size of 0 shows as an empty cell rather than as 0; the ratio column does the same
    // with a ratio of 0.
    if (!file || file->GetPackedSize() == 0) return std::wstring();
    return FormatNumber(file->GetPackedSize());
}

std::wstring FormatItemRatio(const ArchiveItem& item)
{
    const ArchiveFile* file = CastToArchiveFile(const_cast<ArchiveItem*>(&item));
    if (!file || file->GetCompressionRatio() == 0) return std::wstring();
    return FormatPercent(file->GetCompressionRatio());
}

std::wstring FormatItemCRC(const ArchiveItem& item)
{
    const ArchiveFile* file = CastToArchiveFile(const_cast<ArchiveItem*>(&item));
    if (!file) return std::wstring();
    // Eight upper-case hex digits, zero-padded: a CRC of 0x1A2B shows as 00001A2B.
    return (boost::wformat(L"%08X") % file->GetCRC()).str();
}

std::wstring FormatItemAttributes(const ArchiveItem& item)
{
    const ArchiveFile* file = CastToArchiveFile(const_cast<ArchiveItem*>(&item));
    if (!file) return std::wstring();
    uint32_t attributes = file->GetAttributes();
    std::wstring text;
    // Letters always come in the order R, S, H, A, so a read-only file with the archive bit shows
    // RA; other attribute bits are not shown.
    if (attributes & FILE_ATTRIBUTE_READONLY) text += L'R';
    if (attributes & FILE_ATTRIBUTE_SYSTEM) text += L'S';
    if (attributes & FILE_ATTRIBUTE_HIDDEN) text += L'H';
    if (attributes & FILE_ATTRIBUTE_ARCHIVE) text += L'A';
    return text;
}

std::wstring GetShellTypeName(const ArchiveItem& item)
{
    std::wstring extension = GetExtensionPart(item.GetName());
    // Lower-cased so that Report.TXT and notes.txt share one cache entry.
    for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
    const std::pair<bool, std::wstring> key(item.IsFolder(), extension);
    std::wstring name;
    if (TypeNames().Find(key, name)) return name;
    name = AskShellTypeName(item.GetName(), item.IsFolder());
    // An empty answer is cached as well, so the shell is asked once per key even when it has no
    // description.
    TypeNames().Remember(key, name);
    return name;
}

std::wstring FormatItemType(ArchiveItem& item)
{
    std::wstring name = item.GetTypeName();
    if (!name.empty()) return name;
    name = GetShellTypeName(item);
    // Stored on the item so later calls skip the cache lock. An empty name is stored too, but the
    // check above does not count it as remembered.
    item.SetTypeName(name);
    return name;
}

std::wstring FormatItemPath(const Archive&, const ArchiveItem& item)
{
    return item.IsFolder() ? std::wstring() : item.GetFolderPath();
}

std::wstring FormatFolderFilesCount(const Archive& archive, ArchiveItem& item)
{
    ArchiveFolder* folder = CastToArchiveFolder(&item);
    if (!folder) return std::wstring();
    return (boost::wformat(L"%1%") % archive.GetFilesCount(folder->shared_from_this())).str();
}

std::wstring FormatFolderFilesSize(const Archive& archive, ArchiveItem& item)
{
    ArchiveFolder* folder = CastToArchiveFolder(&item);
    if (!folder) return std::wstring();
    return FormatNumber(archive.GetFilesSize(folder->shared_from_this()));
}

int CompareArchiveItems(const ItemSortState& state, ArchiveItem& a, ArchiveItem& b)
{
    // An item is like itself, the parent entry included: sorting compares an item with itself.
    if (&a == &b) return 0;
    ArchiveItem* parent = state.parentEntry.get();
    // The parent entry gets -1 or 1 before the direction is applied, so it stays first in both
    // directions.
    if (&a == parent) return -1;
    if (&b == parent) return 1;

    int result = 0;
    switch (state.sortColumn) {
    case Settings::View::Name:
        // Folders go before files when ascending; the final negation puts them after files when
        // descending.
        if (a.IsFolder() != b.IsFolder()) result = a.IsFolder() ? -1 : 1;
        else result = CompareTextsFoldingAsciiCase(a.GetName(), b.GetName());
        break;
    case Settings::View::Type:
        result = CompareTextsFoldingAsciiCase(FormatItemType(a), FormatItemType(b));
        break;
    case Settings::View::Modified:
        result = ::CompareFileTime(a.GetModifiedTime(), b.GetModifiedTime());
        break;
    case Settings::View::Size:
        result = CompareValues(a.GetSize(), b.GetSize());
        break;
    case Settings::View::Ratio:
    case Settings::View::Packed:
    case Settings::View::Crc:
    case Settings::View::Attributes: {
        if (CompareFolders(a, b, result)) break;
        // Both items are files here, since CompareFolders returned false.
        const ArchiveFile& fa = static_cast<const ArchiveFile&>(a);
        const ArchiveFile& fb = static_cast<const ArchiveFile&>(b);
        if (state.sortColumn == Settings::View::Ratio)
            result = CompareValues(fa.GetCompressionRatio(), fb.GetCompressionRatio());
        else if (state.sortColumn == Settings::View::Packed)
            result = CompareValues(fa.GetPackedSize(), fb.GetPackedSize());
        else if (state.sortColumn == Settings::View::Crc)
            result = CompareValues(fa.GetCRC(), fb.GetCRC());
        else
            result = CompareValues(fa.GetAttributes(), fb.GetAttributes());
        break;
    }
    case Settings::View::Path:
        result = CompareFolderPaths(a, b);
        break;
    default:
        // No sort column: every pair compares alike, with no tie-break and no direction.
        return 0;
    }
    // The tie-break is negated along with the column result, so the descending order is exactly
    // the ascending one reversed.
    if (result == 0) result = CompareAlikeItemsByPath(a, b);
    return state.IsAscending(state.sortColumn) ? result : -result;
}

int CompareFolderPaths(const ArchiveItem& a, const ArchiveItem& b)
{
    // Files of one folder share one place, and so one path text.
    if (a.GetPlace() == b.GetPlace()) return 0;
    return CompareTextsFoldingAsciiCase(a.GetFolderPath(), b.GetFolderPath());
}

int CompareAlikeItemsByPath(const ArchiveItem& a, const ArchiveItem& b)
{
    int result = CompareFolderPaths(a, b);
    if (result == 0) result = CompareTextsFoldingAsciiCase(a.GetName(), b.GetName());
    // The listing index separates entries that share both path and name.
    if (result == 0) result = CompareValues(a.GetIndex(), b.GetIndex());
    return result;
}
