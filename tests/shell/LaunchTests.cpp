// Starting the program for each command, with a recorder standing in for Ravo.exe: the command
// lines, show commands and list files; where the program is looked for and the box when it is
// nowhere; and the hand-over of dropped files to running windows.
#include "ContextMenu.h"
#include "HandOver.h"
#include "ListDocument.h"
#include "ProgramLauncher.h"
#include "ResourceProvider.h"
#include "ShellTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using shelltest::ProgramHome;
using shelltest::ProgramRecorder;
using testsupport::TempDir;
using testsupport::Utf8;

// A single provider is built on first use and shared by all tests in this program.
ravoshell::ResourceProvider& RealProvider()
{
    static ravoshell::ResourceProvider provider(testsupport::BinDir());
    return provider;
}

// GetTempPathW follows the TMP variable and ends the path with a backslash, so a file name can be
// added directly.
std::wstring TempFolder()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, path);
    return path;
}

// The quoted list file of "--word "<path>"" when it is a GUID-named file of the temporary folder.
bool IsListFileArgument(const std::wstring& parameters, const std::wstring& word)
{
    const std::wstring start = L"--" + word + L" \"" + TempFolder();
    if (parameters.compare(0, start.size(), start) != 0 || parameters.back() != L'"') return false;
    const std::wstring name = parameters.substr(start.size(), parameters.size() - start.size() - 1);
    GUID guid;
    return name.size() == 38 && SUCCEEDED(::IIDFromString(name.c_str(), &guid));
}

std::string ExpectedList(const std::vector<std::wstring>& paths)
{
    // The expected file bytes: the document with CRLF line ends, in UTF-8.
    return Utf8(ravoshell::ListDocument(paths, L"\r\n"));
}

TEST(ListFile, HoldsTheDocumentByteForByte)
{
    const std::wstring path = ravoshell::WriteListFile({L"D:\\x\\a.txt", L"D:\\x\\b.txt"});
    const std::string bytes = testsupport::ReadFileBytes(path);
    ::DeleteFileW(path.c_str());
    // The file name is the 38 characters that follow the temporary folder.
    EXPECT_EQ(TempFolder(), path.substr(0, path.size() - 38));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<!DOCTYPE boost_serialization>\r\n"
              "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
              "<root class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
              "\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
              "\t\t<count>2</count>\r\n"
              "\t\t<item_version>0</item_version>\r\n"
              "\t\t<item>D:\\x\\a.txt</item>\r\n"
              "\t\t<item>D:\\x\\b.txt</item>\r\n"
              "\t</value>\r\n"
              "</root>\r\n"
              "</boost_serialization>",
              bytes);
}

TEST(ListFile, EscapesTheCharactersOfMarkupAndKeepsTheRestAsUtf8)
{
    // The line end passed in is used as given: with "\n" the document has no CR at all.
    const std::string bytes = Utf8(ravoshell::ListDocument({L"D:\\R&D <\"x\"> 'y' \x00e9\x4e2d.txt"}, L"\n"));
    EXPECT_NE(std::string::npos,
              bytes.find("\t\t<item>D:\\R&amp;D &lt;&quot;x&quot;&gt; &apos;y&apos; \xc3\xa9\xe4\xb8\xad.txt</item>\n"));
    EXPECT_EQ(std::string::npos, bytes.find('\r'));
    EXPECT_NE(std::string::npos, bytes.find("<count>1</count>"));
}

TEST(ListFile, AnUnwritableTemporaryFolderIsAnError)
{
    // TMP is pointed at a folder that does not exist. Afterwards it is restored, or removed when
    // it held nothing before.
    wchar_t previous[MAX_PATH] = L"";
    ::GetEnvironmentVariableW(L"TMP", previous, MAX_PATH);
    ::SetEnvironmentVariableW(L"TMP", L"C:\\no\\such\\folder");
    EXPECT_THROW(ravoshell::WriteListFile({L"D:\\x\\a.txt"}), std::runtime_error);
    ::SetEnvironmentVariableW(L"TMP", *previous ? previous : nullptr);
}

