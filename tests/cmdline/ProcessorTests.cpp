// The command-line processor with the program's command table: which numbered commands a
// command line runs, with which records, on which thread (the GUI thread, the test's own, or
// the processor's worker), which messages it shows, and how every run ends: with the window
// shown, or with the program's exit once the started operation reports its end.
#include "application/CommandExecutors.h"
#include "application/CommandManager.h"
#include "cmdline/CommandLineOptions.h"
#include "cmdline/CommandLineProcessor.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

using testsupport::TempDir;
using testsupport::Utf8;

// The command table the processors of these tests are handed.
CommandManager& Commands()
{
    // Built on first use and kept for the whole test program, so the commands registered once in
    // the environment's setup serve every processor the tests create.
    static CommandManager table;
    return table;
}

// Id of the thread that runs the tests, set in the environment's setup; ThreadMark compares
// against it.
DWORD g_guiThread = 0;

// Any thread other than the one stored in g_guiThread is marked "worker", whichever thread it is.
std::wstring ThreadMark() { return ::GetCurrentThreadId() == g_guiThread ? L"gui" : L"worker"; }

std::wstring Join(const std::vector<std::wstring>& items)
{
    std::wstring text;
    // No separator before the first item, so {"a", "b", "c"} gives "a|b|c" and an empty list gives
    // an empty string.
    for (size_t i = 0; i < items.size(); ++i) text += (i ? L"|" : L"") + items[i];
    return text;
}

// What the program's commands were asked to do, in order.
class Recorder {
public:
    // The mutex guards the log and the completions because commands record from the worker and the
    // GUI thread while the test thread reads.
    void Add(const std::wstring& entry)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(entry);
    }
    void Keep(unsigned command, const CommandCompletion& completion)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A later completion for the same command replaces the earlier one, so the map holds only
        // the latest run's completion per command.
        completions_[command] = completion;
    }
    std::vector<std::wstring> Log()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }
    // The map's operator[] inserts and returns an empty completion for a command that kept none;
    // Finish treats that as a failed expectation.
    CommandCompletion Completion(unsigned command)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return completions_[command];
    }
    // Resets what the tests configure as well as what was recorded: the filter, the items, the
    // batch outcome and the encryption method.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.clear();
        completions_.clear();
        filter = ItemFilter();
        items.clear();
        batchSucceeds = true;
        encryptionMethod = -1;
    }

    // The item filter command 13 was last handed; tests call it on sample items to see which paths
    // it selects.
    ItemFilter filter;
    std::atomic<int> encryptionMethod{-1};                // of the last new archive's properties
    std::vector<boost::shared_ptr<ArchiveItem>> items;   // what command 66 finds
    bool batchSucceeds = true;                            // what command 12 tells its completion

private:
    std::mutex mutex_;
    std::vector<std::wstring> log_;
    std::map<unsigned, CommandCompletion> completions_;
};

// One recorder shared by all commands and tests; each test clears it in its setup and between
// runs.
Recorder g_recorder;

class RecordingPresenter : public IMessageBoxPresenter {
public:
    // Every box is answered with IDOK, so the code that shows it goes on as if confirmed; the
    // entry reads "box <thread> <caption>: <text>".
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned) override
    {
        g_recorder.Add(L"box " + ThreadMark() + L" " + caption + L": " + text);
        return IDOK;
    }
    // Custom boxes are answered with -1 and leave no entry in the log.
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }
};

// The entry's number comes from the caller, so PlainEntry(7, L"exit") on the test's thread gives
// "7 gui exit"; the tests' expected logs are built in this form.
std::wstring PlainEntry(unsigned command, const wchar_t* what) { return std::to_wstring(command) + L" " + ThreadMark() + L" " + what; }

// Only the second member of each pair goes into the entry, joined with "|".
std::wstring FileNames(const FilePairList& files)
{
    std::vector<std::wstring> names;
    for (const auto& file : files) names.push_back(file.second);
    return Join(names);
}

