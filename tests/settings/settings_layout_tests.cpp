// The whole settings file written with every default, line by line, against the layout the
// program promises: element names and order, one tab per level, CR LF, and the class entries
// (class_id, tracking_level, version) on the first element of each type only. Only the
// archive's own version attribute may be whatever the serialization library writes.
#include "settings/SettingManager.h"
#include "SettingsTestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace settingstest;
using testsupport::TempDir;

namespace {

// Converts wide text to UTF-8 in two passes: the first call, given no buffer, returns the byte
// count, and the second fills a string of exactly that size. Empty text returns at once, so
// neither call runs on zero characters.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) return std::string();
    // The count is in bytes, so it can exceed text.size() when a character needs several bytes in
    // UTF-8.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr, nullptr);
    return bytes;
}

// Replaces the five XML special characters with their entities and copies every other byte, so a
// computed path such as "a&b" is expected as "a&amp;b". Only leaf text goes through it; names and
// class entries are written as given.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Builds the expected file. Types are named by the test's own keys; every type takes the next
// class number when it is first met, and only std::vector<int> and std::vector<bool> never
// show theirs.
class ExpectedFile {
public:
    std::string Text() const { return text_; }

    // Only the first Open of a given type gets its class entry, so the order of calls in the test
    // decides which element shows it and which number it gets.
    void Open(int depth, const std::string& name, const std::string& type) {
        Line(depth, "<" + name + ClassEntry(type) + ">");
    }
    void Close(int depth, const std::string& name) { Line(depth, "</" + name + ">"); }
    void Leaf(int depth, const std::string& name, const std::string& text) {
        Line(depth, "<" + name + ">" + Escaped(text) + "</" + name + ">");
    }

    // A member holding one primitive value (depth 2 below the root).
    void Scalar(const std::string& name, const std::string& type, const std::string& text) {
        Open(2, name, type);
        Leaf(3, "value", text);
        Close(2, name);
    }
    // A member holding a vector; vectors of bool carry no item_version.
    void Vector(const std::string& name, const std::string& type, const std::string& vectorType,
                const std::vector<std::string>& items) {
        Open(2, name, type);
        // The inner value takes the container's type, which is numbered apart from the property
        // type around it: A<vector<bool>> and vector<bool> each use a number.
        Open(3, "value", vectorType);
        Leaf(4, "count", std::to_string(items.size()));
        if (vectorType != "vector<bool>") Leaf(4, "item_version", "0");
        for (const auto& item : items) Leaf(4, "item", item);
        Close(3, "value");
        Close(2, name);
    }
    // A member holding a map of primitive keys and values.
    void Map(const std::string& name, const std::string& type, const std::string& mapType,
             const std::string& pairType, const std::vector<std::pair<std::string, std::string>>& entries) {
        Open(2, name, type);
        Open(3, "value", mapType);
        Leaf(4, "count", std::to_string(entries.size()));
        Leaf(4, "item_version", "0");
        for (const auto& entry : entries) {
            // Each item asks for the pair type, so only the first item of the first map of that
            // type shows its entry, as item 0 of columnSizes does. Empty maps never reach this
            // call, which is why they can pass an empty pair type.
            Open(4, "item", pairType);
            Leaf(5, "first", entry.first);
            Leaf(5, "second", entry.second);
            Close(4, "item");
        }
        Close(3, "value");
        Close(2, name);
    }

private:
    // An empty or already seen type yields nothing and takes no number. A new type always takes
    // the next number, even the two vector types whose entry stays hidden, so they still shift
    // every later number. From the root: root 0, General 1, A<bool,1> 2, A<bool,0> 3, View 4,
    // P<long,45> 5, P<long,600> 6, P<long,450> 7, A<long,1> 8, A<long,0> 9, A<ToolbarView,2> 10.
    std::string ClassEntry(const std::string& type) {
        if (type.empty() || !seen_.insert(type).second) return std::string();
        const int id = nextId_++;
        if (type == "vector<int>" || type == "vector<bool>") return std::string();
        return " class_id=\"" + std::to_string(id) + "\" tracking_level=\"0\" version=\"0\"";
    }
    // One tab per depth level and CR LF after every line; the whole expected text is built from
    // these lines alone.
    void Line(int depth, const std::string& content) { text_ += std::string(depth, '\t') + content + "\r\n"; }

