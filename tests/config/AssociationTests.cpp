// File associations: the list offered from the engine's extensions; the newer road against a
// stand-in association object; Wine's own object failing quietly; the older road in the prefix's
// class keys, with the ProgID that makes a .zip opened through the shell show in Ravo.exe; and
// the dialog offered at start-up.
#include "ConfigTestSupport.h"
#include "DialogDriver.h"
#include "dialogs/settings/FileAssociationDlg.h"
#include "foundation/MessageFormat.h"
#include "integration/FileAssociations.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "RunningProgram.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace configtest;

// Each case pairs what the engine reports with the list expected back. In the second case the
// engine's tar, 7z, 001, exe, EXE, cab, zip comes back as zip, 7z, tar, cab. The result follows
// the offer order, and 001 and both spellings of exe are dropped.
TEST(AssociableExtensions, OnlyOfferedTypesTheEngineSupportsInTheOfferOrder)
{
    struct Case {
        std::vector<std::wstring> engine;
        std::vector<std::wstring> offered;
    };
    const Case cases[] = {
        {{L"zip", L"rar", L"lzma", L"bzip2"}, {L"zip", L"rar"}},
        // offer order, not the engine's; excluded ones never, whatever their case
        {{L"tar", L"7z", L"001", L"exe", L"EXE", L"cab", L"zip"}, {L"zip", L"7z", L"tar", L"cab"}},
        // the offer order is matched exactly
        {{L"ZIP", L"Rar", L"gz", L"taz", L"z"}, {L"gz", L"z", L"taz"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.offered, ChooseAssociableExtensions(c.engine));
    // Exclusion ignores case: "BZip2" counts as excluded, just as "bzip2" is dropped in the first
    // case.
    EXPECT_TRUE(IsExcludedExtension(L"BZip2"));
    EXPECT_FALSE(IsExcludedExtension(L"zip"));
    // A dot is added only when missing, so an already dotted name comes back unchanged.
    EXPECT_EQ(L".zip", ToDottedExtension(L"zip"));
    EXPECT_EQ(L".zip", ToDottedExtension(L".zip"));
}

// The association object as the newer road sees it: who owns each extension, and the calls.
class StandInRegistration final : public IApplicationAssociationRegistration {
public:
    // Hands out this object for IUnknown and the association interface. Any other IID gets a null
    // pointer and E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IApplicationAssociationRegistration) {
            *object = static_cast<IApplicationAssociationRegistration*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count only counts. Release never deletes, because the object lives as a fixture member.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // Looks the query up in owners. An unknown extension gets ERROR_NO_ASSOCIATION; a known one
    // gets a copy of its owner's name in CoTaskMemAlloc memory, as the interface's out-string
    // convention expects.
    HRESULT STDMETHODCALLTYPE QueryCurrentDefault(LPCWSTR query, ASSOCIATIONTYPE, ASSOCIATIONLEVEL,
                                                  LPWSTR* association) override
    {
        auto found = owners.find(query);
        if (found == owners.end()) return HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
        // The byte count includes the terminating null: a 4-character owner copies (4 + 1) * 2 =
        // 10 bytes.
        const size_t bytes = (found->second.size() + 1) * sizeof(wchar_t);
        *association = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
        memcpy(*association, found->second.c_str(), bytes);
        return S_OK;
    }
    // Only the query string matters here; type and level are ignored. The answer is true just when
    // the recorded owner equals app exactly.
    HRESULT STDMETHODCALLTYPE QueryAppIsDefault(LPCWSTR query, ASSOCIATIONTYPE, ASSOCIATIONLEVEL, LPCWSTR app,
                                                BOOL* isDefault) override
    {
        auto found = owners.find(query);
        *isDefault = found != owners.end() && found->second == app;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryAppIsDefaultAll(ASSOCIATIONLEVEL, LPCWSTR, BOOL*) override { return E_NOTIMPL; }
    // Every call is logged as "app extension" before the refusal check, so a refused extension
    // still appears in calls. A refused one leaves owners unchanged.
    HRESULT STDMETHODCALLTYPE SetAppAsDefault(LPCWSTR app, LPCWSTR set, ASSOCIATIONTYPE) override
    {
        calls.push_back(std::wstring(app) + L" " + set);
        if (refused.count(set)) return E_ACCESSDENIED;
        owners[set] = app;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetAppAsDefaultAll(LPCWSTR) override { return E_NOTIMPL; }
    // Logged as "clear". Then every extension owned under GetApplicationName() is removed, while
    // other owners such as "Other Archiver" stay. erase returns the next iterator, which keeps the
    // loop valid.
    HRESULT STDMETHODCALLTYPE ClearUserAssociations() override
    {
        calls.push_back(L"clear");
        for (auto it = owners.begin(); it != owners.end();)
            it = it->second == GetApplicationName() ? owners.erase(it) : std::next(it);
        return S_OK;
    }

    // Starts at one for the fixture that holds the object.
    ULONG references = 1;
    // Dotted extension mapped to owner name; this is what the code under test reads and writes.
    std::map<std::wstring, std::wstring> owners;
    // Kept in call order, so a test can check that "clear" came first and which names were passed.
    std::vector<std::wstring> calls;
    std::set<std::wstring> refused;   // dotted extensions the object will not give anyone
};

class AssociationTest : public ::testing::Test {
protected:
    // The kept_ initializer runs before the body deletes the keys, so it saves the state from
    // before the test. As the first member it is destroyed last, restoring the keys after
    // everything else is gone.
    AssociationTest() : kept_(ArchiveClassKeys())
    {
        // Every test starts where no archive type belongs to anyone; a run stopped half-way may
        // have left some of them ours. The kept keys come back at the end.
        for (const std::wstring& key : ArchiveClassKeys()) DeleteClassKey(key);
        // Settings are reset to defaults first, then the offered list is read; the stored setting
        // holds positions into this list.
        PrepareProcess();
        extensions_ = GetAssociableExtensions();
    }
    // Removes the registration and ProgID that some tests create. The body runs before the members
    // are destroyed, so kept_ still restores the archive keys afterwards.
    ~AssociationTest() override
    {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Other Archiver");
        DeleteClassKey(L"Other.zip");
    }
    // Index of the extension in the offered list. A missing one fails the test and yields the
    // list's size, one past the end.
    int Position(const std::wstring& extension) const
    {
        auto found = std::find(extensions_.begin(), extensions_.end(), extension);
        EXPECT_NE(found, extensions_.end()) << testsupport::Utf8(extension);
        return static_cast<int>(found - extensions_.begin());
    }
    // The types chosen, stored and applied as OK does; the chosen ones the system refused.
    std::vector<std::wstring> Choose(const std::vector<std::wstring>& chosen)
    {
        std::vector<int> positions;
        for (const std::wstring& extension : chosen) positions.push_back(Position(extension));
        // Sorted because the setting holds indices in list order, as OK stores them. Choosing cab
        // then zip therefore stores the same value as zip then cab.
        std::sort(positions.begin(), positions.end());
        GetSettingManager()->GetShellIntegration().fileAssociations.Set(positions);
        // The result is the refused extensions without a dot, in list order.
        return ApplyFileAssociations();
    }
    Settings::ShellIntegration& shell() { return GetSettingManager()->GetShellIntegration(); }

    KeptClassKeys kept_;
    StandInRegistration registration_;   // handed out only by the tests that choose it
    // Declared after registration_, so it is destroyed first and stops handing out that pointer
    // before the object goes. Tests steer the road through its vista and registration fields.
    TestPlatform platform_;
    std::vector<std::wstring> extensions_;
};

TEST_F(AssociationTest, TheNewerRoadSetsTheProgramAsDefaultAndAZipBringsTheFirstVolume)
{
    StandInRegistration& registration = registration_;
    platform_.registration = &registration;

    struct Case {
        std::vector<std::wstring> chosen;
        std::vector<std::wstring> associated;
    };
    const Case cases[] = {{{L"cab"}, {L".cab"}},
                          {{L"zip"}, {L".zip", L".001"}},
                          {{L"tar", L"cab"}, {L".tar", L".cab", L".001"}}};
    for (const Case& c : cases) {
        // Each round starts from a blank system and records that state before choosing.
        registration.owners.clear();
        StoreFileAssociationState();
        Choose(c.chosen);
        std::vector<std::wstring> owned;
        // std::map iterates in key order, so owned comes out sorted; expected is sorted to match.
        for (const auto& owner : registration.owners)
            if (owner.second == GetApplicationName()) owned.push_back(owner.first);
        std::vector<std::wstring> expected = c.associated;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, owned);
        for (const std::wstring& extension : c.chosen) EXPECT_TRUE(IsExtensionAssociated(extension));
    }
    // False because the last round chose only tar and cab.
    EXPECT_FALSE(AreAllExtensionsAssociated());
}

TEST_F(AssociationTest, TheChosenTypesTheSystemRefusesAreNamedAndTheFirstVolumeFollowsOnlyAnAssociatedOne)
{
    StandInRegistration& registration = registration_;
    platform_.registration = &registration;
    struct Case {
        std::vector<std::wstring> refusedBySystem;
        std::vector<std::wstring> chosen;
        std::vector<std::wstring> refused;   // in the order of the list
        bool firstVolume;
    };
    const Case cases[] = {
        {{}, {L"zip", L"cab"}, {}, true},
        {{L".cab"}, {L"zip", L"cab"}, {L"cab"}, true},
        {{L".zip", L".gz"}, {L"zip", L"gz", L"cab"}, {L"zip", L"gz"}, false},
        {{L".zip", L".tar"}, {L"zip", L"tar"}, {L"zip", L"tar"}, false},
        {{L".001"}, {L"zip"}, {}, false},   // the first volume is no choice of the user's
    };
    for (const Case& c : cases) {
        registration.owners.clear();
        registration.refused = std::set<std::wstring>(c.refusedBySystem.begin(), c.refusedBySystem.end());
        StoreFileAssociationState();
        EXPECT_EQ(c.refused, Choose(c.chosen));
        // .001 is owned only when zip was chosen and accepted. In the third case zip is refused,
        // so .001 stays unowned even though cab succeeded. A refused .001 never shows in the
        // returned list.
        EXPECT_EQ(c.firstVolume, registration.owners.count(L".001") == 1);
    }
    registration.refused.clear();
    StoreFileAssociationState();
    // With the refusals cleared, cab is accepted. The repeat on the next line then finds it
    // already associated.
    EXPECT_TRUE(Choose({L"cab"}).empty());
    EXPECT_TRUE(Choose({L"cab"}).empty()) << "nothing to change, nothing refused";
}

TEST_F(AssociationTest, TheNewerRoadGivesATypeBackOnlyToARegisteredApplication)
{
    StandInRegistration& registration = registration_;
    platform_.registration = &registration;
    // Two kinds of previous owner: a name listed under RegisteredApplications, and a bare ProgID.
    registration.owners[L".zip"] = L"Other Archiver";
    registration.owners[L".tar"] = L"SomeProgId.tar";   // a ProgID is no application
    ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Other Archiver", REG_SZ,
                      L"Software\\Other\\Capabilities", 60);
    StoreFileAssociationState();
    Choose({L"zip", L"tar"});
    // The extension is accepted with or without its dot; both forms are used here.
    EXPECT_EQ(L"Other Archiver", GetPreviousAssociation(L"zip"));
    EXPECT_EQ(L"SomeProgId.tar", GetPreviousAssociation(L".tar"));

    registration.calls.clear();
    Choose({});
    // Clearing gives .zip back to the registered application. .tar is left with no owner, and the
    // ProgID is never passed to SetAppAsDefault.
    EXPECT_EQ(L"Other Archiver", registration.owners[L".zip"]);
    EXPECT_EQ(0u, registration.owners.count(L".tar"));
    for (const std::wstring& call : registration.calls)
        EXPECT_EQ(std::wstring::npos, call.find(L"SomeProgId")) << testsupport::Utf8(call);
    // The program's own associations are cleared before anything is given back.
    EXPECT_EQ(L"clear", registration.calls.front());
}

TEST_F(AssociationTest, WithWinesOwnAssociationObjectNothingIsAssociatedAndNothingFails)
{
    StoreFileAssociationState();
    EXPECT_FALSE(IsExtensionAssociated(L"zip"));
    EXPECT_FALSE(AssociateExtension(L"zip"));
    EXPECT_FALSE(RestoreAllAssociations());
    EXPECT_EQ(std::vector<std::wstring>{L"zip"}, Choose({L"zip"}));
    EXPECT_FALSE(IsExtensionAssociated(L"zip"));
    EXPECT_TRUE(StoreFileAssociationState()) << "the wish differs from what the system has";
}

class OlderRoadTest : public AssociationTest {
protected:
    // With vista off, associations go through the extension and ProgID keys under
    // HKEY_CLASSES_ROOT.
    OlderRoadTest() { platform_.vista = false; }
};

TEST_F(OlderRoadTest, TheClassKeysNameTheProgIdWhichOpensTheProgramAndAZipBringsTheFirstVolume)
{
    DeleteClassKey(L".zip");
    DeleteClassKey(L".cab");
    DeleteClassKey(L".001");
    DeleteClassKey(L"Ravo.file");
    StoreFileAssociationState();
    Choose({L"cab"});
    EXPECT_EQ(L"Ravo.file", ClassDefault(L".cab"));
    // cab alone does not bring the first-volume key.
    EXPECT_FALSE(ClassKeyExists(L".001"));
    Choose({L"zip", L"cab"});
    EXPECT_EQ(L"Ravo.file", ClassDefault(L".zip"));
    EXPECT_EQ(L"Ravo.file", ClassDefault(L".001"));
    const std::wstring program = platform_.programFolder + L"\\Ravo.exe";
    // Both the program path and %1 are quoted, so paths with spaces reach the program whole.
    EXPECT_EQ(L"\"" + program + L"\" \"%1\"", ClassDefault(L"Ravo.file\\shell\\open\\command"));
    EXPECT_EQ(program + L",0", ClassDefault(L"Ravo.file\\DefaultIcon"));
    // The indices come back in list order, matching the sorted positions Choose stored.
    EXPECT_EQ((std::vector<int>{Position(L"zip"), Position(L"cab")}), GetAssociatedExtensionIndices());

    // The ProgID stays when the types are cleared: another extension may still name it.
    Choose({});
    EXPECT_TRUE(ClassKeyExists(L"Ravo.file\\shell\\open\\command"));
}

TEST_F(OlderRoadTest, AClearedTypeGetsItsRememberedOwnerBackAndOneThatHadNoneHasNoneAgain)
{
    // A prior owner as another ProgID. The fixture destructor deletes Other.zip.
    SetClassDefault(L"Other.zip", L"Other archive");
    SetClassDefault(L".zip", L"Other.zip");
    DeleteClassKey(L".gz");
    StoreFileAssociationState();
    Choose({L"zip", L"gz"});
    EXPECT_EQ(L"Ravo.file", ClassDefault(L".zip"));
    EXPECT_EQ(L"Other.zip", GetPreviousAssociation(L"zip"));
    Choose({});
    EXPECT_EQ(L"Other.zip", ClassDefault(L".zip"));
    EXPECT_EQ(L"", ClassDefault(L".gz")) << "a type that had no owner has none again";
    // With its key's value gone, gz no longer counts as associated.
    EXPECT_FALSE(IsExtensionAssociated(L"gz"));
}

// .tar belongs to another ProgID and is not chosen. Applying again after storing leaves that key,
// the remembered previous owners and the settings file byte for byte unchanged.
TEST_F(OlderRoadTest, OkWithoutAChangeTouchesNothing)
{
    SetClassDefault(L".tar", L"Marker.tar");
    StoreFileAssociationState();
    const auto previous = shell().prevAssociations.Get();
    const std::string file = SettingsFileText();
    ApplyFileAssociations();
    EXPECT_EQ(L"Marker.tar", ClassDefault(L".tar"));
    EXPECT_EQ(previous, shell().prevAssociations.Get());
    EXPECT_EQ(file, SettingsFileText());
}

// The program's window of another process whose title names the archive; null when none.
HWND WindowShowing(const std::wstring& name)
{
    // Passed through the LPARAM, because EnumWindows takes a plain function pointer, which only a
    // capture-free lambda converts to.
    struct Search {
        const std::wstring* name;
        HWND found;
    } search{&name, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            // Windows of the test's own process and hidden windows are skipped.
            if (process == ::GetCurrentProcessId() || !::IsWindowVisible(window)) return TRUE;
            // Only a top-level window with a rebar child counts as a program frame.
            if (!::FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr)) return TRUE;
            if (dialogtest::WindowText(window).find(*s->name) == std::wstring::npos) return TRUE;
            s->found = window;
            // Returning FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(OlderRoadTest, AZipOpenedThroughTheShellIsShownByTheProgram)
{
    SavedSettingsFiles quiet;
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"in\\a.txt", "shown"));
    // The archive holds one file, in\a.txt, built by the 7zz tool from quoted Unix-style paths.
    const auto made = testsupport::Run7zz("a -tzip " + testsupport::ShellQuote(testsupport::UnixPath(dir / L"shown.zip")) +
                                          " " + testsupport::ShellQuote(testsupport::UnixPath(dir / L"in\\a.txt")));
    ASSERT_EQ(0, made.exitCode) << made.output;
    DeleteClassKey(L"Ravo.file");
    StoreFileAssociationState();
    Choose({L"zip"});
    ASSERT_EQ(L"Ravo.file", ClassDefault(L".zip"));

    // A null verb runs the default verb, so the open command just written under Ravo.file is used.
    const HINSTANCE started = ::ShellExecuteW(nullptr, nullptr, (dir / L"shown.zip").c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a value above 32 on success; smaller values are error codes.
    ASSERT_GT(reinterpret_cast<INT_PTR>(started), 32);
    HWND frame = nullptr;
    // Pumps messages for up to 60 seconds until a frame titled with the archive name appears.
    ASSERT_TRUE(progresstest::PumpUntil([&] { return (frame = WindowShowing(L"shown.zip")) != nullptr; }, 60000));
    DWORD processId = 0;
    ::GetWindowThreadProcessId(frame, &processId);
    // The handle is opened before WM_CLOSE is posted, so the id still names the running process
    // and the wait can see it end.
    handles::KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.Get(), 30000));
}

