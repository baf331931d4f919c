// The self-extractor as a user meets it: the destination dialog, the password box, the
// progress dialog and the error message, driven from this process.
#include "SfxResourceIds.h"
#include "SfxTestSupport.h"

#include <gtest/gtest.h>

using namespace sfxtest;
using testsupport::ShellQuote;
using testsupport::UnixPath;
using testsupport::Utf8;

namespace {

// Each test gets a fresh temporary folder holding data\a.txt and data\sub\b.bin, and the archives
// and executables are made next to data.
class SfxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // b.bin holds 200000 random bytes, which do not compress, so it makes up most of any
        // archive built from data.
        Shell("cd " + ShellQuote(UnixPath(dir_.Path())) +
              " && mkdir -p data/sub && printf 'hello\\n' > data/a.txt"
              " && head -c 200000 /dev/urandom > data/sub/b.bin");
    }

    std::wstring Path(const std::wstring& relative) const { return dir_ / relative; }

    // 7zz runs inside data, so "." archives only its contents and "../name" puts the archive in
    // the temporary root.
    void Make(const std::string& arguments)
    {
        testsupport::RunResult result = testsupport::Run7zz(arguments, UnixPath(dir_ / L"data"));
        ASSERT_EQ(result.exitCode, 0) << arguments << "\n" << result.output;
    }

    static std::wstring TextOf(HWND dialog, int id)
    {
        wchar_t text[1024] = {};
        // The reply is limited to 1023 characters plus the terminator. A missing control makes
        // GetDlgItem return null, and the text comes back empty.
        SendMessageW(GetDlgItem(dialog, id), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
        return text;
    }

    // A posted message does not wait, so the test is not blocked while the handler opens a modal
    // window or runs the extraction.
    static void Press(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // Presses the button and returns once the other process has handled it; for buttons whose
    // handler opens no window.
    static bool PressAndWait(HWND dialog, int id)
    {
        DWORD_PTR result = 0;
        // A nonzero result means the handler returned within 60 seconds; a timeout or a failed
        // send gives false.
        return SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0, SMTO_NORMAL, 60000, &result) != 0;
    }

    static void WaitUntilGone(HWND window)
    {
        // 1200 rounds of 50 ms allow up to 60 seconds. Waiting here keeps the next
        // WaitForDialogWith from finding the old window again.
        for (int i = 0; i < 1200 && IsWindow(window); ++i) Sleep(50);
        EXPECT_FALSE(IsWindow(window)) << "the window stayed";
    }

    DWORD WaitForExit(PROCESS_INFORMATION& process)
    {
        DWORD code = 0xFFFFFFFF;
        // When the process does not end within 60 seconds, it is killed and the function returns
        // 0xFFFFFFFF. The handles are closed in both cases, so process cannot be used afterward.
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &code);
        } else {
            ADD_FAILURE() << "the self-extractor did not end";
            TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    void ExpectSameFiles(const std::wstring& dest)
    {
        Tree expected = ReadTree(Path(L"data"));
        Tree actual = ReadTree(dest);
        // Equal sizes plus every expected path being present means both trees hold exactly the
        // same paths. Only the contents are compared, not times or attributes, and folders compare
        // as empty bytes.
        ASSERT_EQ(expected.size(), actual.size());
        for (const auto& [path, entry] : expected) {
            ASSERT_TRUE(actual.count(path)) << Utf8(path);
            EXPECT_TRUE(actual.at(path).bytes == entry.bytes) << Utf8(path);
        }
    }

    testsupport::TempDir dir_;
};

