// The status bar's text: sizes in their units, the text without archive, and the count and
// size of the files of an open archive at every depth.
#include <gtest/gtest.h>

#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "mainwindow/StatusController.h"
#include "MainWindowTestSupport.h"
#include "resource.h"
#include "ScriptedArchive.h"

#include <commctrl.h>

#include <string>

using namespace mainwindowtest;
using namespace modeltest;

namespace {

// Puts one blank before the unit's text, so a case can be written as number plus Unit and compared
// with FormatSize's whole result.
std::wstring Unit(int id)
{
    return L" " + LoadResourceString(id);
}

TEST(StatusBar, SizesAreRoundedUpIntoTheirUnit)
{
    // Each case pairs a byte count with the number and unit expected: the largest unit that fits
    // is used and any remainder rounds up, e.g. 1500 bytes is 1.46 KiB and shows as 2 KB, while
    // MiB - 1 is just under 1024 KiB and shows as 1024 KB.
    const uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;
    struct Case {
        uint64_t bytes;
        const wchar_t* number;
        int unit;
    } cases[] = {
        {0, L"0", IDS_SIZE_UNIT_BYTES},         {1023, L"1023", IDS_SIZE_UNIT_BYTES},
        {KiB, L"1", IDS_SIZE_UNIT_KB},          {KiB + 1, L"2", IDS_SIZE_UNIT_KB},
        {1500, L"2", IDS_SIZE_UNIT_KB},         {MiB - 1, L"1024", IDS_SIZE_UNIT_KB},
        {MiB, L"1", IDS_SIZE_UNIT_MB},          {GiB - 1, L"1024", IDS_SIZE_UNIT_MB},
        {GiB, L"1", IDS_SIZE_UNIT_GB},          {GiB + 1, L"2", IDS_SIZE_UNIT_GB},
        {5 * GiB, L"5", IDS_SIZE_UNIT_GB},      {1000 * GiB + 1, L"1001", IDS_SIZE_UNIT_GB},
    };
    // The byte count is streamed into a failure so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(c.number + Unit(c.unit), FormatSize(c.bytes)) << c.bytes;
}

class StatusBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parent is the fixture's TestParent member, which is constructed before SetUp runs.
        status_ = ::CreateStatusWindowW(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, L"Ready", parent_, 0xE801);
        ASSERT_TRUE(status_);
        controller_ = CreateStatusController(status_);
    }
    std::wstring Text() const
    {
        // A zeroed buffer of 256 characters that SB_GETTEXTW fills with the text of part 0.
        wchar_t text[256] = L"";
        ::SendMessageW(status_, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    TestParent parent_;
    HWND status_ = nullptr;
    boost::shared_ptr<IStatusController> controller_;
};

TEST_F(StatusBarWindow, ShowsTheFixedTextWithoutArchiveAndTheFilesOfAnOpenOne)
{
    controller_->UpdateStatus(boost::shared_ptr<Archive>());
    EXPECT_EQ(LoadResourceString(IDS_STATUS_NO_ARCHIVE), Text());

    // Files below the root at every depth count; folders themselves do not.
    ScriptedArchive opened = OpenScripted({Record(L"a.txt", false, 1000), Record(L"docs", true),
                                           Record(L"docs\\b.txt", false, 1500), Record(L"docs\\old\\c.txt", false, 148)});
    controller_->UpdateStatus(opened.archive);
    // Built as the controller should build it: three files and 1000 + 1500 + 148 = 2648 bytes,
    // which FormatSize rounds up to 3 KB; the next line checks that the format gives the plain
    // English text.
    std::wstring expected =
        (MessageFormat(IDS_STATUS_FILES_SIZE) % MessageFormat::Number(3) % (L"3" + Unit(IDS_SIZE_UNIT_KB))).str();
    EXPECT_EQ(L"3 file(s), 3" + Unit(IDS_SIZE_UNIT_KB), expected);
    EXPECT_EQ(expected, Text());

    // Only folders: no file counts, so both the count and the size are 0, and the size stays in
    // bytes.
    ScriptedArchive folders = OpenScripted({Record(L"empty", true), Record(L"empty\\deeper", true)});
    controller_->UpdateStatus(folders.archive);
    EXPECT_EQ(L"0 file(s), 0" + Unit(IDS_SIZE_UNIT_BYTES), Text());
}

TEST_F(StatusBarWindow, AStatusBarThatIsGoneGetsNothing)
{
    ::DestroyWindow(status_);
    controller_->UpdateStatus(boost::shared_ptr<Archive>());   // no write to a window that is gone
    EXPECT_FALSE(::IsWindow(status_));
}

} // namespace
