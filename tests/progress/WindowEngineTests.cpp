// Whole operations with the real engine, the callbacks of the factory and the real windows: the
// engine runs on a worker while this thread pumps, and a second thread answers the laid-out
// questions, the confirmation and the result dialog by pressing their buttons.
#include "DialogDriver.h"
#include "dialogs/LaidOutMessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "progress/CallbackFactory.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <thread>

using namespace progresstest;
using dialogtest::Watcher;
using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

const int kLaidOutBox = IDC_CUSTOM_BOX_FONT_SOURCE;   // the control every laid-out box has

// What one enumeration looks for: a window of thread, other than skip, that holds childId. found
// stays null until a window matches.
struct Search {
    DWORD thread;
    int childId;
    HWND skip;
    HWND found;
};

// Returns FALSE at the first match, which stops EnumWindows. Windows that are hidden, belong to
// another thread or are the one to skip are passed over.
BOOL CALLBACK FindDialogWithChild(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search*>(context);
    if (window == search->skip || !::IsWindowVisible(window)) return TRUE;
    if (::GetWindowThreadProcessId(window, nullptr) != search->thread) return TRUE;
    if (!::GetDlgItem(window, search->childId)) return TRUE;
    search->found = window;
    return FALSE;
}

// A visible window of the thread holding a control with the id, other than skip; null when none
// came within the time (not a failure: tests use it to see that no second question came).
HWND FindDialogWithChild(DWORD thread, int childId, HWND skip, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    // A do-while, so a timeout of 0 still makes one search; the tests use that for a single look
    // at what is open right now.
    do {
        Search search{thread, childId, skip, nullptr};
        ::EnumWindows(&FindDialogWithChild, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        ::Sleep(20);
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

// The end of an operation, for a script that watches it until then. The script gives up after
// two minutes (a failure), so that whatever is left open gets closed.
class OperationEnd {
public:
    // Called by the test thread after Run returns, while StillRunning runs on the watcher's
    // thread, hence the atomic flag.
    void Mark() { ended_ = true; }
    bool StillRunning(Watcher& w)
    {
        if (ended_) return false;
        // The start is taken when the object is made, so the two minutes count from before the
        // operation begins. The first call after that fails the script and returns false, which
        // ends the caller's loop.
        if (::GetTickCount() - start_ < 120000) return true;
        w.Fail("the operation did not end");
        return false;
    }

private:
    std::atomic<bool> ended_{false};
    const DWORD start_ = ::GetTickCount();
};

bool SetModified(const std::wstring& path, const char* when)
{
    // Runs touch -d in the Unix shell. The path goes through ShellQuote, while when is put between
    // single quotes as given. Returns true only when the command exits with 0.
    return testsupport::RunUnix(std::string("touch -d '") + when + "' " + ShellQuote(UnixPath(path))).exitCode == 0;
}

class EngineChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOperationSettings();
        SetWorkingDir(testsupport::BinDir().c_str());
        // Keeps the presenter that the laid-out boxes replace, so TearDown can put it back after
        // each test.
        previousBoxes_ = UseLaidOutMessageBoxes();
        ::ShowWindow(main.GetMainWindow(), SW_SHOW);
        // The searches below look for dialogs on this thread, the one that pumps while Run waits.
        gui_ = ::GetCurrentThreadId();
    }
    void TearDown() override { SetMessageBoxPresenter(previousBoxes_); }

    void MakeArchive(const std::wstring& name, const std::string& switches, const std::string& files = ".")
    {
        // Runs 7zz in folder\src with the output and progress streams switched off, so the default
        // "." stores that folder's content at the archive's root. Calling it again with the same
        // name adds to that archive, as the mixed-password test does.
        auto made = testsupport::Run7zz("a -bso0 -bsp0 " + switches + " " + ShellQuote(UnixPath(folder / name)) + " " +
                                            files,
                                        UnixPath(folder / L"src"));
        ASSERT_EQ(0, made.exitCode) << made.output;
    }

    // Opens the archive and extracts all of it (or tests it) on a worker with the factory's
    // callbacks while this thread pumps; the engine's answer. With a gate, the engine waits at it
    // before it tells the first item done.
    bool Run(ArchiveOperation operation, const std::wstring& archiveName, const std::wstring& destination = L"",
             Gate* gate = nullptr)
    {
        std::atomic<bool> done{false};
        bool result = false;
        ArchiveOperationInitializer init;
        init.mainWindow = &main;
        // Copied before the completion is set, so the open callback has no completion and only the
        // operation's callback reports to the CompletionLog.
        ArchiveOperationInitializer openInit = init;
        init.completion = completion.Function();
        const std::wstring path = folder / archiveName;
        std::thread worker([&] {
            {
                auto open = GetCallbackFactory()->Create(OpOpen, openInit);
                auto callback = GetCallbackFactory()->Create(operation, init);
                // The wrapper forwards every call and holds the engine at the gate before its
                // first item is done.
                if (gate) callback = boost::make_shared<GatedCallback>(callback, *gate);
                boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
                // If opening fails, result stays false and nothing is extracted or tested.
                if (archive->Open(path, open)) {
                    if (operation == OpTest) {
                        result = archive->Test(callback);
                    } else {
                        boost::shared_ptr<const ArchItemList> items;
                        ExtractSelection selection;
                        // Every item is selected by its index and path; if listing fails, the
                        // selection stays empty.
                        if (archive->GetItems(items))
                            for (uint32_t i = 0; i < items->size(); ++i) selection[i] = (*items)[i].path;
                        result = archive->Extract(selection, destination, callback);
                    }
                }
            }
            done = true;
        });
        // Pumping while waiting lets this thread run the dialogs and jobs that the worker's
        // callbacks need. It gives up after two minutes.
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 120000));
        worker.join();
        // The worker's end does not prove that the completion has come, so pumping goes on until
        // it has been called, for up to the default 10 seconds.
        EXPECT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));
        // result was written on the worker, and the join above orders that write before this read.
        return result;
    }

    DWORD Gui() const { return gui_; }

    FakeMainWindow main;
    testsupport::TempDir folder;
    CompletionLog completion;

