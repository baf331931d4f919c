// Ravo.exe as its user extracts: the archive of its command line open, the main window's extract
// command, the extract dialog answered from this process, the files on disk and the destination
// offered again the next time; and the overwrite question of every road that can meet files
// already there (the main window, several archives from the context menu, the -e switch), one
// answer for every file holding for the rest of the run.
#include "application/SettingsFolder.h"
#include "resource.h"
#include "RunningProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::ReadFileBytes;
using testsupport::ShellQuote;
using testsupport::UnixPath;

HWND ExtractDialog(const RunningProgram& program)
{
    HWND dialog = program.Dialog();
    return dialog && ::GetDlgItem(dialog, IDC_EXTRACT_TREE_PLACE) ? dialog : nullptr;
}

HWND DestinationEdit(HWND dialog)
{
    return ::FindWindowExW(::GetDlgItem(dialog, IDC_EXTRACT_DESTINATION), nullptr, L"Edit", nullptr);
}

// The text of another process's edit: asked of the edit itself (the system copies it across),
// not the window name that GetWindowText reads for other processes.
std::wstring EditText(HWND edit)
{
    wchar_t text[MAX_PATH * 2] = {};
    ::SendMessageW(edit, WM_GETTEXT, MAX_PATH * 2, reinterpret_cast<LPARAM>(text));
    return text;
}

bool Checked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// The buttons of the overwrite question: Yes, Yes to all, Newer to all, No, No to all, Cancel.
const int kOverwriteButtons[] = {IDYES, 1247, 1249, IDNO, 1246, IDCANCEL};
const int kYesToAll = 1247;

// What one overwrite question showed.
struct SeenQuestion {
    std::vector<int> buttons;          // those of kOverwriteButtons it has
    int icons = 0;                     // its pictures: the question mark and the two files' icons
    std::vector<std::wstring> texts;   // its lines of text
};

SeenQuestion Look(HWND box)
{
    SeenQuestion seen;
    for (int id : kOverwriteButtons)
        if (::GetDlgItem(box, id)) seen.buttons.push_back(id);
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SeenQuestion*>(param);
            if (!::IsWindowVisible(child) || RunningProgram::ClassName(child) != L"Static") return TRUE;
            if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                if (::SendMessageW(child, STM_GETICON, 0, 0)) ++s->icons;
            } else {
                s->texts.push_back(RunningProgram::Text(child));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen;
}

bool AnyTextHas(const SeenQuestion& seen, const std::wstring& part)
{
    for (const std::wstring& text : seen.texts)
        if (text.find(part) != std::wstring::npos) return true;
    return false;
}

// Watches a running program for its overwrite questions (the boxes with the question's caption)
// and answers each one with the button, or with Yes where the box has no such button.
class OverwriteQuestions {
public:
    OverwriteQuestions(RunningProgram& program, int press)
        : program_(program), press_(press), caption_(testsupport::ResourceText(IDS_CONFIRM_REPLACE_CAPTION))
    {
    }

    // Answers what comes until the condition holds; false when it does not before the limit.
    bool AnswerUntil(const std::function<bool()>& condition, DWORD limitMs = 90000)
    {
        return program_.WaitUntil([&] {
            AnswerNew();
            return condition();
        }, limitMs);
    }

    const std::vector<SeenQuestion>& Seen() const { return seen_; }

private:
    void AnswerNew()
    {
        // The box answered last is looked at again only once it has gone.
        if (answered_ && ::IsWindow(answered_)) return;
        answered_ = nullptr;
        for (HWND box : program_.Dialogs()) {
            if (RunningProgram::Text(box) != caption_) continue;
            seen_.push_back(Look(box));
            const int id = ::GetDlgItem(box, press_) ? press_ : IDYES;
            PressButton(box, id);
            answered_ = box;
            return;
        }
    }

    RunningProgram& program_;
    const int press_;
    const std::wstring caption_;
    HWND answered_ = nullptr;
    std::vector<SeenQuestion> seen_;
};

// A list file as the shell extension writes it.
bool WriteListFile(const std::wstring& path, const std::vector<std::wstring>& paths)
{
    return testsupport::WriteFileBytes(path, testsupport::ShellListDocument(paths));
}

// Checks a question's parts: every button, the question mark and an icon for each file, the
// target in the folder, and each file's line with its size.
void ExpectTheWholeQuestion(const SeenQuestion& seen, const std::wstring& folder, size_t diskSize, size_t itemSize)
{
    EXPECT_EQ(std::vector<int>(std::begin(kOverwriteButtons), std::end(kOverwriteButtons)), seen.buttons);
    EXPECT_EQ(3, seen.icons);
    EXPECT_TRUE(AnyTextHas(seen, folder + L"\\")) << "the target is named";
    EXPECT_TRUE(AnyTextHas(seen, L" ( " + std::to_wstring(diskSize) + L" / ")) << "the file on disk";
    EXPECT_TRUE(AnyTextHas(seen, L" ( " + std::to_wstring(itemSize) + L" / ")) << "the archive's item";
}

} // namespace

