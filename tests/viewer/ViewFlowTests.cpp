// Viewing files of an archive without the application: the way chosen for an extension, the
// extraction asked of the archive view with the view flag standing while it runs, the files
// handed to the way chosen only after a successful extraction, the real open-with dialog and
// what it remembers, and the security check on every way that may run the file.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ViewerTestSupport.h"
#include "ViewTestSupport.h"

using dialogtest::Watcher;
using viewtest::ExtractingForView;
using viewtest::FakeHost;
using viewtest::File;
using viewtest::Folder;
using viewtest::RecordingExecutors;

namespace {

// Both helpers reach the process-wide setting manager, which the fixture's SettingsInFolder has
// reset to defaults before each test, so values set here live only until the next test's reset.
Settings::Viewer& ViewerSettings() { return GetSettingManager()->GetViewer(); }
Settings::AppState& AppState() { return GetSettingManager()->GetAppState(); }

// The tests compare program lists against this exact string, except the browsing test, which
// compares the combo text without regard to case.
std::wstring Notepad() { return GetSystemDirectoryPath() + L"\\notepad.exe"; }

// The dialog is recognised by its programs combo box, and this is the predicate handed to
// WaitForDialog.
bool IsOpenWithDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS) != nullptr; }

// Reads each list entry of a combo box through CB_GETCOUNT and CB_GETLBTEXT; if CB_GETCOUNT
// reports CB_ERR (-1), the loop never runs and the result is empty.
std::vector<std::wstring> ComboEntries(HWND combo)
{
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Returns the checked radio's offset from IDC_OPEN_WITH_VIEWER, or -1 when none is checked. The
// offset equals the ViewDlg choice (viewer 0, associated 1, program 2) only while the three IDs
// stay consecutive in that order, and AnswerOpenWith relies on the same rule when it clicks.
int CheckedChoice(HWND dialog)
{
    for (int id : {IDC_OPEN_WITH_VIEWER, IDC_OPEN_WITH_ASSOCIATED, IDC_OPEN_WITH_PROGRAM})
        if (::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED) return id - IDC_OPEN_WITH_VIEWER;
    return -1;
}

// What the open-with dialog showed when it opened.
struct OpenWithState {
    // -2 means the dialog was never read, which keeps it apart from the -1 that CheckedChoice
    // returns when no radio is checked.
    int choice = -2;
    std::vector<std::wstring> programs;
    std::wstring program;
    bool programEnabled = false;
};

// Reads the open-with dialog, chooses (choice -1 keeps the preset), types the program
// (unless empty) and presses the button.
std::function<void(Watcher&)> AnswerOpenWith(OpenWithState& seen, int choice, const std::wstring& program, int press)
{
    // seen is captured by reference, so the OpenWithState must outlive the watcher's run. The
    // preset is read before anything is clicked or typed, so seen holds what the dialog opened
    // with; if no dialog appears, seen keeps its defaults.
    return [&seen, choice, program, press](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsOpenWithDialog);
        if (!dialog) return;
        HWND combo = ::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS);
        seen.choice = CheckedChoice(dialog);
        seen.programs = ComboEntries(combo);
        seen.program = dialogtest::WindowText(combo);
        seen.programEnabled = ::IsWindowEnabled(combo) != FALSE;
        // The radio to click is found by the same offset rule as CheckedChoice, e.g. ChoiceProgram
        // (2) clicks IDC_OPEN_WITH_VIEWER + 2.
        if (choice >= 0) ::SendMessageW(::GetDlgItem(dialog, IDC_OPEN_WITH_VIEWER + choice), BM_CLICK, 0, 0);
        if (!program.empty()) ::SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(program.c_str()));
        w.Click(dialog, press);
    };
}

// Members are built in declaration order: settings resets the settings to defaults before temps
// points the temporary folder setting into its own directory, so swapping them would wipe that
// assignment.
class ViewFlow : public ::testing::Test {
protected:
    // Runs after the members are built, so each test's dialogs and message-box strings come from
    // the resource library.
    void SetUp() override { viewertest::UseLexornAndTimers(); }
    viewertest::SettingsInFolder settings;
    viewtest::TestTemps temps;
    FakeHost host;
    RecordingExecutors executors;
};

} // namespace

