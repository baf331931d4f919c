// The dropped-files dialog without its window: the proposed archive, the refusals of a typed
// target, what Add means for the open archive, and the front's Add driven through a stand-in
// for the window, with the program's commands recorded.
#include "AddFilesTestSupport.h"
#include "application/AddDroppedFiles.h"
#include "commands/CommandParams.h"
#include "dialogs/splitdrop/AddDroppedDlg.h"
#include "dialogs/splitdrop/DroppedFilesTarget.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "operations/IOperationDialogs.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "SplitDropTestSupport.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;
using splitdroptest::RecordedCommands;

// A single item keeps its name with its last extension replaced by zip, several are named after
// their folder, a folder with a trailing separator after itself, a drive root's items after the
// first item, a share's after the share, and forward slashes come out as backslashes; an open
// archive is proposed as it is.
TEST(DroppedFilesTarget, TheProposalIsNamedAfterTheDroppedItems)
{
    struct Case {
        std::vector<std::wstring> paths;
        const wchar_t* openArchive;
        const wchar_t* proposal;
    } cases[] = {
        {{L"D:\\data\\report.doc"}, L"", L"D:\\data\\report.zip"},
        {{L"D:\\data\\a.txt", L"D:\\data\\b.txt", L"D:\\data\\c.txt"}, L"", L"D:\\data\\data.zip"},
        {{L"D:\\data\\photos\\"}, L"", L"D:\\data\\photos.zip"},
        {{L"D:\\data\\README"}, L"", L"D:\\data\\README.zip"},
        {{L"D:\\data\\backup.tar.gz"}, L"", L"D:\\data\\backup.tar.zip"},
        {{L"D:/data/report.doc"}, L"", L"D:\\data\\report.zip"},
        // Items of a drive root: never E:\E:.zip (a stream of a file named E:).
        {{L"E:\\a.txt", L"E:\\b.txt"}, L"", L"E:\\a.zip"},
        {{L"E:\\music", L"E:\\b.txt"}, L"", L"E:\\music.zip"},
        {{L"E:\\a.txt"}, L"", L"E:\\a.zip"},
        {{L"\\\\server\\share\\x.doc", L"\\\\server\\share\\y.doc"}, L"", L"\\\\server\\share\\share.zip"},
        // An open archive takes them.
        {{L"D:\\data\\report.doc"}, L"C:\\archives\\open.7z", L"C:\\archives\\open.7z"},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the first dropped path of the case.
        SCOPED_TRACE(testsupport::Utf8(c.paths.front()));
        EXPECT_EQ(c.proposal, ProposeDroppedArchivePath(c.paths, c.openArchive));
    }
}

class DroppedFilesRules : public ::testing::Test {
protected:
    // Set once for the suite: resources, working folder and the command recorder; SetUp empties
    // the recorder before each test.
    static void SetUpTestSuite()
    {
        addtest::UseLexornResources();
        SetWorkingDir(testsupport::BinDir().c_str());
        RecordedCommands::Install();
    }
    void SetUp() override { RecordedCommands::Clear(); }

    // An empty list comes back when no compressors are reported, which the test that needs them
    // asserts against.
    static std::vector<CompressorInfo> Formats()
    {
        boost::shared_ptr<std::vector<CompressorInfo>> formats = GetAvailableCompressors();
        return formats ? *formats : std::vector<CompressorInfo>();
    }

    TempDir dir;
    addtest::RecordingPresenter boxes;
};

