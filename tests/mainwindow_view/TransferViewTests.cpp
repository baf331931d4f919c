// The archive view's side of drag and drop and the clipboard, in a stand-in frame over archives
// made by 7zz: what a drop leads to, when drops and pastes are taken, the wait for the
// extraction behind a drag or a copy, and the program's own offer on the clipboard. The
// commands the view runs are recorded; the extraction's is answered as the test says.
#include <gtest/gtest.h>

#include "application/CommandManager.h"
#include "application/ExtractCommands.h"
#include "application/OperationLauncher.h"
#include "application/TransferCommands.h"
#include "commands/CommandParams.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/FileDropList.h"
#include "framework/Module.h"
#include "mainwindow/view/ArchiveView.h"
#include "mainwindow/view/DropRules.h"
#include "mainwindow/view/TransferExtraction.h"
#include "mainwindow/view/TransferFolders.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "operations/DialogOpenGuard.h"
#include "RecordingCallback.h"
#include "resource.h"
#include "WindowTestSupport.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"
#include "ViewTestWindows.h"

#include <boost/make_shared.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

using Paths = std::vector<std::wstring>;

// The commands the view runs, recorded; the extraction ends as `extraction` says.
struct Recorded {
    std::vector<std::wstring> log;
    std::vector<ItemList> extracted;
    std::function<void(const CommandCompletion&)> extraction;
};

Recorded& Ran()
{
    static Recorded ran;
    return ran;
}

void RecordCommands()
{
    static bool done = false;
    if (done) return;
    done = true;
    CommandManager* table = &viewtest::Commands();
    table->SetParamCommand<void, const OpenArchiveParam&>(ECommand::OpenArchive, [](const OpenArchiveParam& record) {
        Ran().log.push_back(L"open " + record.GetArchivePath() + (record.GetAsync() ? L" async" : L""));
    });
    table->SetCommand(ECommand::UpdateTitle, [] { Ran().log.push_back(L"title"); });
    table->SetParamCommand<void, const DropArchiveParam&>(ECommand::DropFiles, [](const DropArchiveParam& record) {
        std::wstring entry = record.GetShowDialog() ? L"add-dropped dialog" : L"add";
        for (const std::wstring& path : record.GetPaths()) entry += L" " + path.substr(path.rfind(L'\\') + 1);
        Ran().log.push_back(entry);
    });
    table->SetParamCommand<void, const StdExtarctArchiveParam&>(
        ECommand::ExtractFromArchive, [](const StdExtarctArchiveParam& record) {
            Ran().log.push_back(L"extract");
            Ran().extracted.push_back(record.GetItems());
            if (Ran().extraction) Ran().extraction(record.GetOnFinish());
        });
}

class TransferViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        modeltest::UseEngineBesideTests();
        ProcessWindow::Instance();
        ::OleInitialize(nullptr);
        resources_ = ::LoadLibraryExW((BinDir() + L"\\Lexorn.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        SetResourceModule(resources_);
        dir_ = new TempDir();
        WriteFileBytes(*dir_ / L"data\\docs\\readme.txt", "read me");
        WriteFileBytes(*dir_ / L"data\\a.txt", "a");
        WriteFileBytes(*dir_ / L"data\\b.txt", "b");
        for (const std::string& command : {std::string("a tree.7z data"), std::string("a -tgzip one.gz data/a.txt")}) {
            RunResult made = Run7zz(command, UnixPath(dir_->Path()));
            EXPECT_EQ(0, made.exitCode) << made.output;
        }
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override
    {
        RecordCommands();
        Ran() = Recorded{};
        previousBoxes_ = SetMessageBoxPresenter(&boxes_);
        GetSettingManager()->GetView().ResetToDefaults();
        RECT frame{0, 0, 640, 480};
        ASSERT_TRUE(host_.Create(nullptr, &frame, L"transfer test"));
        view_ = boost::make_shared<ArchiveView>(host_.m_hWnd, &model_, viewtest::Commands(), nullptr);
        view_->SetTransferRequests(&transferCommands_);
        host_.client = view_->GetSplitterWindow();
        view_->InitView(false);
        view_->ApplyViewSettings();
        model_.AddObserver(view_);
        host_.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        SetMessageBoxPresenter(previousBoxes_);
        TempsManager::Instance()->CloseTempFolder();
        model_.CloseArchive();
        viewtest::PumpPending();
        host_.DestroyWindow();
        view_.reset();
    }

    // Opens the archive with its temporary folder, as the program does.
    void Open(const std::wstring& name)
    {
        TempsManager::Instance()->OpenTempFolder();
        auto callback = boost::make_shared<RecordingCallback>();
        ASSERT_TRUE(model_.OpenArchive(*dir_ / name, callback, false));
        ASSERT_TRUE(viewtest::PumpUntil([&] { return !view_->GetListItems().empty(); }));
    }

    // Puts a file list of "another program" on the clipboard.
    static void OfferAsAnotherProgram(const Paths& paths)
    {
        const std::vector<BYTE> block = fw::BuildDropFiles(paths);
        fw::GlobalBlock memory = fw::CopyToGlobal(block.data(), block.size());
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        if (::SetClipboardData(CF_HDROP, memory.Get())) memory.Release();
        ::CloseClipboard();
    }

    // Asks for the clipboard's file list as a program that pastes does, rendering the view's own
    // offer the way the frame does when the system asks it.
    Paths PasteAsAnotherProgram()
    {
        if (!::OpenClipboard(nullptr)) return Paths();
        if (::GetClipboardOwner() == host_.m_hWnd && !::GetClipboardData(CF_HDROP)) view_->RenderClipboardFiles();
        HANDLE data = ::GetClipboardData(CF_HDROP);
        Paths paths = data ? fw::ReadDropFiles(data) : Paths();
        ::CloseClipboard();
        return paths;
    }

    static TempDir* dir_;
    static HMODULE resources_;
    viewtest::RecordingBoxes boxes_;
    IMessageBoxPresenter* previousBoxes_ = nullptr;
    viewtest::ReflectingHost host_;
    ArchiveModel model_;
    TransferCommands transferCommands_{viewtest::Commands()};
    boost::shared_ptr<ArchiveView> view_;
};

TempDir* TransferViewTest::dir_ = nullptr;
HMODULE TransferViewTest::resources_ = nullptr;

TEST_F(TransferViewTest, ASingleArchiveOnAWindowWithoutOneIsOpenedAnythingElseOfferedForAdding)
{
    // Volumes of a set as names on disk: whether a first volume is there is all that counts.
    for (const wchar_t* name : {L"set.7z.001", L"set.7z.003", L"lone.7z.003"})
        ASSERT_TRUE(WriteFileBytes(*dir_ / name, "volume"));
    const struct {
        const char* what;
        const wchar_t* open;   // the archive open before the drop, or null
        Paths paths;
        std::vector<std::wstring> ran;
    } cases[] = {
        {"one archive", nullptr, {L"C:\\in\\x.7z"}, {L"open C:\\in\\x.7z async", L"title"}},
        {"an archive's extension in capitals", nullptr, {L"C:\\in\\X.ZIP"}, {L"open C:\\in\\X.ZIP async", L"title"}},
        {"a later volume of a set: its first volume", nullptr, {*dir_ / L"set.7z.003"},
         {L"open " + *dir_ / L"set.7z.001" + L" async", L"title"}},
        {"the first volume itself", nullptr, {*dir_ / L"set.7z.001"},
         {L"open " + *dir_ / L"set.7z.001" + L" async", L"title"}},
        {"a later volume without its first", nullptr, {*dir_ / L"lone.7z.003"},
         {L"title", L"add-dropped dialog lone.7z.003"}},
        {"a later volume while an archive is open", L"tree.7z", {*dir_ / L"set.7z.003"},
         {L"add-dropped dialog set.7z.003"}},
        {"a program", nullptr, {L"C:\\in\\setup.exe"}, {L"title", L"add-dropped dialog setup.exe"}},
        {"a file without extension", nullptr, {L"C:\\in\\notes"}, {L"title", L"add-dropped dialog notes"}},
        {"two archives", nullptr, {L"C:\\in\\x.7z", L"C:\\in\\y.zip"}, {L"add-dropped dialog x.7z y.zip"}},
        {"an archive while one is open", L"tree.7z", {L"C:\\in\\x.7z"}, {L"add-dropped dialog x.7z"}},
        {"files to an archive that takes none", L"one.gz", {L"C:\\in\\a.txt"}, {}},
        {"nothing", nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model_.CloseArchive();
        viewtest::PumpPending();
        if (c.open) Open(c.open);
        Ran().log.clear();
        boxes_.texts.clear();
        view_->OnFilesDropped(c.paths);
        EXPECT_EQ(c.ran, Ran().log);
        // Only the archive that refuses adding says why.
        EXPECT_EQ(c.open && std::wstring(c.open) == L"one.gz" ? 1u : 0u, boxes_.texts.size());
    }
    EXPECT_TRUE(NamesArchiveToOpen(L"C:\\x.tar.gz"));
    EXPECT_FALSE(NamesArchiveToOpen(L"C:\\folder.7z\\notes"));
}

TEST_F(TransferViewTest, DropsAreTakenUnlessADialogIsOpenAndPastesWhileAnArchiveIsOpen)
{
    EXPECT_TRUE(view_->CanAcceptDrop({L"C:\\in\\a.txt"})) << "with no archive open too";
    EXPECT_FALSE(view_->CanAcceptDrop({}));
    {
        DialogOpenGuard dialog;
        EXPECT_FALSE(view_->CanAcceptDrop({L"C:\\in\\a.txt"}));
    }
    EXPECT_TRUE(view_->CanAcceptDrop({L"C:\\in\\a.txt"}));

    OfferAsAnotherProgram({L"C:\\in\\a.txt"});
    EXPECT_FALSE(view_->CanPaste()) << "no archive open";
    Open(L"tree.7z");
    EXPECT_TRUE(view_->CanPaste());
    view_->OnPaste();
    EXPECT_EQ(std::vector<std::wstring>{L"add-dropped dialog a.txt"}, Ran().log);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(view_->CanPaste());
}

TEST_F(TransferViewTest, ACopyOffersTheEntriesWithoutTheParentEntryAndRendersThemOnceExtracted)
{
    Open(L"tree.7z");
    view_->GetTreeControl().SelectItem(2);   // data
    ASSERT_TRUE(viewtest::PumpUntil([&] { return view_->GetListItems().size() == 4; }));   // "..", docs, a.txt, b.txt

    Ran().extraction = [](const CommandCompletion& done) { done(true); };
    view_->OnCopy();
    EXPECT_EQ(host_.m_hWnd, ::GetClipboardOwner());
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_TRUE(Ran().extracted.empty()) << "nothing is extracted before anybody asks";

    const Paths paths = PasteAsAnotherProgram();
    ASSERT_EQ(1u, Ran().extracted.size());
    std::vector<std::wstring> names;
    for (const auto& item : Ran().extracted.front()) names.push_back(item->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"docs", L"a.txt", L"b.txt"}), names);
    ASSERT_EQ(3u, paths.size());
    EXPECT_EQ(L"a.txt", paths[1].substr(paths[1].rfind(L'\\') + 1));
    EXPECT_EQ(paths, PasteAsAnotherProgram()) << "read again";
    EXPECT_EQ(1u, Ran().extracted.size()) << "not extracted again";

    // An extraction that fails sets no list.
    Ran().extraction = [](const CommandCompletion& done) { done(false); };
    view_->OnCopy();
    EXPECT_TRUE(PasteAsAnotherProgram().empty());
    EXPECT_EQ(2u, Ran().extracted.size());
}

