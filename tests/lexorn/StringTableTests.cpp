// The string table of Lexorn.dll against the strings the program uses: every
// id is there, every text that is formatted accepts exactly the arguments the
// program feeds it, and the texts that the program parses or hands to the
// system have the shape it relies on.
#include <gtest/gtest.h>
#include "StringTableReader.h"
#include "TestSupport.h"
#include "resource.h"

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
    // The resource id that ReadTableString looks up; AllIds lists these ids first, then the
    // command ids, and does not remove any id that appears twice.
    unsigned id;
    // One character per argument, fed in this order by FormatLikeTheProgram; any character other
    // than 'n' is fed as a text, so "snss" feeds a text, a number, a text and a text.
    const char* arguments;
};

// Every entry is checked three ways: its text must be present and non-empty, it must format with
// exactly its arguments, and it must show no code-page damage. An entry with "" must format with
// no arguments and must refuse a single text argument.
const StringUse kStrings[] = {
    // program, window, status bar
    {IDS_MAIN_WINDOW_TITLE, ""}, {IDS_PROGRAM_NAME, ""}, {IDS_WINDOW_TITLE_WITH_ARCHIVE, "ss"},
    {IDS_ADDRESS_BAND, ""}, {IDS_FOLDER_PANE_CAPTION, ""}, {IDS_FOLDER_PANE_CLOSE_TIP, ""},
    {IDS_ARCHIVE_EMPTY, ""}, {IDS_STATUS_NO_ARCHIVE, ""}, {IDS_STATUS_FILES_SIZE, "ns"},
    {IDS_SIZE_UNIT_BYTES, ""}, {IDS_SIZE_UNIT_KB, ""}, {IDS_SIZE_UNIT_MB, ""}, {IDS_SIZE_UNIT_GB, ""},
    {IDS_ATTRIBUTES_COLUMN_TIP, ""},
    // columns and properties
    {IDS_COLUMN_NAME, ""}, {IDS_COLUMN_TYPE, ""}, {IDS_COLUMN_MODIFIED, ""}, {IDS_COLUMN_SIZE, ""},
    {IDS_COLUMN_PACKED, ""}, {IDS_COLUMN_RATIO, ""}, {IDS_COLUMN_ATTRIBUTES, ""}, {IDS_COLUMN_PATH, ""},
    {IDS_COLUMN_CRC, ""}, {IDS_FILE_PROPERTIES_TITLE, ""}, {IDS_FOLDER_PROPERTIES_TITLE, ""},
    {IDS_PROPERTY_NAME, ""}, {IDS_PROPERTY_TYPE, ""}, {IDS_PROPERTY_SIZE, ""}, {IDS_PROPERTY_PACKED_SIZE, ""},
    {IDS_PROPERTY_RATIO, ""}, {IDS_PROPERTY_ITEM_MODIFIED, ""}, {IDS_PROPERTY_LOCATION, ""},
    {IDS_PROPERTY_CRC, ""}, {IDS_PROPERTY_FILE_COUNT, ""}, {IDS_PROPERTY_FOLDER_MODIFIED, ""},
    {IDS_PROPERTY_COMPRESSION_RATIO, ""}, {IDS_PROPERTY_ATTRIBUTES, ""}, {IDS_ARCHIVE_PROPERTIES_TITLE, ""},
    {IDS_PROPERTIES_GENERAL_TAB, ""},
    // folders and paths
    {IDS_ASK_CREATE_FOLDER, "ss"}, {IDS_CANNOT_CREATE_FOLDER, "s"}, {IDS_PATH_NOT_USABLE, ""},
    {IDS_FOLDER_DOES_NOT_EXIST, "s"}, {IDS_NO_TEMP_FOLDER, ""}, {IDS_CHANGED_FILES_KEPT, "s"},
    // operations and their progress
    {IDS_OPERATION_EXTRACTING, ""}, {IDS_OPERATION_ADDING, ""}, {IDS_OPERATION_TESTING, ""},
    {IDS_OPERATION_DELETING, ""}, {IDS_OPERATION_SPLITTING_MERGING, ""}, {IDS_OPERATION_LOOKING_FOR_FILES, ""},
    {IDS_ASK_CANCEL_OPERATION, ""}, {IDS_ERROR_CAPTION, ""}, {IDS_CRC_ERROR_CAPTION, ""},
    {IDS_CRC_ERROR_IN, "s"}, {IDS_DATA_ERROR_CAPTION, ""}, {IDS_DATA_ERROR_IN, "s"},
    {IDS_UNSUPPORTED_METHOD_CAPTION, ""}, {IDS_UNSUPPORTED_METHOD_IN, "s"},
    {IDS_UNSUPPORTED_ENCRYPTION_CAPTION, ""}, {IDS_UNSUPPORTED_ENCRYPTION_IN, "s"},
    {IDS_ARCHIVE_NOT_READABLE, ""}, {IDS_CANNOT_CREATE_FILE_CAPTION, ""}, {IDS_CANNOT_CREATE_FILE, "s"},
    {IDS_DRIVE_WRITE_PROTECTED, "ss"}, {IDS_ACCESS_DENIED_IN_FOLDER, "ss"}, {IDS_ARCHIVE_NOT_WRITABLE, ""},
    {IDS_FILE_IN_USE_CAPTION, ""}, {IDS_FILE_IN_USE_RETRY, "s"}, {IDS_NOTHING_TO_ADD_CAPTION, ""},
    {IDS_NOTHING_NEWER_TO_ADD, ""}, {IDS_DISK_NO_SPACE, ""}, {IDS_NOT_AN_ARCHIVE, ""},
    {IDS_PATH_TOO_LONG_CAPTION, ""}, {IDS_PATH_TOO_LONG_TO_ADD, "s"}, {IDS_PATH_TOO_LONG_FOLDER_TO_ADD, "s"},
    {IDS_FILE_FOLDER_NAME_CLASH, "s"},
    {IDS_ITEM_DAMAGED_SKIPPED, ""}, {IDS_DISK_FULL, ""}, {IDS_CONFIRM_REPLACE_CAPTION, ""},
    {IDS_ASK_REPLACE_READ_ONLY, "s"}, {IDS_DESTINATION_HOLDS_FILE, "s"}, {IDS_ASK_REPLACE_EXISTING, ""},
    {IDS_ASK_REPLACE_WITH_THIS, ""}, {IDS_CANNOT_DELETE_FILE_CAPTION, ""}, {IDS_FILE_IN_USE_NOT_DELETED, "s"},
    {IDS_TYPE_CANNOT_DELETE, ""}, {IDS_CANNOT_DELETE_CAPTION, ""}, {IDS_CANNOT_OPEN_ARCHIVE_CAPTION, ""},
    {IDS_CANNOT_OPEN_ARCHIVE_NAMED, "s"}, {IDS_OPENED_NOT_AN_ARCHIVE, ""}, {IDS_ASK_UPDATE_CHANGED_FILE, "s"},
    // opening, creating and changing archives
    {IDS_OPEN_FAILED_CAPTION, ""}, {IDS_ARCHIVE_NOT_FOUND, ""}, {IDS_ARCHIVE_IN_USE, ""},
    {IDS_ARCHIVE_IN_USE_CAPTION, ""}, {IDS_ASK_OPEN_EXISTING_ARCHIVE, "s"}, {IDS_NO_FILES_TO_WORK_ON, ""},
    {IDS_DELETE_CAPTION, ""}, {IDS_NOTHING_TO_DELETE, ""}, {IDS_ASK_DELETE_ALL_CONTENT, ""},
    {IDS_ARCHIVE_ENCRYPTED, ""}, {IDS_SHORTCUT_PLACED, "s"}, {IDS_TYPE_CANNOT_SPLIT, "s"},
    {IDS_OPERATION_NOT_ALLOWED, "ss"}, {IDS_OPERATION_NOT_ALLOWED_CAPTION, "s"}, {IDS_REASON_CANNOT_ADD, ""},
    {IDS_REASON_CANNOT_DELETE, ""}, {IDS_REASON_CANNOT_ADD_TITLE, ""}, {IDS_REASON_CANNOT_DELETE_TITLE, ""},
    {IDS_CANNOT_CREATE_ARCHIVE_FOLDER, "s"}, {IDS_NEW_FOLDER_NAME, ""}, {IDS_NO_ITEM_MATCHES_MASK, ""},
    // add-files dialogs
    {IDS_ADD_FILES_CAPTION, ""}, {IDS_ADD_NONE_EXISTS, ""}, {IDS_ADD_FILES_OK_BUTTON, ""},
    {IDS_ADD_ALL_FILES_PATTERN, ""}, {IDS_ADD_SHOW_OPTIONS, ""}, {IDS_ADD_HIDE_OPTIONS, ""},
    {IDS_ADD_COMPRESSION, ""}, {IDS_ADD_PRESS_COMPRESSION, ""}, {IDS_ADD_MODE_ADD, ""}, {IDS_ADD_MODE_MOVE, ""},
    {IDS_ADD_MODE_FRESHEN, ""}, {IDS_ADD_MODE_UPDATE, ""}, {IDS_ADD_BUTTON_ADD, ""}, {IDS_ADD_BUTTON_MOVE, ""},
    {IDS_ADD_BUTTON_FRESHEN, ""}, {IDS_ADD_BUTTON_UPDATE, ""}, {IDS_ITEMS_DROPPED, "n"},
    {IDS_NO_TYPE_FOR_EXTENSION, "s"}, {IDS_SINGLE_FILE_TYPE, "s"}, {IDS_VOLUME_1_2_MB, ""},
    {IDS_VOLUME_1_44_MB, ""}, {IDS_VOLUME_2_8_MB, ""}, {IDS_VOLUME_16_MB, ""}, {IDS_VOLUME_32_MB, ""},
    {IDS_VOLUME_64_MB, ""}, {IDS_VOLUME_650_MB, ""}, {IDS_VOLUME_700_MB, ""}, {IDS_VOLUME_4_GB, ""},
    {IDS_VOLUME_4_7_GB, ""}, {IDS_VOLUME_OTHER_SIZE, ""},
    // archive name dialogs
    {IDS_NEW_ARCHIVE_CAPTION, ""}, {IDS_OPEN_ARCHIVE_CAPTION, ""}, {IDS_ARCHIVE_NAME_LABEL, ""},
    {IDS_CREATE_BUTTON, ""}, {IDS_ARCHIVE_FILTERS, ""}, {IDS_ALL_SUPPORTED_ARCHIVES, ""},
    {IDS_FILE_DOES_NOT_EXIST, "s"}, {IDS_DRIVE_NOT_USABLE, ""},
    // passwords
    {IDS_PASSWORD_HEADING, ""}, {IDS_PASSWORD_LABEL_PLAIN, ""}, {IDS_PASSWORD_LABEL_WITH_METHOD, ""},
    {IDS_PASSWORDS_DIFFER, ""}, {IDS_PASSWORD_EMPTY, ""}, {IDS_WRONG_PASSWORD_CAPTION, ""},
    {IDS_ENTER_PASSWORD_FOR, "s"}, {IDS_PASSWORD_NAME_SUFFIX, ""},
    // split and merge
    {IDS_SPLIT_SIZE_TIP, ""}, {IDS_SPLIT_ENTER_SIZE, ""}, {IDS_SPLIT_SIZE_INVALID, ""},
    {IDS_SPLIT_SIZE_TOO_LARGE, ""}, {IDS_SPLIT_SIZE_ZERO, ""}, {IDS_ASK_MERGE_OVER_VOLUMES, ""},
    {IDS_ASK_REPLACE_TARGET, "s"},
    // viewing files
    {IDS_VIEW_SELECT_FILE, ""}, {IDS_VIEWER_MISSING, ""}, {IDS_OPEN_WITH, ""}, {IDS_VIEWER_TITLE_PREFIX, ""},
    {IDS_ASK_OPEN_DANGEROUS, "s"}, {IDS_DANGEROUS_AND_MORE, ""}, {IDS_DANGEROUS_FILES_URL, ""},
    {IDS_PROGRAM_FILTERS, ""}, {IDS_VIEWER_CANNOT_OPEN, "ss"}, {IDS_OPEN_WITH_UNAVAILABLE, "s"},
    {IDS_INVALID_FOLDER_NAME, "s"},
    // test result
    {IDS_TEST_RESULTS_CAPTION, ""}, {IDS_TEST_ITEM_OK, ""}, {IDS_TEST_ITEM_CRC_ERROR, ""},
    {IDS_TEST_ITEM_NO_PASSWORD, ""}, {IDS_TEST_ITEM_DATA_ERROR, ""}, {IDS_TEST_ITEM_UNSUPPORTED, ""},
    {IDS_TEST_NO_ERRORS_IN, "s"}, {IDS_TEST_ONE_ERROR_HEADER, ""}, {IDS_TEST_ERRORS_HEADER, ""},
    {IDS_TEST_ONE_ERROR_FOOTER, "ns"}, {IDS_TEST_ERRORS_FOOTER, "ns"},
    // about
    {IDS_ABOUT_SUPPORT_LINK, "s"}, {IDS_ABOUT_VERSION, "s"}, {IDS_ABOUT_COPYRIGHT, ""},
    {IDS_ABOUT_ENGINE_VERSION, "nn"},
    // web addresses
    {IDS_URL_HOME, ""}, {IDS_URL_SUPPORT, ""},
    // settings
    {IDS_SETTINGS_GENERAL_PAGE, ""}, {IDS_SETTINGS_FOLDERS_PAGE, ""}, {IDS_SETTINGS_SHELL_PAGE, ""},
    {IDS_SETTINGS_VIEW_PAGE, ""}, {IDS_CHOOSE_TEMP_FOLDER, ""}, {IDS_ASK_RESTORE_DEFAULTS, ""},
    {IDS_RESTORE_DEFAULTS_CAPTION, ""}, {IDS_SHORTCUTS_NEED_ADMIN, ""}, {IDS_ADMIN_NEEDED_CAPTION, ""},
    {IDS_SHELL_EXTENSION_NEEDS_ADMIN, ""}, {IDS_SHELL_EXTENSION_ON, ""}, {IDS_SHELL_EXTENSION_OFF, ""},
    {IDS_TOOLBAR_STYLE_HIDDEN, ""}, {IDS_TOOLBAR_STYLE_LARGE, ""}, {IDS_TOOLBAR_STYLE_SMALL, ""},
    {IDS_TOOLBAR_STYLE_CLASSIC, ""}, {IDS_LIST_MODE_DETAILS, ""}, {IDS_LIST_MODE_ICONS, ""},
    {IDS_LIST_MODE_LIST, ""}, {IDS_LIST_MODE_TILES, ""},
    {IDS_SETTINGS_NOT_SAVED, "ss"},   // the settings file could not be written: file, reason
    {IDS_TYPES_NOT_ASSOCIATED, "s"},   // the file types that could not be associated
    {IDS_TEMP_FOLDER_NOT_WRITABLE, "ss"},   // the folder for temporary files, why it cannot be written
    {IDS_TEMP_FOLDER_NOT_TYPED, ""},
    // updates
    {IDS_UPDATE_HOST, ""}, {IDS_UPDATE_PATH, ""}, {IDS_UPDATE_QUERY, "snss"}, {IDS_LANGUAGE_CODE, ""},
    {IDS_UPDATE_REQUEST_FAILED, ""}, {IDS_NO_INTERNET, ""}, {IDS_NO_NEWER_VERSION, ""},
    {IDS_ASK_DOWNLOAD_NEWER, ""}, {IDS_WHATS_NEW, ""},
    {IDS_UPDATE_CHECK_FAILED, ""},
    // command line
    {IDS_CMDLINE_NOTHING_TO_DO, ""}, {IDS_CMDLINE_UNREADABLE, ""}, {IDS_CMDLINE_ONE_OPERATION, ""},
    {IDS_CMDLINE_NAME_ARCHIVE_TO_EXTRACT, ""}, {IDS_CMDLINE_NAME_ARCHIVE_AND_FILES, ""},
    {IDS_CMDLINE_BAD_DATE, ""}, {IDS_CMDLINE_TYPE_NOT_WRITABLE, ""}, {IDS_CMDLINE_HELP, ""},
    // shell extension
    {IDS_SHELL_OPEN, ""}, {IDS_SHELL_ADD_TO_ARCHIVE, ""}, {IDS_SHELL_ADD_TO_ZIP, "s"},
    {IDS_SHELL_ADD_TO_ZIP_EMAIL, "s"}, {IDS_SHELL_SETTINGS, ""}, {IDS_SHELL_EXTRACT, ""},
    {IDS_SHELL_EXTRACT_HERE, ""}, {IDS_SHELL_EXTRACT_TO_FOLDER, "s"}, {IDS_SHELL_EXTRACT_EACH, ""},
    {IDS_SHELL_PROGRAM_MISSING, ""}, {IDS_SHELL_MENU_NAME, ""},
    // address bar buttons
    {ID_ADDRESS_GO, ""}, {ID_ADDRESS_UP, ""}, {ID_ADDRESS_VIEW_STYLE, ""}, {ID_ADDRESS_NEW_FOLDER, ""},
    // status bar texts of the frame: idle text, system menu, recent archives
    {IDS_FRAME_IDLE, ""}, {IDS_FRAME_SC_SIZE, ""}, {IDS_FRAME_SC_MOVE, ""}, {IDS_FRAME_SC_MINIMIZE, ""},
    {IDS_FRAME_SC_MAXIMIZE, ""}, {IDS_FRAME_SC_NEXT_WINDOW, ""}, {IDS_FRAME_SC_PREVIOUS_WINDOW, ""},
    {IDS_FRAME_SC_CLOSE, ""}, {IDS_FRAME_SC_RESTORE, ""}, {IDS_FRAME_SC_TASK_LIST, ""},
    {IDS_FRAME_ACTIVATE_WINDOW, ""}, {IDS_FRAME_RECENT_ARCHIVE, ""},
};