// DefaultChoice picks the viewer only when the extension is non-empty, the viewer recorded it as
// kind 0, and the remembered choice for it is 0. Every other case gives the associated program;
// for example, "seen as binary" has choice 0 but kind 1 for dat, so it falls back.
TEST(ViewChoice, TheInternalViewerOpensOnlyTextsItWasLastChosenFor)
{
    struct Case {
        const char* name;
        std::wstring extension;
        std::map<std::wstring, int> kinds;
        ChoiceDefaults defaults;
        ViewDlg::EChoice choice;
    };
    const Case cases[] = {
        {"text, viewer chosen", L"txt", {{L"txt", 0}}, {{L"txt", {0, L""}}}, ViewDlg::ChoiceViewer},
        {"no extension", L"", {{L"", 0}}, {{L"", {0, L""}}}, ViewDlg::ChoiceAssociated},
        {"never seen by the viewer", L"txt", {}, {{L"txt", {0, L""}}}, ViewDlg::ChoiceAssociated},
        {"seen as binary", L"dat", {{L"dat", 1}}, {{L"dat", {0, L""}}}, ViewDlg::ChoiceAssociated},
        {"associated program chosen", L"txt", {{L"txt", 0}}, {{L"txt", {1, L""}}}, ViewDlg::ChoiceAssociated},
        {"a program chosen", L"txt", {{L"txt", 0}}, {{L"txt", {2, L"C:\\ed.exe"}}}, ViewDlg::ChoiceAssociated},
        {"nothing chosen yet", L"txt", {{L"txt", 0}}, {}, ViewDlg::ChoiceAssociated},
    };
    for (const Case& c : cases) EXPECT_EQ(c.choice, ViewDlg::DefaultChoice(c.extension, c.kinds, c.defaults)) << c.name;
}

// PresetFor turns the extension, the remembered choices and the program list into the dialog's
// preset. It takes the list by reference and may append the remembered program to it. An empty
// extension (several files) presets a program at index 0. No remembered entry presets the
// associated program and sets rememberAssociated.
TEST(ViewChoice, TheOpenWithDialogStartsFromTheLastChoiceForTheExtension)
{
    using Programs = std::vector<std::wstring>;
    struct Case {
        const char* name;
        std::wstring extension;
        ChoiceDefaults defaults;
        Programs programs;
        int choice;
        int index;
        bool remember;
        Programs after;
    };
    const Programs two{L"C:\\a.exe", L"C:\\b.exe"};
    // In "compared exactly", c:\A.EXE does not match C:\a.exe, so it is appended and gets index 2.
    // An empty remembered path leaves the list as it is and the index at 0.
    const Case cases[] = {
        {"several files: a program", L"", {{L"txt", {0, L""}}}, two, 2, 0, false, two},
        {"first time: associated, remembered", L"txt", {}, two, 1, 0, true, two},
        {"viewer", L"txt", {{L"txt", {0, L""}}}, two, 0, 0, false, two},
        {"program in the list", L"log", {{L"log", {2, L"C:\\b.exe"}}}, two, 2, 1, false, two},
        {"program joins the list", L"log", {{L"log", {2, L"C:\\c.exe"}}}, two, 2, 2, false,
         {L"C:\\a.exe", L"C:\\b.exe", L"C:\\c.exe"}},
        {"compared exactly", L"log", {{L"log", {2, L"c:\\A.EXE"}}}, two, 2, 2, false,
         {L"C:\\a.exe", L"C:\\b.exe", L"c:\\A.EXE"}},
        {"program without a path", L"log", {{L"log", {2, L""}}}, two, 2, 0, false, two},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy because PresetFor may grow the list.
        Programs programs = c.programs;
        const OpenWithPreset preset = PresetFor(c.extension, c.defaults, programs);
        EXPECT_EQ(c.choice, preset.choice);
        EXPECT_EQ(c.index, preset.programIndex);
        EXPECT_EQ(c.remember, preset.rememberAssociated);
        EXPECT_EQ(c.after, programs);
    }
}

TEST(ViewChoice, ShortPathsLoseTheirLongPathPrefixForTheShell)
{
    const std::wstring longName(300, L'n');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"\\\\?\\C:\\temp\\a.txt", L"C:\\temp\\a.txt"},
        {L"\\\\?\\UNC\\server\\share\\a.txt", L"\\\\server\\share\\a.txt"},
        {L"C:\\temp\\a.txt", L"C:\\temp\\a.txt"},
        {L"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + longName},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, StripLongPathPrefix(c.first));
    EXPECT_EQ(L"\"C:\\a b\\c.txt\"", QuotePath(L"C:\\a b\\c.txt"));
}