private:
    IMessageBoxPresenter* previousBoxes_ = nullptr;
    DWORD gui_ = 0;
};

// True if any text holds part as a substring; an empty list gives false.
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& part)
{
    for (const auto& text : texts)
        if (text.find(part) != std::wstring::npos) return true;
    return false;
}

} // namespace

TEST_F(EngineChainTest, NewerOnlyPressedInTheOverwriteQuestionDecidesThisAndEveryLaterFile)
{
    // a.txt in the archive is newer than on disk, b.txt older; whichever comes first is asked.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\a.txt", "new a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\b.txt", "new b"));
    // The disk copies get 2022 below. The archive's a.txt (2024) is then newer than its disk copy
    // and b.txt (2019) older, so Newer only must replace a.txt and keep b.txt.
    ASSERT_TRUE(SetModified(folder / L"src\\a.txt", "2024-03-01 12:00"));
    ASSERT_TRUE(SetModified(folder / L"src\\b.txt", "2019-03-01 12:00"));
    MakeArchive(L"files.7z", "-t7z");
    for (const wchar_t* name : {L"a.txt", L"b.txt"}) {
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / (std::wstring(L"out\\") + name), "old content"));
        ASSERT_TRUE(SetModified(folder / (std::wstring(L"out\\") + name), "2022-03-01 12:00"));
    }

    std::vector<std::wstring> texts;
    OperationEnd ended;
    Watcher user([&](Watcher& w) {
        // The first laid-out box is the overwrite question for whichever file comes first.
        HWND box = w.WaitForDialogWithControl(kLaidOutBox);
        if (!box) return;
        texts = dialogtest::StaticTexts(box);
        w.Click(box, IDC_ANSWER_NEWER_ONLY);
        // The operation cannot end while a question is open: any until its end is one too many.
        while (ended.StillRunning(w)) {
            // Looks for 20 ms at a time for a laid-out box other than the one already answered. A
            // hit fails the test and is answered with No to all, so the operation can still end.
            if (HWND second = FindDialogWithChild(Gui(), kLaidOutBox, box, 20)) {
                w.Fail("asked again after an answer for every file");
                w.Click(second, IDC_ANSWER_NO_TO_ALL);
                // Skipping the box just answered keeps the same window from being found again
                // while it closes.
                box = second;
            }
        }
    });
    EXPECT_TRUE(Run(OpExtract, L"files.7z", folder / L"out"));
    // Marking the end once Run has returned lets the watcher's loop stop.
    ended.Mark();
    EXPECT_EQ("", user.Finish());

    EXPECT_EQ("new a", testsupport::ReadFileBytes(folder / L"out\\a.txt")) << "the archive's item is newer";
    EXPECT_EQ("old content", testsupport::ReadFileBytes(folder / L"out\\b.txt")) << "the disk's file is newer";
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    Settings::View& view = GetSettingManager()->GetView();
    // After Newer only, the settings hold this combination: overwrite without asking, skip
    // existing, and no longer ask.
    EXPECT_TRUE(view.overwriteWithoutAsking.Get());
    EXPECT_TRUE(view.skipExisting.Get());
    EXPECT_FALSE(view.askBeforeOverwrite.Get());
    // The two file lines: the file on disk (11 bytes), then the archive's item (5 bytes).
    EXPECT_TRUE(Contains(texts, L" ( 11 / ")) << "the disk file's size";
    EXPECT_TRUE(Contains(texts, L" ( 5 / ")) << "the item's size";
    EXPECT_TRUE(Contains(texts, folder / L"out\\")) << "the target is named";
    EXPECT_EQ(0, main.LockCount());
}

