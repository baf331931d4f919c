/*
 * Tests how a target path for an archive is checked before it is written: PrepareTargetFolder
 * refuses paths that cannot hold a file, asks before creating a missing folder, reports folders it
 * cannot create, and first connects network shares through a replaceable connector.
 * RecordingPresenter takes the place of the message box presenter for its lifetime, answers every
 * box with a fixed button and keeps what was shown. ConnectorScript takes the place of the network
 * log-on and answers with a set code. Expected texts come from the same string resources the code
 * uses, loaded once per suite from a data-only module. FilterNumericComboText, which keeps a combo
 * box's edit text numeric, is tested last.
 */
#include "foundation/folder_prep/FolderPreparation.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "Handles.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// Answers every standard box with a fixed button and records what it showed.
class RecordingPresenter : public IMessageBoxPresenter {
public:
    // One shown box: its text, caption and style flags, checked against the resource texts.
    struct Box {
        std::wstring text, caption;
        unsigned style;
    };
    // Installs itself and keeps the presenter it replaced; the destructor puts that one back, so
    // nested presenters unwind in reverse order.
    explicit RecordingPresenter(int answer) : answer_(answer), previous_(SetMessageBoxPresenter(this)) {}
    ~RecordingPresenter() override { SetMessageBoxPresenter(previous_); }

    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned style) override {
        boxes.push_back({text, caption, style});
        return answer_;
    }
    // These tests expect no custom boxes; -1 is returned should one appear.
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }

    std::vector<Box> boxes;

private:
    int answer_;
    IMessageBoxPresenter* previous_;
};

class FolderPreparation : public testing::Test {
protected:
    // The static handle keeps the module loaded for the whole suite; loaded as a data file it
    // serves resources only, and every string and message text below is read from it.
    static void SetUpTestSuite() {
        static handles::ModuleHandle strings(
            LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(strings.Valid());
        SetResourceModule(strings.Get());
    }
    // A fresh temporary folder for each test; dir / name forms a path inside it.
    TempDir dir;
};

// True only for an existing folder: a missing path gives INVALID_FILE_ATTRIBUTES, and a file lacks
// the directory flag.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TEST_F(FolderPreparation, PathsThatCannotHoldAFileAreRefusedWithOneMessage) {
    // Relative paths with and without a drive, a rooted path without a drive, a trailing
    // separator, a bare root, a dot name, a server without share and an empty path.
    const std::wstring refused[] = {
        L"C:relative.7z", L"relative\\a.7z", L"\\rooted-without-drive.7z", dir / L"ends-in-separator\\",
        L"C:\\",           dir / L".",         L"\\\\server\\only-a-server.7z", L"",
    };
    for (const std::wstring& path : refused) {
        // A presenter per path, so each refusal is counted on its own: exactly one MB_OK
        // information box.
        RecordingPresenter presenter(IDOK);
        EXPECT_FALSE(PrepareTargetFolder(path, nullptr)) << testsupport::Utf8(path);
        ASSERT_EQ(1u, presenter.boxes.size()) << testsupport::Utf8(path);
        EXPECT_EQ(LoadResourceString(IDS_PATH_NOT_USABLE), presenter.boxes[0].text);
        EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), presenter.boxes[0].caption);
        EXPECT_EQ(unsigned(MB_OK | MB_ICONINFORMATION), presenter.boxes[0].style);
    }
}

