// Free path and file helpers shared by the program and the engine library.
// Both '\' and '/' count as separators where a path is split; built paths use '\'.
// Nothing here keeps state; every function may run on any thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Path text
int FindLastSeparator(const std::wstring& path);
std::wstring GetFileNamePart(const std::wstring& path);
std::wstring GetDirectoryPart(const std::wstring& path);
std::wstring GetFileTitlePart(const std::wstring& path);
std::wstring GetExtensionPart(const std::wstring& path);
std::wstring CombinePath(const std::wstring& directory, const std::wstring& name);
void TrimTrailingChar(std::wstring& text, wchar_t ch);
int CompareNoCase(const std::wstring& a, const std::wstring& b);
// Two names as Windows compares the names of files: without regard to case, each character
// taken in its upper case as the file system takes it, whatever the user's language (where
// CompareNoCase folds only the letters A to Z). Negative, 0 or positive: it also orders a set
// in which names that are one file on Windows are one entry.
int CompareFileNames(std::wstring_view a, std::wstring_view b);
// Upper case keeps a name's length, so names of different lengths are never the same.
inline bool IsSameFileName(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CompareFileNames(a, b) == 0;
}
// Orders a set or map by names as Windows compares the names of files: names that are one
// file are one key. Names of different lengths are told apart by their lengths alone.
struct FileNameOrder {
    bool operator()(std::wstring_view a, std::wstring_view b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : CompareFileNames(a, b) < 0;
    }
};
// The names between separators; leading separators (a root or a network prefix) count as one
// element of their own, so paths that differ only in repeated separators split alike.
std::vector<std::wstring> SplitPathElements(const std::wstring& path);
std::wstring CompactMiddle(const std::wstring& text, size_t limit);
// The text in double quotes, as a command line takes a path with blanks.
std::wstring QuotePath(const std::wstring& text);

// Platform queries: an empty string when the platform call fails
std::wstring GetSpecialFolderPath(int csidl);
std::wstring GetDesktopDirectoryPath();
std::wstring GetTempFolderPath();
std::wstring GetSystemDirectoryPath();
// The module's file at its full length; empty when it cannot be read.
std::wstring GetModulePath(HMODULE module = nullptr);
std::wstring GetModuleDirectory(HMODULE module = nullptr);
bool IsVistaOrLater();
bool IsWindows2000();
// Gives the calling thread a name that debuggers and the system's tools show, where the
// system can (the call is looked up at run time).
void NameCurrentThread(const wchar_t* name);
std::wstring NewGuidString();
bool FileExists(const std::wstring& path);
bool IsFolderUnreadable(const std::wstring& folder);
uint64_t GetFileSize64(const std::wstring& path);
uint64_t GetFileLastWriteTime(const std::wstring& path);
// The same time as the system's record of it (zero when the file cannot be read).
FILETIME GetFileLastWriteFileTime(const std::wstring& path);
bool GetFullPath(std::wstring& path);
// The same file or folder as the file system knows it (its volume and file index), however
// the two paths spell it; false when either cannot be opened.
bool IsSameFileOnDisk(const std::wstring& a, const std::wstring& b);
// The same place as the file system compares names: the same file on disk when both exist,
// otherwise equal full paths, element by element, without regard to case.
bool IsSameFileSystemPath(const std::wstring& a, const std::wstring& b);

// String conversions
bool WideToMultiByte(const std::wstring& wide, std::string& out, UINT codePage);
std::string WideToMultiByteString(const std::wstring& wide, UINT codePage);
bool MultiByteToWide(const std::string& text, std::wstring& out, UINT codePage);

// Long paths, trees, temporary names, shortcuts, volume sets
std::wstring ToLongPath(const std::wstring& path);
// The path without its long-path prefix, as a user reads it and as the system reports it:
// "\\?\C:\..." becomes "C:\...", "\\?\UNC\srv\..." becomes "\\srv\..."; other texts as they are.
std::wstring WithoutLongPathPrefix(const std::wstring& path);
// Whether a folder stands at the path; read through the long-path form, so that a path longer
// than the plain calls take is found as well.
bool IsFolderOnDisk(const std::wstring& path);
bool CreateDirectoryTree(const std::wstring& path);
// Read-only files stop the removal (false). Junctions and symbolic links inside the tree
// are removed as links; what they point to is never entered.
bool DeleteDirectoryTree(const std::wstring& path);
// Empty when no free name was found within a bounded number of tries.
std::wstring GetUniqueTempName(const std::wstring& folder, const std::wstring& prefix);
// A shortcut at linkPath to targetPath, started in the target's folder; the description,
// arguments and icon only when given. False when any part cannot be set or the file written.
// COM must be initialised on the calling thread.
bool CreateShellShortcut(const std::wstring& linkPath, const std::wstring& targetPath,
                         const std::wstring& description, const std::wstring& arguments = std::wstring(),
                         const std::wstring& iconLocation = std::wstring());
// A set is the first volume, then its name with the last extension replaced by ".002",
// ".003", ... up to the first missing one. Both throw boost::filesystem::filesystem_error
// when the existence or size of a volume cannot be told.
uint64_t GetVolumeSetSize(const std::wstring& firstVolume);
void DeleteVolumeSet(const std::wstring& firstVolume);
// The volumes of the set in order; none when the first is missing. Throws as the two above.
std::vector<std::wstring> ListVolumeSetFiles(const std::wstring& firstVolume);
// The name of volume `number` of the set (1: the first volume itself).
std::wstring VolumeSetMemberName(const std::wstring& firstVolume, unsigned number);
// Turns the path of any volume of a multi-volume set into the path of the set's first volume,
// in place: name.7z.003 -> name.7z.001, name.r05 -> name.rar, name.part07.rar ->
// name.part01.rar. The path changes only when the first volume exists; otherwise, and for every
// path that names no volume, it stays as it is. Every road that opens an archive by its path
// takes it through this rule.
void GetFirstVolumePath(std::wstring& path);
