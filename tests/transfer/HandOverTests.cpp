// The shell extension's hand-over to a running window, sent by another program: the query is
// answered for the open archive only, a whole list becomes the add-dropped dialog once the
// sender is released (one list at a time), anything else is refused without effect; messages
// that other programs post with made-up values change nothing.
#include "TransferFixture.h"

#include "integration/HandOverList.h"
#include "resource.h"

#include <cstdio>

namespace transfertest {
namespace {

const wchar_t kQuery[] = L"1105";
const wchar_t kList[] = L"1106";

class HandOverTest : public TransferTest {
protected:
    static std::wstring Hex(ULONG_PTR value)
    {
        wchar_t text[32];
        std::swprintf(text, 32, L"%llx", static_cast<unsigned long long>(value));
        return text;
    }

    // Sends the text with the code from another program; the answer it got.
    DWORD Send(HWND frame, const wchar_t* code, const std::wstring& text, const wchar_t* how = nullptr)
    {
        const std::wstring file = dir_ / (L"copydata" + std::to_wstring(++sent_) + L".txt");
        testsupport::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(text.data()),
                                                      text.size() * sizeof(wchar_t)));
        std::vector<std::wstring> arguments{L"send", Hex(reinterpret_cast<ULONG_PTR>(frame)), code, file};
        if (how) arguments.push_back(how);
        return RunPeer(L"CopyDataSender", arguments);
    }
    DWORD SendWithoutData(HWND frame, const wchar_t* code)
    {
        return RunPeer(L"CopyDataSender", {L"send", Hex(reinterpret_cast<ULONG_PTR>(frame)), code, L"null"});
    }
    DWORD Post(HWND frame, UINT message, ULONG_PTR wParam, ULONG_PTR lParam)
    {
        return RunPeer(L"CopyDataSender",
                       {L"post", Hex(reinterpret_cast<ULONG_PTR>(frame)), Hex(message), Hex(wParam), Hex(lParam)});
    }

    static std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to)
    {
        const size_t at = text.find(from);
        EXPECT_NE(std::wstring::npos, at) << testsupport::Utf8(from);
        if (at != std::wstring::npos) text.replace(at, from.size(), to);
        return text;
    }

    int sent_ = 0;
};

TEST_F(HandOverTest, TheQueryIsAnsweredForTheOpenArchiveThatTakesFilesOnly)
{
    const std::wstring archive = dir_ / L"demo.7z";
    std::wstring slashes = archive;
    for (wchar_t& c : slashes)
        if (c == L'\\') c = L'/';
    std::wstring otherCase = archive;
    otherCase.replace(otherCase.size() - 6, 4, L"DEMO");

    auto program = Start(archive);
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    auto refusing = Start(dir_ / L"one.gz");
    HWND gzipFrame = refusing->MainWindow();
    ASSERT_TRUE(gzipFrame);

    struct Case {
        const char* what;
        HWND window;
        const wchar_t* code;
        std::wstring text;   // "-": no data
        DWORD answer;
    } cases[] = {
        {"the open archive's path", frame, kQuery, archive, 1},
        {"the same path written with /", frame, kQuery, slashes, 1},
        {"the same path in other letter case", frame, kQuery, otherCase, 0},
        {"another archive", frame, kQuery, dir_ / L"other.zip", 0},
        {"no data", frame, kQuery, L"-", 0},
        {"another code", frame, L"4242", archive, 0},
        {"an archive that refuses adding", gzipFrame, kQuery, dir_ / L"one.gz", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.answer, c.text == L"-" ? SendWithoutData(c.window, c.code) : Send(c.window, c.code, c.text));
    }

    RunCommand(frame, ID_ARCHIVE_CLOSE);
    ASSERT_TRUE(program->WaitUntil([&] { return RunningProgram::Text(frame) != TitleWith(L"demo.7z"); }));
    EXPECT_EQ(0u, Send(frame, kQuery, archive)) << "no archive open";
    EXPECT_EQ(nullptr, program->Dialog());
}

TEST_F(HandOverTest, AWholeListBecomesTheAddDroppedDialogAnythingElseIsRefusedWithoutEffect)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    ASSERT_TRUE(frame);
    const std::wstring target = dir_ / L"demo.7z";
    const std::wstring whole = WriteHandOverList({dir_ / L"loose.txt", dir_ / L"setup.exe", target});

    // Refused: nothing is posted, so the first dialog below is the first whole list's.
    struct Case {
        const char* what;
        std::wstring text;
    } refused[] = {
        {"not XML", L"C:\\in\\a.txt"},
        {"a document broken off", whole.substr(0, whole.find(L"<item>" + target))},
        {"a count that does not match", Replace(whole, L"<count>3</count>", L"<count>4</count>")},
        {"an empty target", WriteHandOverList({dir_ / L"loose.txt", L""})},
        {"a hostile count", Replace(whole, L"<count>3</count>", L"<count>4000000000</count>")},
        {"an empty list", WriteHandOverList({})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0u, Send(frame, kList, c.text));
    }
    EXPECT_EQ(0u, SendWithoutData(frame, kList));
    // A text without its NUL is read as far as the data goes, and no further.
    EXPECT_EQ(0u, Send(frame, kList, whole.substr(0, whole.size() - 40), L"nonul"));

    // What other programs post with made-up values is never followed.
    for (UINT message : {0x233u, 0x1106u, WM_APP + 0x33u, WM_APP + 0x34u, static_cast<UINT>(WM_RENDERFORMAT)})
        EXPECT_EQ(0u, Post(frame, message, 0x12345678, 0x9ABCDEF0));

    // Two whole lists in quick succession (one without its NUL, one with only its target): a run
    // of the add-dropped dialog for each, in the order sent, one at a time. The second waits
    // until the first one's dialog has closed, and the window stays held while either is open.
    EXPECT_EQ(1u, Send(frame, kList, whole, L"nonul"));
    EXPECT_EQ(1u, Send(frame, kList, WriteHandOverList({target})));
    const HWND first = WaitForAddDroppedDialog(*program);
    ASSERT_TRUE(first);
    EXPECT_EQ(DroppedCountText(2), DialogItemText(first, IDC_DROP_COUNT));
    EXPECT_EQ(std::vector<HWND>{first}, program->Dialogs());
    EXPECT_FALSE(::IsWindowEnabled(frame));
    Dismiss(*program, first);
    HWND second = nullptr;
    ASSERT_TRUE(program->WaitUntil([&] {
        const std::vector<HWND> dialogs = program->Dialogs();
        second = dialogs.size() == 1 && dialogs[0] != first ? dialogs[0] : nullptr;
        return second != nullptr;
    }));
    EXPECT_EQ(DroppedCountText(0), DialogItemText(second, IDC_DROP_COUNT));
    EXPECT_FALSE(::IsWindowEnabled(frame)) << "the window is free while the second dialog is open";
    Dismiss(*program, second);
    EXPECT_TRUE(program->WaitUntil([&] { return program->Dialog() == nullptr && ::IsWindowEnabled(frame); }));
    EXPECT_TRUE(program->IsRunning());
}

} // namespace
} // namespace transfertest
