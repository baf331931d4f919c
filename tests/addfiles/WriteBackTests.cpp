// The whole road of a file viewed from an archive, with the real engine and the real operation
// logics: the extraction for viewing registers the file through the viewed-files registry,
// the editor changes it, the temporary files manager offers it, the user answers Yes, and the
// update operation adds it to the model's open archive. 7zz checks the archive afterwards.
#include "addfiles/ArchiveWriteBack.h"
#include "addfiles/TempsHandler.h"
#include "AddFilesTestSupport.h"
#include "ChangeReports.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "model/ArchiveModel.h"
#include "progress/CallbackFactory.h"
#include "progress/ViewedFiles.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

using testsupport::TempDir;

namespace {

// Answers every question of the engine with "go on", for opening an archive directly.
class QuietCallback : public IClientCallback {
public:
    ECallbackResult Start() override { return ResultContinue; }
    ECallbackResult Finish(bool) override { return ResultContinue; }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring&, EArchiveError) override { return ResultContinue; }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override
    {
        return ResultContinue;
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultSkip; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }
};

// Dispatches what is queued for this thread now.
void DispatchQueued()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Dispatches this thread's messages as they come until done() holds; false after the timeout.
bool DispatchUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        DispatchQueued();
        if (done()) return true;
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

std::string Quoted(const std::wstring& path) { return testsupport::ShellQuote(testsupport::UnixPath(path)); }

std::string ReadWith7zz(const std::wstring& archive, const std::string& item, const std::string& password = "")
{
    auto run = testsupport::Run7zz("e -so " + (password.empty() ? std::string() : "-p" + password + " ") +
                                   Quoted(archive) + " " + item + " 2>/dev/null");
    return run.exitCode == 0 ? run.output : "<failed>";
}

testsupport::TempDir* g_settingsDir = nullptr;

class WriteBackRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ProcessWindow::Instance();   // this thread is the GUI thread
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        addtest::UseLexornResources();
        SetWorkingDir(testsupport::BinDir().c_str());
        g_settingsDir = new TempDir;
        GetSettingManager()->Load(*g_settingsDir / L"Settings.xml");
        CreateMessageFactory();
    }
    static void TearDownTestSuite() { ReleaseMessageFactory(); }

    WriteBackRoad()
    {
        ISettingManager* settings = GetSettingManager();
        settings->GetGeneral().longOperationsAudioAlert.Set(false);
        settings->GetArchiver().password.Set(std::wstring());
        settings->GetArchiver().extractingForView.Set(false);
        AssignWithoutSaving(settings->GetFolders().temporaryFolder, dir / L"temp");
        reports.Attach(manager);
        manager.SetHandler(&handler);
        boxes.answer = IDYES;
    }

    // An archive of 7zz with the given files, each holding its name's text unless given.
    std::wstring Make(const std::wstring& name, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::string& password = "")
    {
        const std::wstring source = dir / (L"src-" + name);
        std::string names;
        for (const auto& file : files) {
            EXPECT_TRUE(testsupport::WriteFileBytes(source + L"\\" + testsupport::Wide(file.first), file.second));
            names += " " + file.first;
        }
        const std::wstring archive = dir / name;
        auto made = testsupport::Run7zz("a -t7z " + (password.empty() ? std::string() : "-p" + password + " -mhe=off ") +
                                            Quoted(archive) + names,
                                        testsupport::UnixPath(source));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return archive;
    }

    boost::shared_ptr<Archive> Open(const std::wstring& path)
    {
        auto archive = model.OpenArchive(path, boost::make_shared<QuietCallback>(), false);
        EXPECT_TRUE(archive);
        manager.OpenTempFolder();   // what the open command's completion does
        return archive;
    }

    // Extracts one item of the open archive into a new folder of the archive's temporary
    // folder, through the extraction logic, as viewing does (or as a plain extraction).
    std::wstring Extract(const std::wstring& itemPath, bool forView)
    {
        boost::shared_ptr<Archive> archive = model.GetArchive();
        auto item = archive ? archive->FindItem(itemPath, false) : boost::shared_ptr<ArchiveItem>();
        EXPECT_TRUE(item) << testsupport::Utf8(itemPath);
        if (!item) return std::wstring();
        const std::wstring folder = manager.GetUniqueTempPath();
        GetSettingManager()->GetArchiver().extractingForView.Set(forView);
        bool ended = false;
        ArchiveOperationInitializer init;
        init.model = &model;
        init.completion = [&ended](bool) { ended = true; };
        archive->ExtractSelection(folder, ArchiveItemVector{item}, GetCallbackFactory()->Create(OpExtract, init), true);
        EXPECT_TRUE(DispatchUntil([&ended] { return ended; }, 60000));
        DispatchQueued();
        GetSettingManager()->GetArchiver().extractingForView.Set(false);
        if (forView) registered_ = ::GetTickCount();
        return folder + L"\\" + item->GetName();
    }

    // The user's save comes after the time in which a change is taken for the extraction's own.
    void PassSettlingTime()
    {
        while (::GetTickCount() - registered_ <= TempsManager::ExtractionSettleMs) ::Sleep(10);
    }

    // The main window is activated once every change of the file has been reported; the boxes
    // shown by then.
    size_t BoxesOnActivation(const std::wstring& path)
    {
        EXPECT_TRUE(reports.Flush(tempstest::ChangeReports::FolderOf(path)));
        manager.CheckModifiedFiles();
        return boxes.boxes.size();
    }

    TempDir dir;
    tempstest::ChangeReports reports;
    ArchiveModel model;
    TempsManager manager;
    ArchiveWriteBack road{model, manager, nullptr};
    TempsHandler handler{road.Function()};
    ViewedFileRegistryInstallation installation{&road};
    addtest::RecordingPresenter boxes;

