// The shell's list files against whole, broken and hostile documents, and the names that the
// long commands propose for new archives and extraction folders.
#include "cmdline/ProposedNames.h"
#include "integration/ShellFileList.h"
#include "integration/ShellProperty.h"
#include "PathUtils.h"
#include "TestSupport.h"

#include <boost/archive/xml_woarchive.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::TempDir;
using testsupport::Utf8;

// The document exactly as the shell extension writes it, CR LF line breaks, in UTF-8.
std::string ListDocument(const std::vector<std::string>& items, const std::string& count = std::string(),
                         const std::string& top = "root")
{
    // Builds the document by hand so each test can bend one part of it. A non-empty count replaces
    // the real number of items, so a test can state a count that disagrees with the items or is
    // not a number at all. top renames the outer element. Items are pasted in as given, so each
    // item must already be escaped XML text.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                       "<!DOCTYPE boost_serialization>\r\n"
                       "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
                       "<" + top + " class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
                       "\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
                       "\t\t<count>" + (count.empty() ? std::to_string(items.size()) : count) + "</count>\r\n"
                       "\t\t<item_version>0</item_version>\r\n";
    // Each item gets its own line. With no items, the value holds only count and item_version.
    for (const std::string& item : items) text += "\t\t<item>" + item + "</item>\r\n";
    text += "\t</value>\r\n</" + top + ">\r\n</boost_serialization>";
    return text;
}

// Writes content to a file called name inside dir and returns its full path. A failed write is
// marked as a test failure, but the path is still returned, so the read that follows still runs.
std::wstring WriteList(const TempDir& dir, const std::string& content, const wchar_t* name = L"list")
{
    const std::wstring path = dir / name;
    EXPECT_TRUE(testsupport::WriteFileBytes(path, content));
    return path;
}

TEST(ShellListFile, WholeListsAreReadAndDeleted)
{
    TempDir dir;
    // The reader does not check the outer element's name: root, filelist and anything must all
    // give the same three paths.
    for (const char* top : {"root", "filelist", "anything"}) {
        const std::wstring path = WriteList(dir, ListDocument({"C:\\a.txt", "C:\\b c.txt", "D:\\x.zip"}, "", top));
        const ShellFileList list = ReadShellFileList(path);
        EXPECT_EQ((std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b c.txt", L"D:\\x.zip"}), list.paths) << top;
        EXPECT_TRUE(list.isListDocument && list.whole && list.IsUsable()) << top;
        // A whole list read from the temporary folder is deleted after reading, so each pass can
        // write a fresh file under the same name.
        EXPECT_FALSE(FileExists(path)) << top;
    }

    // UTF-8 paths come back as the same UTF-16 text; escapes as the characters they stand for.
    const std::wstring path = WriteList(dir, ListDocument({"C:\\\xc3\xa9t\xc3\xa9\\\xe4\xb8\xad.txt",
                                                           "C:\\R&amp;D\\&lt;a&gt; &quot;b&quot; &apos;c&apos;.txt"}));
    const ShellFileList list = ReadShellFileList(path);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\\x00e9t\x00e9\\\x4e2d.txt", L"C:\\R&D\\<a> \"b\" 'c'.txt"}), list.paths);
    EXPECT_TRUE(list.IsUsable());

    // A whole list whose document ends without the archive's closing tag.
    std::string open = ListDocument({"C:\\a.txt"}, "", "filelist");
    // Erasing from the found position to the end drops the closing archive tag and everything
    // after it, while the element named by top stays closed.
    open.erase(open.find("</boost_serialization>"));
    const ShellFileList unclosed = ReadShellFileList(WriteList(dir, open));
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\a.txt"}, unclosed.paths);
    EXPECT_TRUE(unclosed.IsUsable());

    // The program's own writer and reader agree.
    std::wostringstream stream;
    {
        // The braces end the archive before the stream is read, because the xml_woarchive writes
        // its closing tags when it is destroyed.
        boost::archive::xml_woarchive archive(stream);
        const ShellProperty<std::vector<std::wstring>> property({L"C:\\one", L"C:\\\x00e9"});
        // The name root matches the outer element that ListDocument writes by default.
        archive << boost::serialization::make_nvp("root", property);
    }
    const ShellFileList own = ParseShellList(stream.str());
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\one", L"C:\\\x00e9"}), own.paths);
    EXPECT_TRUE(own.IsUsable());

    const std::string empty = ListDocument({});
    // The bytes are widened one by one into wide characters. This only keeps the text because the
    // empty-list document is plain ASCII.
    const ShellFileList none = ParseShellList(std::wstring(empty.begin(), empty.end()));
    EXPECT_TRUE(none.paths.empty());
    // An empty list that is read whole still counts as usable.
    EXPECT_TRUE(none.IsUsable());
}