TEST_F(EngineChainTest, AnOverwriteQuestionComesWithTheProgressDialogShowingTheFileItAsksAbout)
{
    // Many small files before the one asked about, so that the dialog has just shown others.
    auto made = testsupport::RunUnix("mkdir -p src && for i in $(seq 1000 1300); do echo $i > src/a$i.txt; done"
                                     " && echo last > src/zz.txt",
                                     UnixPath(folder.Path()));
    ASSERT_EQ(0, made.exitCode) << made.output;
    // The shell loop writes 301 files, a1000.txt to a1300.txt, plus zz.txt. Only zz.txt has a copy
    // in out, so it alone is asked about, after the dialog has shown other files.
    MakeArchive(L"many.7z", "-t7z");
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"out\\zz.txt", "old content"));

    std::wstring shown;
    Watcher user([&](Watcher& w) {
        HWND question = w.WaitForDialogWithControl(IDYES);
        if (!question) return;
        // A single look (timeout 0) for the progress dialog while the question is open, skipping
        // the question itself. Its path line is read before the answer lets the operation go on.
        HWND progress = FindDialogWithChild(Gui(), IDC_PROGRESS_CURRENT_PATH, question, 0);
        if (progress) shown = dialogtest::WindowText(::GetDlgItem(progress, IDC_PROGRESS_CURRENT_PATH));
        w.Click(question, IDYES);
    });
    EXPECT_TRUE(Run(OpExtract, L"many.7z", folder / L"out"));
    EXPECT_EQ("", user.Finish());
    EXPECT_EQ(L"zz.txt", shown);
    // echo adds a newline, hence "last\n".
    EXPECT_EQ("last\n", testsupport::ReadFileBytes(folder / L"out\\zz.txt"));
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
}