private:
    DWORD registered_ = 0;
};

TEST_F(WriteBackRoad, AFileChangedInTheViewerGoesBackIntoTheArchive)
{
    struct Case {
        const char* what;
        std::string password;
    } cases[] = {{"plain", ""}, {"encrypted", "secret"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.boxes.clear();
        const std::wstring path = Make(testsupport::Wide(std::string(c.what) + ".7z"),
                                       {{"doc.txt", "original text"}, {"other.txt", "untouched"}}, c.password);
        auto archive = Open(path);
        ASSERT_TRUE(archive);
        // The password the user typed when the archive's items were listed or extracted before.
        GetSettingManager()->GetArchiver().password.Set(testsupport::Wide(c.password));
        const std::wstring viewed = Extract(L"doc.txt", true);
        const std::wstring extracted = Extract(L"other.txt", false);
        ASSERT_EQ("original text", testsupport::ReadFileBytes(viewed));
        ASSERT_EQ("untouched", testsupport::ReadFileBytes(extracted));
        // The write-back must take the password the file was extracted with.
        GetSettingManager()->GetArchiver().password.Set(std::wstring());

        // The viewer saves, another program changes the plainly extracted file, and the user
        // comes back to the main window and answers Yes.
        PassSettlingTime();
        ASSERT_TRUE(testsupport::WriteFileBytes(extracted, "not viewed"));
        ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "changed in the viewer"));
        ASSERT_EQ(1u, BoxesOnActivation(viewed));
        EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(viewed));
        EXPECT_TRUE(reports.Flush(tempstest::ChangeReports::FolderOf(extracted)));
        EXPECT_EQ(1u, BoxesOnActivation(viewed)) << "only the viewed file is offered, once";
        EXPECT_EQ(testsupport::Wide(c.password), GetSettingManager()->GetArchiver().password.Get());

        // The model lists the archive again after the update.
        auto item = archive->FindItem(L"doc.txt", false);
        ASSERT_TRUE(item);
        EXPECT_EQ(std::string("changed in the viewer").size(), item->GetSize());
        EXPECT_EQ("changed in the viewer", ReadWith7zz(path, "doc.txt", c.password));
        EXPECT_EQ("untouched", ReadWith7zz(path, "other.txt", c.password));
        auto test = testsupport::Run7zz("t " + (c.password.empty() ? std::string() : "-p" + c.password + " ") +
                                        Quoted(path));
        EXPECT_EQ(0, test.exitCode) << test.output;
        if (!c.password.empty()) {
            EXPECT_EQ("<failed>", ReadWith7zz(path, "doc.txt", "wrong")) << "written encrypted";
        }

        // Written back: closing the archive deletes its temporary folder without a word.
        const std::wstring folder = manager.GetTempFolder();
        model.CloseArchive();
        manager.CloseTempFolder();
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder.c_str()));
        EXPECT_EQ(1u, boxes.boxes.size());
    }
}