// Commands of the menu bar, the view menu and the tool bar: "help text\nlabel".
const unsigned kCommandStrings[] = {
    ID_ARCHIVE_NEW, ID_ARCHIVE_OPEN, ID_ARCHIVE_CLOSE, ID_ARCHIVE_EMAIL, ID_ARCHIVE_PRINT,
    ID_ARCHIVE_PROPERTIES, ID_ARCHIVE_SHORTCUT, ID_APP_EXIT, ID_ACTION_ADD, ID_ACTION_DELETE, ID_ACTION_EXTRACT,
    ID_ACTION_VIEW, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_NONE,
    ID_EDIT_INVERT_SELECTION, ID_EDIT_SELECT_BY_MASK, ID_ACTION_ENCRYPT, ID_ACTION_SPLIT_MERGE, ID_ACTION_TEST,
    ID_TOOLBAR_HIDDEN, ID_TOOLBAR_LARGE, ID_TOOLBAR_SMALL, ID_TOOLBAR_CLASSIC, ID_TOOLBAR_LABELS,
    ID_VIEW_STATUS_BAR, ID_VIEW_FLAT, ID_VIEW_FOLDERS, ID_VIEW_TREE, ID_VIEW_NEXT_STYLE, ID_VIEW_DETAILS,
    ID_VIEW_ICONS, ID_VIEW_LIST, ID_VIEW_TILES, ID_SORT_NAME, ID_SORT_TYPE, ID_SORT_MODIFIED, ID_SORT_SIZE,
    ID_SORT_RATIO, ID_SORT_PACKED, ID_SORT_CRC, ID_SORT_ATTRIBUTES, ID_SORT_PATH, ID_TOOLS_SETTINGS,
    ID_HELP_WEB_SITE, ID_HELP_CHECK_UPDATE, ID_HELP_SUPPORT, ID_HELP_ABOUT,
};

