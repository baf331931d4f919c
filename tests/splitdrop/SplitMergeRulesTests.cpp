// The split and merge dialog without its window: the volume-size reader, and the front's
// checks and choices driven through a stand-in for the window. The archives are plain files:
// only their sizes and names matter here.
#include "AddFilesTestSupport.h"
#include "dialogs/splitdrop/SplitMergeDlg.h"
#include "dialogs/splitdrop/VolumeSizeText.h"
#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::TempDir;

TEST(VolumeSizeText, ReadsANumberWithAnOptionalUnit)
{
    // Each case gives the text, whether it is read, and the bytes it yields when read; the units
    // are powers of 1024, e.g. "1.5 mb" is 1.5 × 1048576 = 1572864 and "700" with no unit is 700 ×
    // 1024 = 716800.
    struct Case {
        const wchar_t* text;
        bool accepted;
        uint64_t bytes;
    } cases[] = {
        {L"700", true, 716800},             // a bare number counts in kilobytes
        {L"1.5 mb", true, 1572864},
        {L"2GB", true, 2147483648ull},
        {L"100 bytes", true, 100},
        {L"1 byte", true, 1},
        {L"3 B", true, 3},
        {L"  5k", true, 5120},
        {L"5 kb extra", true, 5120},        // the first word is the unit
        {L"650 MB - CD", true, 681574400},  // a preset's label
        {L"7 ", true, 7168},                // only space after the number
        {L"0", true, 0},                    // read; the dialog refuses it on its own
        {L"", false, 0},
        {L"   ", false, 0},
        {L"abc", false, 0},
        {L"-5", false, 0},
        {L"5 tb", false, 0},
        {L"1.2.3 mb", false, 0},
        {L".", false, 0},
        {L"5 kib", false, 0},
        {L"2 gigabytes", false, 0},
        {L"17179869184 gb", false, 0},      // 2^64 bytes: no longer fits
        {L"99999999999999999999999", false, 0},
    };
    // size starts at 12345, so a refused text is shown to leave the output untouched rather than
    // zeroing it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.text));
        uint64_t size = 12345;
        EXPECT_EQ(c.accepted, ParseVolumeSize(c.text, size));
        EXPECT_EQ(c.accepted ? c.bytes : 12345u, size);
    }
}

// The window as the front sees it: values in members, enabled states recorded.
class FakeSplitMergeWindow : public ISplitMergeDlgImpl {
public:
    // No window is shown: the tests call OnInitDialog and OnOk on the front directly.
    INT_PTR DoModal() override { return IDOK; }
    std::wstring GetSplitPath() override { return splitPath; }
    std::wstring GetMergePath() override { return mergePath; }
    bool GetSplitDeleteSource() override { return splitDelete; }
    bool GetMergeDeleteSource() override { return mergeDelete; }
    void EnableSplitControls(bool enable) override { splitControls = enable; }
    void EnableSplitOptions(bool enable) override { splitOptions = enable; }
    void EnableMergeControls(bool enable) override { mergeControls = enable; }
    void EnableMergeRadio(bool enable) override { mergeRadio = enable; }
    bool IsSplit() override { return split; }
    void SetSplitPath(const std::wstring& path) override { splitPath = path; }
    void SetMergePath(const std::wstring& path) override { mergePath = path; }
    void SetSplitMode(bool value) override { split = value; }
    void AddSizePreset(int stringId) override { presets.push_back(stringId); }
    // A negative sizeIndex reports an index equal to the number of presets added, past every
    // preset's own index, so the front takes the typed text instead of a preset.
    int GetSizeIndex() override { return sizeIndex < 0 ? static_cast<int>(presets.size()) : sizeIndex; }
    std::wstring GetSizeText() override { return sizeText; }
    // There is no window, so any message box goes through the recording presenter.
    HWND GetWindow() override { return nullptr; }
    bool GetSplitOpenResult() override { return splitOpen; }
    bool GetMergeOpenResult() override { return mergeOpen; }
    void SetSplitOpenResult(bool value, bool enable) override
    {
        splitOpen = value;
        splitOpenEnabled = enable;
    }
    void SetMergeOpenResult(bool value, bool enable) override
    {
        mergeOpen = value;
        mergeOpenEnabled = enable;
    }

    std::wstring splitPath, mergePath, sizeText;
    int sizeIndex = -1;   // -1: a typed size
    bool split = true, splitDelete = false, mergeDelete = false, splitOpen = false, mergeOpen = false;
    // -1 means the front never called that Enable method; a call stores 0 or 1, which the tests
    // compare against.
    int splitControls = -1, splitOptions = -1, mergeControls = -1, mergeRadio = -1;
    // Both start enabled, so a false value proves the front greyed the option out.
    bool splitOpenEnabled = true, mergeOpenEnabled = true;
    std::vector<int> presets;
};