TEST_F(ViewFlow, ViewExtractsTheSelectedFilesAndOpensThemOnceTheyAreThere)
{
    host.selected = {Folder(L"docs"), File(L"a.txt"), File(L"b.log")};
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.View();
    ASSERT_EQ(1u, host.requests.size());
    const FakeHost::Request& request = host.requests[0];
    // The request's folder is created directly inside the temporary folder.
    EXPECT_EQ(temps.manager->GetTempFolder(), GetDirectoryPart(request.folder));
    ASSERT_EQ(2u, request.files.size());   // the folder is not extracted
    EXPECT_EQ(L"a.txt", request.files[0].item->GetName());
    // Each placed path is the bare name, because no two selected files share a name.
    EXPECT_EQ(L"a.txt", request.files[0].path);
    EXPECT_EQ(L"b.log", request.files[1].item->GetName());
    EXPECT_EQ(L"b.log", request.files[1].path);
    // flagWhenAsked is read while ExtractForView runs, so the view flag must already be raised
    // before the archive view is asked.
    EXPECT_TRUE(request.flagWhenAsked);
    EXPECT_TRUE(executors.calls.empty());   // nothing opens before the files are there

    // Calling done(true) stands in for the archive view finishing; only from this point are the
    // flag lowered and the executors run.
    request.done(true);
    EXPECT_FALSE(ExtractingForView());
    ASSERT_EQ(2u, executors.calls.size());   // two files: no extension, the associated program
    EXPECT_EQ(L"shell", executors.calls[0].executor);
    // ViewedFile pairs the full path below the request folder with the item's name.
    EXPECT_EQ(ViewedFile(request.folder + L"\\a.txt", L"a.txt"), executors.calls[0].file);
    EXPECT_EQ(ViewedFile(request.folder + L"\\b.log", L"b.log"), executors.calls[1].file);
}

TEST_F(ViewFlow, TheInternalViewerOpensATextItWasChosenFor)
{
    // The remembered keys are lowercase while the file is Notes.TXT, so the extension is matched
    // without regard to case; the executor still receives the name exactly as the item gives it.
    ViewerSettings().extStatic.Set({{L"txt", 0}});
    ViewerSettings().checkDefault.Set({{L"txt", {0, L""}}});
    host.selected = {File(L"Notes.TXT")};
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.View();
    ASSERT_EQ(1u, host.requests.size());
    host.requests[0].done(true);
    ASSERT_EQ(1u, executors.calls.size());
    EXPECT_EQ(L"viewer", executors.calls[0].executor);
    EXPECT_EQ(L"Notes.TXT", executors.calls[0].file.second);
}

TEST_F(ViewFlow, AFailedOrCancelledExtractionOpensNothingAndLowersTheFlag)
{
    host.selected = {File(L"a.txt")};
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.View();
    // Each View call raises the flag and makes its own request, and the flag stays up until the
    // last outstanding extraction has reported.
    view.View();   // a second request while the first extraction runs
    ASSERT_EQ(2u, host.requests.size());
    host.requests[0].done(false);
    EXPECT_TRUE(ExtractingForView()) << "the second extraction still registers its files";
    host.requests[1].done(false);
    EXPECT_FALSE(ExtractingForView());
    EXPECT_TRUE(executors.calls.empty());

    // An extraction that cannot even be asked for leaves no flag behind either.
    host.failToAsk = true;
    // failToAsk makes the fake's ExtractForView throw, and View lets that exception through; the
    // check after it shows the flag was still lowered.
    EXPECT_THROW(view.View(), std::exception);
    EXPECT_FALSE(ExtractingForView());
}

// With only folders selected, View and OpenWithSystemDialog return without a box, and only
// OpenWith reports. The boxes are recorded for as long as boxes exists.
TEST_F(ViewFlow, NothingIsExtractedForASelectionWithoutFiles)
{
    viewertest::RecordingBoxes boxes;
    host.selected = {Folder(L"docs"), Folder(L"src")};
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.View();
    view.OpenWithSystemDialog();
    EXPECT_TRUE(boxes.boxes.empty());
    view.OpenWith();   // says so
    EXPECT_TRUE(host.requests.empty());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_VIEW_SELECT_FILE), boxes.boxes[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes.boxes[0].caption);
    // Masking with MB_ICONMASK compares only the icon bits of the style.
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), boxes.boxes[0].style & MB_ICONMASK);
}