// Volume-size presets: the label of each must read as a size close to the
// exact size that the program uses for it.
struct VolumePreset {
    // Key of the label, also listed in kStrings with "" so that it is checked for presence and
    // formatting.
    unsigned id;
    // The exact byte count the label must come close to. VolumeSizeLabelsReadAsTheirSizes allows
    // the parsed label to differ by less than a tenth of this value.
    unsigned long long bytes;
};
// For example, a label reading "1.44 MB" parses to 1.44 * 1048576 = 1509949.44; that is 52285 away
// from 1457664, which is under the 145766 allowed.
const VolumePreset kVolumePresets[] = {
    {IDS_VOLUME_1_2_MB, 1213952ull}, {IDS_VOLUME_1_44_MB, 1457664ull}, {IDS_VOLUME_2_8_MB, 2915328ull},
    {IDS_VOLUME_16_MB, 16777216ull}, {IDS_VOLUME_32_MB, 33554432ull}, {IDS_VOLUME_64_MB, 67108864ull},
    {IDS_VOLUME_650_MB, 680000000ull}, {IDS_VOLUME_700_MB, 730000000ull}, {IDS_VOLUME_4_GB, 4294960000ull},
    {IDS_VOLUME_4_7_GB, 4698000000ull},
};

// Loads the library once for the whole suite and shares the handle through the static module_, so
// every test reads the same loaded image.
class LexornStrings : public ::testing::Test {
protected:
    // A failed load is not reported here; module_ stays null, and each test then stops in SetUp
    // with a message.
    static void SetUpTestSuite() {
        module_ = LoadLibraryExW(LibraryPath().c_str(), nullptr, 0);
    }
    // Checks for null because the load may have failed. The handle is then reset to null so that a
    // later run of the suite starts from an unloaded state.
    static void TearDownTestSuite() {
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = nullptr;
    }
    // Both this fixture and the LoadsAsModuleAndAsDataFile test build the same path beside the
    // test binaries.
    static std::wstring LibraryPath() { return testsupport::BinDir() + L"\\Lexorn.dll"; }

