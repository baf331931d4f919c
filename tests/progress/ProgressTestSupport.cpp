/*
 * Builds the harness that the progress tests run in. A global gtest environment makes this thread
 * the GUI thread, loads the resource library when it is present and points the setting manager at
 * a Settings.xml in a temporary folder, all before any test runs. The helper classes install
 * themselves into the program's hooks when constructed and put back what was there when destroyed,
 * so their lifetimes bound what a test sees: ScriptedBoxes replaces the message box presenter and
 * RecordedDialogs the progress dialog maker. PumpUntil dispatches this thread's messages, so tests
 * wait by pumping rather than by blocking the GUI thread.
 */
#include "ProgressTestSupport.h"

#include "dialogs/progress/ProgressDlg.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "operations/CustomBoxParts.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace progresstest {

namespace {

// Created once in the environment's SetUp and kept for the whole run; until then it is null, which
// SettingsFolder reports as an empty path.
testsupport::TempDir* g_settingsDir = nullptr;

class ProgressEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ProcessWindow::Instance();   // this thread is the GUI thread
        // Registers the progress bar class and the standard control classes that the dialogs
        // create.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        std::wstring lexorn = testsupport::BinDir() + L"\\Lexorn.dll";
        // If the library is missing, LoadLibraryExW returns null, nothing is redirected, and the
        // run goes on.
        if (HMODULE module = ::LoadLibraryExW(lexorn.c_str(), nullptr, 0)) {
            SetResourceModule(module);
            fw::GetModule().SetResourceInstance(module);
        }
        g_settingsDir = new testsupport::TempDir;
        // The settings come from a file in a folder of the test run's own, which every test in the
        // run shares.
        GetSettingManager()->Load(*g_settingsDir / L"Settings.xml");
        CreateMessageFactory();
    }
    void TearDown() override { ReleaseMessageFactory(); }
};

// Registering during static initialization puts the environment in place before RUN_ALL_TESTS
// runs, and gtest takes ownership of the object.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new ProgressEnvironment);

LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

const wchar_t* MainWindowClass()
{
    // A function-local static is initialized once, so the class is registered on the first call
    // only and every later call returns the same name.
    static const wchar_t* name = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PlainWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ProgressTestMainWindow";
        ::RegisterClassW(&windowClass);
        return L"ProgressTestMainWindow";
    }();
    return name;
}

std::vector<std::shared_ptr<DialogRecord>> g_records;
std::mutex g_recordsLock;

// A progress dialog without a window. Each call is appended to a DialogRecord that the test reads
// through RecordedDialogs::Records, and GetHandle always returns null.
class RecordingDialog : public IProgressDlgImpl {
public:
    explicit RecordingDialog(std::shared_ptr<DialogRecord> record) : record_(std::move(record)) {}
    // The flag goes on the shared record, which outlives the dialog because g_records holds it
    // too.
    ~RecordingDialog() override { record_->destroyed = true; }
    void SetPosition(int percent) override { record_->positions.push_back(percent); }
    void SetOperationText(const std::wstring& text) override { record_->texts.push_back(text); }
    void SetCurrentPath(const std::wstring& path) override { record_->paths.push_back(path); }
    void DrawNow() override
    {
        // Copies the last value it was told. If nothing was told before the draw, drawnPosition
        // stays -1 and drawnPath stays empty; positions {10, 42} draw 42.
        if (!record_->positions.empty()) record_->drawnPosition = record_->positions.back();
        if (!record_->paths.empty()) record_->drawnPath = record_->paths.back();
    }
    void Show() override { ++record_->shows; }
    void Close() override
    {
        // Only the first Close takes the snapshot, and later ones are only counted. This lets a
        // test tell what the logic sent after closing: 3 positions at the first close and 5 now
        // means two came after it.
        if (record_->closes++ == 0) {
            record_->positionsAtClose = record_->positions.size();
            record_->pathsAtClose = record_->paths.size();
        }
    }
    HWND GetHandle() override { return nullptr; }

private:
    std::shared_ptr<DialogRecord> record_;
};