TEST_F(DroppedFilesRules, ATargetMustNameAnArchiveTypeThatTakesTheItems)
{
    struct Case {
        const wchar_t* target;
        size_t count;
        int refusal;
        // An accepted target has textId 0; the extension is reported as typed, as ZIP shows, and
        // is empty when the name has none or ends in a dot.
        const wchar_t* extension;
    } cases[] = {
        {L"D:\\data\\report", 1, IDS_PATH_NOT_USABLE, L""},
        {L"D:\\data\\report.", 1, IDS_PATH_NOT_USABLE, L""},
        {L"D:\\data\\report.doc", 1, IDS_NO_TYPE_FOR_EXTENSION, L"doc"},
        {L"D:\\data\\report.gz", 2, IDS_SINGLE_FILE_TYPE, L"gz"},
        {L"D:\\data\\report.bz2", 3, IDS_SINGLE_FILE_TYPE, L"bz2"},
        {L"D:\\data\\report.gz", 1, 0, L"gz"},
        {L"D:\\data\\report.ZIP", 3, 0, L"ZIP"},
        {L"D:\\data\\report.7z", 3, 0, L"7z"},
        {L"D:\\data\\report.tar", 3, 0, L"tar"},
    };
    const std::vector<CompressorInfo> formats = Formats();
    ASSERT_FALSE(formats.empty());
    // Single-file types such as gz and bz2 take one item only; refusals come in order: no usable
    // extension, no type for it, too many items for the type.
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.target));
        const DroppedTargetRefusal refusal = CheckDroppedTargetType(c.target, c.count, formats);
        EXPECT_EQ(c.refusal, refusal.textId);
        EXPECT_EQ(c.extension, refusal.extension);
    }
}

TEST_F(DroppedFilesRules, AddingClosesTheOpenArchiveOnlyForAnotherTarget)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"open.zip", "x"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"other.zip", "x"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"set.zip.001", "x"));
    struct Case {
        const wchar_t* target;
        bool volumes;
        bool archiveOpen;
        DroppedAddAction action;
        bool close;
    } cases[] = {
        {L"open.zip", false, true, DroppedAddAction::AddToOpenArchive, false},
        {L"OPEN.zip", false, true, DroppedAddAction::AddToOpenArchive, false},
        {L"other.zip", false, true, DroppedAddAction::OpenAndAdd, true},
        {L"other.zip", false, false, DroppedAddAction::OpenAndAdd, false},
        {L"new.zip", false, true, DroppedAddAction::CreateArchive, true},
        {L"new.zip", true, false, DroppedAddAction::CreateArchive, false},
        {L"set.zip", true, true, DroppedAddAction::RefuseExistingVolumes, false},
        {L"set.zip", false, false, DroppedAddAction::CreateArchive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.target));
        // An empty path stands for no archive being open.
        const DroppedAddPlan plan =
            PlanDroppedAdd(dir / c.target, c.volumes, c.archiveOpen ? dir / L"open.zip" : std::wstring());
        EXPECT_EQ(static_cast<int>(c.action), static_cast<int>(plan.action));
        EXPECT_EQ(c.close, plan.closeOpenArchive);
    }
}

// The window as the front sees it: it answers Add at once (or Cancel), calling the front as the
// real window does.
class FakeDroppedWindow : public IAddDroppedDlgImpl {
public:
    explicit FakeDroppedWindow(IAddDroppedDlgHandler& handler) : handler_(handler) {}

    // Returns 1 for an accepted Add and 2 for Cancel or when every typed target was refused.
    int DoModal(const std::wstring&) override
    {
        // With pressAdd false the window closes at once without calling the handler.
        if (!pressAdd) return 2;
        // Add: a refused target keeps the dialog open, so the user types another.
        for (const std::wstring& target : typedTargets) {
            archivePath = target;
            if (handler_.Validate()) {
                handler_.OnAdd();
                return 1;
            }
        }
        return 2;
    }
    double GetVolumeSize() override { return 0; }
    int GetVolumeSizeIndex() override { return volumeIndex; }
    // The file list is asked back from the handler, so it is the dialog's own list that the add
    // gets.
    void GetSelectedFiles(std::vector<std::wstring>& files) override { handler_.GetFiles(files); }
    bool GetEncrypt() override { return encrypt; }
    bool GetIncludeHidden() override { return false; }
    bool GetStoreFullPaths() override { return false; }
    bool GetIncludeSubfolders() override { return true; }
    bool GetArchiveAttributeOnly() override { return false; }
    bool GetOptionBit5() override { return false; }
    int GetAddMode() override { return 0; }
    void SetEncrypt(bool) override {}
    void SetIncludeHidden(bool) override {}
    void SetStoreFullPaths(bool) override {}
    void SetIncludeSubfolders(bool) override {}
    void SetArchiveAttributeOnly(bool) override {}
    void SetOptionBit5(bool) override {}
    void SetAddMode(int) override {}
    void EnableMaskOptions(bool) override {}
    void SetInfoText(const std::wstring& text) override { infoText = text; }
    void SetTitle(const std::wstring&) override {}
    void AddVolumeSizePreset(int, const std::wstring&) override {}
    // These stay -1 until the dialog calls them, so a test can tell never set from disabled.
    void EnableSplit(bool enable) override { split = enable ? 1 : 0; }
    void EnableEncryption(bool enable) override { encryption = enable ? 1 : 0; }