    // Because this ASSERT runs in SetUp, it ends the test before its body uses a null module.
    void SetUp() override { ASSERT_NE(nullptr, module_) << "Lexorn.dll cannot be loaded"; }

    // A missing entry, or one that runs past its block, becomes an empty string, so tests can
    // compare texts directly; presence itself is checked only by
    // EveryStringTheProgramUsesIsPresent.
    static std::wstring Text(unsigned id) { return ReadTableString(module_, id).value_or(L""); }

    // Shared by all tests of the suite and owned by SetUpTestSuite and TearDownTestSuite.
    static HMODULE module_;
};
HMODULE LexornStrings::module_ = nullptr;

// Index 0 gives "<arg1>". Each position gets its own marker, so the test can tell which argument
// appears in the formatted text.
std::wstring ArgumentText(size_t index) { return L"<arg" + std::to_wstring(index + 1) + L">"; }
// Index 0 gives 9001 and index 1 gives 9002, so each numeric argument is told apart by its
// position.
int ArgumentNumber(size_t index) { return 9001 + static_cast<int>(index); }

// Formats the text as the program does and returns the result, or the error text.
std::wstring FormatLikeTheProgram(const std::wstring& text, const std::string& arguments, std::string& error) {
    // boost::format reports a bad format string, a surplus argument or a missing argument by
    // throwing; these exceptions derive from std::exception and are caught below.
    try {
        // A malformed format string throws here, before any argument is fed.
        boost::wformat format(text);
        // Feeding more arguments than the text has placeholders throws at the operator% for the
        // surplus argument.
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == 'n')
                format % ArgumentNumber(i);
            else
                format % ArgumentText(i);
        }
        // Throws when fewer arguments were fed than the text has placeholders, so a short argument
        // list fails here rather than quietly leaving a placeholder empty.
        return format.str();
    } catch (const std::exception& e) {
        // The error is written only on failure; callers pass an empty string and treat non-empty
        // as failure, and the empty result returned with it is ignored.
        error = e.what();
        return std::wstring();
    }
}

