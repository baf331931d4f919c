// Whether a folder can hold the temporary files: a folder that is missing, a file in its place,
// an empty text and a folder of the system that takes no new files are refused with the folder
// named; a folder of the test's own is taken, and the trial leaves nothing in it.
#include "ConfigTestSupport.h"
#include "dialogs/settings/TemporaryFolderCheck.h"
#include "foundation/file_toolkit/MappedFile.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

class TemporaryFolderTest : public ::testing::Test {
protected:
    TemporaryFolderTest() { configtest::PrepareProcess(); }
    testsupport::TempDir dir_;
};

TEST_F(TemporaryFolderTest, AFolderThatIsMissingOrTakesNoFilesIsNamedAndAFolderThatDoesIsTaken)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"a file", "not a folder"));
    // sysfs takes no new file, whoever asks.
    const std::wstring system = testsupport::WindowsPath("/sys/kernel");
    ASSERT_FALSE(system.empty());
    const std::wstring refusedWrite = (MessageFormat(IDS_TEMP_FOLDER_NOT_WRITABLE) % system %
                                       std::string(file_toolkit::error_text(ERROR_ACCESS_DENIED)))
                                          .str();
    struct Case {
        const char* what;
        std::wstring folder;
        std::wstring message;   // empty: taken
    };
    const Case cases[] = {
        {"a missing folder", L"C:\\nosuch\\dir", (MessageFormat(IDS_FOLDER_DOES_NOT_EXIST) % L"C:\\nosuch\\dir").str()},
        {"a file", dir_ / L"a file", (MessageFormat(IDS_FOLDER_DOES_NOT_EXIST) % (dir_ / L"a file")).str()},
        {"nothing typed", L"", MessageFormat(IDS_TEMP_FOLDER_NOT_TYPED).str()},
        {"a folder that takes no file", system, refusedWrite},
        {"a folder of the test's own", dir_.Path(), L""},
        {"the same with a final separator", dir_.Path() + L"\\", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const boost::optional<MessageFormat> refusal = WhyNoTemporaryFilesIn(c.folder);
        EXPECT_EQ(c.message, refusal ? refusal->str() : std::wstring());
    }
    EXPECT_EQ(std::vector<std::wstring>{L"a file"}, testsupport::NamesIn(dir_.Path())) << "the trial file is gone";
}

} // namespace