// A registered home that holds the program wins. A home without the program, an empty one, or one
// longer than MAX_PATH falls back to the extension's folder. When neither folder holds it, the
// result is empty.
TEST(ProgramLocation, TheRegisteredHomeComesFirstThenTheExtensionsFolder)
{
    ProgramRecorder installed;
    ProgramRecorder beside;
    TempDir empty;
    // 303 characters, longer than MAX_PATH.
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x');
    const struct {
        std::wstring home;
        std::wstring extensionFolder;
        std::wstring program;
    } cases[] = {
        {installed.Folder(), beside.Folder(), installed.Folder() + L"\\Ravo.exe"},
        {empty.Path(), beside.Folder(), beside.Folder() + L"\\Ravo.exe"},
        {L"", beside.Folder(), beside.Folder() + L"\\Ravo.exe"},
        {tooLong, beside.Folder(), beside.Folder() + L"\\Ravo.exe"},
        {empty.Path(), empty.Path(), L""},
    };
    for (const auto& c : cases) {
        // ProgramHome sets the registered home for one case only.
        ProgramHome home(c.home);
        EXPECT_EQ(c.program, ravoshell::LocateMainProgram(c.extensionFolder)) << Utf8(c.home);
    }
    {
        ProgramHome home(L"");
        // A Home value stored as REG_DWORD rather than a string must read as no folder.
        handles::RegKey key;
        ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Ravo", 0, KEY_WRITE, key.Put());
        const DWORD number = 7;
        ::RegSetValueExW(key.Get(), L"Home", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
        EXPECT_EQ(L"", ravoshell::ReadInstallationFolder());
    }
}

// Closes every message box of this process titled with the text, and keeps what they said.
class BoxWatcher {
public:
    // The thread starts in the initializer list and may run at once. thread_ is the last member
    // declared, so every member Run uses already exists.
    explicit BoxWatcher(const std::wstring& title) : title_(title), thread_([this] { Run(); }) {}
    ~BoxWatcher()
    {
        // Run checks the flag at least every 10 ms, so the join waits at most that long plus any
        // close still being awaited.
        stop_ = true;
        thread_.join();
    }
    std::vector<std::wstring> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    void Run()
    {
        while (!stop_) {
            if (HWND box = shelltest::FindOwnDialog(title_)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    messages_.push_back(shelltest::MessageOf(box));
                }
                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                shelltest::WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, 10000);
            }
            ::Sleep(10);
        }
    }

    std::wstring title_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> messages_;
    std::thread thread_;
};

// Each case builds the menu with command identifiers from 0 and invokes the command at its offset.
// The recorder then gives the show command and the parameters. Commands with a list get a
// list-file argument whose file matches the selection; open-archive gets only the first path,
// quoted; show-settings gets nothing after its word.
TEST(ProgramLaunch, EachCommandStartsTheProgramWithItsWordAndShowCommand)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    const std::vector<std::wstring> archive = {L"D:\\in\\photos.zip"};
    const std::vector<std::wstring> files = {L"D:\\work\\report.doc", L"D:\\work\\b & c.txt"};
    const std::vector<std::wstring> archives = {L"D:\\a\\x.zip", L"D:\\a\\y.7z"};
    const struct {
        const std::vector<std::wstring>* selection;
        uint32_t offset;
        const wchar_t* word;
        bool withList;   // otherwise the first path or nothing follows the word
        int show;
    } cases[] = {
        {&archive, 1, L"open-archive", false, SW_SHOWNORMAL},
        {&archive, 2, L"extract-archive", true, SW_HIDE},
        {&archive, 3, L"extract-tohere-archive", true, SW_HIDE},
        {&archive, 4, L"extract-tofolder-archive", true, SW_HIDE},
        {&archive, 5, L"show-settings", false, SW_SHOWNORMAL},
        {&files, 1, L"add-file", true, SW_SHOWNORMAL},
        {&files, 2, L"add-spec-file-name", true, SW_HIDE},
        {&files, 3, L"add-spec-file-email", true, SW_HIDE},
        {&archives, 7, L"extract-tohere-using-filenames-archive", true, SW_HIDE},
    };
    for (const auto& c : cases) {
        // A fresh menu for each case keeps one selection from carrying into the next.
        ravoshell::ContextMenu menu(RealProvider());
        menu.SetFiles(*c.selection);
        handles::Menu popup(::CreatePopupMenu());
        menu.BuildMenu(popup.Get(), 0, 100);
        menu.InvokeCommand(c.offset);
        ProgramRecorder::Record record;
        // Wait fails when the program never started.
        ASSERT_TRUE(recorder.Wait(record)) << Utf8(c.word);
        EXPECT_EQ(c.show, record.show) << Utf8(c.word);
        if (c.withList) {
            EXPECT_TRUE(IsListFileArgument(record.parameters, c.word)) << Utf8(c.word) << ": " << Utf8(record.commandLine);
            EXPECT_EQ(ExpectedList(*c.selection), record.list) << Utf8(c.word);
        } else if (std::wstring(c.word) == L"open-archive") {
            EXPECT_EQ(L"--open-archive \"D:\\in\\photos.zip\"", record.parameters);
        } else {
            EXPECT_EQ(L"--show-settings", record.parameters);
        }
    }
}