// Every command the processor may start is replaced by a recorder; commands that report an end
// keep their completion under the number used in their log entry, so Finish can tell it later.
void RegisterRecordingCommands()
{
    CommandManager& commands = Commands();
    const std::pair<unsigned, const wchar_t*> plain[] = {
        {ECommand::Exit, L"exit"}, {ECommand::ShowMainWindow, L"show"}, {ECommand::ShowConfiguration, L"settings"},
        {ECommand::SetPassword, L"password"}};
    // Each lambda captures its pair by value, so it stays valid after the local array is gone.
    for (const auto& command : plain)
        commands.SetCommand(command.first, [command] {
            g_recorder.Add(PlainEntry(command.first, command.second));
            // The plain form of the password command stores a password too, as the parameterized
            // form below does.
            if (command.first == ECommand::SetPassword) GetSettingManager()->GetArchiver().password.Set(L"asked");
        });

    // The literal 0 names this command in both its log entry and the key under which Keep stores
    // its completion.
    commands.SetParamCommand<void, const NewArchiveParam&>(ECommand::NewArchive, [](const NewArchiveParam& p) {
        const CompressorProperties properties = p.GetProperties();
        // Stored apart from the log so the password test can check the method chosen for the new
        // archive.
        g_recorder.encryptionMethod = properties.encryptionMethod;
        g_recorder.Add(PlainEntry(0, L"new ") + p.GetArchivePath() + L" sources=" + Join(p.GetSources()) +
                       L" files=" + FileNames(p.GetFiles()) + L" method=" + properties.methodName +
                       L" level=" + std::to_wstring(properties.levelIndex) + L" addMode=" +
                       std::to_wstring(GetSettingManager()->GetArchiver().addMode.Get()));
        g_recorder.Keep(0, p.GetOnFinish());
    });
    commands.SetParamCommand<void, const SetPasswordParam&>(ECommand::SetPassword, [](const SetPasswordParam& p) {
        g_recorder.Add(PlainEntry(ECommand::SetPassword, L"password for ") + p.GetFormatName());
        // As the dialog stores what was typed and chosen: AES-256.
        GetSettingManager()->GetArchiver().password.Set(L"asked");
        GetSettingManager()->GetArchiver().encryption.Set(1);
    });
    // Always reports the open as done; the entry notes whether a completion came with the request.
    commands.SetParamCommand<bool, const OpenArchiveParam&>(ECommand::OpenArchive, [](const OpenArchiveParam& p) {
        g_recorder.Add(PlainEntry(1, L"open ") + p.GetArchivePath() + L" async=" + (p.GetAsync() ? L"1" : L"0") +
                       (p.GetOnFinish() ? L" with completion" : L""));
        return true;
    });
    commands.SetParamCommand<void, const CloseArchiveParam&>(ECommand::CloseArchive, [](const CloseArchiveParam& p) {
        // Only the year of the last write time is logged; if the conversion fails the zeroed
        // struct gives year 0.
        SYSTEMTIME written = {};
        const FILETIME time = p.GetLastWriteTime();
        FileTimeToSystemTime(&time, &written);
        g_recorder.Add(PlainEntry(2, L"close ") + p.GetArchivePath() + L" written " + std::to_wstring(written.wYear));
    });
    commands.SetParamCommand<void, const std::pair<std::wstring, std::wstring>&>(
        ECommand::SendByMail, [](const std::pair<std::wstring, std::wstring>& p) {
            g_recorder.Add(PlainEntry(3, L"mail ") + p.first + L" " + p.second);
        });
    // The add mode is read from the settings while the add runs, which shows whether a mode letter
    // was in effect at that moment.
    commands.SetParamCommand<void, const AddToArchiveParam&>(ECommand::AddToArchive, [](const AddToArchiveParam& p) {
        g_recorder.Add(PlainEntry(8, L"add files=") + FileNames(p.GetFiles()) + L" sources=" + Join(p.GetSources()) +
                       L" async=" + (p.GetAsync() ? L"1" : L"0") + L" exit=" + (p.GetExitWhenDone() ? L"1" : L"0") +
                       L" addMode=" + std::to_wstring(GetSettingManager()->GetArchiver().addMode.Get()));
        g_recorder.Keep(8, p.GetOnFinish());
    });
    commands.SetParamCommand<void, const DeleteFromArchiveParam&>(
        ECommand::DeleteFromArchive, [](const DeleteFromArchiveParam& p) {
            std::vector<std::wstring> names;
            // Full paths of the items to delete, in the order the parameter holds them.
            for (const auto& item : p.GetItems()) names.push_back(item->GetFullPath());
            g_recorder.Add(PlainEntry(9, L"delete ") + Join(names) + L" dialog=" + (p.GetShowDialog() ? L"1" : L"0"));
            g_recorder.Keep(9, p.GetOnFinish());
        });
    // The batch reports its outcome before returning, so tests of command 12 need no Finish.
    commands.SetParamCommand<void, const BatchExtractArchiveParam&>(
        ECommand::BatchExtract, [](const BatchExtractArchiveParam& p) {
            g_recorder.Add(PlainEntry(12, L"batch to [") + Join(p.GetDestinations()) + L"] archives [" +
                           Join(p.GetArchives()) + L"]");
            // The extraction has ended when the command returns.
            if (p.GetOnFinish()) p.GetOnFinish()(g_recorder.batchSucceeds);
        });
    commands.SetParamCommand<void, const SelectiveExtractArchiveParam&>(
        ECommand::SelectiveExtract, [](const SelectiveExtractArchiveParam& p) {
            g_recorder.Add(PlainEntry(13, L"extract ") + p.GetArchivePath() + L" to " + p.GetDestination() +
                           L" keepPaths=" + (p.GetKeepPaths() ? L"1" : L"0"));
            // Kept so a test can apply the filter the command line produced.
            g_recorder.filter = p.GetItemFilter();
            g_recorder.Keep(13, p.GetOnFinish());
        });
    commands.SetParamCommand<void, const DropArchiveParam&>(ECommand::DropFiles, [](const DropArchiveParam& p) {
        g_recorder.Add(PlainEntry(14, L"drop on ") + p.GetTargetArchive() + L" [" + Join(p.GetPaths()) + L"] dialog=" +
                       (p.GetShowDialog() ? L"1" : L"0") + L" exit=" + (p.GetExitWhenDone() ? L"1" : L"0"));
        g_recorder.Keep(14, p.GetOnFinish());
    });
    commands.SetParamCommand<void, const std::vector<std::wstring>&>(
        ECommand::OpenPaths,
        [](const std::vector<std::wstring>& paths) { g_recorder.Add(PlainEntry(15, L"open paths ") + Join(paths)); });
    commands.SetParamCommand<void, const TestParam&>(ECommand::TestArchive, [](const TestParam& p) {
        g_recorder.Add(PlainEntry(25, L"test"));
        g_recorder.Keep(25, p.GetOnFinish());
    });
    // Puts the prepared items into the caller's result; the tests' comments call it a set, so the
    // order of the later delete entry is not fixed.
    commands.SetParamCommand<void, ItemsGetterParam>(ECommand::GetItems, [](ItemsGetterParam p) {
        g_recorder.Add(PlainEntry(66, L"items of ") + p.GetArchivePath());
        p.GetResult()->insert(g_recorder.items.begin(), g_recorder.items.end());
    });
}