CompressorInfo ZipFormat()
{
    CompressorInfo zip;
    zip.name = L"Zip";
    zip.extensions = {L"zip"};
    return zip;
}

class SplitMergeRules : public ::testing::Test {
protected:
    // Loads the resources, so LoadResourceString returns the real texts that the messages are
    // compared with.
    static void SetUpTestSuite() { addtest::UseLexornResources(); }

    // A file of the size, standing in for an archive.
    std::wstring MakeFile(const std::wstring& name, size_t size)
    {
        const std::wstring path = dir / name;
        EXPECT_TRUE(testsupport::WriteFileBytes(path, std::string(size, 'x')));
        return path;
    }

    // A front over a stand-in window, initialised as the real window does when it opens.
    SplitMergeDlg& Dialog(const std::wstring& archive, bool volumeSet)
    {
        auto window = std::unique_ptr<FakeSplitMergeWindow>(new FakeSplitMergeWindow);
        // The raw pointer is kept before the window moves into the dialog, which owns it from then
        // on; the next call replaces the dialog and its window, so fake is always reset to point
        // at the new one.
        fake = window.get();
        SplitMergeSource source;
        source.isVolumeSet = volumeSet;
        source.archivePath = archive;
        source.format = ZipFormat();
        dialog.reset(new SplitMergeDlg(source, std::move(window)));
        // Called by hand, as the real window would do on opening, so the mode, paths and presets
        // are set before the test reads them.
        dialog->OnInitDialog();
        return *dialog;
    }

    std::wstring Text(int id) { return LoadResourceString(id); }

    TempDir dir;
    addtest::RecordingPresenter boxes;
    std::unique_ptr<SplitMergeDlg> dialog;
    FakeSplitMergeWindow* fake = nullptr;
};