    std::string text_;
    std::set<std::string> seen_;
    int nextId_ = 0;
};

// Splits on LF only, so each line keeps its trailing CR and a missing CR still shows as a
// differing line. A final CR LF produces no empty last element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

} // namespace

TEST(SettingsLayout, TheDefaultFileIsWrittenInTheArchiveLayoutWhole) {
    TempDir dir;
    SettingManager manager;
    // Loading from an empty folder leaves a default file there, which the test reads back as raw
    // bytes.
    manager.Load(dir / L"Settings.xml");
    const std::string file = Read(dir / L"Settings.xml");

    // The calls below follow the file order exactly; moving one also moves the class numbers,
    // since each type is numbered where it first appears.
    ExpectedFile e;
    e.Open(0, "root", "root");
    e.Open(1, "general", "General");
    e.Scalar("autocheckForUpdates", "A<bool,1>", "1");
    e.Scalar("longOperationsAudioAlert", "A<bool,0>", "0");
    e.Close(1, "general");

    e.Open(1, "view", "View");
    e.Scalar("leftPos", "P<long,45>", "45");
    e.Scalar("topPos", "P<long,45>", "45");
    e.Scalar("rightPos", "P<long,600>", "600");
    e.Scalar("bottomPos", "P<long,450>", "450");
    e.Scalar("uShowCmd", "A<long,1>", "1");
    e.Scalar("uFlags", "A<long,0>", "0");
    e.Scalar("toolbarView", "A<ToolbarView,2>", "2");
    e.Scalar("isToolbarTextShown", "A<bool,1>", "1");
    e.Scalar("isMainMenuShown", "A<bool,1>", "1");
    e.Scalar("isStatusBarShown", "A<bool,1>", "1");
    e.Scalar("styleView", "A<StyleView,0>", "0");
    e.Scalar("listViewMode", "A<ListMode,0>", "0");
    e.Vector("orderArray", "A<vector<ColumnIndex>>", "vector<ColumnIndex>",
             {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    e.Vector("columnsVisibility", "A<vector<bool>>", "vector<bool>", {"1", "1", "0", "1", "1", "1", "0", "0", "1"});
    e.Vector("columnsSortOrders", "A<vector<bool>>", "vector<bool>", {"1", "1", "1", "1", "1", "1", "1", "1", "1"});
    e.Map("columnSizes", "A<map<ColumnIndex,unsigned>>", "map<ColumnIndex,unsigned>", "pair<ColumnIndex,unsigned>",
          {{"0", "200"}, {"1", "80"}, {"2", "100"}, {"3", "100"}, {"4", "50"}, {"5", "50"}, {"6", "50"},
           {"7", "100"}, {"8", "80"}});
    e.Scalar("simpleViewPathVisibility", "A<bool,1>", "1");
    e.Scalar("folderViewPathVisibility", "A<bool,0>", "0");
    e.Scalar("useDirFromRootNames", "A<bool,1>", "1");
    e.Scalar("sortedBy", "A<ColumnIndex,0>", "0");
    e.Scalar("savedSort", "A<ColumnIndex,0>", "0");
    e.Scalar("isSaveSort", "P<bool,1>", "1");
    e.Scalar("sortAscending", "A<bool,1>", "1");
    e.Scalar("showAlternateRows", "A<bool,0>", "0");
    e.Scalar("splitSizeIndex", "A<SplitSizeIndex,0>", "0");
    e.Scalar("splitOtherSize", "A<wstring>", "");
    e.Scalar("splitSizeIn", "A<SplitSizeIn,1>", "1");
    e.Scalar("splitterPos", "P<long,0>", "0");
    e.Scalar("showWatermark", "A<bool,1>", "1");
    e.Scalar("fullRowSelect", "A<bool,0>", "0");
    e.Close(1, "view");

    e.Open(1, "folders", "Folders");
    // Computed at run time, so the expected text takes the manager's own value, converted to UTF-8
    // here and escaped by Leaf.
    e.Scalar("temporaryFolder", "A<wstring>", Narrow(manager.GetFolders().temporaryFolder.Get()));
    e.Scalar("lastNewFolder", "P<wstring>", "");
    e.Scalar("lastOpenFolder", "P<wstring>", "");
    e.Scalar("lastAddFolder", "P<wstring>", "");
    e.Close(1, "folders");

    e.Open(1, "archiver", "Archiver");
    e.Scalar("encryption", "P<int,0>", "0");
    e.Scalar("dllsFolder", "P<wstring>", Narrow(manager.GetArchiver().dllsFolder.Get()));
    e.Map("compressionMethod", "P<map<wstring,pair<wstring,unsigned>>>", "map<wstring,pair<wstring,unsigned>>", "",
          {});
    e.Scalar("advSettings", "P<unsigned long,2>", "2");
    e.Scalar("addMode", "P<AddMode,0>", "0");
    e.Close(1, "archiver");

    e.Open(1, "viewer", "Viewer");
    e.Vector("specProgs", "A<vector<wstring>>", "vector<wstring>", {});
    e.Map("extStatic", "A<map<wstring,int>>", "map<wstring,int>", "", {});
    e.Map("checkDefault", "A<map<wstring,pair<int,wstring>>>", "map<wstring,pair<int,wstring>>", "", {});
    e.Close(1, "viewer");

    e.Open(1, "shellInt", "ShellIntegration");
    // vector<int> first appears here: its number is taken but not shown, and the later rectangle
    // vectors reuse the type with no entry.
    e.Vector("fileAssociations", "A<vector<int>>", "vector<int>", {"0"});
    e.Map("prevAssociations", "A<map<wstring,wstring>>", "map<wstring,wstring>", "", {});
    e.Scalar("neverShowFileAssocDlg", "A<bool,0>", "0");
    e.Close(1, "shellInt");

    e.Open(1, "appState", "AppState");
    e.Scalar("assocChangedHandled", "P<bool,1>", "1");
    e.Scalar("showSecurityWarning", "P<bool,1>", "1");
    e.Scalar("allowDangerousFiles", "P<bool,0>", "0");
    e.Vector("lastDirs", "P<vector<wstring>>", "vector<wstring>", {});
    e.Scalar("narrowAddDialog", "P<bool,1>", "1");
    e.Scalar("narrowAddDroppedDialog", "P<bool,0>", "0");
    // All five share P<vector<int>>, so only posNewDlg's element shows a class entry.
    for (const char* rectangle : {"posNewDlg", "posOpenDlg", "posAddDlg", "posSplitDlg", "posExtractDlg"})
        e.Vector(rectangle, "P<vector<int>>", "vector<int>", {});
    e.Close(1, "appState");

    e.Open(1, "update", "Update");
    e.Scalar("dontShowUpdate", "P<bool,0>", "0");
    e.Scalar("lastUpdateVersion", "P<wstring>", "");
    // Held as text, so its default is the string "0", not an empty value.
    e.Scalar("nextUpdateTime", "P<wstring>", "0");
    e.Scalar("guidClient", "P<wstring>", Narrow(manager.GetUpdate().guidClient.Get()));
    e.Close(1, "update");

    e.Open(1, "dontShowDialogs", "DontShowAgain");
    e.Scalar("dontShowSortAsking", "P<bool,0>", "0");
    e.Close(1, "dontShowDialogs");
    e.Close(0, "root");

    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                             "<!DOCTYPE boost_serialization>\r\n"
                             "<boost_serialization signature=\"serialization::archive\" version=\"";
    // The file must start with this exact text; on failure the first 200 bytes are shown.
    ASSERT_EQ(0u, file.find(head)) << file.substr(0, 200);
    // The version runs from the end of head to the first quote followed by > and CR LF, and must
    // be one or more digits, whatever their value.
    const size_t versionEnd = file.find("\">\r\n", head.size());
    ASSERT_NE(std::string::npos, versionEnd);
    const std::string version = file.substr(head.size(), versionEnd - head.size());
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(std::string::npos, version.find_first_not_of("0123456789")) << version;
    // The expected file takes the file's own version, so the comparison checks everything else
    // byte for byte.
    const std::string expected = head + version + "\">\r\n" + e.Text() + "</boost_serialization>\r\n";

    // Line by line first, so that a difference names its place.
    const std::vector<std::string> want = Lines(expected), got = Lines(file);
    // ASSERT stops at the first differing line, counted from 1, so later lines do not flood the
    // output.
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) ASSERT_EQ(want[i], got[i]) << "line " << i + 1;
    EXPECT_EQ(want.size(), got.size());
    // Catches what the line split hides, such as a file ending in CR without the final LF, which
    // gives the same last line.
    EXPECT_EQ(expected, file);
}