// The first OpenWith for an extension, with an empty program list, offers only Notepad, presets
// the associated program and leaves the combo disabled. Even after Cancel, the list and the
// associated choice for md stay saved, while nothing is extracted.
TEST_F(ViewFlow, OpenWithOffersNotepadWhenNoProgramIsKnownAndKeepsTheListOnCancel)
{
    host.selected = {File(L"readme.md")};
    OpenWithState seen;
    Watcher watcher(AnswerOpenWith(seen, -1, L"", IDCANCEL));
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.OpenWith();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(1, seen.choice);   // the associated program, the first time
    EXPECT_EQ(std::vector<std::wstring>{Notepad()}, seen.programs);
    EXPECT_FALSE(seen.programEnabled);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_EQ(std::vector<std::wstring>{Notepad()}, ViewerSettings().specProgs.Get());
    const ChoiceDefaults defaults = ViewerSettings().checkDefault.Get();
    ASSERT_EQ(1u, defaults.count(L"md"));
    EXPECT_EQ(std::make_pair(1, std::wstring()), defaults.at(L"md"));
}

// The first dialog runs inside its own block, so its watcher and view are gone before the second
// dialog opens.
TEST_F(ViewFlow, OpenWithRunsTheChosenProgramAndRemembersItForTheExtension)
{
    const std::wstring program = Notepad();
    ViewerSettings().specProgs.Set({L"C:\\tools\\other.exe"});
    host.selected = {File(L"server.log")};
    {
        OpenWithState seen;
        Watcher watcher(AnswerOpenWith(seen, ViewDlg::ChoiceProgram, program, IDOK));
        ViewDlg view(host, *temps.manager, executors.Executors());
        view.OpenWith();
        EXPECT_EQ("", watcher.Finish());
    }
    ASSERT_EQ(1u, host.requests.size());
    host.requests[0].done(true);
    ASSERT_EQ(1u, executors.calls.size());
    // The executor name shows that the program typed into the combo, not the one already listed,
    // was used.
    EXPECT_EQ(L"program " + program, executors.calls[0].executor);
    EXPECT_EQ(std::make_pair(2, program), ViewerSettings().checkDefault.Get().at(L"log"));

    // The next time it stands chosen, added to the list.
    OpenWithState seen;
    Watcher watcher(AnswerOpenWith(seen, -1, L"", IDCANCEL));
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.OpenWith();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(2, seen.choice);
    EXPECT_TRUE(seen.programEnabled);
    // The remembered program is appended after the entry that was already in the list, and it
    // stands as the combo's text with the combo enabled.
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\tools\\other.exe", program}), seen.programs);
    EXPECT_EQ(program, seen.program);
}

// An unknown program shows an error box and asks for no extraction, yet the choice (2, path) is
// still kept for log.
TEST_F(ViewFlow, AProgramThatDoesNotExistIsReportedAndStillRemembered)
{
    viewertest::RecordingBoxes boxes;
    host.selected = {File(L"server.log")};
    OpenWithState seen;
    Watcher watcher(AnswerOpenWith(seen, ViewDlg::ChoiceProgram, L"C:\\nowhere\\tool.exe", IDOK));
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.OpenWith();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(host.requests.empty());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_VIEWER_MISSING), boxes.boxes[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes.boxes[0].style & MB_ICONMASK);
    EXPECT_EQ(std::make_pair(2, std::wstring(L"C:\\nowhere\\tool.exe")), ViewerSettings().checkDefault.Get().at(L"log"));
}

// With two files the preset is a program, because the extension is empty. Choosing the viewer
// opens both files in the viewer, shown by the second call, and records nothing in checkDefault.
TEST_F(ViewFlow, OpenWithTheInternalViewerAndSeveralFilesRemembersNothing)
{
    host.selected = {File(L"a.txt"), File(L"b.txt")};
    OpenWithState seen;
    Watcher watcher(AnswerOpenWith(seen, ViewDlg::ChoiceViewer, L"", IDOK));
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.OpenWith();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(2, seen.choice);   // several files: a program, preselected
    ASSERT_EQ(1u, host.requests.size());
    host.requests[0].done(true);
    ASSERT_EQ(2u, executors.calls.size());
    EXPECT_EQ(L"viewer", executors.calls[1].executor);
    EXPECT_TRUE(ViewerSettings().checkDefault.Get().empty());
}

