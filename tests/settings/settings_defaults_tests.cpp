// Every member of the nine sections starts from its default, the run-time members included, and
// the resets write the settings file exactly as often as their auto-saving members ask.
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using testsupport::TempDir;

namespace {

// One text per value, whatever its type, so that a table can hold every member.
std::wstring Text(bool value) { return value ? L"true" : L"false"; }
// Each overload gives one text form that a table row can compare against. Numbers print as decimal
// digits. Strings are wrapped in double quotes, so a string member holding a number differs from a
// number member: nextUpdateTime is expected as "\"0\"", not "0".
std::wstring Text(long value) { return std::to_wstring(value); }
std::wstring Text(int value) { return std::to_wstring(value); }
std::wstring Text(unsigned value) { return std::to_wstring(value); }
std::wstring Text(unsigned long value) { return std::to_wstring(value); }
std::wstring Text(const std::wstring& value) { return L"\"" + value + L"\""; }
// The enable_if limits this overload to enumerations, so it does not compete with the integer
// overloads. An enumerator prints as its underlying number through long long, which is why enum
// members such as toolbarView are expected as plain digits.
template <class E, class = std::enable_if_t<std::is_enum<E>::value>>
std::wstring Text(E value) { return std::to_wstring(static_cast<long long>(value)); }
// A pair prints as "(first,second)", and each half goes through Text again, so nested types print
// the same way they would on their own.
template <class A, class B>
std::wstring Text(const std::pair<A, B>& value) { return L"(" + Text(value.first) + L"," + Text(value.second) + L")"; }
template <class T>
std::wstring Text(const std::vector<T>& values) {
    std::wstring text = L"[";
    // The comma goes only before elements after the first, so there is no trailing comma. The cast
    // to T is needed because std::vector<bool> yields a proxy reference rather than a bool.
    // Converting it makes the bool overload print "true" or "false".
    for (size_t i = 0; i < values.size(); ++i) text += (i ? L"," : L"") + Text(static_cast<T>(values[i]));
    return text + L"]";
}
template <class K, class V>
std::wstring Text(const std::map<K, V>& values) {
    std::wstring text = L"{";
    // The opening brace is the whole text until the first entry is added, so size() > 1 puts a
    // comma before every entry except the first. std::map iterates in key order, so the expected
    // "{0:200,1:80,...}" is deterministic.
    for (const auto& entry : values) text += (text.size() > 1 ? L"," : L"") + Text(entry.first) + L":" + Text(entry.second);
    return text + L"}";
}

// GetTempPathW returns the number of characters it copied, which sizes the string; a failure
// returns 0 and gives an empty string. Trailing backslashes are stripped, so a path such as
// "C:\Temp\" becomes "C:\Temp" before it is compared with temporaryFolder.
std::wstring TemporaryFolderDefault() {
    wchar_t buffer[MAX_PATH + 2] = {};
    std::wstring folder(buffer, GetTempPathW(MAX_PATH + 1, buffer));
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

// This is the folder of the running executable: the module path cut at its last backslash or
// slash. The dllsFolder row appends "/Formats/" to it, keeping the mixed separators exactly as the
// expected default holds them.
std::wstring ProgramFolder() {
    wchar_t buffer[MAX_PATH] = {};
    std::wstring path(buffer, GetModuleFileNameW(nullptr, buffer, MAX_PATH));
    return path.substr(0, path.find_last_of(L"\\/"));
}

// One table row holds a label for the failure message, a reader that turns the member's current
// value into Text form, and the expected text.
struct DefaultCase {
    const char* member;
    std::function<std::wstring(SettingManager&)> actual;
    std::wstring expected;
};

// The label is stringized as "GetView.leftPos" and so on. The lambda calls the section getter and
// then the member's Get(), so every member type goes through the same Text overloads.
#define MEMBER(section, name, expected) \
    DefaultCase { #section "." #name, [](SettingManager& m) { return Text(m.section().name.Get()); }, expected }

// The table is built on each call. Two of its expectations, temporaryFolder and dllsFolder, are
// computed from the machine the test runs on.
std::vector<DefaultCase> DefaultCases() {
    return {
        MEMBER(GetGeneral, autocheckForUpdates, L"true"),
        MEMBER(GetGeneral, longOperationsAudioAlert, L"false"),

        MEMBER(GetView, leftPos, L"45"),
        MEMBER(GetView, topPos, L"45"),
        MEMBER(GetView, rightPos, L"600"),
        MEMBER(GetView, bottomPos, L"450"),
        MEMBER(GetView, splitterPos, L"0"),
        MEMBER(GetView, isSaveSort, L"true"),
        MEMBER(GetView, uShowCmd, L"1"),
        MEMBER(GetView, uFlags, L"0"),
        MEMBER(GetView, toolbarView, L"2"),
        MEMBER(GetView, isToolbarTextShown, L"true"),
        MEMBER(GetView, isMainMenuShown, L"true"),
        MEMBER(GetView, isStatusBarShown, L"true"),
        MEMBER(GetView, styleView, L"0"),
        MEMBER(GetView, listViewMode, L"0"),
        MEMBER(GetView, orderArray, L"[0,1,2,3,4,5,6,7,8]"),
        MEMBER(GetView, columnsVisibility, L"[true,true,false,true,true,true,false,false,true]"),
        MEMBER(GetView, columnsSortOrders, L"[true,true,true,true,true,true,true,true,true]"),
        MEMBER(GetView, columnSizes, L"{0:200,1:80,2:100,3:100,4:50,5:50,6:50,7:100,8:80}"),
        MEMBER(GetView, sortedBy, L"0"),
        MEMBER(GetView, savedSort, L"0"),
        MEMBER(GetView, sortAscending, L"true"),
        MEMBER(GetView, overwriteWithoutAsking, L"false"),
        MEMBER(GetView, skipExisting, L"false"),
        MEMBER(GetView, askBeforeOverwrite, L"true"),
        MEMBER(GetView, useDirFromRootNames, L"true"),
        MEMBER(GetView, simpleViewPathVisibility, L"true"),
        MEMBER(GetView, folderViewPathVisibility, L"false"),
        MEMBER(GetView, selectFilesMask, L"\"\""),
        MEMBER(GetView, showAlternateRows, L"false"),
        MEMBER(GetView, splitSizeIndex, L"0"),
        MEMBER(GetView, splitOtherSize, L"\"\""),
        MEMBER(GetView, splitSizeIn, L"1"),
        MEMBER(GetView, showWatermark, L"true"),
        MEMBER(GetView, fullRowSelect, L"false"),

        MEMBER(GetFolders, temporaryFolder, Text(TemporaryFolderDefault())),
        MEMBER(GetFolders, lastNewFolder, L"\"\""),
        MEMBER(GetFolders, lastOpenFolder, L"\"\""),
        MEMBER(GetFolders, lastAddFolder, L"\"\""),

        MEMBER(GetArchiver, encryption, L"0"),
        MEMBER(GetArchiver, dllsFolder, Text(ProgramFolder() + L"/Formats/")),
        MEMBER(GetArchiver, password, L"\"\""),
        MEMBER(GetArchiver, addMode, L"0"),
        MEMBER(GetArchiver, advSettings, L"2"),
        MEMBER(GetArchiver, compressionMethod, L"{}"),
        MEMBER(GetArchiver, extractingForView, L"false"),

        MEMBER(GetViewer, specProgs, L"[]"),
        MEMBER(GetViewer, extStatic, L"{}"),
        MEMBER(GetViewer, checkDefault, L"{}"),

        MEMBER(GetShellIntegration, fileAssociations, L"[0]"),
        MEMBER(GetShellIntegration, prevAssociations, L"{}"),
        MEMBER(GetShellIntegration, neverShowFileAssocDlg, L"false"),

        MEMBER(GetAppState, dialogOpen, L"false"),
        MEMBER(GetAppState, assocChangedHandled, L"true"),
        MEMBER(GetAppState, showSecurityWarning, L"true"),
        MEMBER(GetAppState, allowDangerousFiles, L"false"),
        MEMBER(GetAppState, lastDirs, L"[]"),
        MEMBER(GetAppState, extractWithRelativePaths, L"false"),
        MEMBER(GetAppState, narrowAddDialog, L"true"),
        MEMBER(GetAppState, narrowAddDroppedDialog, L"false"),
        MEMBER(GetAppState, posNewDlg, L"[]"),
        MEMBER(GetAppState, posOpenDlg, L"[]"),
        MEMBER(GetAppState, posAddDlg, L"[]"),
        MEMBER(GetAppState, posSplitDlg, L"[]"),
        MEMBER(GetAppState, posExtractDlg, L"[]"),

        MEMBER(GetUpdate, dontShowUpdate, L"false"),
        MEMBER(GetUpdate, lastUpdateVersion, L"\"\""),
        MEMBER(GetUpdate, nextUpdateTime, L"\"0\""),

        MEMBER(GetDontShowAgain, dontShowSortAsking, L"false"),
    };
}

#undef MEMBER

} // namespace

// The manager is constructed but never loaded, so every value checked comes from construction
// alone.
TEST(SettingsDefaults, EveryMemberStartsFromItsDefault) {
    SettingManager manager;
    for (const DefaultCase& c : DefaultCases())
        EXPECT_EQ(c.expected, c.actual(manager)) << c.member;

    // A new client identity in the registry form of a GUID: {8-4-4-4-12} hexadecimal digits.
    const std::wstring guid = manager.GetUpdate().guidClient.Get();
    // The size is 38 because 32 hex digits, 4 hyphens and 2 braces add up to 38. ASSERT stops the
    // test before the loop can index past a shorter string.
    ASSERT_EQ(38u, guid.size()) << testsupport::Utf8(guid);
    for (size_t i = 0; i < guid.size(); ++i) {
        const wchar_t c = guid[i];
        // The positions follow from the 8-4-4-4-12 grouping. The brace is at 0, and the hyphens
        // fall at 1+8=9, 9+1+4=14, 19 and 24. The closing brace is at 37, after the final 12
        // digits.
        if (i == 0) EXPECT_EQ(L'{', c);
        else if (i == 37) EXPECT_EQ(L'}', c);
        else if (i == 9 || i == 14 || i == 19 || i == 24) EXPECT_EQ(L'-', c);
        else EXPECT_TRUE(iswxdigit(c)) << testsupport::Utf8(guid);
    }
    // A second, temporary manager must carry a different identity, which shows the value is
    // generated per construction rather than fixed.
    EXPECT_NE(guid, SettingManager().GetUpdate().guidClient.Get()) << "every manager makes a new identity";
    EXPECT_TRUE(manager.IsDefault());
}

namespace {

// Counts the settings files written into a folder: every save makes one temporary file there
// and moves it over Settings.xml.
class WriteCounter {
public:
    // FILE_FLAG_BACKUP_SEMANTICS is required to open a directory handle, and FILE_FLAG_OVERLAPPED
    // allows ReadDirectoryChangesW to run asynchronously against the manual-reset event. The broad
    // sharing flags let the manager create, rename and delete files in the folder while it is
    // watched. Start arms the first watch at once, so changes made after construction are caught.
    explicit WriteCounter(const std::wstring& folder)
        : path_(folder),
          folder_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
          event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        Start();
    }
    // The pending read is cancelled before the handles close, so it no longer targets this
    // object's buffer and OVERLAPPED once the object is gone.
    ~WriteCounter() {
        CancelIo(folder_);
        CloseHandle(event_);
        CloseHandle(folder_);
    }
    bool Valid() const { return folder_ != INVALID_HANDLE_VALUE && event_ != nullptr; }

    // The writes since the last call. The saves are done when their calls return, so a marker
    // file made now is noticed after all of them: the count is complete at the marker's notice.
    // -1 when the marker is not noticed within the deadline.
    int Take() {
        // Each call uses a new marker name, so a marker seen in an earlier batch cannot end this
        // wait. CREATE_NEW fails rather than reusing an existing file. DELETE_ON_CLOSE removes the
        // marker when its handle closes, but its creation is still reported as FILE_ACTION_ADDED.
        const std::wstring marker = L"marker" + std::to_wstring(++markers_);
        HANDLE made = CreateFileW((path_ + L"\\" + marker).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (made == INVALID_HANDLE_VALUE) return -1;
        CloseHandle(made);
        int writes = 0;
        // The deadline covers the whole call across every batch. Unsigned subtraction keeps the
        // elapsed time right across a tick-count wrap. After 4000 ms, for example, the next wait
        // is 6000 ms.
        const DWORD start = GetTickCount();
        for (bool marked = false; !marked;) {
            const DWORD waited = GetTickCount() - start;
            if (waited >= kDeadlineMs || WaitForSingleObject(event_, kDeadlineMs - waited) != WAIT_OBJECT_0) return -1;
            DWORD bytes = 0;
            // The event is already signalled, so no wait is needed here. A result of zero bytes
            // leaves no records to walk, and the watch is simply re-armed.
            if (!GetOverlappedResult(folder_, &overlapped_, &bytes, FALSE)) return -1;
            for (DWORD offset = 0; bytes != 0 && !marked;) {
                // Records have variable length and are chained by NextEntryOffset. FileNameLength
                // is in bytes and the name has no terminator, so the length builds the string.
                auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + offset);
                const std::wstring name(record->FileName, record->FileNameLength / sizeof(wchar_t));
                // A save arrives as its temporary file being renamed onto Settings.xml. Counting
                // only RENAMED_NEW_NAME with that name ignores the temporary file's own creation.
                // The walk stops at the marker.
                if (record->Action == FILE_ACTION_RENAMED_NEW_NAME && name == L"Settings.xml") ++writes;
                if (record->Action == FILE_ACTION_ADDED && name == marker) marked = true;
                if (record->NextEntryOffset == 0) break;
                offset += record->NextEntryOffset;
            }
            // Re-arming after each batch also leaves a read pending when Take returns, so the
            // saves made before the next Take are collected.
            Start();
        }
        return writes;
    }

private:
    // The event is manual-reset, so it must be cleared by hand before each read. The OVERLAPPED is
    // zeroed because each overlapped call needs a fresh one. Only name changes in this one folder
    // are watched: creations, deletions and renames. If the call fails, Take times out and returns
    // -1.
    void Start() {
        ResetEvent(event_);
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        ReadDirectoryChangesW(folder_, buffer_, sizeof(buffer_), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, nullptr,
                              &overlapped_, nullptr);
    }

    static constexpr DWORD kDeadlineMs = 10000;
    const std::wstring path_;
    int markers_ = 0;
    HANDLE folder_;
    HANDLE event_;
    OVERLAPPED overlapped_{};
    // FILE_NOTIFY_INFORMATION records are DWORD-aligned, so the buffer is aligned to match.
    alignas(DWORD) BYTE buffer_[64 * 1024];
};

} // namespace

// The test uses the shared manager from GetSettingManager. The counter is attached after Load, so
// creating the file is not counted. The first Take drains whatever is pending and proves the
// counter sees its own marker.
TEST(SettingsDefaults, ResetsWriteTheFileOncePerAutoSavingReset) {
    TempDir dir;
    ISettingManager& m = *GetSettingManager();
    m.Load(dir / L"Settings.xml");
    WriteCounter counter(dir.Path());
    ASSERT_TRUE(counter.Valid());
    ASSERT_GE(counter.Take(), 0) << "the counter sees its own marker";

    // One Set on an auto-saving member must show up as exactly one rename, which confirms the
    // counting before the resets rely on it.
    m.GetView().listViewMode.Set(Settings::View::Icons);
    ASSERT_EQ(1, counter.Take()) << "the counter does not see a single save";

    struct ResetCase {
        const char* section;
        std::function<void()> reset;
        int writes;
    };
    // Writes follow the number of auto-saving members a reset touches, not whether their values
    // change. View gives 12 although only listViewMode was changed. The whole-manager reset runs
    // after every section is already default and still writes 12+1+3 = 16, the sum of the section
    // counts.
    const ResetCase cases[] = {
        {"general", [&] { m.GetGeneral().ResetToDefaults(); }, 0},
        {"view", [&] { m.GetView().ResetToDefaults(); }, 12},
        {"folders", [&] { m.GetFolders().ResetToDefaults(); }, 1},
        {"archiver", [&] { m.GetArchiver().ResetToDefaults(); }, 0},
        {"viewer", [&] { m.GetViewer().ResetToDefaults(); }, 3},
        {"shellInt", [&] { m.GetShellIntegration().ResetToDefaults(); }, 0},
        {"appState", [&] { m.GetAppState().ResetToDefaults(); }, 0},
        {"update", [&] { m.GetUpdate().ResetToDefaults(); }, 0},
        {"dontShowDialogs", [&] { m.GetDontShowAgain().ResetToDefaults(); }, 0},
        {"all", [&] { m.ResetToDefaults(); }, 16},
    };
    for (const ResetCase& c : cases) {
        c.reset();
        // Taking after each reset attributes its writes to that case alone.
        EXPECT_EQ(c.writes, counter.Take()) << c.section;
    }
}
