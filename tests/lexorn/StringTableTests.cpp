// The string table of Lexorn.dll against the strings the program uses: every
// id is there, every text that is formatted accepts exactly the arguments the
// program feeds it, and the texts that the program parses or hands to the
// system have the shape it relies on.
#include <gtest/gtest.h>
#include "StringTableReader.h"
#include "TestSupport.h"

#include <boost/format.hpp>

#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

using lexorntest::ReadTableString;

namespace {

// How the program uses a string: the arguments it feeds when it formats the
// text ('s' a text, 'n' a number), in order; empty for a text used as it is or
// formatted without arguments.
struct StringUse {
    unsigned id;
    const char* arguments;
};

const StringUse kStrings[] = {
    // program, window, status bar
    {128, ""}, {135, ""}, {149, "ss"}, {345, ""}, {163, ""}, {198, ""}, {114, ""},
    {170, ""}, {171, "ns"}, {172, ""}, {173, ""}, {174, ""}, {175, ""}, {216, ""},
    // columns and properties
    {138, ""}, {139, ""}, {140, ""}, {141, ""}, {142, ""}, {143, ""}, {144, ""}, {145, ""},
    {146, ""}, {147, ""}, {148, ""}, {150, ""}, {151, ""}, {152, ""}, {153, ""}, {154, ""},
    {155, ""}, {156, ""}, {157, ""}, {158, ""}, {159, ""}, {160, ""}, {161, ""}, {162, ""},
    {241, ""},
    // folders and paths
    {105, "ss"}, {106, "s"}, {108, ""}, {287, "s"}, {288, ""},
    // operations and their progress
    {188, ""}, {189, ""}, {190, ""}, {191, ""}, {348, ""}, {335, ""}, {322, ""}, {182, ""},
    {218, ""}, {219, "s"}, {266, ""}, {267, "s"}, {233, ""}, {194, "s"}, {315, ""}, {314, "s"},
    {312, ""}, {232, ""}, {209, "s"}, {317, "ss"}, {357, "ss"}, {101, ""}, {257, ""}, {256, "s"},
    {302, ""}, {290, ""}, {208, ""}, {164, ""}, {303, ""}, {304, "s"}, {305, "s"}, {121, ""},
    {230, ""}, {286, ""}, {277, "s"}, {102, "s"}, {261, ""}, {274, ""}, {291, ""}, {297, "s"},
    {116, ""}, {117, ""}, {269, ""}, {275, "s"}, {268, ""}, {217, "s"},
    // opening, creating and changing archives
    {310, ""}, {311, ""}, {195, ""}, {196, ""}, {177, "s"}, {351, ""}, {358, ""}, {359, ""},
    {110, ""}, {321, ""}, {167, "s"}, {355, "s"}, {115, "ss"}, {283, "s"}, {252, ""}, {251, ""},
    {284, ""}, {285, ""}, {220, "s"}, {221, ""}, {316, ""},
    // add-files dialogs
    {118, ""}, {276, ""}, {278, ""}, {298, ""}, {119, ""}, {120, ""}, {204, ""}, {201, ""},
    {235, ""}, {236, ""}, {237, ""}, {238, ""}, {231, ""}, {282, ""}, {281, ""}, {280, ""},
    {181, "n"}, {255, "s"}, {260, "s"},
    {295, ""}, {296, ""}, {262, ""}, {263, ""}, {264, ""}, {265, ""}, {270, ""}, {271, ""},
    {272, ""}, {273, ""}, {210, ""},
    // archive name dialogs
    {192, ""}, {193, ""}, {199, ""}, {279, ""}, {109, ""}, {247, ""}, {301, "s"}, {309, ""},
    // passwords
    {313, ""}, {222, ""}, {223, ""}, {205, ""}, {306, ""}, {215, ""}, {214, "s"}, {346, ""},
    // split and merge
    {347, ""}, {354, ""}, {344, ""}, {353, ""}, {352, ""}, {360, ""}, {356, "s"},
    // viewing files
    {165, ""}, {111, ""}, {200, ""}, {308, ""}, {211, "s"}, {212, ""}, {213, ""}, {168, "s"},
    // test result
    {122, ""}, {123, ""}, {258, ""}, {336, ""}, {124, ""}, {259, ""}, {125, "s"}, {249, ""},
    {127, ""}, {126, "ns"}, {248, "ns"},
    // about
    {137, "s"}, {169, "s"}, {178, ""}, {179, "nn"},
    // web addresses
    {289, ""}, {136, ""},
    // settings
    {129, ""}, {130, ""}, {197, ""}, {323, ""}, {226, ""}, {299, ""}, {300, ""}, {350, ""},
    {318, ""}, {319, ""}, {103, ""}, {104, ""}, {330, ""}, {331, ""}, {332, ""}, {333, ""},
    {326, ""}, {327, ""}, {328, ""}, {329, ""},
    {370, "ss"},   // the settings file could not be written: file, reason
    // updates
    {229, ""}, {227, ""}, {307, "snss"}, {112, ""}, {339, ""}, {202, ""}, {203, ""}, {228, ""},
    {320, ""},
    // command line
    {166, ""}, {343, ""}, {337, ""}, {340, ""}, {341, ""}, {342, ""}, {349, ""}, {239, ""},
    // shell extension
    {113, ""}, {131, ""}, {132, "s"}, {133, "s"}, {134, ""}, {184, ""}, {185, ""}, {186, "s"},
    {187, ""}, {176, ""}, {244, ""},
    // address bar buttons
    {32816, ""}, {32817, ""}, {32819, ""}, {32820, ""},
    // status bar texts of the frame: idle text, system menu, recent archives
    {57345, ""}, {61184, ""}, {61185, ""}, {61186, ""}, {61187, ""}, {61188, ""}, {61189, ""},
    {61190, ""}, {61202, ""}, {61203, ""}, {61215, ""}, {61402, ""},
};

// Commands of the menu bar, the view menu and the tool bar: "help text\nlabel".
const unsigned kCommandStrings[] = {
    57600, 57601, 32772, 32773, 57607, 32774, 32775, 57665, 32777, 32812, 32791, 32792,
    32872, 32874, 32793, 32867, 32794, 32795, 32797, 32887, 32798, 32880, 32881, 32882,
    32883, 32884, 59393, 32800, 32801, 32888, 32886, 32802, 32803, 32804, 32805, 32858,
    32859, 32860, 32861, 32862, 32863, 32864, 32865, 32866, 32808, 32809, 32810, 32811,
    57664,
};

// Volume-size presets: the label of each must read as a size close to the
// exact size that the program uses for it.
struct VolumePreset {
    unsigned id;
    unsigned long long bytes;
};
const VolumePreset kVolumePresets[] = {
    {295, 1213952ull},   {296, 1457664ull},   {262, 2915328ull},    {263, 16777216ull},
    {264, 33554432ull},  {265, 67108864ull},  {270, 680000000ull},  {271, 730000000ull},
    {272, 4294960000ull}, {273, 4698000000ull},
};

class LexornStrings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = LoadLibraryExW(LibraryPath().c_str(), nullptr, 0);
    }
    static void TearDownTestSuite() {
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = nullptr;
    }
    static std::wstring LibraryPath() { return testsupport::BinDir() + L"\\Lexorn.dll"; }

    void SetUp() override { ASSERT_NE(nullptr, module_) << "Lexorn.dll cannot be loaded"; }

    static std::wstring Text(unsigned id) { return ReadTableString(module_, id).value_or(L""); }

    static HMODULE module_;
};
HMODULE LexornStrings::module_ = nullptr;