// Prepares once, on the thread that runs the tests, what every processor needs: the message
// window, the resource strings, the message boxes, the GUI executor and the recording commands.
class ProcessorEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Set first, since everything after this runs on this thread and later GUI-thread work is
        // marked against it.
        g_guiThread = ::GetCurrentThreadId();
        ProcessWindow::Instance();
        SetWorkingDir(testsupport::BinDir().c_str());
        // The resource strings come from a module in the binaries folder; a failed load stops the
        // setup here, before any command is registered.
        resources_ = ::LoadLibraryW((testsupport::BinDir() + L"\\Lexorn.dll").c_str());
        ASSERT_NE(nullptr, resources_);
        SetResourceModule(resources_);
        // From here on every message box goes to the recorder instead of the screen.
        SetMessageBoxPresenter(&presenter_);
        CreateMessageFactory();
        GUIThreadCommandExecutor::Instance();
        // Registered last, so every command handed to a processor records.
        RegisterRecordingCommands();
    }
    void TearDown() override { ReleaseMessageFactory(); }

private:
    HMODULE resources_ = nullptr;
    RecordingPresenter presenter_;
};

// Registering at static initialization makes the framework run the environment before the first
// test.
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new ProcessorEnvironment);

// Runs the thread's message loop until done() holds, so work posted to the GUI thread, which is
// the test's own, gets executed; it gives up after 20000 ms and returns false.
bool PumpUntil(const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
        if (::GetTickCount() - start > 20000) return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Waits up to 10 ms, or less if input arrives, instead of spinning between checks.
        if (!done()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Tells when the engine has made its last report.
class ObservedProcessor : public CommandLineProcessor {
public:
    // The test program has no main frame to lock.
    ObservedProcessor() : CommandLineProcessor(Commands(), nullptr) {}
    // The base handling runs before the flag is raised, so a test that sees ended also sees
    // everything the parse end did.
    void OnParseEnd() override
    {
        CommandLineProcessor::OnParseEnd();
        ended = true;
    }
    // Atomic because it may be set on another thread while PumpUntil reads it on the test's
    // thread.
    std::atomic<bool> ended{false};
};

// Resource ids are unsigned here but the loader takes an int.
std::wstring Text(unsigned id) { return LoadResourceString(static_cast<int>(id)); }
// The expected entry of a box with the program's name as caption; the default thread is the test's
// own, "gui".
std::wstring Box(unsigned id, const std::wstring& thread = L"gui") { return L"box " + thread + L" " + Text(IDS_PROGRAM_NAME) + L": " + Text(id); }

// Each test runs command lines through a fresh processor and compares what the recorder saw.
class Processor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings live for the whole test program, so the add mode and the password that commands
        // write are put back before each test.
        g_recorder.Clear();
        GetSettingManager()->GetArchiver().addMode.Set(Settings::Archiver::AddMode(0));
        GetSettingManager()->GetArchiver().password.Set(L"");
    }

    // Runs a command line to the end of its parse; the processor stays for the completions.
    std::vector<std::wstring> Run(const std::wstring& commandLine, bool expectHidden = true)
    {
        // Replacing the processor destroys the previous one, which ends whatever that run kept,
        // such as a temporary folder given with -b.
        processor_.reset(new ObservedProcessor);
        // Process returns true in every test here but the empty command line, which leaves showing
        // the window to the caller.
        EXPECT_EQ(expectHidden, processor_->Process(commandLine));
        EXPECT_TRUE(PumpUntil([this] { return processor_->ended.load(); })) << Utf8(commandLine);
        // The whole log since the last Clear, not only this run's, which is why tests clear
        // between runs.
        return g_recorder.Log();
    }

    // An operation's end, reported on the GUI thread as operations do; the log after it.
    std::vector<std::wstring> Finish(unsigned command, bool ok)
    {
        // Counted first so only the entries caused by this completion are returned.
        const size_t before = g_recorder.Log().size();
        CommandCompletion completion = g_recorder.Completion(command);
        EXPECT_TRUE(completion) << command;
        // Told on the test's thread, the GUI thread, as operations report their end.
        if (completion) completion(ok);
        // The exit or close caused by the completion may come through the message queue, so the
        // loop runs until the log grows; if nothing comes it gives up after 20 s and an empty list
        // is returned.
        PumpUntil([&] { return g_recorder.Log().size() > before; });
        const std::vector<std::wstring> log = g_recorder.Log();
        return std::vector<std::wstring>(log.begin() + before, log.end());
    }

    // Kept after Run so completions told later still reach a live processor.
    std::unique_ptr<ObservedProcessor> processor_;
    TempDir dir_;
};

using Log = std::vector<std::wstring>;

TEST_F(Processor, WithoutWorkTheWindowOpens)
{
    // An empty command line: the application shows the window itself; nothing more happens.
    EXPECT_EQ(Log{}, Run(L"", false));
    // A command line that yields no argument, or only options that choose nothing.
    EXPECT_EQ(Log{L"65 worker show"}, Run(L"\"\""));
    // The window entry of the previous run would otherwise appear again.
    g_recorder.Clear();
    EXPECT_EQ((Log{L"65 worker show", Box(IDS_CMDLINE_NOTHING_TO_DO)}), Run(L"-r"));
}

