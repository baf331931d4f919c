// Paths in what the user reads: the engine names the files it writes with the long-path prefix,
// and no question, message, progress line or result shows that prefix.
#include "dialogs/DialogTexts.h"
#include "foundation/MessageFormat.h"
#include "progress/ExtractProgressLogics.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace progresstest;

namespace {

// Each test gets a fresh fake main window, recorded dialogs, scripted boxes and completion log,
// and every text case in the table reads from these same members.
class PathTextsTest : public ::testing::Test {
protected:
    // Every case starts from the same operation settings, so settings left by an earlier test
    // cannot change which question or message appears.
    void SetUp() override { ResetOperationSettings(); }

    std::unique_ptr<ExtractProgressLogic> Make()
    {
        return std::unique_ptr<ExtractProgressLogic>(new ExtractProgressLogic(&main, boost::shared_ptr<IOperationModel>(new FakeModel), completion.Function()));
    }

    // The texts of the boxes that an error report showed.
    std::wstring Reported(EArchiveError code, const std::wstring& path)
    {
        return ShownBy([&](ExtractProgressLogic& logic) { logic.ReportError(path, code); });
    }

    // Boxes shown before the call, including any from Start, are skipped by counting them first;
    // each later box text is followed by "|". When no box appears the result is empty, so the
    // check for the plain path fails instead of passing quietly.
    std::wstring ShownBy(const std::function<void(ExtractProgressLogic&)>& call)
    {
        auto logic = Make();
        logic->Start();
        const size_t before = boxes.shown.size();
        call(*logic);
        std::wstring texts;
        for (size_t i = before; i < boxes.shown.size(); ++i) texts += boxes.shown[i].text + L"|";
        return texts;
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    CompletionLog completion;
};

} // namespace

TEST_F(PathTextsTest, NoTextShowsTheLongPathPrefix)
{
    using Text = std::function<std::wstring(const std::wstring&)>;
    const struct {
        const char* text;
        Text shown;
    } texts[] = {
        {"a message", [](const std::wstring& p) { return (MessageFormat(IDS_CANNOT_CREATE_FILE) % p).str(); }},
        {"a dialog's text", [](const std::wstring& p) { return dialogs::FormatText(IDS_TEST_NO_ERRORS_IN, {p}); }},
        {"the overwrite question",
         [&](const std::wstring& p) {
             return ShownBy([&](ExtractProgressLogic& logic) {
                 boost::shared_ptr<std::wstring> newName;
                 // The answer is scripted before the question is asked, so the overwrite box
                 // returns at once instead of waiting for a user.
                 boxes.Answer(IDNO);
                 logic.AskOverwrite(p, false, newName, 7, FILETIME{});
             });
         }},
        {"the read-only question", [&](const std::wstring& p) { return Reported(ErrorTargetReadOnly, p); }},
        {"a damaged item", [&](const std::wstring& p) { return Reported(ErrorCrc, p); }},
        {"a method not supported", [&](const std::wstring& p) { return Reported(ErrorUnsupportedMethod, p); }},
        {"a file not created", [&](const std::wstring& p) { return Reported(ErrorCannotCreateOutput, p); }},
        {"a write-protected drive", [&](const std::wstring& p) { return Reported(ErrorOutputVolumeReadOnly, p); }},
        {"a file in use", [&](const std::wstring& p) { return Reported(ErrorFileLocked, p); }},
        {"a path too long", [&](const std::wstring& p) { return Reported(ErrorPathTooLong, p); }},
        {"a file where a folder is", [&](const std::wstring& p) { return Reported(ErrorKindMismatch, p); }},
        {"access denied", [&](const std::wstring& p) { return Reported(ErrorAccessDenied, p); }},
        {"the progress line",
         [&](const std::wstring& p) {
             // The progress line is read from the last path the dialog record was given, not from
             // a box.
             auto logic = Make();
             logic->Start();
             logic->SetCurrentItem(p);
             const auto& records = RecordedDialogs::Records();
             // This yields an empty string when no dialog was recorded or it got no path, which
             // makes the second expectation fail.
             return records.empty() || records.back()->paths.empty() ? std::wstring() : records.back()->paths.back();
         }},
    };
    // Both long-path forms are covered: a drive path, and a UNC path whose shown form must start
    // with two backslashes, as in "\\server\share\docs".
    const struct {
        const wchar_t* path;
        const wchar_t* plain;
    } paths[] = {
        {L"\\\\?\\C:\\out\\docs\\a.txt", L"C:\\out\\docs"},
        {L"\\\\?\\UNC\\server\\share\\docs\\a.txt", L"\\\\server\\share\\docs"},
    };
    for (const auto& path : paths) {
        for (const auto& text : texts) {
            const std::wstring shown = text.shown(path.path);
            // The prefix must be absent, yet the plain folder must still appear, so a text that
            // dropped the path entirely would fail; the message names the case and prints the
            // shown text.
            EXPECT_EQ(std::wstring::npos, shown.find(L"\\\\?\\")) << text.text << ": " << testsupport::Utf8(shown);
            EXPECT_NE(std::wstring::npos, shown.find(path.plain)) << text.text << ": " << testsupport::Utf8(shown);
        }
    }
}