std::wstring ArgumentText(size_t index) { return L"<arg" + std::to_wstring(index + 1) + L">"; }
int ArgumentNumber(size_t index) { return 9001 + static_cast<int>(index); }

// Formats the text as the program does and returns the result, or the error text.
std::wstring FormatLikeTheProgram(const std::wstring& text, const std::string& arguments, std::string& error) {
    try {
        boost::wformat format(text);
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == 'n')
                format % ArgumentNumber(i);
            else
                format % ArgumentText(i);
        }
        return format.str();
    } catch (const std::exception& e) {
        error = e.what();
        return std::wstring();
    }
}

// The size that the split dialog reads from a size text: a number, then an
// optional unit whose first word decides (B, KB, MB, GB and their short forms).
bool ParseVolumeLabel(const std::wstring& label, double& bytes) {
    size_t start = label.find_first_not_of(L" \t");
    if (start == std::wstring::npos)
        return false;
    size_t end = label.find_first_not_of(L"0123456789.", start);
    if (end == start)
        return false;
    std::wstring number = label.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (std::count(number.begin(), number.end(), L'.') > 1 || number == L".")
        return false;
    double value = std::stod(number);
    if (end == std::wstring::npos) {
        bytes = value * 1024;
        return true;
    }
    std::wstring unit = label.substr(end);
    unit.erase(0, unit.find_first_not_of(L" \t"));
    if (unit.empty()) {
        bytes = value * 1024;
        return true;
    }
    unit = unit.substr(0, unit.find(L' '));
    for (auto& c : unit)
        c = static_cast<wchar_t>(std::towlower(c));
    double multiplier = 0;
    if (unit == L"m" || unit == L"mb") multiplier = 1048576.0;
    else if (unit == L"k" || unit == L"kb") multiplier = 1024.0;
    else if (unit == L"g" || unit == L"gb") multiplier = 1073741824.0;
    else if (unit == L"b" || unit == L"bytes" || unit == L"byte") multiplier = 1.0;
    else return false;
    bytes = value * multiplier;
    return true;
}