// The size that the split dialog reads from a size text: a number, then an
// optional unit whose first word decides (B, KB, MB, GB and their short forms).
bool ParseVolumeLabel(const std::wstring& label, double& bytes) {
    // Skips leading blanks; an empty or all-blank label does not read as a size.
    size_t start = label.find_first_not_of(L" \t");
    if (start == std::wstring::npos)
        return false;
    // end is the first character after the run of digits and dots, or npos when the number reaches
    // the end of the label.
    size_t end = label.find_first_not_of(L"0123456789.", start);
    // A label that does not start with a digit or a dot, such as "MB", is refused.
    if (end == start)
        return false;
    // When end is npos the number runs to the end of the label, so the whole remainder is taken.
    std::wstring number = label.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    // More than one dot, or a dot alone, is refused before stod parses the number.
    if (std::count(number.begin(), number.end(), L'.') > 1 || number == L".")
        return false;
    // stod reads the validated run; the first check ensures the run is not empty.
    double value = std::stod(number);
    // A bare number counts as kilobytes: "700" gives 700 * 1024 = 716800 bytes.
    if (end == std::wstring::npos) {
        bytes = value * 1024;
        return true;
    }
    // The unit is whatever follows the number, with its leading blanks removed on the next line.
    std::wstring unit = label.substr(end);
    unit.erase(0, unit.find_first_not_of(L" \t"));
    // Only trailing blanks after the number also count as kilobytes, the same as a bare number.
    if (unit.empty()) {
        bytes = value * 1024;
        return true;
    }
    // Only the first word of the unit decides, so "MB (CD)" is read as "MB".
    unit = unit.substr(0, unit.find(L' '));
    // The comparison ignores case, so "Mb" and "MB" both match "mb".
    for (auto& c : unit)
        c = static_cast<wchar_t>(std::towlower(c));
    // Any unit not listed below refuses the whole label instead of guessing a multiplier.
    double multiplier = 0;
    if (unit == L"m" || unit == L"mb") multiplier = 1048576.0;
    else if (unit == L"k" || unit == L"kb") multiplier = 1024.0;
    else if (unit == L"g" || unit == L"gb") multiplier = 1073741824.0;
    else if (unit == L"b" || unit == L"bytes" || unit == L"byte") multiplier = 1.0;
    else return false;
    // For example, "4.7 GB" gives 4.7 * 1073741824 = 5046586572.8 bytes.
    bytes = value * multiplier;
    return true;
}

