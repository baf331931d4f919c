// Names that differ only in case are one file on Windows. Adding into an archive made by 7zz
// where case counts, end to end: the model's file check, the real engine and the operations'
// own logics behind the callback that carries their calls to this (the GUI) thread. Only the
// progress window is left out.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "foundation/MessageBoxPresenter.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "OperationLogicTest.h"
#include "progress/ModifyProgressLogics.h"
#include "RecordingCallback.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// Notes every box the operation shows, answering it as OK, so that a box says what went wrong
// rather than holding the test up.
class NotedBoxes : public IMessageBoxPresenter {
public:
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, unsigned) override
    {
        texts.push_back(Utf8(text));
        return IDOK;
    }
    int ShowCustomBox(HWND, const std::wstring&, const ControlList& controls, const CancelHook&) override
    {
        std::string text;
        for (const auto& control : controls) text += Utf8(control->GetPlainText());
        texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

class CaseOnlyNames : public OperationLogicTest {
protected:
    void SetUp() override
    {
        OperationLogicTest::SetUp();
        previousBoxes_ = SetMessageBoxPresenter(&boxes_);
    }

    void TearDown() override
    {
        SetMessageBoxPresenter(previousBoxes_);
        OperationLogicTest::TearDown();
    }

    // Runs the shell commands in the folder, made first.
    void Shell(const std::wstring& folder, const std::string& commands)
    {
        ASSERT_TRUE(MakeDirs(folder));
        const RunResult result = RunUnix(commands, UnixPath(folder));
        ASSERT_EQ(0, result.exitCode) << result.output;
    }

    NotedBoxes boxes_;

private:
    IMessageBoxPresenter* previousBoxes_ = nullptr;
};

// Add Files into the folder the view shows, as the add command passes it (add new clear for the
// freshening modes 2 and 4). The archive's Docs holds Readme.TXT older than the disk's
// readme.txt and NOTES.txt newer than the disk's notes.txt: each mode replaces by its rule, under
// the archive's spelling, and a moving mode deletes only the source it stored.
TEST_F(CaseOnlyNames, EachAddModeReplacesTheItemWhoseNameDiffersOnlyInCaseByItsRule)
{
    struct Case {
        int addMode;
        const char* readme;   // what Docs/Readme.TXT holds afterwards
        const char* notes;    // what Docs/NOTES.txt holds afterwards
        bool readmeOnDisk, notesOnDisk;
    };
    const Case cases[] = {
        {0, "NEWER", "OLDER", true, true},        {1, "NEWER", "OLDER", false, false},
        {2, "NEWER", "ARCHIVED", true, true},     {3, "NEWER", "ARCHIVED", true, true},
        {4, "NEWER", "ARCHIVED", false, true},    {5, "NEWER", "ARCHIVED", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addMode);
        const std::wstring root = dir_ / (L"mode" + std::to_wstring(c.addMode));
        Shell(root + L"\\stage\\Docs",
              "printf ARCHIVED > Readme.TXT && printf ARCHIVED > NOTES.txt && "
              "touch -d '2022-01-01 12:00' Readme.TXT NOTES.txt && cd .. && 7zz a ../x.7z Docs");
        Shell(root + L"\\src", "printf NEWER > readme.txt && touch -d '2025-01-01 12:00' readme.txt && "
                               "printf OLDER > notes.txt && touch -d '2019-01-01 12:00' notes.txt");
        const std::wstring archivePath = root + L"\\x.7z";

        GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(c.addMode));
        auto archive = model_.OpenArchive(archivePath, boost::make_shared<RecordingCallback>(), false);
        ASSERT_TRUE(archive);
        ASSERT_TRUE(archive->SetCurrentFolder(L"Docs"));
        completions_ = 0;
        CompressorProperties settings;
        settings.formatName = L"7z";
        const bool addNew = c.addMode != 2 && c.addMode != 4;
        archive->AddFiles({{root + L"\\src\\readme.txt", L"readme.txt"}, {root + L"\\src\\notes.txt", L"notes.txt"}},
                          addNew, settings, Callback<AddProgressLogic>(), true, true);
        ASSERT_TRUE(WaitForCompletion());
        EXPECT_TRUE(succeeded_);
        EXPECT_EQ(std::vector<std::string>{}, boxes_.texts);
        boxes_.texts.clear();

        EXPECT_EQ((std::vector<std::string>{"Docs", "Docs/NOTES.txt", "Docs/Readme.TXT"}), PathsWith7zz(archivePath));
        EXPECT_EQ(c.readme, ItemWith7zz(archivePath, "Docs/Readme.TXT"));
        EXPECT_EQ(c.notes, ItemWith7zz(archivePath, "Docs/NOTES.txt"));
        EXPECT_EQ(0, Run7zz("t " + ShellQuote(UnixPath(archivePath))).exitCode);
        EXPECT_EQ(c.readmeOnDisk, Exists(root + L"\\src\\readme.txt"));
        EXPECT_EQ(c.notesOnDisk, Exists(root + L"\\src\\notes.txt"));
        model_.CloseArchive();
    }
}

// Writing a viewed file back names its item exactly: in an archive that holds Doc.txt and
// doc.txt, each goes back into its own item and the other stays as it was.
TEST_F(CaseOnlyNames, AWriteBackReplacesTheItemItCameFromAmongNamesThatDifferOnlyInCase)
{
    struct Case {
        const wchar_t* folder;   // the folders' names differ in more than case, as on Windows they must
        const char* item;
        const char* other;
    } cases[] = {{L"lower", "doc.txt", "Doc.txt"}, {L"upper", "Doc.txt", "doc.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const std::wstring root = dir_ / c.folder;
        Shell(root + L"\\stage", "printf upper > Doc.txt && printf lower > doc.txt && 7zz a ../x.7z Doc.txt doc.txt");
        const std::wstring archivePath = root + L"\\x.7z";
        const std::string before = ItemWith7zz(archivePath, c.other);
        ASSERT_TRUE(WriteFileBytes(root + L"\\viewed\\" + Wide(c.item), "changed in the viewer"));

        auto archive = model_.OpenArchive(archivePath, boost::make_shared<RecordingCallback>(), false);
        ASSERT_TRUE(archive);
        completions_ = 0;
        CompressorProperties settings;
        settings.formatName = archive->GetFormatName();
        archive->AddFiles({{root + L"\\viewed\\" + Wide(c.item), Wide(c.item)}}, true, settings,
                          Callback<UpdateProgressLogic>(), true, false);
        ASSERT_TRUE(WaitForCompletion());
        EXPECT_TRUE(succeeded_);
        EXPECT_EQ(std::vector<std::string>{}, boxes_.texts);
        boxes_.texts.clear();

        EXPECT_EQ((std::vector<std::string>{"Doc.txt", "doc.txt"}), PathsWith7zz(archivePath));
        EXPECT_EQ("changed in the viewer", ItemWith7zz(archivePath, c.item));
        EXPECT_EQ(before, ItemWith7zz(archivePath, c.other));
        model_.CloseArchive();
    }
}

} // namespace