TEST(ProgramLaunch, WithoutTheProgramABoxSaysSoAndNothingStarts)
{
    TempDir empty;
    ProgramHome home(empty.Path());   // and none beside this test program, where the code lives
    // The box is found by the menu name it is titled with.
    BoxWatcher boxes(shelltest::ResourceText(IDS_SHELL_MENU_NAME));
    ravoshell::ContextMenu menu(RealProvider());
    menu.SetFiles({L"D:\\in\\photos.zip"});
    handles::Menu popup(::CreatePopupMenu());
    menu.BuildMenu(popup.Get(), 0, 100);

    // The top item and offsets past the items start nothing: a start would have shown the box
    // before the call returned.
    for (uint32_t offset : {0u, 6u, 1000u}) menu.InvokeCommand(offset);
    EXPECT_TRUE(boxes.Messages().empty());

    // Offset 3 is a command that needs the program, so the missing-program box must appear once.
    menu.InvokeCommand(3);
    ASSERT_EQ(1u, boxes.Messages().size());
    EXPECT_EQ(shelltest::ResourceText(IDS_SHELL_PROGRAM_MISSING), boxes.Messages().front());
}

// The codes of the two WM_COPYDATA messages of the hand-over, as the program's window takes them.
const ULONG_PTR kCanAddFiles = 0x1105;
const ULONG_PTR kFileList = 0x1106;

// Top-level windows on a thread of their own, each answering the hand-over messages as told.
class Windows {
public:
    struct Answers {
        LRESULT canAdd;      // to kCanAddFiles
        LRESULT fileList;    // to kFileList
    };

    // The constructor blocks until Run has a message queue and has published its thread id; a
    // thread message posted before that would be lost.
    Windows() : thread_([this] { Run(); })
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return threadId_ != 0; });
    }
    // WM_QUIT ends Run's message loop, and Run then destroys its windows on the thread that
    // created them.
    ~Windows()
    {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

    // A window of the title; its thread stops answering when hung is set.
    HWND Add(const std::wstring& title, Answers answers)
    {
        // The request is handed to the windows' thread. Add frees it only after the thread has
        // written the window, which is the thread's last use of it.
        auto* request = new Request{title, answers, nullptr};
        ::PostThreadMessageW(threadId_, kCreate, 0, reinterpret_cast<LPARAM>(request));
        // A compare-exchange of null with null reads the field atomically without changing it.
        shelltest::WaitUntil([&] { return ::InterlockedCompareExchangePointer(
                                                  reinterpret_cast<PVOID volatile*>(&request->window), nullptr,
                                                  nullptr) != nullptr; });
        // If the new window needs a position in the stacking order, the caller sets it after Add
        // returns.
        HWND window = request->window;
        delete request;
        return window;
    }
    // The document texts the windows were given with kFileList, in order.
    std::vector<std::wstring> Lists()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lists_;
    }
    // Blocks the windows' thread until Release.
    void Hang()
    {
        ::PostThreadMessageW(threadId_, kHang, 0, 0);
        shelltest::WaitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex_);
            return hung_;
        });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hung_ = false;
        resume_.notify_all();
    }

private:
    // Private thread messages in the WM_APP range; Run handles them itself because they are
    // addressed to no window.
    static const UINT kCreate = WM_APP + 1;
    static const UINT kHang = WM_APP + 2;
    struct Request {
        std::wstring title;
        Answers answers;
        HWND volatile window;
    };

    // Runs on the windows' thread. The user data holds the owning Windows, which Run set when it
    // created the window. answers_ is only touched on this thread, while lists_ is read by the
    // test thread and so is locked.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
        auto* self = reinterpret_cast<Windows*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const Answers answers = self->answers_[window];
        if (data->dwData == kCanAddFiles) return answers.canAdd;
        if (data->dwData == kFileList) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            // The data is read as a null-terminated wide string.
            self->lists_.emplace_back(static_cast<const wchar_t*>(data->lpData));
            return answers.fileList;
        }
        // Any other code is answered with 0.
        return 0;
    }

    void Run()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RavoShellTestWindow";
        ::RegisterClassW(&windowClass);
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threadId_ = ::GetCurrentThreadId();
        }
        ready_.notify_all();
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == kCreate) {
                auto* request = reinterpret_cast<Request*>(message.lParam);
                HWND window = ::CreateWindowExW(0, L"RavoShellTestWindow", request->title.c_str(), WS_OVERLAPPED, 0,
                                                0, 100, 50, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
                ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
                answers_[window] = request->answers;
                windows_.emplace_back(window);
                request->window = window;
            } else if (message.message == kHang) {
                // The mutex is released while waiting, so the test thread can read hung_ and later
                // clear it.
                std::unique_lock<std::mutex> lock(mutex_);
                hung_ = true;
                resume_.wait(lock, [&] { return !hung_; });
            } else {
                ::DispatchMessageW(&message);
            }
        }
        // Windows are destroyed here, on their own thread, once WM_QUIT has ended the loop.
        for (HWND window : windows_) ::DestroyWindow(window);
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable resume_;
    DWORD threadId_ = 0;
    bool hung_ = false;
    std::map<HWND, Answers> answers_;
    std::vector<HWND> windows_;
    std::vector<std::wstring> lists_;
    // Declared last so that all other members exist before Run starts.
    std::thread thread_;
};