TEST_F(TransferViewTest, ClosingTheArchiveWithdrawsOnlyTheViewsOwnOffer)
{
    Open(L"tree.7z");
    view_->OnCopy();
    view_->ClearOwnClipboard();
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP));

    OfferAsAnotherProgram({L"C:\\in\\a.txt"});
    view_->ClearOwnClipboard();
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(Paths{L"C:\\in\\a.txt"}, PasteAsAnotherProgram());
}

// An extraction that ends from a later message, as one on the archive's worker thread does;
// the message that wakes the wait is then taken by another loop.
void EndLaterAndTakeTheWakeUp(const CommandCompletion& done)
{
    static CommandCompletion pending;
    pending = done;
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        pending(true);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_APP_EXTRACTIONDONE, WM_APP_EXTRACTIONDONE, PM_REMOVE)) {}
    });
}

// The wait behind a drag or a copy ends with the extraction however that ends, and leaves a
// request to quit for the program's own loop.
TEST_F(TransferViewTest, TheWaitForTheExtractionEndsWithItsEndWhateverElseHappens)
{
    Open(L"tree.7z");
    const ArchiveView::Items items = view_->GetListItems();
    const struct {
        const char* what;
        std::function<void(const CommandCompletion&)> extraction;
        bool result;
        bool quitLeft;
    } cases[] = {
        {"succeeds at once", [](const CommandCompletion& done) { done(true); }, true, false},
        {"fails or is stopped", [](const CommandCompletion& done) { done(false); }, false, false},
        {"ends later, its wake-up taken by another loop", &EndLaterAndTakeTheWakeUp, true, false},
        {"the program is told to quit first", [](const CommandCompletion&) { ::PostQuitMessage(7); }, false, true},
    };
    for (const auto& c : cases) {
        Ran().extraction = c.extraction;
        EXPECT_EQ(c.result, ExtractForTransfer(nullptr, &transferCommands_, *dir_ / L"out", items, false)) << c.what;
        MSG quit{};
        EXPECT_EQ(c.quitLeft, ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) << c.what;
        if (c.quitLeft) EXPECT_EQ(7u, quit.wParam);
    }
}