std::vector<unsigned> AllIds() {
    std::vector<unsigned> ids;
    for (const auto& use : kStrings)
        ids.push_back(use.id);
    for (unsigned id : kCommandStrings)
        ids.push_back(id);
    return ids;
}

}  // namespace

TEST(LexornLibrary, LoadsAsModuleAndAsDataFile) {
    const std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
    for (DWORD flags : {DWORD(0), DWORD(LOAD_LIBRARY_AS_DATAFILE), DWORD(LOAD_LIBRARY_AS_IMAGE_RESOURCE)}) {
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, flags);
        ASSERT_NE(nullptr, module) << "flags " << flags << ", error " << GetLastError();
        EXPECT_EQ(L"Ravo", ReadTableString(module, 135).value_or(L"")) << "flags " << flags;
        FreeLibrary(module);
    }
}

TEST_F(LexornStrings, EveryStringTheProgramUsesIsPresent) {
    for (unsigned id : AllIds()) {
        auto text = ReadTableString(module_, id);
        ASSERT_TRUE(text.has_value()) << "string " << id << " is missing";
        EXPECT_FALSE(text->empty()) << "string " << id;
        // The system's own loader finds the same text.
        const WCHAR* units = nullptr;
        int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&units), 0);
        EXPECT_EQ(*text, std::wstring(units ? units : L"", length > 0 ? length : 0)) << "string " << id;
    }
}

TEST_F(LexornStrings, FormattedTextsTakeExactlyTheirArguments) {
    for (const auto& use : kStrings) {
        const std::string arguments = use.arguments;
        const std::wstring text = Text(use.id);
        std::string error;
        std::wstring formatted = FormatLikeTheProgram(text, arguments, error);
        ASSERT_TRUE(error.empty()) << "string " << use.id << " with " << arguments.size()
                                   << " argument(s): " << error;
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::wstring shown = arguments[i] == 'n' ? std::to_wstring(ArgumentNumber(i)) : ArgumentText(i);
            EXPECT_NE(std::wstring::npos, formatted.find(shown))
                << "string " << use.id << " does not show argument " << i + 1;
        }
        // One argument more than the program feeds must be refused: the text
        // has no spare placeholder.
        std::string more_error;
        FormatLikeTheProgram(text, arguments + "s", more_error);
        EXPECT_FALSE(more_error.empty()) << "string " << use.id << " accepts an extra argument";
    }
}