// The dialog offered at start-up, pressed from a second thread.
class AssociationDialogTest : public OlderRoadTest {
protected:
    int Run(const std::function<void(dialogtest::Watcher&, HWND)>& script)
    {
        dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
            // The start-up dialog is the one with the all-types box. If it never appears, the
            // script does not run.
            HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_ASSOC_ALL_FILE_TYPES) != nullptr; });
            if (dialog) script(w, dialog);
        });
        FileAssociationDlg dialog;
        // Runs modally on the test thread while the watcher acts from its own thread.
        const int result = dialog.DoModal();
        // The watcher reports its failures as text; empty means the script ran without one.
        EXPECT_EQ("", watcher.Finish());
        return result;
    }
};

TEST_F(AssociationDialogTest, CancelStoresTheNeverShowBoxAndOkWithoutAChangeTouchesNothing)
{
    SetClassDefault(L".tar", L"Marker.tar");
    int rows = 0;
    EXPECT_EQ(IDCANCEL, Run([&](dialogtest::Watcher& w, HWND dialog) {
                  rows = ListView_GetItemCount(::GetDlgItem(dialog, IDC_ASSOC_FILE_TYPES));
                  SetChecked(::GetDlgItem(dialog, IDC_ASSOC_NEVER_SHOW), true);
                  w.Click(dialog, IDCANCEL);
              }));
    // One row for each offered extension.
    EXPECT_EQ(static_cast<int>(extensions_.size()), rows);
    EXPECT_TRUE(shell().neverShowFileAssocDlg.Get());
    // Stored both in memory and in the settings file as "1".
    EXPECT_EQ("1", StoredValue("neverShowFileAssocDlg"));

    EXPECT_EQ(IDOK, Run([&](dialogtest::Watcher& w, HWND dialog) { w.Click(dialog, IDOK); }));
    // OK with the rows left as shown keeps the .tar key that another ProgID owns.
    EXPECT_EQ(L"Marker.tar", ClassDefault(L".tar"));
}