// The archive the file came from is closed or replaced before the user came back: the question
// is still asked, but nothing goes into another archive, and the changed file stays where the
// user is told.
TEST_F(WriteBackRoad, AChangedFileNeverGoesIntoAnotherArchive)
{
    struct Case {
        const char* what;
        bool openAnother;
    } cases[] = {{"another archive opened", true}, {"archive closed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.boxes.clear();
        const std::wstring source = Make(L"source.7z", {{"doc.txt", "original text"}});
        const std::wstring other = Make(L"other.7z", {{"b.txt", "b"}});
        ASSERT_TRUE(Open(source));
        const std::wstring viewed = Extract(L"doc.txt", true);
        const std::wstring folder = manager.GetTempFolder();
        PassSettlingTime();
        ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "changed in the viewer"));
        ASSERT_TRUE(reports.Flush(tempstest::ChangeReports::FolderOf(viewed)));

        if (c.openAnother) {
            ASSERT_TRUE(Open(other));
        } else {
            model.CloseArchive();
            manager.CloseTempFolder();
        }
        ASSERT_EQ(2u, boxes.boxes.size());
        EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(viewed)) << "asked before the folder went";
        EXPECT_NE(std::wstring::npos, boxes.boxes[1].text.find(folder)) << "told where the file stays";
        EXPECT_EQ("changed in the viewer", testsupport::ReadFileBytes(viewed));
        EXPECT_EQ("original text", ReadWith7zz(source, "doc.txt"));
        auto listing = testsupport::Run7zz("l " + Quoted(other));
        EXPECT_EQ(std::string::npos, listing.output.find("doc.txt")) << listing.output;

        model.CloseArchive();
        manager.CloseTempFolder();
        testsupport::RunUnix("rm -rf " + Quoted(folder) + " " + Quoted(dir / L"src-source.7z") + " " +
                             Quoted(dir / L"src-other.7z") + " " + Quoted(source) + " " + Quoted(other));
    }
}

// The update itself cannot write the archive (the file is read-only): the file is not counted
// as written back, and when the archive's folder goes it is offered once more, kept, and the
// user is told where.
TEST_F(WriteBackRoad, AFileWhoseUpdateFailsIsKept)
{
    const std::wstring path = Make(L"locked.7z", {{"doc.txt", "original text"}});
    ASSERT_TRUE(Open(path));
    const std::wstring viewed = Extract(L"doc.txt", true);
    const std::wstring folder = manager.GetTempFolder();
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    PassSettlingTime();
    ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "changed in the viewer"));
    ASSERT_EQ(2u, BoxesOnActivation(viewed)) << "asked, then the update has told why it failed";
    EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(viewed));
    EXPECT_FALSE(model.GetArchive()) << "a failed update closes the archive in the model";
    EXPECT_EQ("original text", ReadWith7zz(path, "doc.txt"));

    manager.CloseTempFolder();
    ASSERT_EQ(3u, boxes.boxes.size()) << "the failed write-back is not asked again";
    EXPECT_NE(std::wstring::npos, boxes.boxes[2].text.find(folder));
    EXPECT_EQ("changed in the viewer", testsupport::ReadFileBytes(viewed));
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