TEST_F(FolderPreparation, ExistingFolderNeedsNoQuestion) {
    RecordingPresenter presenter(IDNO);
    EXPECT_TRUE(PrepareTargetFolder(dir / L"archive.7z", nullptr));
    // Forward slashes are accepted as separators as well.
    EXPECT_TRUE(PrepareTargetFolder(dir.Path() + L"/archive.7z", nullptr));
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(FolderPreparation, MissingFolderIsCreatedOnlyWhenTheUserAgrees) {
    const std::wstring parent = dir / L"one\\two";
    {
        // Answering No leaves the path unusable and creates nothing, not even the first missing
        // level.
        RecordingPresenter presenter(IDNO);
        EXPECT_FALSE(PrepareTargetFolder(parent + L"\\archive.7z", nullptr));
        ASSERT_EQ(1u, presenter.boxes.size());
        // The question names the file and then the missing parent folder.
        EXPECT_EQ((MessageFormat(IDS_ASK_CREATE_FOLDER) % L"archive.7z" % parent).str(), presenter.boxes[0].text);
        EXPECT_EQ(unsigned(MB_YESNO | MB_ICONINFORMATION), presenter.boxes[0].style);
        EXPECT_FALSE(IsFolder(dir / L"one"));
    }
    // With Yes both missing levels are made after a single question.
    RecordingPresenter presenter(IDYES);
    EXPECT_TRUE(PrepareTargetFolder(parent + L"\\archive.7z", nullptr));
    EXPECT_EQ(1u, presenter.boxes.size());
    EXPECT_TRUE(IsFolder(parent));
}

// For a folder standing on a file, box one is the question (answered Yes) and box two reports the
// failure, naming the parent as written.
TEST_F(FolderPreparation, AFolderThatCannotBeCreatedIsReported) {
    // A file stands where a folder of the path would have to be.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"file.txt", "x"));
    for (const std::wstring& parent : {dir / L"file.txt", dir / L"file.txt\\below"}) {
        RecordingPresenter presenter(IDYES);
        EXPECT_FALSE(PrepareTargetFolder(parent + L"\\archive.7z", nullptr));
        ASSERT_EQ(2u, presenter.boxes.size());
        EXPECT_EQ((MessageFormat(IDS_CANNOT_CREATE_FOLDER) % parent).str(), presenter.boxes[1].text);
        EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), presenter.boxes[1].caption);
    }
}

namespace {

// Stands in for the platform's network log-on: records the request and answers with a code.
struct ConnectorScript {
    // Shared between tests, so ScriptedShares clears the requests in SetUp and each case sets its
    // own answer.
    static DWORD answer;
    static std::vector<std::pair<HWND, std::wstring>> requests;
    static DWORD Connect(HWND owner, const std::wstring& remoteName) {
        requests.emplace_back(owner, remoteName);
        return answer;
    }
};
DWORD ConnectorScript::answer = NO_ERROR;
std::vector<std::pair<HWND, std::wstring>> ConnectorScript::requests;

class ScriptedShares : public FolderPreparation {
protected:
    void SetUp() override {
        ConnectorScript::requests.clear();
        // SetShareConnector returns the connector it replaces, which TearDown puts back.
        previous_ = folder_prep::SetShareConnector(&ConnectorScript::Connect);
    }
    void TearDown() override { folder_prep::SetShareConnector(previous_); }

private:
    folder_prep::ShareConnector previous_ = nullptr;
};

} // namespace

