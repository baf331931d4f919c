// Stand-ins for what surrounds the operations' logic in the program: a main window that counts
// its locks, message boxes and operation dialogs answered from a script, a progress dialog that
// records what it is told, and a model that counts what is done to it.
#pragma once

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxPresenter.h"
#include "IClientCallback.h"
#include "model/ForwardingCallback.h"
#include "operations/IOperationDialogs.h"
#include "progress/IOperationModel.h"
#include "progress/IProgressDlgImpl.h"
#include "progress/OperationOutcome.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace progresstest {

// Dispatches the GUI thread's messages until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Pumps until every job queued for the GUI thread has run.
bool PumpQueuedJobs();

// The main window: a real (hidden unless shown) top-level window, marked as the main window
// for its lifetime (dialogs without owner open over it), disabled while locked.
class FakeMainWindow : public IMainWindowProvider {
public:
    FakeMainWindow();
    ~FakeMainWindow() override;
    void LockMainWindow(bool waitCursor) override;
    void UnlockMainWindow() override;
    HWND GetMainWindow() override { return window_; }

    int LockCount() const { return locks_; }
    int Locks() const { return lockCalls_; }
    int Unlocks() const { return unlockCalls_; }
    // Unlocks without a lock: each would have driven an unclamped count below zero.
    int UnmatchedUnlocks() const { return unmatched_; }

private:
    HWND window_;
    int locks_ = 0;
    int lockCalls_ = 0;
    int unlockCalls_ = 0;
    int unmatched_ = 0;
};

struct ShownBox {
    bool custom = false;
    std::wstring text;                 // standard boxes; custom boxes: their texts joined by "|"
    std::wstring caption;
    unsigned style = 0;
    std::vector<int> buttons;          // custom boxes
};

// Answers message boxes from a script; with an empty script standard boxes answer IDOK and
// custom boxes their first button. A scripted answer of kPressCancel in a custom box presses
// Cancel: the box then ends only when its cancel check agrees.
class ScriptedBoxes : public IMessageBoxPresenter {
public:
    static const int kPressCancel = -100;

    ScriptedBoxes();
    ~ScriptedBoxes() override;
    void Answer(int id) { answers_.push_back(id); }
    void ClearAnswers() { answers_.clear(); }
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned style) override;
    int ShowCustomBox(HWND owner, const std::wstring& caption, const ControlList& controls,
                      const CancelHook& hook) override;
    std::vector<ShownBox> shown;
    // Called as each box is shown, once it is recorded.
    std::function<void()> onShow;

private:
    int Next(int fallback);
    std::deque<int> answers_;
    IMessageBoxPresenter* previous_;
};

struct PasswordRequest {
    std::wstring subject;
    bool showName = false;
    bool offerSkip = false;
};

class ScriptedDialogs : public IOperationDialogs {
public:
    ScriptedDialogs();
    void AnswerPassword(INT_PTR code, const std::wstring& password = std::wstring());
    PasswordAnswer AskPassword(const std::wstring& archivePath, bool showName, bool offerSkip, HWND owner) override;
    bool AskNewPassword(bool, std::wstring&) override { return false; }
    void ShowTestResults(const TestResults& results, const std::wstring& archivePath, bool noError,
                         unsigned errorCount) override;

    std::vector<PasswordRequest> passwordRequests;
    int testResultsShown = 0;
    // Called while the results are shown.
    std::function<void()> whileShowingResults;
    TestResults results;
    std::wstring archivePath;
    bool noError = false;
    unsigned errorCount = 0;

private:
    std::deque<PasswordAnswer> answers_;
    OperationDialogsReplacement replacement_;
};

// What the logic told its progress dialog.
struct DialogRecord {
    int shows = 0;
    int closes = 0;
    std::vector<int> positions;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> paths;
    // The position and path as the last DrawNow drew them: the window draws at once only what
    // it did not draw a moment before, so this is what was surely on screen; none before.
    int drawnPosition = -1;
    std::wstring drawnPath;
    // How many positions and paths it had been told when it was first closed.
    size_t positionsAtClose = 0;
    size_t pathsAtClose = 0;
    bool destroyed = false;
};

// Installs recording progress dialogs for its lifetime.
class RecordedDialogs {
public:
    RecordedDialogs();
    ~RecordedDialogs();
    // One record per dialog made, in order.
    static std::vector<std::shared_ptr<DialogRecord>>& Records();
};

class FakeModel : public IOperationModel {
public:
    bool HasArchive() override { return hasArchive; }
    void RefreshArchive() override { ++refreshes; }
    void CloseArchive() override
    {
        ++closes;
        hasArchive = false;
    }
    void NotifyObservers() override { ++notifications; }
    void MarkArchiveAsVolumeSet() override { ++volumeMarks; }
    std::wstring GetArchivePath() override { return hasArchive ? path : std::wstring(); }
    boost::weak_ptr<const void> GetArchiveIdentity() override
    {
        return hasArchive ? boost::weak_ptr<const void>(archive) : boost::weak_ptr<const void>();
    }
    // The model took another archive object.
    void ReplaceArchive()
    {
        hasArchive = true;
        archive.reset(new int(0));
    }
    // Another archive object where the last one was: the address alone cannot tell them apart.
    void ReplaceArchiveAtTheSameAddress()
    {
        hasArchive = true;
        archive = boost::shared_ptr<int>(boost::shared_ptr<int>(new int(0)), archive.get());
    }

    bool hasArchive = true;
    std::wstring path = L"C:\\data\\a.7z";
    int refreshes = 0;
    int closes = 0;
    int notifications = 0;
    int volumeMarks = 0;
    boost::shared_ptr<int> archive{new int(0)};
};

// Collects the completion's calls: the success of each, whether it left items out, and
// whether it kept sources it was to delete.
struct CompletionLog {
    std::vector<bool> calls;
    std::vector<bool> itemsLeftOut;
    std::vector<bool> sourcesKept;
    std::function<void(OperationOutcome)> Function()
    {
        return [this](const OperationOutcome& outcome) {
            calls.push_back(outcome);
            itemsLeftOut.push_back(outcome.ItemsLeftOut());
            sourcesKept.push_back(outcome.SourcesKept());
        };
    }
};

// A gate that an engine's thread waits at until the test opens it: the operation waits for the
// test, not the test for the clock. A wait gives up after a minute, so a failing test ends.
class Gate {
public:
    Gate();
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    void Open();
    // True once the gate is open; false when the wait gave up.
    bool Pass();

private:
    HANDLE open_;
};

// Opens the gate when it goes, on every way out of a test's script.
class GateOpener {
public:
    explicit GateOpener(Gate& gate) : gate_(gate) {}
    ~GateOpener() { gate_.Open(); }
    GateOpener(const GateOpener&) = delete;
    GateOpener& operator=(const GateOpener&) = delete;

private:
    Gate& gate_;
};

// Passes every call on to an operation's callback; the engine's thread waits at the gate before
// it tells the first item done, so the test can act while the operation is surely still running.
class GatedCallback : public ForwardingCallback {
public:
    GatedCallback(boost::shared_ptr<IClientCallback> inner, Gate& gate) : ForwardingCallback(std::move(inner)), gate_(gate)
    {
    }
    ECallbackResult ItemDone(const std::wstring& name) override
    {
        if (!passed_) {
            passed_ = true;
            gate_.Pass();
        }
        return ForwardingCallback::ItemDone(name);
    }

private:
    Gate& gate_;
    bool passed_ = false;
};

// Settings values the logics read, put back to their defaults.
void ResetOperationSettings();

// The folder of the test's Settings.xml.
std::wstring SettingsFolder();

} // namespace progresstest