TEST_F(SplitMergeRules, ASingleArchiveOpensInTheSplitModeAndASetInTheMergeMode)
{
    const std::wstring single = MakeFile(L"data.zip", 3000);
    Dialog(single, false);
    EXPECT_TRUE(fake->split);
    // Enable methods received true or false, stored as 1 or 0.
    EXPECT_EQ(1, fake->splitControls);
    EXPECT_EQ(0, fake->mergeRadio);
    EXPECT_EQ(0, fake->mergeControls);
    // The split path proposed by default is the archive's name plus ".001".
    EXPECT_EQ(single + L".001", fake->splitPath);
    const std::vector<int> presets = {IDS_VOLUME_1_2_MB, IDS_VOLUME_1_44_MB, IDS_VOLUME_2_8_MB, IDS_VOLUME_16_MB,
                                      IDS_VOLUME_32_MB,  IDS_VOLUME_64_MB,   IDS_VOLUME_650_MB, IDS_VOLUME_700_MB,
                                      IDS_VOLUME_4_GB,   IDS_VOLUME_4_7_GB,  IDS_VOLUME_OTHER_SIZE};
    EXPECT_EQ(presets, fake->presets);

    const std::wstring first = MakeFile(L"x.zip.001", 1000);
    Dialog(first, true);
    EXPECT_FALSE(fake->split);
    EXPECT_EQ(0, fake->splitControls);
    EXPECT_EQ(1, fake->mergeRadio);
    EXPECT_EQ(1, fake->mergeControls);
    // The merge target is the first volume's path with its ".001" removed.
    EXPECT_EQ(dir / L"x.zip", fake->mergePath);

    // The user may still split a set again.
    fake->split = true;
    // OnModeChanged reads the mode from IsSplit again and switches which controls are enabled.
    dialog->OnModeChanged();
    EXPECT_EQ(1, fake->splitControls);
    EXPECT_EQ(0, fake->mergeControls);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SplitMergeRules, TheSizeAndTheDestinationAreCheckedBeforeTheDialogCloses)
{
    // 2 MiB is 2097152 bytes: "2048" (2048 × 1024) and "2 mb" both equal it and are refused as too
    // large, while "2097151 b", one byte less, is accepted.
    const std::wstring archive = MakeFile(L"data.zip", 2 * 1024 * 1024);   // 2 MB
    // A zero message means the case is accepted and volumeSize must be the result; a target ending
    // in ".002" or with an extension other than the format's is refused, while a different base
    // name or a different letter case is accepted.
    struct Case {
        const wchar_t* sizeText;
        int sizeIndex;
        const wchar_t* target;   // the split path's name
        int message;             // 0: accepted
        uint64_t volumeSize;
    } cases[] = {
        {L"", -1, L"data.zip.001", IDS_SPLIT_ENTER_SIZE, 0},
        {L"abc", -1, L"data.zip.001", IDS_SPLIT_SIZE_INVALID, 0},
        {L"-5", -1, L"data.zip.001", IDS_SPLIT_SIZE_INVALID, 0},
        {L"5 tb", -1, L"data.zip.001", IDS_SPLIT_SIZE_INVALID, 0},
        {L"2048", -1, L"data.zip.001", IDS_SPLIT_SIZE_TOO_LARGE, 0},   // the archive's own size
        {L"2 mb", -1, L"data.zip.001", IDS_SPLIT_SIZE_TOO_LARGE, 0},
        {L"2097151 b", -1, L"data.zip.001", 0, 2097151},                // one byte less
        {L"0", -1, L"data.zip.001", IDS_SPLIT_SIZE_ZERO, 0},
        {L"700", -1, L"data.zip.001", 0, 716800},
        {L"1.5 mb", -1, L"data.zip.001", 0, 1572864},
        // A preset splits at its exact size, whatever its label rounds to.
        {L"1.44 MB - floppy disk", 1, L"data.zip.001", 0, 1457664},
        {L"700", -1, L"data.zip.002", IDS_PATH_NOT_USABLE, 0},
        {L"700", -1, L"data.txt.001", IDS_PATH_NOT_USABLE, 0},
        {L"700", -1, L"data.ZIP.001", 0, 716800},
        {L"700", -1, L"other.zip.001", 0, 716800},
    };
    // Each case builds a fresh dialog, so no earlier case's state leaks into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(std::wstring(c.sizeText) + L" / " + c.target));
        boxes.boxes.clear();
        Dialog(archive, false);
        fake->sizeText = c.sizeText;
        fake->sizeIndex = c.sizeIndex;
        fake->splitPath = dir / c.target;
        // OnOk returns whether the dialog may close; a refusal shows exactly one error box
        // captioned with the program's name.
        const bool accepted = dialog->OnOk();
        EXPECT_EQ(c.message == 0, accepted);
        if (c.message != 0) {
            ASSERT_EQ(1u, boxes.boxes.size());
            EXPECT_EQ(Text(c.message), boxes.boxes[0].text);
            EXPECT_EQ(Text(IDS_PROGRAM_NAME), boxes.boxes[0].caption);
            EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes.boxes[0].style & MB_ICONMASK);
            continue;
        }
        EXPECT_TRUE(boxes.boxes.empty());
        const SplitMergeChoice choice = dialog->GetChoice();
        EXPECT_TRUE(choice.split);
        EXPECT_EQ(c.volumeSize, choice.volumeSize);
        // The caller puts ".001" back.
        EXPECT_EQ(fake->splitPath.substr(0, fake->splitPath.size() - 4), choice.targetPath);
    }
}

TEST_F(SplitMergeRules, AnExistingDestinationIsReplacedOnlyWhenTheUserAgrees)
{
    // The 40000-byte archive is larger than the 10 KB (10240-byte) volume, so only the existing
    // volumes prompt the question.
    const std::wstring archive = MakeFile(L"data.zip", 40000);
    MakeFile(L"data.zip.001", 10);
    MakeFile(L"data.zip.002", 10);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        boxes.boxes.clear();
        boxes.answer = answer;
        Dialog(archive, false);
        fake->sizeText = L"10";
        // Only Yes lets the dialog close; either way exactly one yes/no box naming the first
        // volume is shown.
        EXPECT_EQ(answer == IDYES, dialog->OnOk());
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(dir / L"data.zip.001"));
        EXPECT_EQ(static_cast<unsigned>(MB_YESNO), boxes.boxes[0].style & MB_TYPEMASK);
        // Either way the old volumes stay: they are replaced only by a complete new set.
        EXPECT_TRUE(FileExists(dir / L"data.zip.001"));
        EXPECT_TRUE(FileExists(dir / L"data.zip.002"));
        EXPECT_TRUE(FileExists(archive));
    }

    // Merging onto an existing archive replaces it in the operation, not here.
    const std::wstring first = MakeFile(L"set.zip.001", 500);
    // An existing merge target also prompts a question; Yes accepts it and leaves both files in
    // place.
    MakeFile(L"set.zip", 10);
    boxes.boxes.clear();
    boxes.answer = IDYES;
    Dialog(first, true);
    EXPECT_TRUE(dialog->OnOk());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_TRUE(FileExists(dir / L"set.zip"));
    EXPECT_TRUE(FileExists(first));
    const SplitMergeChoice choice = dialog->GetChoice();
    EXPECT_FALSE(choice.split);
    EXPECT_EQ(dir / L"set.zip", choice.targetPath);
    // A merge has no volume size, so the choice carries 0.
    EXPECT_EQ(0u, choice.volumeSize);
}