TEST_F(ViewFlow, BrowsingForAProgramPutsItFirstInTheListOnce)
{
    host.selected = {File(L"data.csv")};
    ViewerSettings().specProgs.Set({L"C:\\tools\\first.exe", Notepad()});
    std::vector<std::wstring> afterBrowsing;
    std::wstring chosen;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsOpenWithDialog);
        if (!dialog) return;
        ::SendMessageW(::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAM), BM_CLICK, 0, 0);
        w.Click(dialog, IDC_OPEN_WITH_BROWSE);
        // The system's file dialog: its file name box is an edit or a combo box.
        HWND files = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, 1148) || ::GetDlgItem(d, 1152); }, dialog);
        if (!files) return;
        const int nameBox = ::GetDlgItem(files, 1148) ? 1148 : 1152;
        ::SetDlgItemTextW(files, nameBox, Notepad().c_str());
        w.Click(files, IDOK);
        // The poll is capped at 10 seconds so a file dialog that never closes cannot hang the
        // test; the unsigned subtraction stays correct when the tick count wraps.
        const DWORD start = ::GetTickCount();
        while (::IsWindow(files) && ::GetTickCount() - start < 10000) ::Sleep(10);
        afterBrowsing = ComboEntries(::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS));
        chosen = dialogtest::WindowText(::GetDlgItem(dialog, IDC_OPEN_WITH_PROGRAMS));
        w.Click(dialog, IDOK);
    });
    ViewDlg view(host, *temps.manager, executors.Executors());
    view.OpenWith();
    EXPECT_EQ("", watcher.Finish());
    // Notepad was already second in the list, so browsing to it moves it to the front instead of
    // adding a duplicate, and the saved list follows that order.
    EXPECT_EQ((std::vector<std::wstring>{Notepad(), L"C:\\tools\\first.exe"}), afterBrowsing);
    EXPECT_EQ(0, _wcsicmp(Notepad().c_str(), chosen.c_str()));
    EXPECT_EQ((std::vector<std::wstring>{Notepad(), L"C:\\tools\\first.exe"}), ViewerSettings().specProgs.Get());
    ASSERT_EQ(1u, host.requests.size());
}

// The warning is switched off so no warning dialog blocks. Each way runs with dangerous files
// refused and then allowed: a checked way extracts only when allowed, and the viewer way extracts
// either way.
TEST_F(ViewFlow, EveryWayThatMayRunTheFileAsksTheSecurityCheckFirst)
{
    AppState().showSecurityWarning.Set(false);
    host.selected = {File(L"a.txt"), File(L"setup.exe")};
    struct Way {
        const char* name;
        std::function<void(ViewDlg&)> run;
        bool checked;
    };
    OpenWithState seen;
    const Way ways[] = {
        {"the system's open-with dialog", [](ViewDlg& view) { view.OpenWithSystemDialog(); }, true},
        {"open with the associated program",
         [&seen](ViewDlg& view) {
             Watcher watcher(AnswerOpenWith(seen, ViewDlg::ChoiceAssociated, L"", IDOK));
             view.OpenWith();
             EXPECT_EQ("", watcher.Finish());
         },
         true},
        {"open with the internal viewer",
         [&seen](ViewDlg& view) {
             Watcher watcher(AnswerOpenWith(seen, ViewDlg::ChoiceViewer, L"", IDOK));
             view.OpenWith();
             EXPECT_EQ("", watcher.Finish());
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (bool allow : {false, true}) {
            AppState().allowDangerousFiles.Set(allow);
            // The fake host's requests are cleared so that each pass counts only its own
            // extraction.
            host.requests.clear();
            ViewDlg view(host, *temps.manager, executors.Executors());
            way.run(view);
            // For example, the viewer way with allow false gives !checked true, so one request is
            // expected; the associated way with allow false expects none.
            EXPECT_EQ(allow || !way.checked ? 1u : 0u, host.requests.size()) << (allow ? "allowed" : "refused");
            // Each extraction is failed, so its flag is lowered and nothing is opened before the
            // next pass.
            for (auto& request : host.requests) request.done(false);
        }
    }
}