    void SetFileCountText(size_t count) override { fileCount = count; }
    void SetArchivePath(const std::wstring& path) override { archivePath = path; }
    std::wstring GetArchivePath() override { return archivePath; }
    void SetLayout(bool value) override { expanded = value; }
    HWND GetWindow() override { return nullptr; }

    bool pressAdd = true;
    bool encrypt = false;
    std::wstring infoText;
    std::vector<std::wstring> typedTargets;
    int volumeIndex = -1;
    size_t fileCount = 0;
    std::wstring archivePath;
    int expanded = -1;
    int split = -1;
    int encryption = -1;

private:
    IAddDroppedDlgHandler& handler_;
};

class DroppedFilesFront : public DroppedFilesRules {
protected:
    // The advanced settings start at zero for each test; the drop is two files and the folder sub,
    // which holds one more file.
    DroppedFilesFront()
    {
        GetSettingManager()->GetArchiver().advSettings.Set(0);
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"sub\\c.txt"})
            EXPECT_TRUE(testsupport::WriteFileBytes(dir / (std::wstring(L"data\\") + name), "text"));
        paths = {dir / L"data\\a.txt", dir / L"data\\b.txt", dir / L"data\\sub"};
    }

    // Runs the dialog; the window types each target in turn until one is accepted.
    FakeDroppedWindow& Run(const std::vector<std::wstring>& targets, const std::wstring& proposal = std::wstring())
    {
        // The dialog calls this factory with its handler and gets the fake back; the fixture keeps
        // the window so tests can read what the dialog set, and the next line relies on window
        // being set by the time the constructor returns.
        dialog.reset(new AddDroppedDlg(paths, &model, [this](IAddDroppedDlgHandler& handler) {
            window = boost::make_shared<FakeDroppedWindow>(handler);
            window->encrypt = encrypt;
            return window;
        }));
        window->typedTargets = targets;
        // An empty target list makes the window press Cancel.
        if (targets.empty()) window->pressAdd = false;
        // AddDroppedFiles runs only when Init returns true, and is given the recorded commands and
        // the dialog's choice.
        addStarted = dialog->Init(proposal) && AddDroppedFiles(RecordedCommands::Commands(), &model, dialog->GetChoice());
        return *window;
    }

    ArchiveModel model;
    std::vector<std::wstring> paths;
    std::unique_ptr<AddDroppedDlg> dialog;
    boost::shared_ptr<FakeDroppedWindow> window;
    bool encrypt = false;      // the Encrypt box as the window reports it
    bool addStarted = false;   // what the dialog and the add of its choice answered
};