TEST_F(Processor, PlainArgumentsOpenOrAdd)
{
    // Plain arguments are opened as paths on the GUI thread after the window is shown from the
    // worker.
    EXPECT_EQ((Log{L"65 worker show", L"15 gui open paths C:\\t\\a.zip"}), Run(L"C:\\t\\a.zip"));
    g_recorder.Clear();
    // An unknown option: the known part runs, then its message.
    EXPECT_EQ((Log{L"65 worker show", L"15 gui open paths C:\\t\\a.zip", Box(IDS_CMDLINE_NOTHING_TO_DO)}),
              Run(L"-q C:\\t\\a.zip"));
    g_recorder.Clear();
    // Plain arguments beside a long command are not used.
    EXPECT_EQ((Log{L"65 worker show", L"50 gui settings"}), Run(L"--show-settings C:\\t\\a.zip"));

    g_recorder.Clear();
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f1.txt", "one"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f2.txt", "two"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f3.txt", "three"));
    // f3.txt exists but is not named, so only f1.txt and f2.txt reach the new archive; no method
    // is given and the level stays -1.
    EXPECT_EQ((Log{L"0 worker new " + (dir_ / L"n.zip") + L" sources= files=f1.txt|f2.txt method= level=-1 addMode=0"}),
              Run(L"\"" + (dir_ / L"n.zip") + L"\" \"" + (dir_ / L"f1.txt") + L"\" \"" + (dir_ / L"f2.txt") + L"\""));
    // The new archive's successful end closes the program.
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(0, true));
}

TEST_F(Processor, HelpAndErrorsShowTheirMessages)
{
    // Each of these four spellings shows the help box and then exits, without showing the window.
    for (const wchar_t* help : {L"--help", L"-h", L"/?", L"--how-to"}) {
        g_recorder.Clear();
        EXPECT_EQ((Log{Box(IDS_CMDLINE_HELP), L"7 gui exit"}), Run(help)) << Utf8(help);
    }
    struct Case {
        const wchar_t* line;
        unsigned message;
    } cases[] = {
        {L"--extract=L", IDS_CMDLINE_UNREADABLE},       // ambiguous
        {L"--open", IDS_CMDLINE_UNREADABLE},            // value missing
        {L"-a -a x.zip f", IDS_CMDLINE_UNREADABLE},     // given twice
        {L"-x -a x.zip f", IDS_CMDLINE_UNREADABLE},     // the value would be an option
        {L"-e -a x.zip", IDS_CMDLINE_ONE_OPERATION},
        {L"-e", IDS_CMDLINE_NAME_ARCHIVE_TO_EXTRACT},
        {L"-a", IDS_CMDLINE_NAME_ARCHIVE_AND_FILES},
        {L"-d", IDS_CMDLINE_NAME_ARCHIVE_AND_FILES},
        {L"-e -t1234567 x.zip", IDS_CMDLINE_BAD_DATE},
        {L"-a x.rar f", IDS_CMDLINE_TYPE_NOT_WRITABLE},
        {L"-t x.zip", IDS_CMDLINE_NOTHING_TO_DO},
    };
    // Every refused line shows the window first and then its message on the GUI thread.
    for (const Case& c : cases) {
        g_recorder.Clear();
        EXPECT_EQ((Log{L"65 worker show", Box(c.message)}), Run(c.line)) << Utf8(c.line);
    }
}

TEST_F(Processor, ExtractSelectsItemsAndTheEndClosesTheProgram)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir_ / L"out"));
    // The letters d and the folder argument lead to keepPaths=1 and the given destination.
    EXPECT_EQ((Log{L"13 worker extract " + (dir_ / L"a.zip") + L" to " + (dir_ / L"out") + L" keepPaths=1"}),
              Run(L"-ed \"" + (dir_ / L"a.zip") + L"\" \"" + (dir_ / L"out") + L"\" *.TXT"));
    ASSERT_TRUE(g_recorder.filter);
    ArchItemProperties item;
    item.path = L"docs\\Read.txt";
    // The pattern *.TXT selects a .txt file in a subfolder, regardless of case.
    EXPECT_TRUE(g_recorder.filter(item));
    item.path = L"docs\\Read.doc";
    EXPECT_FALSE(g_recorder.filter(item));
    // The extraction's end closes the program, also after a failure; a second report is ignored.
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(13, false));
    // Told a second time; the log still holds just the extract entry and the one exit.
    g_recorder.Completion(13)(true);
    EXPECT_EQ(2u, g_recorder.Log().size());

    // Letter e writes its overwrite choice into the settings.
    Settings::View& view = GetSettingManager()->GetView();
    g_recorder.Clear();
    Run(L"-eo \"" + (dir_ / L"a.zip") + L"\"");
    EXPECT_TRUE(view.overwriteWithoutAsking.Get());
    EXPECT_FALSE(view.askBeforeOverwrite.Get());
    g_recorder.Clear();
    Run(L"-e- \"" + (dir_ / L"a.zip") + L"\"");
    EXPECT_FALSE(view.overwriteWithoutAsking.Get());
    EXPECT_FALSE(view.askBeforeOverwrite.Get());
    g_recorder.Clear();
    Run(L"-es \"" + (dir_ / L"a.zip") + L"\"");
    EXPECT_TRUE(view.overwriteWithoutAsking.Get() && view.skipExisting.Get() && !view.askBeforeOverwrite.Get());
    g_recorder.Clear();
    Run(L"-e \"" + (dir_ / L"a.zip") + L"\"");
    // skipExisting is still set after the plain letter, so it is cleared below to keep later tests
    // from seeing it.
    EXPECT_TRUE(view.askBeforeOverwrite.Get() && !view.overwriteWithoutAsking.Get() && view.skipExisting.Get());
    view.skipExisting.Set(false);
}