TEST_F(EngineChainTest, AReadOnlyTargetIsReplacedOrKeptAsThePressedButtonSays)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\r.txt", "from the archive"));
    MakeArchive(L"r.7z", "-t7z");
    struct Case {
        int press;
        const char* expected;
    } cases[] = {{IDYES, "from the archive"}, {IDNO, "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        ResetOperationSettings();
        // Overwriting without asking is on, yet the read-only target still brings a question, and
        // the case's button decides the outcome.
        GetSettingManager()->GetView().overwriteWithoutAsking.Set(true);
        GetSettingManager()->GetView().askBeforeOverwrite.Set(false);
        completion.calls.clear();
        const std::wstring target = folder / L"out\\r.txt";
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(testsupport::WriteFileBytes(target, "kept"));
        ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));

        std::vector<std::wstring> texts;
        Watcher user([&](Watcher& w) {
            HWND box = w.WaitForDialogWithControl(kLaidOutBox);
            if (!box) return;
            texts = dialogtest::StaticTexts(box);
            w.Click(box, c.press);
        });
        // The engine's answer is not checked; the file's content and the completion tell the
        // outcome.
        Run(OpExtract, L"r.7z", folder / L"out");
        EXPECT_EQ("", user.Finish());
        EXPECT_EQ(c.expected, testsupport::ReadFileBytes(target));
        EXPECT_TRUE(Contains(texts, L"r.txt")) << "the question names the file";
        EXPECT_EQ(std::vector<bool>{true}, completion.calls);
        EXPECT_EQ(0, main.LockCount());
    }
    ::SetFileAttributesW((folder / L"out\\r.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(EngineChainTest, AWrongPasswordIsAskedAgainAndADeclinedOneSkipsTheItemOnce)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\secret.txt", "the secret text"));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\plain.txt", "plain text"));
    MakeArchive(L"mixed.7z", "-t7z -pgood", "secret.txt");
    MakeArchive(L"mixed.7z", "-t7z", "plain.txt");   // added without a password
    struct Case {
        const char* name;
        INT_PTR secondAnswer;
        const wchar_t* secondPassword;
        const char* secret;       // what secret.txt holds afterwards; null: not written
        bool success;
    } cases[] = {{"corrected", IDOK, L"good", "the secret text", true}, {"declined", 5, L"", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOperationSettings();
        completion.calls.clear();
        ScriptedDialogs passwords;
        passwords.AnswerPassword(IDOK, L"wrong");
        passwords.AnswerPassword(c.secondAnswer, c.secondPassword);
        // Each case extracts into a folder of its own, such as out-corrected, so files from one
        // case cannot satisfy the other.
        const std::wstring out = folder / (L"out-" + testsupport::Wide(c.name));
        Run(OpExtract, L"mixed.7z", out);

        ASSERT_EQ(2u, passwords.passwordRequests.size()) << "asked once, then once again, and no more";
        EXPECT_FALSE(passwords.passwordRequests[0].showName);
        EXPECT_TRUE(passwords.passwordRequests[1].showName) << "the second request says the first was wrong";
        EXPECT_EQ("plain text", testsupport::ReadFileBytes(out + L"\\plain.txt"));
        if (c.secret) {
            EXPECT_EQ(c.secret, testsupport::ReadFileBytes(out + L"\\secret.txt"));
        } else {
            // GetFileAttributesW returns INVALID_FILE_ATTRIBUTES when the path does not exist.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((out + L"\\secret.txt").c_str()));
        }
        EXPECT_EQ(std::vector<bool>{c.success}, completion.calls);
        if (c.success) {
            // After the corrected password, the setting holds it until ResetOperationSettings at
            // the next case's start.
            EXPECT_EQ(L"good", GetSettingManager()->GetArchiver().password.Get());
        }
        EXPECT_EQ(0, main.LockCount());
    }
}

TEST_F(EngineChainTest, ThePasswordQuestionOffersSkipWhileExtractingButNotWhileOpening)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\secret.txt", "the secret text"));
    struct Case {
        const char* name;
        const wchar_t* archive;
        const char* switches;
        bool skipOffered;
    } cases[] = {
        {"names encrypted: asked while opening", L"names.7z", "-t7z -pgood -mhe=on", false},
        {"content encrypted: asked while extracting", L"content.7z", "-t7z -pgood", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOperationSettings();
        completion.calls.clear();
        // Each case makes its own archive holding only secret.txt, with the case's switches.
        MakeArchive(c.archive, c.switches, "secret.txt");
        int questions = 0;
        // Starts opposite to the expected value, so if no password dialog ever comes, this
        // comparison fails along with the count.
        bool skipShown = !c.skipOffered;
        Watcher user([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_ENTER_PASSWORD_EDIT);
            if (!dialog) return;
            ++questions;
            // Read before answering, while the dialog is still open.
            skipShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_ENTER_PASSWORD_SKIP)) != FALSE;
            w.Type(dialog, IDC_ENTER_PASSWORD_EDIT, L"good");
            w.Click(dialog, IDOK);
        });
        const std::wstring out = folder / (std::wstring(L"out-") + c.archive);
        EXPECT_TRUE(Run(OpExtract, c.archive, out));
        EXPECT_EQ("", user.Finish());
        EXPECT_EQ(1, questions);
        EXPECT_EQ(c.skipOffered, skipShown);
        EXPECT_EQ("the secret text", testsupport::ReadFileBytes(out + L"\\secret.txt"));
        EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    }
}