TEST_F(AssociationDialogTest, OkNamesTheTypesTheSystemRefusedInABoxOfTheDialog)
{
    platform_.vista = true;
    registration_.refused = {L".zip"};
    platform_.registration = &registration_;
    std::vector<std::wstring> texts;
    bool ownedByTheDialog = false;
    EXPECT_EQ(IDOK, Run([&](dialogtest::Watcher& w, HWND dialog) {
                  HWND list = ::GetDlgItem(dialog, IDC_ASSOC_FILE_TYPES);
                  ListView_SetCheckState(list, Position(L"zip"), TRUE);
                  ListView_SetCheckState(list, Position(L"cab"), TRUE);
                  w.Click(dialog, IDOK);
                  HWND box = w.WaitForDialog([](HWND d) { return !dialogtest::StaticTexts(d).empty(); }, dialog);
                  if (!box) return;
                  texts = dialogtest::StaticTexts(box);
                  ownedByTheDialog = ::GetWindow(box, GW_OWNER) == dialog;
                  w.Click(box, IDOK);
              }));
    // The expected line is IDS_TYPES_NOT_ASSOCIATED formatted with the refused type written as
    // "*.zip".
    const std::wstring expected = (MessageFormat(IDS_TYPES_NOT_ASSOCIATED) % std::wstring(L"*.zip")).str();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), expected));
    EXPECT_TRUE(ownedByTheDialog);
    // The refusal of zip does not stop cab from being associated.
    EXPECT_TRUE(IsExtensionAssociated(L"cab"));
}