TEST_F(LexornStrings, CommandStringsCarryHelpTextAndLabel) {
    for (unsigned id : kCommandStrings) {
        const std::wstring text = Text(id);
        const size_t feed = text.find(L'\n');
        ASSERT_NE(std::wstring::npos, feed) << "command string " << id << " has no label";
        EXPECT_EQ(feed, text.rfind(L'\n')) << "command string " << id << " has more than one line feed";
        EXPECT_GT(feed, 0u) << "command string " << id << " has no help text";
        EXPECT_LE(feed, 79u) << "the tool tip of " << id << " would be cut";
        EXPECT_LT(feed + 1, text.size()) << "command string " << id << " has an empty label";
    }
    // Address-bar buttons show no label, and two of them are also shown whole
    // as tool tips of the extract dialog.
    for (unsigned id : {32816u, 32817u, 32819u, 32820u}) {
        const std::wstring text = Text(id);
        EXPECT_EQ(std::wstring::npos, text.find(L'\n')) << "string " << id;
        EXPECT_LE(text.size(), 79u) << "string " << id;
    }
}

TEST_F(LexornStrings, VolumeSizeLabelsReadAsTheirSizes) {
    for (const auto& preset : kVolumePresets) {
        double bytes = 0;
        const std::wstring label = Text(preset.id);
        ASSERT_TRUE(ParseVolumeLabel(label, bytes)) << "label " << preset.id << " does not read as a size";
        EXPECT_LT(std::fabs(bytes - static_cast<double>(preset.bytes)), 0.1 * static_cast<double>(preset.bytes))
            << "label " << preset.id << " reads as " << bytes << " bytes, the preset is " << preset.bytes;
    }
}

TEST_F(LexornStrings, TextsHandedToTheSystemHaveTheirShape) {
    // The program name is the first part of the file type's ProgID.
    for (wchar_t c : Text(135))
        EXPECT_TRUE(std::iswalnum(c)) << "program name holds '" << static_cast<int>(c) << "'";

    for (unsigned id : {136u, 289u, 213u}) {
        const std::wstring address = Text(id);
        EXPECT_TRUE(address.rfind(L"http://", 0) == 0 || address.rfind(L"https://", 0) == 0) << "string " << id;
        EXPECT_EQ(std::wstring::npos, address.find(L' ')) << "string " << id;
    }

    // The about link shows the support address itself: clicking it opens its text.
    EXPECT_EQ(Text(136), (boost::wformat(Text(137)) % Text(136)).str());

    // Open dialog filters: name and pattern pairs separated by '|'.
    const std::wstring filters = Text(109);
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (size_t bar; (bar = filters.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        fields.push_back(filters.substr(start, bar - start));
    fields.push_back(filters.substr(start));
    EXPECT_EQ(0u, fields.size() % 2) << "filters are not name and pattern pairs";
    for (const auto& field : fields)
        EXPECT_FALSE(field.empty()) << "empty filter field";

    // Update request: host, path, and a query that makes a valid request line.
    EXPECT_EQ(std::wstring::npos, Text(229).find_first_of(L"/ :?")) << "host name";
    EXPECT_EQ(L'/', Text(227).front()) << "object path";
    std::string error;
    const std::wstring query = FormatLikeTheProgram(Text(307), "snss", error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(std::wstring::npos, query.find_first_of(L" \t\r\n")) << "query " << testsupport::Utf8(query);
}

TEST_F(LexornStrings, TextsSurviveTheCodePage) {
    // The scripts are UTF-8: a text compiled in another code page shows
    // replacement characters or the two-byte sequences as separate letters.
    for (unsigned id : AllIds()) {
        const std::wstring text = Text(id);
        EXPECT_EQ(std::wstring::npos, text.find(L'\xFFFD')) << "string " << id;
        EXPECT_EQ(std::wstring::npos, text.find(L"\x00C3")) << "string " << id;
        EXPECT_EQ(std::wstring::npos, text.find(L"\x00E2\x20AC")) << "string " << id;
        EXPECT_EQ(std::wstring::npos, text.find(L"\\\\")) << "string " << id << " holds a doubled backslash";
    }
}