// Three dropped paths: two plain files and an archive.
const std::vector<std::wstring> kDrop = {L"D:\\new\\a.txt", L"D:\\new\\b.txt", L"D:\\a\\pack.zip"};

// After the raises, the order from the top is notes, editor, refusing, then the first window.
// Notes declines the path and editor is never asked. Refusing takes the path but declines the
// list, and the first window takes both. So two lists arrive, both equal to the document with LF
// line ends. No box appears, because no start was tried.
TEST(HandOver, TheFirstWindowThatTakesTheFilesGetsTheListAndNothingStarts)
{
    TempDir empty;
    ProgramHome home(empty.Path());
    BoxWatcher boxes(shelltest::ResourceText(IDS_SHELL_MENU_NAME));
    Windows windows;
    // Windows are offered the list from the top of the order down.
    windows.Add(L"pack.zip - Ravo", {1, 1});
    HWND refusing = windows.Add(L"pack.zip - RAVO", {1, 0});   // takes the path but not the list: the search goes on
    HWND editor = windows.Add(L"Some editor", {1, 1});          // no "ravo" in its title: never asked
    HWND notes = windows.Add(L"Ravo notes", {0, 0});            // another program's window: skipped
    for (HWND window : {refusing, editor, notes})
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    ravoshell::ContextMenu menu(RealProvider());
    menu.AddDropFiles(kDrop);
    EXPECT_TRUE(boxes.Messages().empty());
    const std::vector<std::wstring> lists = windows.Lists();
    ASSERT_EQ(2u, lists.size());
    EXPECT_EQ(ravoshell::ListDocument(kDrop, L"\n"), lists[1]);
    EXPECT_EQ(lists[0], lists[1]);
}

// The only window declines, so the program is started hidden with an add-drop-files list file
// holding the three paths.
TEST(HandOver, WithoutAWindowThatTakesThemTheProgramIsStartedHidden)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    Windows windows;
    windows.Add(L"Ravo notes", {0, 0});
    ravoshell::ContextMenu menu(RealProvider());
    menu.AddDropFiles(kDrop);
    ProgramRecorder::Record record;
    ASSERT_TRUE(recorder.Wait(record));
    EXPECT_EQ(SW_HIDE, record.show);
    EXPECT_TRUE(IsListFileArgument(record.parameters, L"add-drop-files")) << Utf8(record.parameters);
    EXPECT_EQ(ExpectedList(kDrop), record.list);
}

// The hung window's thread must not hold AddDropFiles past the hand-over timeout, plus 1.5 seconds
// of slack. The program is started afterwards.
TEST(HandOver, AWindowWhoseThreadHangsHoldsTheDropUpNoLongerThanTheTimeOut)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    Windows windows;
    windows.Add(L"ravo", {1, 1});
    windows.Hang();
    const ULONGLONG start = ::GetTickCount64();
    ravoshell::ContextMenu menu(RealProvider());
    menu.AddDropFiles(kDrop);
    const ULONGLONG took = ::GetTickCount64() - start;
    // The thread is let go before the wait so that it can quit when Windows is destroyed.
    windows.Release();
    EXPECT_LT(took, ravoshell::kHandOverTimeoutMs + 1500u);
    ProgramRecorder::Record record;
    ASSERT_TRUE(recorder.Wait(record));
    EXPECT_TRUE(IsListFileArgument(record.parameters, L"add-drop-files")) << Utf8(record.parameters);
}

// The window's thread is hung, so a title read that sent the window a message would block. The
// title is over 400 characters long.
TEST(HandOver, TitlesAreReadWithoutAMessageToTheWindow)
{
    Windows windows;
    HWND window = windows.Add(L"A title longer than the first buffer " + std::wstring(400, L'x'), {0, 0});
    windows.Hang();
    EXPECT_EQ(L"A title longer than the first buffer " + std::wstring(400, L'x'), ravoshell::GetWindowTitle(window));
    windows.Release();
}

} // namespace