// Command ids follow the kStrings ids; an id listed in both arrays is checked twice.
std::vector<unsigned> AllIds() {
    std::vector<unsigned> ids;
    for (const auto& use : kStrings)
        ids.push_back(use.id);
    for (unsigned id : kCommandStrings)
        ids.push_back(id);
    return ids;
}

}  // namespace

// The same reader must find the program name whether the library is loaded for execution or only
// as data or an image resource.
TEST(LexornLibrary, LoadsAsModuleAndAsDataFile) {
    const std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
    for (DWORD flags : {DWORD(0), DWORD(LOAD_LIBRARY_AS_DATAFILE), DWORD(LOAD_LIBRARY_AS_IMAGE_RESOURCE)}) {
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, flags);
        // The flags and the system error code are reported when a load fails.
        ASSERT_NE(nullptr, module) << "flags " << flags << ", error " << GetLastError();
        EXPECT_EQ(L"Ravo", ReadTableString(module, IDS_PROGRAM_NAME).value_or(L"")) << "flags " << flags;
        // Each handle is freed before the next load, so every flag value gets its own load.
        FreeLibrary(module);
    }
}

// Each id must resolve to a non-empty entry, and the system loader must return the same text as
// ReadTableString.
TEST_F(LexornStrings, EveryStringTheProgramUsesIsPresent) {
    for (unsigned id : AllIds()) {
        auto text = ReadTableString(module_, id);
        ASSERT_TRUE(text.has_value()) << "string " << id << " is missing";
        EXPECT_FALSE(text->empty()) << "string " << id;
        // The system's own loader finds the same text.
        const WCHAR* units = nullptr;
        // With a buffer size of 0, LoadStringW stores a read-only pointer to the entry's units in
        // units and returns the entry's length, which has no terminator; when the entry is
        // missing, units stays null.
        int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&units), 0);
        // A null pointer or a zero length compares as an empty text. Because the units are not
        // terminated, the length is what bounds the copy.
        EXPECT_EQ(*text, std::wstring(units ? units : L"", length > 0 ? length : 0)) << "string " << id;
    }
}