// The connector gets the owner window and the folder holding the file in backslash form; a
// cancelled log-on shows no box, other failures a single refusal, and success goes on to the usual
// folder question, which No declines.
TEST_F(ScriptedShares, TheShareIsConnectedWithTheLogOnAndItsAnswerDecides) {
    const HWND owner = GetDesktopWindow();
    const struct {
        DWORD answer;
        const wchar_t* path;
        const wchar_t* remoteName;
        std::vector<unsigned> texts;   // the boxes shown, in order
    } cases[] = {
        // The user cancelled the log-on: no box at all.
        {ERROR_CANCELLED, L"\\\\server\\share\\out\\a.7z", L"\\\\server\\share\\out", {}},
        // Any other failure: the path cannot be used.
        {ERROR_BAD_NETPATH, L"\\\\server\\share\\a.7z", L"\\\\server\\share", {IDS_PATH_NOT_USABLE}},
        {ERROR_ACCESS_DENIED, L"//server/share/out/a.7z", L"\\\\server\\share\\out", {IDS_PATH_NOT_USABLE}},
        // Connected: the folder is looked for, and the user asked before it is made.
        {NO_ERROR, L"//server/share/out/a.7z", L"\\\\server\\share\\out", {IDS_ASK_CREATE_FOLDER}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.path) + " answered " + std::to_string(c.answer));
        ConnectorScript::requests.clear();
        ConnectorScript::answer = c.answer;
        RecordingPresenter presenter(IDNO);
        EXPECT_FALSE(PrepareTargetFolder(c.path, owner));
        ASSERT_EQ(1u, ConnectorScript::requests.size());
        EXPECT_EQ(owner, ConnectorScript::requests[0].first);
        EXPECT_EQ(c.remoteName, ConnectorScript::requests[0].second);
        ASSERT_EQ(c.texts.size(), presenter.boxes.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // The question names the folder as the caller wrote it.
            const std::wstring path = c.path;
            // Dropping the last five characters removes "/a.7z", so the expected question names
            // "//server/share/out" exactly as the caller wrote it.
            const MessageFormat text =
                c.texts[i] == IDS_ASK_CREATE_FOLDER
                    ? MessageFormat(IDS_ASK_CREATE_FOLDER) % L"a.7z" % path.substr(0, path.size() - 5)
                    : MessageFormat(c.texts[i]);
            EXPECT_EQ(text.str(), presenter.boxes[i].text);
            EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), presenter.boxes[i].caption);
        }
    }
}

TEST_F(ScriptedShares, LocalPathsAndBareServersAskForNoConnection) {
    RecordingPresenter presenter(IDOK);
    EXPECT_TRUE(PrepareTargetFolder(dir / L"a.7z", nullptr));
    // A server without a share is refused before any connection is tried.
    EXPECT_FALSE(PrepareTargetFolder(L"\\\\server\\a.7z", nullptr));
    EXPECT_TRUE(ConnectorScript::requests.empty());
}

// Each case sets text and caret, then filters. A refused text brings back the last valid one; in
// these cases the caret ends one before where it was, but no further than the restored text's end:
// "12a3" at 3 gives "123" at 2, and "2147483648" at 10 gives "5" at 1.
TEST(NumericComboText, KeepsTheLastValidNumberAndTheCaret) {
    HWND frame = CreateWindowW(L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_TRUE(frame);
    HWND combo = CreateWindowW(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 150, 100, frame, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(combo);

    const struct {
        const wchar_t* lastValid;
        const wchar_t* typed;
        WORD selection;
        const wchar_t* expectedText;
        const wchar_t* expectedLastValid;
        int expectedCaret;   // -1: not checked
    } cases[] = {
        {L"123", L"12a3", 3, L"123", L"123", 2},
        {L"123", L"123x", 4, L"123", L"123", 3},
        {L"5", L"-5", 1, L"5", L"5", 0},
        {L"5", L"+7", 2, L"+7", L"+7", -1},
        {L"5", L"-0", 2, L"-0", L"-0", -1},
        {L"5", L"2147483647", 10, L"2147483647", L"2147483647", -1},
        {L"5", L"2147483648", 10, L"5", L"5", 1},
        {L"5", L" 5", 1, L"5", L"5", 0},
        {L"17", L"", 0, L"", L"", -1},
    };
    // lastValid is updated only when the typed text is kept, as with "+7", "-0", 2147483647 and
    // the empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.typed));
        SetWindowTextW(combo, c.typed);
        SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(c.selection, c.selection));
        std::wstring lastValid = c.lastValid;
        FilterNumericComboText(combo, lastValid);
        wchar_t text[64] = {};
        GetWindowTextW(combo, text, 64);
        EXPECT_EQ(std::wstring(c.expectedText), text);
        EXPECT_EQ(std::wstring(c.expectedLastValid), lastValid);
        if (c.expectedCaret >= 0) {
            DWORD start = 0, end = 0;
            SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(DWORD(c.expectedCaret), start);
            EXPECT_EQ(DWORD(c.expectedCaret), end);
        }
    }
    // Destroying the frame destroys its child combo box too.
    DestroyWindow(frame);
}
