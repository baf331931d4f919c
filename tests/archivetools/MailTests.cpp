#include "ArchiveToolsTestSupport.h"

#include "application/MapiMailer.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using namespace progresstest;
using namespace toolstest;
using testsupport::TempDir;

// The stand-in libraries of the tests write what they are asked into a log named by the
// process's environment.
class MailTest : public ::testing::Test {
protected:
    MailTest()
    {
        // The refuse flag is cleared here as well as in the destructor, so a value left in the
        // process environment cannot reach this test.
        ResetOperationSettings();
        host_.SetSession(&session_);
        ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", log_.c_str());
        ::SetEnvironmentVariableW(L"RAVO_MAPI_REFUSE_LOGON", nullptr);
    }
    ~MailTest() override
    {
        ::SetEnvironmentVariableW(L"RAVO_MAPI_LOG", nullptr);
        ::SetEnvironmentVariableW(L"RAVO_MAPI_REFUSE_LOGON", nullptr);
        // The archive is closed in the body, while the session, host and folder members still
        // exist. Members are destroyed only after the body, in reverse order of declaration.
        model_.CloseArchive();
    }

    std::vector<std::wstring> LogLines()
    {
        std::vector<std::wstring> lines;
        const std::wstring text = testsupport::Wide(testsupport::ReadFileBytes(log_));
        size_t start = 0;
        // Only lines that end in a newline are returned; text after the last newline is dropped.
        // An empty log gives no lines.
        for (size_t end = text.find(L'\n'); end != std::wstring::npos; end = text.find(L'\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    std::wstring OpenArchiveNamed(const std::wstring& name)
    {
        // The archive is opened through session_ directly, not through the host. The returned path
        // is the one the mail log must show.
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"one.txt", "one"));
        const std::wstring path = Make7zz(dir_, name, "", {"one.txt"});
        EXPECT_TRUE(session_.OpenArchive(OpenArchiveParam(path, CommandCompletion(), false)));
        return path;
    }

    // Declaration order is initialization order. log_ and temps_ need dir_, and session_ and
    // tools_ need the members above them.
    TempDir dir_;
    std::wstring log_ = dir_ / L"mapi.log";
    FakeMainWindow window_;
    ScriptedBoxes boxes_;
    ArchiveModel model_;
    FolderTemps temps_{dir_.Path()};
    ToolsHost host_{window_, model_};
    ArchiveSession session_{model_, temps_, host_, window_};
    ArchiveToolCommands tools_{model_, temps_, host_, WriteBackStarter()};
};

TEST_F(MailTest, TheArchiveIsAttachedByItsPathBetweenOneLogonAndItsLogoff)
{
    const std::wstring path = OpenArchiveNamed(L"mail me.zip");
    tools_.OnSendByMail();

    // The whole log must match exactly: one logon, one send naming the archive's full path, spaces
    // included, and one logoff, in that order.
    const std::vector<std::wstring> expected{
        L"logon window=0 profile= password= flags=3",
        L"sendW session=0 flags=b subject=(none) recipients=0 files=1 | path=" + path +
            L" name=(none) position=ffffffff",
        L"logoff session=5150 flags=0",
    };
    EXPECT_EQ(expected, LogLines()) << "the stand-in Mapi32.dll beside the tests must be the one loaded";
    // No message box may appear on success.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MailTest, ARefusedLogonEndsTheSendSilently)
{
    OpenArchiveNamed(L"a.zip");
    ::SetEnvironmentVariableW(L"RAVO_MAPI_REFUSE_LOGON", L"1");
    // Logon is refused only after the archive is open, so the log shows how far the send gets.
    tools_.OnSendByMail();
    const std::vector<std::wstring> lines = LogLines();
    ASSERT_EQ(1u, lines.size());
    // The one line must begin with the logon record.
    EXPECT_EQ(0u, lines[0].find(L"logon "));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MailTest, WithoutAnOpenArchiveNothingIsSent)
{
    tools_.OnSendByMail();
    EXPECT_FALSE(::GetFileAttributesW(log_.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MailTest, APathOutsideTheAnsiCodePageStillNamesTheFileOrIsReported)
{
    // "архив" and a CJK character: outside every single-byte code page.
    const std::wstring path = dir_ / L"\x0430\x0440\x0445\x0438\x0432 \x6587.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "archive bytes"));
    MapiMailer mailer(std::vector<std::wstring>{path}, L"MapiAnsiStandIn.dll");
    const MapiMailer::Result result = mailer.Send();
    const std::vector<std::wstring> lines = LogLines();
    // Either outcome is accepted. What happens depends on whether the system supplies a short name
    // for the path.
    if (result == MapiMailer::HandedOver) {
        // The short name the library was given is the same file.
        ASSERT_EQ(3u, lines.size());
        const std::wstring marker = L"| path=";
        const size_t at = lines[1].find(marker);
        ASSERT_NE(std::wstring::npos, at);
        // The path runs from just after the marker up to " name=".
        const std::wstring given = lines[1].substr(at + marker.size(), lines[1].find(L" name=", at) - at - marker.size());
        EXPECT_NE(path, given);
        EXPECT_TRUE(IsSameFileOnDisk(given, path)) << given;
    } else {
        // No name in the code page: nothing is sent, not even a logon.
        EXPECT_EQ(MapiMailer::PathNotNamed, result);
        EXPECT_TRUE(lines.empty());
    }

    // A path the code page can spell is passed as it is.
    const std::wstring plain = dir_ / L"plain.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(plain, "archive bytes"));
    ::DeleteFileW(log_.c_str());
    EXPECT_EQ(MapiMailer::HandedOver, MapiMailer(std::vector<std::wstring>{plain}, L"MapiAnsiStandIn.dll").Send());
    ASSERT_EQ(3u, LogLines().size());
    EXPECT_NE(std::wstring::npos, LogLines()[1].find(L"send session=0 flags=b"));
    EXPECT_NE(std::wstring::npos, LogLines()[1].find(L"| path=" + plain + L" name=(none)"));
}

TEST_F(MailTest, AMissingMailLibraryIsReported)
{
    // The named library cannot be loaded, so the path is never examined.
    EXPECT_EQ(MapiMailer::NoMailLibrary, MapiMailer(std::vector<std::wstring>{L"C:\\x.zip"}, L"NoSuchMapiLib.dll").Send());
}

} // namespace