TEST(ExtractProgram, TheMainWindowsExtractCommandWritesTheWholeArchiveAndOffersTheFolderAgain)
{
    SavedSettingsFiles saved;
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\a.txt", "hello\n"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\docs\\b.txt", "world\n"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"src\\docs\\sub\\c.txt", "deep!\n"));
    auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir / L"demo.7z")) + " .", UnixPath(dir / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring out = dir / L"out folder";

    RunningProgram program(L"\"" + (dir / L"demo.7z") + L"\"");
    ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
    HWND list = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] {
        list = program.ListView();
        return list && RunningProgram::ListCount(list) == 2;
    }));
    HWND frame = program.MainWindow();

    // Nothing selected at the archive's root: the whole archive.
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ACTION_EXTRACT, 1), 0);   // its accelerator
    HWND dialog = nullptr;
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = ExtractDialog(program)) != nullptr; }));
    EXPECT_TRUE(Checked(dialog, IDC_EXTRACT_ALL));
    EXPECT_FALSE(Enabled(dialog, IDC_EXTRACT_SELECTED));
    HWND edit = DestinationEdit(dialog);
    ASSERT_TRUE(edit);
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    ASSERT_TRUE(program.WaitUntil([&] { return Enabled(dialog, IDOK); }));
    PressButton(dialog, IDOK);

    ASSERT_TRUE(program.WaitUntil([&] {
        return !ExtractDialog(program) && ReadFileBytes(out + L"\\docs\\sub\\c.txt") == "deep!\n" &&
               ::IsWindowEnabled(frame);
    }, 60000));
    EXPECT_EQ("hello\n", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("world\n", ReadFileBytes(out + L"\\docs\\b.txt"));

    // The next request starts on the folder just used; its files are there now, changed since.
    for (const wchar_t* name : {L"\\a.txt", L"\\docs\\b.txt", L"\\docs\\sub\\c.txt"})
        ASSERT_TRUE(testsupport::WriteFileBytes(out + name, "changed"));
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_ACTION_EXTRACT, 1), 0);   // its accelerator
    ASSERT_TRUE(program.WaitUntil([&] { return (dialog = ExtractDialog(program)) != nullptr; }));
    EXPECT_TRUE(program.WaitUntil([&] { return EditText(DestinationEdit(dialog)) == out; }))
        << testsupport::Utf8(EditText(DestinationEdit(dialog)));
    PressButton(dialog, IDOK);

    // One question, answered for every file.
    OverwriteQuestions questions(program, kYesToAll);
    ASSERT_TRUE(questions.AnswerUntil([&] {
        return !ExtractDialog(program) && ReadFileBytes(out + L"\\docs\\sub\\c.txt") == "deep!\n" &&
               ::IsWindowEnabled(frame);
    }));
    ASSERT_EQ(1u, questions.Seen().size()) << "asked once";
    ExpectTheWholeQuestion(questions.Seen()[0], out, 7, 6);
    EXPECT_EQ("hello\n", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("world\n", ReadFileBytes(out + L"\\docs\\b.txt"));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit());   // closed by the user after the archive opened
    const std::string settings = ReadFileBytes(GetSettingsFolder() + L"\\Settings.xml");
    EXPECT_NE(std::string::npos, settings.find(testsupport::Utf8(out))) << settings;
}

// Files already there on the roads that start the program for one extraction: several archives
// (the context menu's extract commands) and the -e switch. The first question is the whole
// overwrite question; its answer for every file holds for every later file of the run, also in
// the next archive of the list.
TEST(ExtractProgram, OneAnswerForEveryFileHoldsForTheWholeRunOnTheRoadsOfTheCommandLine)
{
    struct Row {
        const char* name;
        std::wstring arguments;        // after the folder of the row
        std::wstring destination;      // relative to the folder of the row
        std::vector<std::wstring> files;   // relative to the destination: all already there
    };
    SavedSettingsFiles saved;
    testsupport::TempDir dir;
    // Every item 5 bytes long, every file on disk 3.
    const std::vector<std::pair<std::wstring, std::string>> sources{
        {L"a.txt", "alpha"}, {L"sub\\c.txt", "gamma"}, {L"b.txt", "beta!"}, {L"sub\\d.txt", "delta"}};
    for (const auto& source : sources) ASSERT_TRUE(testsupport::WriteFileBytes(dir / (L"src\\" + source.first), source.second));
    for (const auto& packed : {std::make_pair(L"one.zip", "a.txt sub/c.txt"), std::make_pair(L"two.7z", "b.txt sub/d.txt")}) {
        auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir / packed.first)) + " " + packed.second,
                                        UnixPath(dir / L"src"));
        ASSERT_EQ(0, made.exitCode) << made.output;
    }
    const std::wstring list = dir / L"{several}.tmp";

    const Row rows[] = {
        {"two archives into the folder named after the first",
         L"--extract-tofolder-archive " + Quoted(list), L"one",
         {L"a.txt", L"sub\\c.txt", L"b.txt", L"sub\\d.txt"}},
        {"-ed into a folder", L"-ed " + Quoted(dir / L"one.zip") + L" " + Quoted(dir / L"out"), L"out",
         {L"a.txt", L"sub\\c.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteListFile(list, {dir / L"one.zip", dir / L"two.7z"}));
        const std::wstring destination = dir / row.destination;
        for (const std::wstring& file : row.files)
            ASSERT_TRUE(testsupport::WriteFileBytes(destination + L"\\" + file, "old"));

        RunningProgram program(row.arguments);
        ASSERT_TRUE(program.Started()) << "Ravo.exe did not start: error " << program.StartError();
        OverwriteQuestions questions(program, kYesToAll);
        EXPECT_FALSE(questions.AnswerUntil([] { return false; })) << "the run ends by itself";
        EXPECT_EQ(0u, program.WaitForExit(0));

        ASSERT_EQ(1u, questions.Seen().size()) << "asked once";
        ExpectTheWholeQuestion(questions.Seen()[0], destination, 3, 5);
        for (const std::wstring& file : row.files) {
            std::string expected;
            for (const auto& source : sources)
                if (source.first == file) expected = source.second;
            EXPECT_EQ(expected, ReadFileBytes(destination + L"\\" + file)) << testsupport::Utf8(file);
        }
    }
}