TEST_F(LexornStrings, FormattedTextsTakeExactlyTheirArguments) {
    for (const auto& use : kStrings) {
        // Copied into a std::string so that an extra "s" can be appended for the surplus-argument
        // check.
        const std::string arguments = use.arguments;
        const std::wstring text = Text(use.id);
        std::string error;
        std::wstring formatted = FormatLikeTheProgram(text, arguments, error);
        // ASSERT stops at the first text that cannot take its own arguments, since the later
        // checks would only repeat that failure.
        ASSERT_TRUE(error.empty()) << "string " << use.id << " with " << arguments.size()
                                   << " argument(s): " << error;
        for (size_t i = 0; i < arguments.size(); ++i) {
            // The text each argument should produce: a number as its decimal digits (9001 for the
            // first position), and a text as its marker.
            std::wstring shown = arguments[i] == 'n' ? std::to_wstring(ArgumentNumber(i)) : ArgumentText(i);
            EXPECT_NE(std::wstring::npos, formatted.find(shown))
                << "string " << use.id << " does not show argument " << i + 1;
        }
        // One argument more than the program feeds must be refused: the text
        // has no spare placeholder.
        std::string more_error;
        // The result is discarded; only the presence of an error matters.
        FormatLikeTheProgram(text, arguments + "s", more_error);
        // A text with a spare placeholder would format with one argument more without an error.
        EXPECT_FALSE(more_error.empty()) << "string " << use.id << " accepts an extra argument";
    }
}

// Each command string must hold exactly one line feed, with non-empty text on both sides of it.
TEST_F(LexornStrings, CommandStringsCarryHelpTextAndLabel) {
    for (unsigned id : kCommandStrings) {
        const std::wstring text = Text(id);
        // The help text is everything before the feed, and the label is everything after it.
        const size_t feed = text.find(L'\n');
        ASSERT_NE(std::wstring::npos, feed) << "command string " << id << " has no label";
        EXPECT_EQ(feed, text.rfind(L'\n')) << "command string " << id << " has more than one line feed";
        // A feed at position 0 would mean the help text is empty.
        EXPECT_GT(feed, 0u) << "command string " << id << " has no help text";
        EXPECT_LE(feed, 79u) << "the tool tip of " << id << " would be cut";
        // For "Help\n" the feed is at 4 and the size is 5, so 4 + 1 < 5 fails: the label after the
        // feed is empty.
        EXPECT_LT(feed + 1, text.size()) << "command string " << id << " has an empty label";
    }
    // Address-bar buttons show no label, and two of them are also shown whole
    // as tool tips of the extract dialog.
    for (unsigned id : {ID_ADDRESS_GO, ID_ADDRESS_UP, ID_ADDRESS_VIEW_STYLE, ID_ADDRESS_NEW_FOLDER}) {
        // These ids are not in kCommandStrings, so they are checked here as single-line texts.
        const std::wstring text = Text(id);
        EXPECT_EQ(std::wstring::npos, text.find(L'\n')) << "string " << id;
        // A whole-text length limit, the same as the limit on the help text of command strings.
        EXPECT_LE(text.size(), 79u) << "string " << id;
    }
}