// New volumes over the very set that is read: the question is asked, and Yes leaves the set in
// place (the split itself writes the new volumes beside it and swaps them in at the end).
TEST_F(SplitMergeRules, SplittingASetOverItselfAsksAndKeepsTheSet)
{
    const std::wstring first = MakeFile(L"x.zip.001", 3000);
    MakeFile(L"x.zip.002", 3000);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        boxes.boxes.clear();
        boxes.answer = answer;
        Dialog(first, true);
        fake->split = true;
        fake->sizeText = L"2";
        // The path differs only in letter case but still names the open set, which turns off the
        // options to delete or open.
        fake->splitPath = dir / L"X.ZIP.001";   // the same set, however it is spelt
        dialog->OnPathChanged();
        EXPECT_EQ(0, fake->splitOptions) << "nothing to delete or open: it is the open set";
        EXPECT_EQ(answer == IDYES, dialog->OnOk());
        ASSERT_EQ(1u, boxes.boxes.size());
        // Writing over the set being read uses the IDS_ASK_MERGE_OVER_VOLUMES question, and
        // neither answer removes a volume.
        EXPECT_EQ(Text(IDS_ASK_MERGE_OVER_VOLUMES), boxes.boxes[0].text);
        EXPECT_TRUE(FileExists(first));
        EXPECT_TRUE(FileExists(dir / L"x.zip.002"));
    }
    // Another destination offers the options again.
    fake->splitPath = dir / L"y.zip.001";
    dialog->OnPathChanged();
    EXPECT_EQ(1, fake->splitOptions);
}

TEST_F(SplitMergeRules, DeletingTheSourceForcesOpeningTheResult)
{
    const std::wstring archive = MakeFile(L"data.zip", 3000);
    Dialog(archive, false);
    // The sequence true, false, true checks the forcing in both directions and ends with
    // delete-source checked.
    for (bool deleteSource : {true, false, true}) {
        fake->splitDelete = deleteSource;
        dialog->OnOptionChanged();
        EXPECT_EQ(deleteSource, fake->splitOpen);
        EXPECT_EQ(!deleteSource, fake->splitOpenEnabled);
    }
    EXPECT_TRUE(dialog->GetFirstOption());
    EXPECT_TRUE(dialog->GetSecondOption());

    const std::wstring first = MakeFile(L"m.zip.001", 3000);
    Dialog(first, true);
    // The merge mode ties its own delete and open options in the same way.
    fake->mergeDelete = true;
    dialog->OnOptionChanged();
    EXPECT_TRUE(fake->mergeOpen);
    EXPECT_FALSE(fake->mergeOpenEnabled);
    EXPECT_FALSE(fake->splitOpen) << "the other mode's option is left alone";
}

TEST_F(SplitMergeRules, BrowsingOffersAFileOfTheFormatsExtension)
{
    const std::wstring archive = MakeFile(L"data.zip", 3000);
    Dialog(archive, false);
    std::wstring offeredExtension, offeredPath;
    bool answer = false;
    // The browser gets the extension and the current path, and writes its answer into path;
    // returning false means cancelled, and the front must then keep the old path.
    dialog->SetTargetBrowser([&](HWND, const std::wstring& extension, std::wstring& path) {
        offeredExtension = extension;
        offeredPath = path;
        path = L"D:\\volumes\\part.zip.001";
        return answer;
    });
    dialog->OnBrowse();
    // In the split mode the offered extension is the format's first extension plus ".001"; in the
    // merge mode it is the extension alone.
    EXPECT_EQ(L"zip.001", offeredExtension);
    EXPECT_EQ(archive + L".001", offeredPath);
    EXPECT_EQ(archive + L".001", fake->splitPath) << "cancelled: unchanged";
    answer = true;
    dialog->OnBrowse();
    EXPECT_EQ(L"D:\\volumes\\part.zip.001", fake->splitPath);

    fake->split = false;
    dialog->OnBrowse();
    EXPECT_EQ(L"zip", offeredExtension);
    // In the merge mode the browsed path goes into the merge field unchanged, ".001" included.
    EXPECT_EQ(L"D:\\volumes\\part.zip.001", fake->mergePath);
}

} // namespace