TEST_F(Processor, TestOpensThenTestsAndAMissingArchiveShowsTheWindow)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"a.zip", "not really"));
    // The archive is opened synchronously before the test starts on the worker.
    EXPECT_EQ((Log{L"1 worker open " + (dir_ / L"a.zip") + L" async=0", L"25 worker test"}),
              Run(L"-et \"" + (dir_ / L"a.zip") + L"\""));
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(25, true));

    g_recorder.Clear();
    const std::wstring missing = dir_ / L"missing.zip";
    // With a missing archive the message comes on the GUI thread, before the window is shown, and
    // no test runs.
    EXPECT_EQ((Log{L"box gui " + Text(IDS_PROGRAM_NAME) + L": " + (MessageFormat(IDS_FILE_DOES_NOT_EXIST) % missing).str(),
                   L"65 worker show"}),
              Run(L"-et \"" + missing + L"\""));
}

// The archive gets a known write time so the close entry shows that time given back after the add.
TEST_F(Processor, AddCreatesOrAddsAndGivesTheArchiveItsTimesBack)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f.txt", "data"));
    const std::wstring archive = dir_ / L"x.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(archive, "an archive"));
    // 6 May 2011; the close entry logs only its year, 2011.
    SYSTEMTIME day = {};
    day.wYear = 2011;
    day.wMonth = 5;
    day.wDay = 6;
    FILETIME time = {};
    SystemTimeToFileTime(&day, &time);
    // Opened only to set its times; no sharing while it is open.
    HANDLE file = CreateFileW(archive.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);

    // Move mode is the settings' add mode only while its add runs.
    EXPECT_EQ((Log{L"1 worker open " + archive + L" async=0",
                   L"8 worker add files=f.txt sources= async=0 exit=0 addMode=1"}),
              Run(L"-k -m -le3 \"" + archive + L"\" \"" + (dir_ / L"f.txt") + L"\""));
    // The move mode still holds while the add is unfinished.
    EXPECT_EQ(1, GetSettingManager()->GetArchiver().addMode.Get());
    EXPECT_EQ((Log{L"2 gui close " + archive + L" written 2011", L"7 gui exit"}), Finish(8, true));
    // The add's end puts the add mode back to what it was.
    EXPECT_EQ(0, GetSettingManager()->GetArchiver().addMode.Get());

    // After a failure no times are given back, and the program closes.
    g_recorder.Clear();
    // With -k and a failed add, the log after the completion holds the exit alone, no close.
    Run(L"-k -a \"" + archive + L"\" \"" + (dir_ / L"f.txt") + L"\"");
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(8, false));
}

// The -b letter changes the temporary folder setting for as long as the processor lives.
TEST_F(Processor, AnotherTemporaryFolderHoldsForTheRunOnly)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f.txt", "data"));
    ASSERT_TRUE(testsupport::MakeDirs(dir_ / L"temp"));
    Settings::Folders& folders = GetSettingManager()->GetFolders();
    const std::wstring before = folders.temporaryFolder.Get();
    Run(L"-b \"" + (dir_ / L"temp") + L"\" -a \"" + (dir_ / L"n.zip") + L"\" \"" + (dir_ / L"f.txt") + L"\"");
    EXPECT_EQ(dir_ / L"temp", folders.temporaryFolder.Get());
    // Destroying the processor is what restores the earlier folder.
    processor_.reset();
    EXPECT_EQ(before, folders.temporaryFolder.Get());

    // A folder that does not exist changes nothing.
    g_recorder.Clear();
    Run(L"-b \"" + (dir_ / L"none") + L"\" -a \"" + (dir_ / L"n.zip") + L"\" \"" + (dir_ / L"f.txt") + L"\"");
    // Checked while the second processor is still alive: an absent folder was never set.
    EXPECT_EQ(before, folders.temporaryFolder.Get());
}

// The password dialog offers the encryption methods only for a format that has a choice of
// them, and the method chosen there is the add's; a password given with the letter encrypts with
// the format's own method.
TEST_F(Processor, PasswordsAreAskedOnTheGuiThreadForTheArchivesFormatOrTakenFromTheLetter)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f.txt", "data"));
    const struct {
        const wchar_t* letter;
        const wchar_t* archive;
        const wchar_t* asked;   // the entry of the password dialog; none when the letter gives it
        const wchar_t* password;
        int encryptionMethod;
    } cases[] = {
        {L"-s", L"n.7z", L"67 gui password for 7z", L"asked", 0},
        {L"-s", L"n.zip", L"67 gui password for Zip", L"asked", 1},
        {L"-sSecret", L"n.7z", nullptr, L"Secret", 0},
        {L"-sSecret", L"n.zip", nullptr, L"Secret", 0},
    };
    // The encryption setting is reset each time because the dialog's recorder sets it to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(std::wstring(c.letter) + L" " + c.archive));
        g_recorder.Clear();
        GetSettingManager()->GetArchiver().encryption.Set(0);
        const Log log =
            Run(std::wstring(c.letter) + L" \"" + (dir_ / c.archive) + L"\" \"" + (dir_ / L"f.txt") + L"\"");
        // Two entries when the dialog was asked, one when the letter carried the password.
        ASSERT_EQ(c.asked ? 2u : 1u, log.size());
        if (c.asked) {
            EXPECT_EQ(c.asked, log[0]);
        }
        // The new archive's entry comes last, after any dialog.
        EXPECT_EQ(0u, log.back().find(L"0 worker new"));
        EXPECT_EQ(c.password, GetSettingManager()->GetArchiver().password.Get());
        // Example: with "-s" and a Zip archive the dialog stores method 1 and the new archive
        // takes it; with "-sSecret" both formats get 0.
        EXPECT_EQ(c.encryptionMethod, g_recorder.encryptionMethod.load());
    }
}