// The view's extractions run as the program runs them: command 10's handler with the real engine,
// the operation's progress logic and its progress window.
class EngineTransfers : public ITransferRequests, public IExtractCommandsHost {
public:
    explicit EngineTransfers(ArchiveModel& model) : model_(model), commands_(model, *this) {}

    void OpenArchive(const std::wstring&) override {}
    void UpdateTitle() override {}
    void OfferFiles(const std::vector<std::wstring>&) override {}
    void ExtractItems(const std::wstring& folder, const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                      boost::function<void(bool)> completion) override
    {
        commands_.StdExtractFromArchive(StdExtarctArchiveParam(folder, items, completion));
    }

    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion,
                                                               const std::vector<std::wstring>& archives) override
    {
        return ::CreateOperationCallback(nullptr, &model_, operation, completion, archives);
    }
    IExtractSource* GetExtractSource() override { return nullptr; }
    void OpenFolderWindow(const std::wstring&) override {}

private:
    ArchiveModel& model_;
    ExtractCommands commands_;
};

// The program that asked for the files of a drag or a copy hears the end of their extraction,
// not the end of its progress window: taking a window down may wait for the window system
// (without a window manager, for 2 s), and that wait is no part of the answer. The window goes
// once the answer is given.
TEST_F(TransferViewTest, TheAnswerComesAtTheExtractionsEndAndTheProgressWindowGoesAfterIt)
{
    Open(L"tree.7z");
    const HINSTANCE previous = fw::GetModule().SetResourceInstance(resources_);
    EngineTransfers engine(model_);
    const std::wstring out = *dir_ / L"answered";

    const bool extracted = ExtractForTransfer(nullptr, &engine, out, view_->GetListItems(), false);
    // Nothing has run on this thread since the answer.
    const HWND progress = wintest::ShownWindowWithChild(IDC_PROGRESS_BAR);
    const bool takesInput = progress && ::IsWindowEnabled(progress);
    const std::string extractedFile = ReadFileBytes(out + L"\\data\\docs\\readme.txt");
    EXPECT_TRUE(viewtest::PumpUntil([] { return wintest::ShownWindowWithChild(IDC_PROGRESS_BAR) == nullptr; })) << "the window goes afterwards";
    fw::GetModule().SetResourceInstance(previous);

    EXPECT_TRUE(extracted);
    EXPECT_EQ("read me", extractedFile) << "the files are there when the answer comes";
    ASSERT_TRUE(progress) << "the answer waited for the progress window to go";
    EXPECT_FALSE(takesInput) << "the ended operation's window takes no input meanwhile";
    EXPECT_FALSE(::IsWindow(progress));
}

class NamesTwice : public ITempsManager {
public:
    std::wstring GetRunTempFolder() override { return std::wstring(); }
    std::wstring GetTempFolder() override { return folder; }
    std::wstring GetUniqueTempPath() override { return folder.empty() ? folder : folder + L"\\Ravo1A2"; }
    std::wstring GetTempFileName(const std::wstring& name) override { return name; }
    void SetHandler(ITempsManagerHandler*) override {}
    void OpenTempFolder() override {}
    void CloseTempFolder() override {}
    void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void UnregisterFile(const std::wstring&) override {}
    void CheckModifiedFiles() override {}
    void CheckAllModifiedFiles() override {}
    std::wstring folder;
};

TEST(TransferFolders, ADragAndACopyNeverShareAFolder)
{
    TempDir dir;
    NamesTwice temps;
    EXPECT_EQ(L"", FreshTransferFolder(temps, {}));
    temps.folder = dir.Path();
    const std::wstring first = FreshTransferFolder(temps, {});
    EXPECT_EQ(dir / L"Ravo1A2", first);
    const std::wstring second = FreshTransferFolder(temps, {first});
    EXPECT_NE(first, second);
    EXPECT_EQ(0u, second.find(dir.Path() + L"\\"));
    ASSERT_TRUE(MakeDirs(second));
    const std::wstring third = FreshTransferFolder(temps, {first});
    EXPECT_NE(first, third);
    EXPECT_NE(second, third) << "a folder on disk is taken too";
}

} // namespace