TEST_F(EngineChainTest, TheTestOfADamagedArchiveShowsEachItemsOutcomeInTheResultDialog)
{
    std::string marked;
    // 200 numbered lines, each marker unique, so exactly one of them can be found in the archive's
    // bytes.
    for (int i = 0; i < 200; ++i) marked += "DAMAGE-ME-" + std::to_string(i) + "\n";
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\bad.txt", marked));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\good.txt", "intact"));
    // -mx0 stores without compression, so bad.txt's text appears unchanged in the archive file.
    MakeArchive(L"damaged.7z", "-t7z -mx0");
    std::string bytes = testsupport::ReadFileBytes(folder / L"damaged.7z");
    size_t at = bytes.find("DAMAGE-ME-100");
    ASSERT_NE(std::string::npos, at);
    // A single changed byte inside bad.txt's data; good.txt is left intact.
    bytes[at] = 'X';
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"damaged.7z", bytes));

    std::vector<std::wstring> lines;
    Watcher user([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_TEST_RESULTS_TEXT);
        if (!dialog) return;
        std::wstring text = dialogtest::WindowText(::GetDlgItem(dialog, IDC_TEST_RESULTS_TEXT));
        std::wstring line;
        // Splits on CR and LF and drops empty lines, so "a\r\nb\r\n" gives {"a", "b"}.
        for (wchar_t ch : text) {
            if (ch == L'\r' || ch == L'\n') {
                if (!line.empty()) lines.push_back(line);
                line.clear();
            } else {
                line += ch;
            }
        }
        if (!line.empty()) lines.push_back(line);
        w.Click(dialog, IDOK);
    });
    EXPECT_FALSE(Run(OpTest, L"damaged.7z"));
    EXPECT_EQ("", user.Finish());
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);

    std::wstring badLine, goodLine;
    for (const auto& line : lines) {
        if (line.find(L"bad.txt") != std::wstring::npos) badLine = line;
        if (line.find(L"good.txt") != std::wstring::npos) goodLine = line;
    }
    ASSERT_FALSE(badLine.empty()) << "the damaged item is listed";
    ASSERT_FALSE(goodLine.empty()) << "the intact item is listed";
    const std::wstring ok = LoadResourceString(IDS_TEST_ITEM_OK);
    // The resource string is compared without its trailing CR and LF, since the dialog's text was
    // split on those characters.
    EXPECT_NE(std::wstring::npos, goodLine.find(ok.substr(0, ok.find_last_not_of(L"\r\n") + 1)));
    EXPECT_EQ(std::wstring::npos, badLine.find(ok.substr(0, ok.find_last_not_of(L"\r\n") + 1)));
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
}

TEST_F(EngineChainTest, ALongExtractionIsStoppedByCancelConfirmedOnce)
{
    const int files = 8;
    for (int i = 0; i < files; ++i) {
        // Eight files of 16777216 bytes (16 MiB) of random data. Stored with -mx0, the extraction
        // takes long enough to be stopped midway.
        auto made = testsupport::RunUnix("mkdir -p src && head -c 16777216 /dev/urandom > src/f" + std::to_string(i) +
                                             ".bin",
                                         UnixPath(folder.Path()));
        ASSERT_EQ(0, made.exitCode) << made.output;
    }
    MakeArchive(L"long.7z", "-t7z -mx0");

    // The engine waits after the first file until Cancel has been pressed; the stop is
    // confirmed at its next report.
    Gate pressed;
    OperationEnd ended;
    int confirmations = 0;
    Watcher user([&](Watcher& w) {
        // Opens the gate on every way out of the script, so the engine never waits a full minute
        // when the script returns early.
        GateOpener opener(pressed);
        HWND progress = w.WaitForDialogWithControl(IDC_PROGRESS_BAR);
        if (!progress) return;
        if (::IsWindowEnabled(main.GetMainWindow())) w.Fail("the main window is not locked while the operation runs");
        w.Press(progress, IDCANCEL);
        // The engine, held at its first finished item, goes on only after Cancel has been pressed.
        pressed.Open();
        HWND question = w.WaitForDialogWithControl(IDYES);
        if (!question) return;
        ++confirmations;
        w.Click(question, IDYES);
        // Until the operation has ended, any further confirmation is counted and answered.
        while (ended.StillRunning(w)) {
            if (HWND again = FindDialogWithChild(Gui(), IDYES, question, 20)) {
                ++confirmations;
                w.Click(again, IDYES);
                question = again;
            }
        }
    });
    // The engine's answer is not checked; the completion and the files on disk tell whether it
    // stopped.
    Run(OpExtract, L"long.7z", folder / L"out", &pressed);
    ended.Mark();
    EXPECT_EQ("", user.Finish());

    EXPECT_EQ(1, confirmations) << "the stop is confirmed once";
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    int complete = 0;
    // A file counts as complete only at its full 16777216 bytes.
    for (int i = 0; i < files; ++i)
        if (testsupport::ReadFileBytes(folder / (L"out\\f" + std::to_wstring(i) + L".bin")).size() == 16777216u)
            ++complete;
    EXPECT_LT(complete, files) << "the engine stopped before the end";
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
    // Timeout 0 with no window to skip: one look right after the end.
    EXPECT_EQ(nullptr, FindDialogWithChild(Gui(), IDC_PROGRESS_BAR, nullptr, 0)) << "the dialog is gone";
}