TEST_F(DroppedFilesFront, ANewArchiveIsCreatedFromTheDroppedItems)
{
    // The dialog reports three dropped items and offers both volumes and encryption for a new
    // archive.
    FakeDroppedWindow& shown = Run({dir / L"data\\data.zip"});
    EXPECT_TRUE(addStarted);
    EXPECT_EQ(3u, shown.fileCount);
    EXPECT_EQ(dir / L"data\\data.zip", window->archivePath);
    EXPECT_EQ(1, shown.split) << "volumes are offered for a new archive";
    EXPECT_EQ(1, shown.encryption);
    ASSERT_EQ(1u, RecordedCommands::newArchives.size());
    const NewArchiveParam& created = RecordedCommands::newArchives[0];
    EXPECT_EQ(dir / L"data\\data.zip", created.GetArchivePath());
    EXPECT_TRUE(created.GetSources().empty());
    EXPECT_EQ(L"Zip", created.GetProperties().formatName);
    std::vector<std::wstring> names;
    // Leading slashes are stripped from each stored name before the names are sorted for
    // comparison.
    for (const auto& file : created.GetFiles()) names.push_back(file.second.substr(file.second.find_first_not_of(L'/')));
    std::sort(names.begin(), names.end());
    // A dropped folder keeps its subfolders, whatever the box shows.
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"sub", L"sub/c.txt"}), names);
    // Creating a new archive closes nothing, opens nothing and adds to no open archive.
    EXPECT_TRUE(RecordedCommands::closes == 0 && RecordedCommands::opens.empty() && RecordedCommands::adds.empty());
    // Bit 4 of the advanced settings is expected to be set after the Add.
    EXPECT_TRUE(GetSettingManager()->GetArchiver().advSettings.Get() & (1u << 4)) << "stored as set";
}

TEST_F(DroppedFilesFront, RefusedTargetsKeepTheDialogOpenWithTheirReason)
{
    // The first three targets are refused in turn, each with an information box under the
    // program's name, and the fourth, a 7z, is accepted.
    Run({dir / L"data\\pack", dir / L"data\\pack.doc", dir / L"data\\pack.gz", dir / L"data\\pack.7z"});
    ASSERT_EQ(3u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_PATH_NOT_USABLE), boxes.boxes[0].text);
    EXPECT_EQ((MessageFormat(IDS_NO_TYPE_FOR_EXTENSION) % L"doc").str(), boxes.boxes[1].text);
    EXPECT_EQ((MessageFormat(IDS_SINGLE_FILE_TYPE) % L"gz").str(), boxes.boxes[2].text);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), box.caption);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), box.style & MB_ICONMASK);
    }
    ASSERT_EQ(1u, RecordedCommands::newArchives.size());
    EXPECT_EQ(dir / L"data\\pack.7z", RecordedCommands::newArchives[0].GetArchivePath());
}

TEST_F(DroppedFilesFront, CancelChangesNothing)
{
    GetSettingManager()->GetArchiver().advSettings.Set(0);
    // With Cancel no command is recorded and the settings zeroed above stay zero.
    Run({});
    EXPECT_FALSE(addStarted);
    EXPECT_TRUE(RecordedCommands::newArchives.empty());
    EXPECT_EQ(0u, GetSettingManager()->GetArchiver().advSettings.Get()) << "the options are stored only on Add";
}

TEST_F(DroppedFilesFront, AnExistingArchiveIsOpenedAndTheItemsAddedOnceItIsOpen)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"old.zip", "an archive"));
    Run({dir / L"old.zip"});
    EXPECT_TRUE(addStarted) << "the add follows the open";
    ASSERT_EQ(1u, RecordedCommands::opens.size());
    const OpenArchiveParam& open = RecordedCommands::opens[0];
    EXPECT_EQ(dir / L"old.zip", open.GetArchivePath());
    // An existing archive is opened asynchronously with a finish callback; the add waits for that
    // callback.
    EXPECT_TRUE(open.GetAsync());
    EXPECT_TRUE(RecordedCommands::adds.empty()) << "nothing is added before the open has ended";
    ASSERT_TRUE(open.GetOnFinish());

    dialog.reset();   // the dialog is gone when the open ends
    window.reset();
    // The callback is called after the dialog and window are destroyed, so it must hold what it
    // needs itself; a false result adds nothing, true adds once.
    open.GetOnFinish()(false);
    EXPECT_TRUE(RecordedCommands::adds.empty());
    open.GetOnFinish()(true);
    ASSERT_EQ(1u, RecordedCommands::adds.size());
    const AddToArchiveParam& add = RecordedCommands::adds[0];
    // The four entries are the two files, the folder and its file, as for a new archive; the add
    // runs asynchronously and the program does not exit after it.
    EXPECT_EQ(4u, add.GetFiles().size());
    EXPECT_TRUE(add.GetAsync());
    EXPECT_FALSE(add.GetExitWhenDone());
    EXPECT_TRUE(add.GetSources().empty());
}

