// The whole road of a file viewed from an archive: extracted by the engine into the temporary
// folder of the open archive, changed on disk, offered by the temporary files manager,
// confirmed through the handler's question, written back by the engine's update, and checked
// with the independent 7zz.
#include "AddFilesTestSupport.h"
#include "SettingManager.h"
#include "Tarnel.h"
#include "TempsHandler.h"
#include "TempsManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Answers every question of the engine with "go on"; records whether the operation ended well.
class QuietCallback : public IClientCallback {
public:
    ECallbackResult Start() override { return ResultContinue; }
    ECallbackResult Finish(bool success) override
    {
        finished = true;
        succeeded = success;
        return ResultContinue;
    }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring&, EArchiveError code) override
    {
        errors.push_back(code);
        return ResultContinue;
    }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 const FILETIME&) override
    {
        return ResultContinue;
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultSkip; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }

    bool finished = false;
    bool succeeded = false;
    std::vector<EArchiveError> errors;
};

int FindItem(IArchiveObject& archive, const std::wstring& path)
{
    boost::shared_ptr<const ArchItemList> items;
    if (!archive.GetItems(items) || !items) return -1;
    for (size_t index = 0; index < items->size(); ++index)
        if ((*items)[index].path == path) return static_cast<int>(index);
    return -1;
}

TEST(WriteBack, AFileChangedInTheViewerGoesBackIntoTheArchive)
{
    addtest::UseLexornResources();
    SetWorkingDir(testsupport::BinDir().c_str());
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\doc.txt", "original text"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\other.txt", "untouched"));
    auto made = testsupport::Run7zz("a -t7z ../data.7z doc.txt other.txt", testsupport::UnixPath(dir / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring archivePath = dir / L"data.7z";

    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    ASSERT_TRUE(archive->Open(archivePath, boost::make_shared<QuietCallback>()));

    // The application's write-back: the changed file replaces its item in the open archive.
    int updates = 0;
    TempsHandler handler([&](const std::vector<std::pair<std::wstring, std::wstring>>& files,
                             const std::wstring& password) {
        ++updates;
        EXPECT_TRUE(password.empty());
        std::vector<uint32_t> replaced;
        for (const auto& file : files) {
            int index = FindItem(*archive, file.second);
            if (index >= 0) replaced.push_back(static_cast<uint32_t>(index));
        }
        auto callback = boost::make_shared<QuietCallback>();
        return archive->Update(files, replaced, callback) && callback->succeeded;
    });

    auto& folders = GetSettingManager()->GetFolders();
    AssignWithoutSaving(folders.temporaryFolder, dir / L"temp");
    TempsManager manager;
    manager.SetHandler(&handler);
    manager.OpenTempFolder();

    // Viewing the file: the engine extracts it into a new folder inside the archive's
    // temporary folder.
    const std::wstring viewFolder = manager.GetUniqueTempPath();
    ASSERT_FALSE(viewFolder.empty());
    const int item = FindItem(*archive, L"doc.txt");
    ASSERT_GE(item, 0);
    ExtractSelection selection;
    selection[static_cast<uint32_t>(item)] = manager.GetTempFileName(L"doc.txt");
    ASSERT_TRUE(archive->Extract(selection, viewFolder, boost::make_shared<QuietCallback>()));
    const std::wstring viewed = viewFolder + L"\\" + manager.GetTempFileName(L"doc.txt");
    ASSERT_EQ("original text", testsupport::ReadFileBytes(viewed));
    manager.RegisterFile(viewed, L"doc.txt", L"");

    // The viewer saves; the user comes back to the main window and answers Yes.
    ::Sleep(TempsManager::ExtractionSettleMs + 100);
    ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "changed in the viewer"));
    addtest::RecordingPresenter boxes;
    boxes.answer = IDYES;
    for (int waited = 0; waited < 10000 && boxes.boxes.empty(); waited += 50) {
        ::Sleep(50);
        manager.CheckModifiedFiles();
    }
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(viewed));
    EXPECT_EQ(1, updates);
    archive->Close();

    auto content = testsupport::Run7zz("e -so " + testsupport::ShellQuote(testsupport::UnixPath(archivePath)) +
                                       " doc.txt 2>/dev/null");
    ASSERT_EQ(0, content.exitCode) << content.output;
    EXPECT_EQ("changed in the viewer", content.output);
    auto other = testsupport::Run7zz("e -so " + testsupport::ShellQuote(testsupport::UnixPath(archivePath)) +
                                     " other.txt 2>/dev/null");
    EXPECT_EQ("untouched", other.output);
    auto test = testsupport::Run7zz("t " + testsupport::ShellQuote(testsupport::UnixPath(archivePath)));
    EXPECT_EQ(0, test.exitCode) << test.output;

    // The write-back has run, so closing the archive deletes its temporary folder.
    const std::wstring archiveFolder = manager.GetTempFolder();
    manager.CloseTempFolder();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(archiveFolder.c_str()));
}

} // namespace