TEST_F(Processor, NothingToAddAndNoArchiveToDeleteFromEndTheProgram)
{
    // A pattern that matches nothing: the message comes from the worker and the program exits
    // without showing the window.
    EXPECT_EQ((Log{L"box worker " + Text(IDS_PROGRAM_NAME) + L": " + Text(IDS_NO_FILES_TO_WORK_ON), L"7 gui exit"}),
              Run(L"-a \"" + (dir_ / L"x.zip") + L"\" \"" + (dir_ / L"nothing*.here") + L"\""));
    g_recorder.Clear();
    const std::wstring missing = dir_ / L"missing.zip";
    // Deleting from a missing archive also ends with a worker message and the exit.
    EXPECT_EQ((Log{L"box worker " + Text(IDS_PROGRAM_NAME) + L": " + (MessageFormat(IDS_FILE_DOES_NOT_EXIST) % missing).str(),
                   L"7 gui exit"}),
              Run(L"-d \"" + missing + L"\""));
}

// Delete without patterns asks for the archive's items and passes all of them to the delete
// command.
TEST_F(Processor, DeleteTakesTheItemsThatMatch)
{
    const std::wstring archive = dir_ / L"x.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(archive, "an archive"));
    for (const wchar_t* name : {L"a.txt", L"README"}) g_recorder.items.push_back(boost::make_shared<ArchiveFile>(name));
    auto nested = boost::make_shared<ArchiveFile>(L"b.txt");
    // One item sits in a folder, so its full path is docs\b.txt.
    nested->SetFolderPath(L"docs");
    g_recorder.items.push_back(nested);
    Log log = Run(L"-d \"" + archive + L"\"");
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(L"66 worker items of " + archive, log[0]);
    // Without patterns every item goes, whether its path holds a dot or not (in the set's order).
    const std::wstring head = L"9 worker delete ", tail = L" dialog=0";
    ASSERT_EQ(0u, log[1].find(head)) << Utf8(log[1]);
    ASSERT_EQ(log[1].size() - tail.size(), log[1].rfind(tail)) << Utf8(log[1]);
    // The names lie between the fixed head and tail; a trailing "|" is added so the loop also
    // finds the last name, e.g. "a|b" becomes "a|b|" and yields "a" and "b".
    const std::wstring names = log[1].substr(head.size(), log[1].size() - head.size() - tail.size()) + L"|";
    std::vector<std::wstring> deleted;
    for (size_t begin = 0, end; (end = names.find(L'|', begin)) != std::wstring::npos; begin = end + 1)
        deleted.push_back(names.substr(begin, end - begin));
    // Sorted because the items come from a set whose order the test does not fix.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ((std::vector<std::wstring>{L"README", L"a.txt", L"docs\\b.txt"}), deleted);
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(9, true));
}

// Runs the long commands, whose value names a list file of paths.
class LongCommands : public Processor {
protected:
    std::wstring List(const std::vector<std::wstring>& paths, int count = -1)
    {
        // Each call writes a new file, list1, list2 and so on, so lists of one test never
        // overwrite each other; a count other than -1 is handed to the list document.
        const std::wstring path = dir_ / (L"list" + std::to_wstring(++lists_));
        EXPECT_TRUE(testsupport::WriteFileBytes(path, testsupport::ShellListDocument(paths, count)));
        return path;
    }
    std::vector<std::wstring> RunWord(const std::wstring& word, const std::wstring& list)
    {
        const std::vector<std::wstring> log = Run(L"--" + word + L" \"" + list + L"\"");
        // Every list read by a long command is deleted by the run.
        EXPECT_FALSE(FileExists(list)) << Utf8(word);
        return log;
    }
    int lists_ = 0;
};

TEST_F(LongCommands, OpenAndSettingsShowTheWindow)
{
    // Both long commands show the window from the worker, then do their work on the GUI thread.
    EXPECT_EQ((Log{L"65 worker show", L"15 gui open paths C:\\t\\b.zip"}), Run(L"--open-archive \"C:\\t\\b.zip\""));
    g_recorder.Clear();
    EXPECT_EQ((Log{L"65 worker show", L"50 gui settings"}), Run(L"--show-settings"));
}

TEST_F(LongCommands, AddCommandsProposeTheArchiveBesideTheFirstPath)
{
    const std::wstring data = dir_ / L"Data";
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\b.txt", "b"));
    const std::vector<std::wstring> files = {data + L"\\a.txt", data + L"\\b.txt"};

    // The archive name comes from the first path's folder: Data\a.txt proposes Data\Data.zip;
    // add-file passes it to the drop with its dialog and stays open.
    EXPECT_EQ((Log{L"65 worker show", L"14 gui drop on " + data + L"\\Data.zip [" + Join(files) + L"] dialog=1 exit=0"}),
              RunWord(L"add-file", List(files)));

    g_recorder.Clear();
    // The proposed archive does not exist yet, so a new archive is made from the paths.
    EXPECT_EQ((Log{L"0 worker new " + data + L"\\Data.zip sources=" + Join(files) + L" files= method= level=-1 addMode=0"}),
              RunWord(L"add-spec-file-name", List(files)));
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(0, false));

    g_recorder.Clear();
    ASSERT_TRUE(testsupport::WriteFileBytes(data + L"\\Data.zip", "there"));
    // Once Data.zip exists, the files are dropped on it from the worker without a dialog, and the
    // program closes after.
    EXPECT_EQ((Log{L"14 worker drop on " + data + L"\\Data.zip [" + Join(files) + L"] dialog=0 exit=1"}),
              RunWord(L"add-spec-file-name", List(files)));
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(14, false));

    // The last path is the target; all before it are added.
    g_recorder.Clear();
    EXPECT_EQ((Log{L"14 worker drop on " + data + L"\\t.zip [" + Join(files) + L"] dialog=0 exit=1"}),
              RunWord(L"add-drop-files", List({files[0], files[1], data + L"\\t.zip"})));
    // The target alone: nothing to add to it, and the program closes.
    g_recorder.Clear();
    // With a single path there is nothing to add, so the program exits at once.
    EXPECT_EQ(Log{L"7 gui exit"}, RunWord(L"add-drop-files", List({data + L"\\t.zip"})));
}