TEST(ShellListFile, BrokenListsKeepWhatWasReadAndAreNotUsable)
{
    // Each case names the damage, the document, the paths that must still be read from it, and
    // whether the reader must still take it for a list document.
    struct Case {
        const char* what;
        std::string document;
        std::vector<std::wstring> paths;
        bool isList;
    } cases[] = {
        {"fewer items than counted", ListDocument({"C:\\a", "C:\\b"}, "3"), {L"C:\\a", L"C:\\b"}, true},
        {"more items than counted", ListDocument({"C:\\a", "C:\\b"}, "1"), {L"C:\\a"}, true},
        // A crafted count sizes nothing: the items are read one by one.
        {"huge count", ListDocument({"C:\\a"}, "4294967295"), {L"C:\\a"}, true},
        {"largest count", ListDocument({"C:\\a"}, "18446744073709551615"), {L"C:\\a"}, true},
        {"count beyond any number", ListDocument({"C:\\a"}, "99999999999999999999999"), {}, true},
        {"negative count", ListDocument({"C:\\a"}, "-1"), {L"C:\\a"}, true},
        {"wrong end tag", [] {
             std::string text = ListDocument({"C:\\a"});
             // Replaces the 8 characters of the value's closing tag, so that it no longer matches
             // its opening tag.
             text.replace(text.find("</value>"), 8, "</valu>");
             return text;
         }(), {L"C:\\a"}, true},
        {"broken off inside an item", ListDocument({"C:\\a", "C:\\bbbbbb"}).substr(0, ListDocument({"C:\\a"}).find("</value>") + 12),
         {L"C:\\a"}, true},
        {"broken off after the count", ListDocument({"C:\\a"}).substr(0, ListDocument({"C:\\a"}).find("<item_version>")),
         {}, true},
        // Attributes that claim the list was read already may skip it, never take it for whole.
        {"tracked objects", [] {
             std::string text = ListDocument({"C:\\a"});
             const std::string root = "<root class_id=\"0\" tracking_level=\"0\" version=\"0\">";
             const std::string value = "<value class_id=\"1\" tracking_level=\"0\" version=\"0\">";
             // Turns on tracking for the root and makes the value a reference to object _0. The
             // reader must read no paths from a value that only refers back to an object.
             text.replace(text.find(root), root.size(), "<root class_id=\"0\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">");
             text.replace(text.find(value), value.size(),
                          "<value class_id=\"1\" tracking_level=\"1\" version=\"0\" object_id_reference=\"_0\">");
             return text;
         }(), {}, true},
        {"no item version", [] {
             std::string text = ListDocument({"C:\\a"});
             text.erase(text.find("\t\t<item_version>"), 31);
             return text;
         }(), {}, true},
        {"wrong signature", [] {
             std::string text = ListDocument({"C:\\a"});
             // Without the exact signature the file is not taken for a list document, so the case
             // expects isList false and the file to stay.
             text.replace(text.find("serialization::archive"), 22, "serialization::archiv");   // a beginning
             return text;
         }(), {}, false},
        {"empty", "", {}, false},
        {"not XML", std::string("PK\x03\x04\x14\x00\x00\x00garbage", 16), {}, false},
        {"only the header", ListDocument({}).substr(0, ListDocument({}).find("<root")), {}, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Every case reuses the name list. The delete at the end of the loop removes any file left
        // behind, so the next case starts clean.
        const std::wstring path = WriteList(dir, c.document);
        const ShellFileList list = ReadShellFileList(path);
        EXPECT_EQ(c.paths, list.paths) << c.what;
        EXPECT_FALSE(list.whole) << c.what;
        EXPECT_FALSE(list.IsUsable()) << c.what;
        EXPECT_EQ(c.isList, list.isListDocument) << c.what;
        // Only a list document is deleted; anything else the value named stays.
        EXPECT_EQ(!c.isList, FileExists(path)) << c.what;
        DeleteFileW(path.c_str());
    }
}

TEST(ShellListFile, AnEmptyPathMakesAWholeListUnusable)
{
    TempDir dir;
    // One empty path leaves the list whole and keeps the empty entry, yet IsUsable rejects the
    // list.
    const ShellFileList list = ReadShellFileList(WriteList(dir, ListDocument({"C:\\a.txt", ""})));
    EXPECT_TRUE(list.whole);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\a.txt", L""}), list.paths);
    EXPECT_FALSE(list.IsUsable());
}

TEST(ShellListFile, OnlyListsInTheTemporaryFolderAreDeleted)
{
    // A folder outside the temporary folder: beside the test programs.
    const std::wstring outside = testsupport::BinDir() + L"\\list-outside-temp";
    ASSERT_TRUE(testsupport::WriteFileBytes(outside, ListDocument({"C:\\a.txt"})));
    const ShellFileList list = ReadShellFileList(outside);
    EXPECT_TRUE(list.IsUsable());
    EXPECT_TRUE(FileExists(outside));
    DeleteFileW(outside.c_str());

    TempDir dir;
    // A file that does not exist gives no paths and is not taken for a list document.
    const ShellFileList missing = ReadShellFileList(dir / L"missing");
    EXPECT_TRUE(missing.paths.empty());
    EXPECT_FALSE(missing.isListDocument);
}

TEST(ProposedNames, ArchiveNames)
{
    struct Case {
        std::vector<std::wstring> paths;
        const wchar_t* name;
    } cases[] = {
        {{}, L"temp"},
        {{L"D:\\Data\\report.txt"}, L"report"},
        {{L"D:\\Data\\Photos"}, L"Photos"},
        {{L"D:\\Data\\notes."}, L"notes."},
        {{L"D:\\Data\\my.notes.txt"}, L"my.notes"},
        {{L"D:\\Data\\a.txt", L"D:\\Data\\b.txt"}, L"Data"},
        {{L"D:\\a.txt", L"D:\\b.txt"}, L"a"},
        {{L"D:\\One\\a.txt", L"D:\\Two\\b.txt"}, L"One"},
    };
    // No paths give temp. One path gives its last name without the last extension: my.notes.txt
    // gives my.notes, and notes. keeps its dot. Several paths give the first path's folder name,
    // such as Data or One. When that folder is a drive root it has no name, so the first file's
    // name is used instead, giving a.
    for (const Case& c : cases) EXPECT_EQ(c.name, ProposeArchiveName(c.paths)) << c.paths.size();

    EXPECT_EQ(L"D:\\Data\\Data.zip", ProposeArchivePathIn(FolderOfPath(L"D:\\Data\\a.txt"), {L"D:\\Data\\a.txt", L"D:\\Data\\b.txt"}));
    EXPECT_EQ(L"D:\\a.zip", ProposeArchivePathIn(FolderOfPath(L"D:\\a.txt"), {L"D:\\a.txt", L"D:\\b.txt"}));
    EXPECT_EQ(L"C:\\run\\temp.zip", ProposeArchivePathIn(L"C:\\run", {}));
    // FolderOfPath cuts at the last separator but keeps the separator after a drive letter.
    // Forward slashes are returned as given.
    EXPECT_EQ(L"D:\\Data", FolderOfPath(L"D:\\Data\\a.txt"));
    EXPECT_EQ(L"D:\\", FolderOfPath(L"D:\\a.txt"));
    EXPECT_EQ(L"D:/Data", FolderOfPath(L"D:/Data/a.txt"));
}

TEST(ProposedNames, ExtractionFolderNames)
{
    struct Case {
        const wchar_t* archive;
        const wchar_t* folder;
    } cases[] = {
        {L"D:\\In\\backup.tar.gz", L"backup"},
        {L"D:\\In\\data.zip", L"data"},
        {L"D:\\In\\my.notes.zip", L"my"},
        {L"D:\\In\\a.b.c.zip", L"a.b"},
        {L"D:\\In\\noext", L"noext"},
        {L"D:\\In\\.zip", L""},
        {L"", L"temp"},
        {L"D:\\In\\x.7z.001", L"x"},
    };
    // Up to two trailing extensions are removed: backup.tar.gz gives backup, a.b.c.zip gives a.b,
    // and my.notes.zip gives my. A name that is only an extension gives an empty folder name, and
    // an empty archive path gives temp.
    for (const Case& c : cases) EXPECT_EQ(c.folder, GetArchiveFolderName(c.archive)) << Utf8(c.archive);
    // FolderNamedAfter puts that folder name in the archive's own folder, so D:\In\backup.tar.gz
    // gives D:\In\backup.
    EXPECT_EQ(L"D:\\In\\backup", FolderNamedAfter(L"D:\\In\\backup.tar.gz"));
    EXPECT_EQ(L"D:\\data", FolderNamedAfter(L"D:\\data.zip"));
}

} // namespace