// Each preset label must parse with ParseVolumeLabel and come within 10 percent of the preset's
// byte count.
TEST_F(LexornStrings, VolumeSizeLabelsReadAsTheirSizes) {
    for (const auto& preset : kVolumePresets) {
        double bytes = 0;
        const std::wstring label = Text(preset.id);
        ASSERT_TRUE(ParseVolumeLabel(label, bytes)) << "label " << preset.id << " does not read as a size";
        // The tolerance is relative, so it grows with the size of the preset.
        EXPECT_LT(std::fabs(bytes - static_cast<double>(preset.bytes)), 0.1 * static_cast<double>(preset.bytes))
            << "label " << preset.id << " reads as " << bytes << " bytes, the preset is " << preset.bytes;
    }
}

TEST_F(LexornStrings, TextsHandedToTheSystemHaveTheirShape) {
    // The program name is the first part of the file type's ProgID.
    for (wchar_t c : Text(IDS_PROGRAM_NAME))
        EXPECT_TRUE(std::iswalnum(c)) << "program name holds '" << static_cast<int>(c) << "'";

    for (unsigned id : {IDS_URL_SUPPORT, IDS_URL_HOME, IDS_DANGEROUS_FILES_URL}) {
        const std::wstring address = Text(id);
        // rfind with position 0 can only match at the start, so this is a starts-with test.
        EXPECT_TRUE(address.rfind(L"http://", 0) == 0 || address.rfind(L"https://", 0) == 0) << "string " << id;
        EXPECT_EQ(std::wstring::npos, address.find(L' ')) << "string " << id;
    }

    // The about link shows the support address itself: clicking it opens its text.
    EXPECT_EQ(Text(IDS_URL_SUPPORT), (boost::wformat(Text(IDS_ABOUT_SUPPORT_LINK)) % Text(IDS_URL_SUPPORT)).str());

    // Open dialog filters: name and pattern pairs separated by '|'.
    const std::wstring filters = Text(IDS_ARCHIVE_FILTERS);
    // Splits the filter text at each '|'; n bars give n + 1 fields.
    std::vector<std::wstring> fields;
    size_t start = 0;
    // Each pass takes the text between the current start and the next bar, then moves start past
    // that bar.
    for (size_t bar; (bar = filters.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        fields.push_back(filters.substr(start, bar - start));
    // The text after the last bar. A trailing bar therefore adds an empty field, which the check
    // on empty fields below catches.
    fields.push_back(filters.substr(start));
    // An odd count means some name has no pattern, or some pattern has no name.
    EXPECT_EQ(0u, fields.size() % 2) << "filters are not name and pattern pairs";
    for (const auto& field : fields)
        EXPECT_FALSE(field.empty()) << "empty filter field";

    // Update request: host, path, and a query that makes a valid request line.
    EXPECT_EQ(std::wstring::npos, Text(IDS_UPDATE_HOST).find_first_of(L"/ :?")) << "host name";
    // The host must be exactly this address.
    EXPECT_EQ(L"127.0.0.1", Text(IDS_UPDATE_HOST)) << "the program has no update server: checks stay on this machine";
    // The path must begin with a slash.
    EXPECT_EQ(L'/', Text(IDS_UPDATE_PATH).front()) << "object path";
    std::string error;
    // The sample arguments from ArgumentText and ArgumentNumber stand in for the program's
    // arguments.
    const std::wstring query = FormatLikeTheProgram(Text(IDS_UPDATE_QUERY), "snss", error);
    ASSERT_TRUE(error.empty()) << error;
    // Whitespace or a line break in the query would break the request line; the query is printed
    // as UTF-8 when this fails.
    EXPECT_EQ(std::wstring::npos, query.find_first_of(L" \t\r\n")) << "query " << testsupport::Utf8(query);
}

// Checks every id from AllIds, including the command strings.
TEST_F(LexornStrings, TextsSurviveTheCodePage) {
    // The scripts are UTF-8: a text compiled in another code page shows
    // replacement characters or the two-byte sequences as separate letters.
    for (unsigned id : AllIds()) {
        const std::wstring text = Text(id);
        EXPECT_EQ(std::wstring::npos, text.find(L'\xFFFD')) << "string " << id;
        EXPECT_EQ(std::wstring::npos, text.find(L"\x00C3")) << "string " << id;
        EXPECT_EQ(std::wstring::npos, text.find(L"\x00E2\x20AC")) << "string " << id;
        // Two backslashes in a row in the compiled text fail the check.
        EXPECT_EQ(std::wstring::npos, text.find(L"\\\\")) << "string " << id << " holds a doubled backslash";
    }
}