TEST_F(LongCommands, AddFileEndsItsRunWhenTheDialogClosesWithoutAnAdd)
{
    const std::wstring file = dir_ / L"Data\\a.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "a"));

    // The dialog started the add: the program stays open with the archive, and nothing failed.
    RunWord(L"add-file", List({file}));
    // A true completion, an add the dialog started, leaves the program open and the run not
    // failed.
    const size_t before = g_recorder.Log().size();
    CommandCompletion added = g_recorder.Completion(14);
    ASSERT_TRUE(added);
    added(true);
    EXPECT_EQ(before, g_recorder.Log().size()) << "no exit";
    EXPECT_FALSE(processor_->RunFailed());

    // Cancelled: the program closes, as after a cancelled operation.
    g_recorder.Clear();
    RunWord(L"add-file", List({file}));
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(14, false));
    // A false completion counts as a failed run and closes the program.
    EXPECT_TRUE(processor_->RunFailed());
}

TEST_F(LongCommands, MailMakesTheArchiveInTheRunsFolder)
{
    const std::vector<std::wstring> files = {dir_ / L"Data\\a.txt", dir_ / L"Data\\b.txt"};
    // Without the run's temporary folder nothing is made: the user hears why.
    if (TempsManager::Instance()->GetRunTempFolder().empty()) {
        EXPECT_EQ((Log{L"65 worker show", Box(IDS_NO_TEMP_FOLDER)}), RunWord(L"add-spec-file-email", List(files)));
        class NoQuestions : public ITempsManagerHandler {
            int AskUpdate(const std::wstring&) override { return KeepWatching; }
            bool UpdateArchive(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
            void ReportTempFolderError(const std::wstring&) override {}
            void ReportKeptFiles(const std::wstring&) override {}
        };
        static NoQuestions handler;
        TempsManager::Instance()->SetHandler(&handler);
        g_recorder.Clear();
    }
    const std::wstring runFolder = TempsManager::Instance()->GetRunTempFolder();
    ASSERT_FALSE(runFolder.empty());
    const std::wstring target = runFolder + L"\\Data.zip";
    // The archive is made in the run's folder under the name from the files' folder, Data.zip.
    EXPECT_EQ((Log{L"0 worker new " + target + L" sources=" + Join(files) + L" files= method= level=-1 addMode=0"}),
              RunWord(L"add-spec-file-email", List(files)));
    // On success the archive is mailed under its file name with its full path, then the program
    // exits.
    EXPECT_EQ((Log{L"3 gui mail Data.zip " + target, L"7 gui exit"}), Finish(0, true));

    g_recorder.Clear();
    RunWord(L"add-spec-file-email", List(files));
    // A failed make sends nothing.
    EXPECT_EQ(Log{L"7 gui exit"}, Finish(0, false));
}

TEST_F(LongCommands, ExtractCommandsChooseTheirDestinations)
{
    for (const wchar_t* name : {L"x.7z.001", L"x.7z.002", L"b.zip", L"my.notes.zip"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / name, "volume"));
    const std::wstring d = dir_.Path();
    // extract-archive passes no destination.
    EXPECT_EQ((Log{L"12 worker batch to [] archives [" + d + L"\\b.zip]", L"7 gui exit"}),
              RunWord(L"extract-archive", List({d + L"\\b.zip"})));
    g_recorder.Clear();
    // "To here" gives the archives' folder as the one destination, and keeps the list's order of
    // archives.
    EXPECT_EQ((Log{L"12 worker batch to [" + d + L"] archives [" + d + L"\\my.notes.zip|" + d + L"\\b.zip]", L"7 gui exit"}),
              RunWord(L"extract-tohere-archive", List({d + L"\\my.notes.zip", d + L"\\b.zip"})));
    g_recorder.Clear();
    // "To folder" uses a folder named after the first archive: my.notes.zip gives d\my.
    EXPECT_EQ((Log{L"12 worker batch to [" + d + L"\\my] archives [" + d + L"\\my.notes.zip|" + d + L"\\b.zip]", L"7 gui exit"}),
              RunWord(L"extract-tofolder-archive", List({d + L"\\my.notes.zip", d + L"\\b.zip"})));
    // Each archive into a folder of its own: the volumes of one set count once, with their folder.
    g_recorder.Clear();
    // The second volume x.7z.002 is dropped; x.7z.001 and b.zip get folders x and b.
    EXPECT_EQ((Log{L"12 worker batch to [" + d + L"\\x|" + d + L"\\b] archives [" + d + L"\\x.7z.001|" + d + L"\\b.zip]",
                   L"7 gui exit"}),
              RunWord(L"extract-tohere-using-filenames-archive",
                      List({d + L"\\x.7z.001", d + L"\\x.7z.002", d + L"\\b.zip"})));
    // A missing list names nothing: nothing is extracted and the program closes.
    g_recorder.Clear();
    // The list file does not exist, so the batch gets empty lists and still runs.
    EXPECT_EQ((Log{L"12 worker batch to [] archives []", L"7 gui exit"}), Run(L"--extract-tohere-archive \"" + (d + L"\\none") + L"\""));
}

TEST_F(LongCommands, ListsThatAreNotWholeAreRefusedAndOnlyListsAreDeleted)
{
    const std::vector<std::wstring> files = {dir_ / L"a.txt", dir_ / L"b.txt", dir_ / L"t.zip"};
    // Broken off before its last path: no file is taken for the target.
    EXPECT_EQ((Log{L"65 worker show", Box(IDS_CMDLINE_DAMAGED_LIST)}),
              RunWord(L"add-drop-files", List({files[0], files[1]}, 3)));
    g_recorder.Clear();
    // A list with an empty path is refused too.
    EXPECT_EQ((Log{L"65 worker show", Box(IDS_CMDLINE_DAMAGED_LIST)}), RunWord(L"add-drop-files", List({files[0], L""})));

    // A value that names an archive instead of a list: refused, and the archive stays.
    g_recorder.Clear();
    const std::wstring archive = dir_ / L"data.zip";
    // A file whose content is not a list, named where a list is expected.
    ASSERT_TRUE(testsupport::WriteFileBytes(archive, std::string("PK\x03\x04", 4) + "not a list"));
    // Run, not RunWord, because this file must not be deleted.
    EXPECT_EQ((Log{L"65 worker show", Box(IDS_CMDLINE_DAMAGED_LIST)}), Run(L"--extract-archive \"" + archive + L"\""));
    EXPECT_TRUE(FileExists(archive));
}

// Whether the run failed, as the program's exit code tells it: a refused command line, a
// refusal of the one-letter syntax, or an operation that reports failure (also a stop).
TEST_F(LongCommands, TheRunFailsWhenAnythingItAskedForFailed)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"f.txt", "data"));
    ASSERT_TRUE(testsupport::MakeDirs(dir_ / L"out"));
    const std::wstring archive = L"\"" + (dir_ / L"a.zip") + L"\"";
    // Marks cases where no completion is told after the run.
    const int none = -1;
    struct Case {
        std::wstring line;
        int finished;   // the command whose completion is then told
        bool ok;
        bool failed;
    } cases[] = {
        {L"--help", none, true, false},
        {L"-e -a x.zip", none, true, true},
        {L"-q", none, true, true},
        {L"-e " + archive + L" \"" + (dir_ / L"out") + L"\"", 13, true, false},
        {L"-e " + archive + L" \"" + (dir_ / L"out") + L"\"", 13, false, true},
        {L"-a " + archive + L" \"" + (dir_ / L"f.txt") + L"\"", 0, true, false},
        {L"-a " + archive + L" \"" + (dir_ / L"f.txt") + L"\"", 0, false, true},
        {L"-a " + archive + L" \"" + (dir_ / L"none*.txt") + L"\"", none, true, true},
        {L"-d \"" + (dir_ / L"missing.zip") + L"\"", none, true, true},
        {L"-et \"" + (dir_ / L"missing.zip") + L"\"", none, true, true},
        {L"--add-spec-file-name \"" + List({dir_ / L"f.txt"}) + L"\"", 0, true, false},
        {L"--add-spec-file-name \"" + List({dir_ / L"f.txt"}) + L"\"", 0, false, true},
        {L"--add-drop-files \"" + List({dir_ / L"t.zip"}) + L"\"", none, true, false},
        {L"--add-drop-files \"" + List({dir_ / L"f.txt", dir_ / L"t.zip"}) + L"\"", 14, false, true},
    };
    // Each case gets its own processor and is judged by RunFailed after its completion, if any.
    for (const Case& c : cases) {
        g_recorder.Clear();
        Run(c.line);
        // Finish is only called for cases that name a command; "none" is -1 and cannot be one.
        if (c.finished != none) Finish(static_cast<unsigned>(c.finished), c.ok);
        EXPECT_EQ(c.failed, processor_->RunFailed()) << Utf8(c.line);
    }

    // The batch tells its outcome through its completion before its command returns.
    for (bool extracted : {true, false}) {
        g_recorder.Clear();
        // The batch tells this value to its completion before its command returns, so no Finish is
        // needed.
        g_recorder.batchSucceeds = extracted;
        RunWord(L"extract-tohere-archive", List({dir_ / L"t.zip"}));
        EXPECT_EQ(!extracted, processor_->RunFailed());
    }
}