TEST_F(SfxWindowTest, OkExtractsIntoTheProposedFolder)
{
    // The archive holds a.txt and sub\b.bin at its top level, so they land directly in the
    // destination.
    Make("a -t7z ../payload.7z .");
    BuildSfx(Path(L"payload.7z"), Path(L"Holiday.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"Holiday.exe"), L"");
    ASSERT_TRUE(process.hProcess);

    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    // The proposed folder is the executable's path without ".exe": Holiday.exe beside it proposes
    // Holiday.
    EXPECT_EQ(TextOf(dialog, IDC_DEST_FOLDER), Path(L"Holiday"));
    EXPECT_NE(TextOf(dialog, IDC_DEST_PROMPT).find(L"Holiday.exe"), std::wstring::npos);
    Press(dialog, IDOK);

    EXPECT_EQ(WaitForExit(process), 0u);
    ExpectSameFiles(Path(L"Holiday"));
}

TEST_F(SfxWindowTest, ChangedFolderTextIsUsed)
{
    Make("a -tzip ../payload.zip .");
    BuildSfx(Path(L"payload.zip"), Path(L"payload.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"payload.exe"), L"");
    ASSERT_TRUE(process.hProcess);

    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    const std::wstring chosen = Path(L"chosen\\new folder");
    // WM_SETTEXT from this process replaces what the user would type. The folder name has a space
    // and a parent that does not exist yet.
    SendMessageW(GetDlgItem(dialog, IDC_DEST_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
    Press(dialog, IDOK);

    EXPECT_EQ(WaitForExit(process), 0u);
    ExpectSameFiles(chosen);
    // The proposed payload folder must not appear, which shows the default was not used alongside
    // the typed one.
    EXPECT_EQ(GetFileAttributesW(Path(L"payload").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SfxWindowTest, CancelWritesNothing)
{
    Make("a -t7z ../payload.7z .");
    BuildSfx(Path(L"payload.7z"), Path(L"payload.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"payload.exe"), L"");
    ASSERT_TRUE(process.hProcess);
    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    Press(dialog, IDCANCEL);
    // The tests expect exit code 4 for a cancelled run, here with nothing written.
    EXPECT_EQ(WaitForExit(process), 4u);
    EXPECT_EQ(GetFileAttributesW(Path(L"payload").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SfxWindowTest, WrongPasswordIsAskedForAgain)
{
    // -mhe=on also encrypts the file list, so the password is needed before the destination dialog
    // can appear.
    Make("a -t7z -mhe=on -pletmein ../secret.7z .");
    BuildSfx(Path(L"secret.7z"), Path(L"secret.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"secret.exe"), L"");
    ASSERT_TRUE(process.hProcess);

    // The headers are encrypted: the password comes first.
    HWND box = WaitForDialogWith(process.dwProcessId, IDC_PASSWORD_EDIT);
    ASSERT_TRUE(box);
    const std::wstring firstPrompt = TextOf(box, IDC_PASSWORD_PROMPT);
    SendMessageW(GetDlgItem(box, IDC_PASSWORD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"guess"));
    Press(box, IDOK);
    // The first box must be gone first; otherwise the next search could return it instead of the
    // new one.
    WaitUntilGone(box);

    HWND again = WaitForDialogWith(process.dwProcessId, IDC_PASSWORD_EDIT);
    ASSERT_TRUE(again);
    EXPECT_NE(TextOf(again, IDC_PASSWORD_PROMPT), firstPrompt);   // it says the first one was wrong
    SendMessageW(GetDlgItem(again, IDC_PASSWORD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"letmein"));
    Press(again, IDOK);

    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    Press(dialog, IDOK);
    EXPECT_EQ(WaitForExit(process), 0u);
    ExpectSameFiles(Path(L"secret"));
}

TEST_F(SfxWindowTest, PasswordOfEncryptedDataIsAskedDuringExtraction)
{
    // Without -mhe only the file data is encrypted, so the destination dialog comes first and the
    // password is asked once extraction starts.
    Make("a -t7z -pletmein ../secret.7z .");
    BuildSfx(Path(L"secret.7z"), Path(L"secret.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"secret.exe"), L"");
    ASSERT_TRUE(process.hProcess);
    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    Press(dialog, IDOK);

    HWND box = WaitForDialogWith(process.dwProcessId, IDC_PASSWORD_EDIT);
    ASSERT_TRUE(box);
    SendMessageW(GetDlgItem(box, IDC_PASSWORD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"guess"));
    Press(box, IDOK);
    WaitUntilGone(box);

    HWND again = WaitForDialogWith(process.dwProcessId, IDC_PASSWORD_EDIT);
    ASSERT_TRUE(again);
    SendMessageW(GetDlgItem(again, IDC_PASSWORD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"letmein"));
    Press(again, IDOK);
    EXPECT_EQ(WaitForExit(process), 0u);
    ExpectSameFiles(Path(L"secret"));
}

TEST_F(SfxWindowTest, DamagedArchiveShowsAnErrorNotSuccess)
{
    Make("a -tzip ../payload.zip .");
    // Three bytes are overwritten at half the archive's size. Because b.bin's random bytes
    // dominate the zip, that offset falls inside b.bin's data, which the message below must name.
    Shell("cd " + ShellQuote(UnixPath(dir_.Path())) +
          " && s=$(stat -c %s payload.zip) && printf '\\377\\000\\377' | dd of=payload.zip bs=1 seek=$((s / 2))"
          " conv=notrunc status=none");
    BuildSfx(Path(L"payload.zip"), Path(L"payload.exe"));
    PROCESS_INFORMATION process = StartSfx(Path(L"payload.exe"), L"");
    ASSERT_TRUE(process.hProcess);
    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    Press(dialog, IDOK);
    WaitUntilGone(dialog);

    // The message box: a dialog with an OK button and a text naming the damaged file.
    HWND message = nullptr;
    std::wstring text;
    // A visible dialog with an OK button may appear before the error text names b.bin, so the
    // search repeats: 600 rounds of up to 100 ms each, clearing the text each time.
    for (int i = 0; i < 600 && text.find(L"b.bin") == std::wstring::npos; ++i) {
        message = WaitForDialogWith(process.dwProcessId, IDOK, 100);
        text.clear();
        if (message)
            EnumChildWindows(
                message,
                [](HWND child, LPARAM param) -> BOOL {
                    wchar_t buffer[2048] = {};
                    GetWindowTextW(child, buffer, std::size(buffer));
                    *reinterpret_cast<std::wstring*>(param) += buffer;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
    }
    ASSERT_TRUE(message);
    EXPECT_NE(text.find(L"b.bin"), std::wstring::npos) << Utf8(text);
    EXPECT_NE(text.find(L"damaged"), std::wstring::npos) << Utf8(text);
    Press(message, IDOK);
    // The tests expect exit code 1 after an error, not 0.
    EXPECT_EQ(WaitForExit(process), 1u);
}

TEST_F(SfxWindowTest, CancelDuringExtractionStopsAndLeavesNoPartialFile)
{
    // The second half of the files is encrypted: the extraction waits for its password with the
    // first half written, and Cancel is pressed while it waits. The password is given after it.
    Shell("cd " + ShellQuote(UnixPath(dir_.Path())) +
          " && mkdir -p many/first many/second && i=0 && while [ $i -lt 2000 ]; do"
          " echo \"file $i\" > many/first/f$i.txt; echo \"file $i\" > many/second/f$i.txt; i=$((i+1)); done"
          " && 7zz a -bd -mx=1 many.7z ./many/first >/dev/null"
          " && 7zz a -bd -mx=1 -pletmein many.7z ./many/second >/dev/null");
    BuildSfx(Path(L"many.7z"), Path(L"many.exe"));
    // The destination is passed as one quoted -o argument, so the files go to out instead of the
    // proposed folder.
    PROCESS_INFORMATION process = StartSfx(Path(L"many.exe"), L"\"-o" + Path(L"out") + L"\"");
    ASSERT_TRUE(process.hProcess);
    HWND dialog = WaitForDialogWith(process.dwProcessId, IDC_DEST_FOLDER);
    ASSERT_TRUE(dialog);
    Press(dialog, IDOK);
    HWND progress = WaitForDialogWith(process.dwProcessId, IDC_PROGRESS_BAR);
    HWND box = WaitForDialogWith(process.dwProcessId, IDC_PASSWORD_EDIT);
    EXPECT_TRUE(progress && box);
    if (progress && box) {
        // The Cancel must be handled before the password is given. Otherwise the extraction could
        // resume and finish before it saw the stop.
        EXPECT_TRUE(PressAndWait(progress, IDCANCEL));
        SendMessageW(GetDlgItem(box, IDC_PASSWORD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"letmein"));
        Press(box, IDOK);
    }

    EXPECT_EQ(WaitForExit(process), 4u);
    Tree written = ReadTree(Path(L"out"));
    size_t first = 0;
    for (const auto& [path, entry] : written) {
        if (entry.isFolder) continue;
        ASSERT_EQ(path.rfind(L"first\\f", 0), 0u) << Utf8(path);   // nothing after the stop, no temporary file
        // The number is cut out of the key: "first\f" is 7 characters and ".txt" is 4. For
        // "first\f12.txt" (13 characters), substr(7, 2) gives "12", so the content must be "file
        // 12\n", as echo wrote it.
        EXPECT_EQ(entry.bytes, "file " + Utf8(path.substr(7, path.size() - 11)) + "\n") << Utf8(path);
        ++first;
    }
    // All 2000 files of the unencrypted half must be present and whole.
    EXPECT_EQ(first, 2000u) << "what came before the stop is whole";
}

} // namespace