// Asks for new passwords as the password dialog would, answering with one.
class NewPasswords : public IOperationDialogs {
public:
    // AskPassword answers with an empty answer; AskNewPassword records whether methods were
    // offered and always answers with a typed password.
    PasswordAnswer AskPassword(const std::wstring&, bool, bool, HWND) override { return {}; }
    bool AskNewPassword(bool showMethod, std::wstring& password) override
    {
        methodsOffered.push_back(showMethod);
        password = L"typed";
        return true;
    }
    void ShowTestResults(const TestResults&, const std::wstring&, bool, unsigned) override {}

    std::vector<bool> methodsOffered;
};

// A target typed over the proposed one: the compression line, the method and level of the add
// and the password dialog's methods follow the format the typed name gives, as after Browse;
// the options the user set stay.
TEST_F(DroppedFilesFront, TheOptionsFollowTheFormatOfTheTypedTarget)
{
    const struct {
        const wchar_t* target;
        const wchar_t* format;
        const wchar_t* compression;   // as the line shows it
        bool methodsOffered;
    } cases[] = {
        {L"data\\data.7z", L"7z", L": LZMA, Normal ", false},
        {L"data\\data.zip", L"Zip", L": Deflate, Ultra ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.target));
        RecordedCommands::Clear();
        // The stored Zip method is reset before each case so both cases start from the same
        // settings.
        GetSettingManager()->GetArchiver().compressionMethod.Set({{L"Zip", {L"Deflate", 5u}}});
        NewPasswords passwords;
        // For this scope the password questions go to passwords instead of a real dialog.
        OperationDialogsReplacement replacement(passwords);
        encrypt = true;
        FakeDroppedWindow& shown = Run({dir / c.target});
        // The proposal for these paths is still data.zip, so the 7z case types over it.
        EXPECT_EQ(dir / L"data\\data.zip", ProposeDroppedArchivePath(paths, L"")) << "typed over the proposal";
        EXPECT_TRUE(addStarted);
        EXPECT_NE(std::wstring::npos, shown.infoText.find(c.compression)) << testsupport::Utf8(shown.infoText);
        EXPECT_EQ(std::vector<bool>{c.methodsOffered}, passwords.methodsOffered);
        ASSERT_EQ(1u, RecordedCommands::newArchives.size());
        const CompressorProperties properties = RecordedCommands::newArchives[0].GetProperties();
        EXPECT_EQ(c.format, properties.formatName);
        // The new archive command carries no method name and a level index of -1, alongside the
        // format of the typed name.
        EXPECT_EQ(L"", properties.methodName) << "the format's own method";
        EXPECT_EQ(-1, properties.levelIndex);
        EXPECT_TRUE(properties.encrypt) << "the options set stay";
    }
}

TEST_F(DroppedFilesFront, VolumesForAnExistingTargetAreRefused)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"vol.zip.001", "a volume"));
    // The dialog is built here rather than through Run because the volume preset must be set on
    // the window before Init runs.
    dialog.reset(new AddDroppedDlg(paths, &model, [this](IAddDroppedDlgHandler& handler) {
        window = boost::make_shared<FakeDroppedWindow>(handler);
        return window;
    }));
    window->typedTargets = {dir / L"vol.zip"};
    // Index 0 selects the first preset, so volumes are asked for while vol.zip.001 already exists.
    window->volumeIndex = 0;   // the first preset
    // Init returns false, the refusal is shown in one box, and neither a create nor an open is
    // recorded.
    EXPECT_FALSE(dialog->Init(std::wstring())) << "refused after the dialog closed";
    EXPECT_TRUE(RecordedCommands::newArchives.empty());
    EXPECT_TRUE(RecordedCommands::opens.empty());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ((MessageFormat(IDS_OPERATION_NOT_ALLOWED) % IDS_REASON_CANNOT_ADD % L"splited").str(),
              boxes.boxes[0].text);
    EXPECT_EQ((MessageFormat(IDS_OPERATION_NOT_ALLOWED_CAPTION) % IDS_REASON_CANNOT_ADD_TITLE).str(),
              boxes.boxes[0].caption);
}

} // namespace