TEST_F(AssociationDialogTest, TheAllTypesBoxChecksOrClearsEveryRowAndFollowsTheRows)
{
    std::vector<std::string> seen;
    Run([&](dialogtest::Watcher& w, HWND dialog) {
        HWND list = ::GetDlgItem(dialog, IDC_ASSOC_FILE_TYPES);
        HWND all = ::GetDlgItem(dialog, IDC_ASSOC_ALL_FILE_TYPES);
        auto state = [&] {
            std::string text = IsChecked(all) ? "all:" : "some:";
            // One digit per row; with three rows and only the first checked, the text is
            // "some:100".
            for (int row = 0; row < ListView_GetItemCount(list); ++row) text += ListView_GetCheckState(list, row) ? "1" : "0";
            return text;
        };
        seen.push_back(state());
        w.Press(dialog, IDC_ASSOC_ALL_FILE_TYPES);
        seen.push_back(state());
        w.Press(dialog, IDC_ASSOC_ALL_FILE_TYPES);
        seen.push_back(state());
        w.Click(dialog, IDCANCEL);
    });
    const std::string none(extensions_.size(), '0');
    const std::string every(extensions_.size(), '1');
    // The rows start unchecked with the box clear; the first press checks every row and the box,
    // and the second clears them again.
    EXPECT_EQ((std::vector<std::string>{"some:" + none, "all:" + every, "some:" + none}), seen);
}

} // namespace
