#include "ShellFileList.h"

#include "foundation/file_toolkit/FileBytes.h"
#include "model/SafeOutputNames.h"
#include "PathUtils.h"
#include "ShellProperty.h"

#include <boost/archive/xml_wiarchive.hpp>

#include <sstream>

namespace {

// A list of a few thousand paths takes well under a megabyte.
const size_t kListFileLimit = 64u << 20;

// The serialisation library takes any beginning of its signature for the whole one.
const wchar_t kSignature[] = L"signature=\"serialization::archive\"";

} // namespace

bool ShellFileList::IsUsable() const
{
    if (!whole) return false;
    for (const std::wstring& path : paths)
        if (path.empty()) return false;
    return true;
}

ShellFileList ParseShellList(const std::wstring& document)
{
    ShellFileList list;
    if (document.find(kSignature) == std::wstring::npos) return list;
    std::wistringstream stream(document);
    try {
        boost::archive::xml_wiarchive archive(stream);
        list.isListDocument = true;
        ShellProperty<std::vector<std::wstring>> property;
        try {
            // The top element's name is not compared: the shell extension writes "root". Its end
            // tag therefore fails the check after the list has been read.
            archive >> boost::serialization::make_nvp("filelist", property);
        } catch (...) {
        }
        list.paths = property.Value();
        list.whole = property.IsWhole();
        // The archive would read its closing tag when it goes, and a document that ends early
        // would make it throw there: the stream is marked finished first.
        stream.setstate(std::ios::failbit);
    } catch (...) {
    }
    return list;
}

ShellFileList ReadShellFileList(const std::wstring& path)
{
    ShellFileList list;
    std::string bytes;
    if (!ReadSharedFile(path, kListFileLimit, bytes)) return list;
    std::wstring text;
    if (!bytes.empty() && !MultiByteToWide(bytes, text, CP_UTF8)) return list;
    list = ParseShellList(text);
    // Only what the shell extension wrote goes: a list document in the temporary folder.
    if (list.isListDocument && IsPathInsideFolder(GetTempFolderPath(), path)) ::DeleteFileW(path.c_str());
    return list;
}