// Ignores the logic and appends one record per dialog, so Records() lists the dialogs in the order
// they were made.
std::unique_ptr<IProgressDlgImpl> MakeRecordingDialog(IProgressLogic*)
{
    auto record = std::make_shared<DialogRecord>();
    g_records.push_back(record);
    return std::unique_ptr<IProgressDlgImpl>(new RecordingDialog(record));
}

} // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        // DWORD subtraction wraps, so the elapsed time stays right across a tick-count rollover.
        // done() is checked first, so a condition that already holds returns true even with a
        // timeout of 0.
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        // Drains every message queued for this thread, including thread messages that have no
        // window.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Waits at most 10 ms, or less if new input arrives. A condition set by another thread is
        // therefore seen within about that time without spinning.
        if (!done()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

bool PumpQueuedJobs()
{
    // Uses the default timeout of 10 seconds and returns false if jobs are still queued by then.
    return PumpUntil([] { return ProcessWindow::Instance().QueuedJobs() == 0; });
}

// Created without WS_VISIBLE, so the window stays hidden until a test shows it.
FakeMainWindow::FakeMainWindow()
    : window_(::CreateWindowExW(0, MainWindowClass(), L"Progress test main window", WS_OVERLAPPEDWINDOW, 10, 10, 300,
                                200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
    MarkAsMainWindow(window_);
}

FakeMainWindow::~FakeMainWindow()
{
    // If creation failed, window_ is null and nothing is unmarked or destroyed.
    if (!window_) return;
    ClearMainWindowMark(window_);
    ::DestroyWindow(window_);
}

void FakeMainWindow::LockMainWindow(bool)
{
    ++lockCalls_;
    // The waitCursor flag is ignored. Locks nest and only the first one disables the window: two
    // locks and then one unlock leave it disabled with LockCount 1.
    if (locks_++ == 0) ::EnableWindow(window_, FALSE);
}

void FakeMainWindow::UnlockMainWindow()
{
    ++unlockCalls_;
    // An unlock at zero is counted as unmatched and leaves the count at zero instead of taking it
    // negative.
    if (locks_ == 0) {
        ++unmatched_;
        return;
    }
    // Only the unlock that brings the count back to zero enables the window again.
    if (--locks_ == 0) ::EnableWindow(window_, TRUE);
}

// Keeps the presenter it replaced, and the destructor puts that one back. Nested instances must
// therefore end in the reverse order of their creation.
ScriptedBoxes::ScriptedBoxes() : previous_(SetMessageBoxPresenter(this)) {}

ScriptedBoxes::~ScriptedBoxes() { SetMessageBoxPresenter(previous_); }

int ScriptedBoxes::Next(int fallback)
{
    // Answers are used first in, first out; an empty script gives the caller's fallback.
    if (answers_.empty()) return fallback;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

int ScriptedBoxes::ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned style)
{
    ShownBox box;
    box.text = text;
    box.caption = caption;
    box.style = style;
    shown.push_back(box);
    // The box is recorded before onShow runs, so the hook already finds it at the back of shown.
    if (onShow) onShow();
    return Next(IDOK);
}

int ScriptedBoxes::ShowCustomBox(HWND, const std::wstring& caption, const ControlList& controls,
                                 const CancelHook& hook)
{
    ShownBox box;
    box.custom = true;
    box.caption = caption;
    for (const auto& control : controls) {
        // Texts are joined in control order, so texts "A" and "B" give "A|B". Buttons keep their
        // command ids in the same order.
        if (auto* text = dynamic_cast<CText*>(control.get())) {
            if (!box.text.empty()) box.text += L"|";
            box.text += text->GetText();
        }
        if (auto* button = dynamic_cast<CCustomButton*>(control.get())) box.buttons.push_back(button->GetCommandId());
    }
    shown.push_back(box);
    if (onShow) onShow();
    for (;;) {
        // Each pass takes the next answer. kPressCancel goes to the hook, and a hook that refuses
        // keeps the box open for the following answer. Once the script is used up, the fallback is
        // the first button, which ends the loop unless that button's id is kPressCancel.
        int answer = Next(box.buttons.empty() ? IDOK : box.buttons.front());
        if (answer != kPressCancel) return answer;
        // With no hook, nothing can refuse the cancel, so the box ends at once with IDCANCEL.
        if (!hook || hook()) return IDCANCEL;
    }
}

ScriptedDialogs::ScriptedDialogs() : replacement_(*this) {}

void ScriptedDialogs::AnswerPassword(INT_PTR code, const std::wstring& password)
{
    PasswordAnswer answer;
    answer.code = code;
    answer.password = password;
    answers_.push_back(answer);
}

PasswordAnswer ScriptedDialogs::AskPassword(const std::wstring& subject, bool showName, bool offerSkip, HWND)
{
    // The request is recorded even when no answer is scripted, and a default PasswordAnswer is
    // returned in that case.
    passwordRequests.push_back(PasswordRequest{subject, showName, offerSkip});
    if (answers_.empty()) return PasswordAnswer();
    PasswordAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedDialogs::ShowTestResults(const TestResults& shownResults, const std::wstring& path, bool allWell,
                                      unsigned errors)
{
    ++testResultsShown;
    // The hook runs before the fields below are stored. During the hook they still hold the
    // previous call's values, while testResultsShown already counts this call.
    if (whileShowingResults) whileShowingResults();
    results = shownResults;
    archivePath = path;
    noError = allWell;
    errorCount = errors;
}

RecordedDialogs::RecordedDialogs()
{
    // Clears the records of earlier tests before installing the maker, so Records() holds only the
    // dialogs made while this object lives.
    g_records.clear();
    SetProgressDialogMaker(&MakeRecordingDialog);
}

RecordedDialogs::~RecordedDialogs()
{
    SetProgressDialogMaker(nullptr);
}

std::vector<std::shared_ptr<DialogRecord>>& RecordedDialogs::Records() { return g_records; }

void ResetOperationSettings()
{
    // Tests call this first because the shared settings file keeps what operations change, such as
    // an overwrite answer or a stored password. The add mode goes back to the enum's value 0.
    ISettingManager* settings = GetSettingManager();
    settings->GetGeneral().longOperationsAudioAlert.Set(false);
    settings->GetView().overwriteWithoutAsking.Set(false);
    settings->GetView().skipExisting.Set(false);
    settings->GetView().askBeforeOverwrite.Set(true);
    settings->GetArchiver().password.Set(std::wstring());
    settings->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(0));
    settings->GetArchiver().extractingForView.Set(false);
    settings->GetAppState().dialogOpen.Set(false);
}

std::wstring SettingsFolder() { return g_settingsDir ? g_settingsDir->Path() : std::wstring(); }

// A manual-reset event created closed. Once Open signals it, it stays signalled, so every later
// Pass returns at once, repeated ones included.
Gate::Gate() : open_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Gate::~Gate()
{
    ::CloseHandle(open_);
}

void Gate::Open()
{
    ::SetEvent(open_);
}

bool Gate::Pass()
{
    // A timeout or a failed wait returns false.
    return ::WaitForSingleObject(open_, 60000) == WAIT_OBJECT_0;
}

} // namespace progresstest