// An archive named on the command line that cannot be opened fails the run, whenever its open
// ends; the opens of other archives afterwards do not count.
TEST_F(LongCommands, TheArchiveItWasAskedToOpenDecidesTheRun)
{
    // The first report for the named archive decides; the path match ignores case, A.ZIP for
    // a.zip.
    for (bool opened : {true, false}) {
        g_recorder.Clear();
        Run(L"\"" + (dir_ / L"a.zip") + L"\"");
        // Another archive's failed open leaves the run unfailed.
        processor_->OnArchiveOpenEnded(dir_ / L"other.zip", false);
        EXPECT_FALSE(processor_->RunFailed());
        processor_->OnArchiveOpenEnded(dir_ / L"A.ZIP", opened);
        EXPECT_EQ(!opened, processor_->RunFailed());
        // A later, opposite report for the same archive does not change the outcome.
        processor_->OnArchiveOpenEnded(dir_ / L"a.zip", !opened);
        EXPECT_EQ(!opened, processor_->RunFailed());
    }
}

TEST_F(LongCommands, SeveralLongCommandsRunInTableOrder)
{
    // Given settings first and the open second, the open still runs before the settings, in table
    // order.
    EXPECT_EQ((Log{L"65 worker show", L"15 gui open paths C:\\b.zip", L"50 gui settings"}),
              Run(L"--show-settings --open-archive=C:\\b.zip"));
}

} // namespace
