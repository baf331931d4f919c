// A settings file that cannot be written is reported to the user once, with the string-table
// text, and the program goes on with its current values. Automatic saves on any thread report
// on the GUI thread, queued; nothing is ever thrown at the thread that changed a value.
#include "foundation/MessageBoxPresenter.h"
#include "foundation/MessageFormat.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "Handles.h"
#include "resource.h"
#include "settings/AutoSaveHelper.h"
#include "settings/SettingManager.h"
#include "settings/SettingsSaveReports.h"
#include "settings/SettingsWriteError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using testsupport::TempDir;
using V = Settings::View;

namespace {

// Answers every standard box with OK and records what it showed and on which thread.
class RecordingPresenter : public IMessageBoxPresenter {
public:
    struct Box {
        std::wstring text, caption;
        unsigned style;
        DWORD thread;
    };
    RecordingPresenter() : previous_(SetMessageBoxPresenter(this)) {}
    ~RecordingPresenter() override { SetMessageBoxPresenter(previous_); }

    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned style) override {
        boxes.push_back({text, caption, style, GetCurrentThreadId()});
        return IDOK;
    }
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }

    std::vector<Box> boxes;

private:
    IMessageBoxPresenter* previous_;
};

// Pumps until every job queued for the GUI thread has run.
void PumpQueuedJobs() {
    const DWORD limit = GetTickCount() + 10000;
    while (ProcessWindow::Instance().QueuedJobs() != 0 && GetTickCount() < limit) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::wstring SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    if (buffer) LocalFree(buffer);
    return text.substr(0, text.find_last_not_of(L"\r\n ") + 1);   // the message, without its line end
}

class SettingsSaveReports : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static handles::ModuleHandle strings(
            LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(strings.Valid());
        SetResourceModule(strings.Get());
    }
    void SetUp() override {
        // The manager is one per process: start from a file that can be written, so that the
        // failures of earlier tests are over.
        ASSERT_TRUE(LoadSettingsAtStart(dir / L"Settings.xml"));
        manager.ResetToDefaults();
        ASSERT_TRUE(SaveSettingsAtEnd());
    }
    void TearDown() override {
        StopReportingAutoSaveFailures();
        PumpQueuedJobs();
    }

    // The text the user must see for the settings file at path.
    std::wstring Expected(const std::wstring& path, const std::wstring& reason) const {
        return (MessageFormat(IDS_SETTINGS_NOT_SAVED) % path % reason).str();
    }

    TempDir dir;
    std::wstring unwritable = dir / L"missing folder\\Settings.xml";
    ISettingManager& manager = *GetSettingManager();
};

} // namespace

TEST_F(SettingsSaveReports, TheSaveFailureCarriesTheFileAndTheSystemError) {
    manager.Load(dir / L"Settings.xml");
    ASSERT_TRUE(DeleteFileW((dir / L"Settings.xml").c_str()));
    ASSERT_TRUE(CreateDirectoryW((dir / L"Settings.xml").c_str(), nullptr));   // a folder where the file goes
    try {
        manager.Save();
        FAIL() << "a folder in place of the file was overwritten";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(dir / L"Settings.xml", error.Path());
        EXPECT_NE(0u, error.ErrorCode());
        const boost::archive::archive_exception& archive = error;   // what the manager promises
        EXPECT_EQ(boost::archive::archive_exception::output_stream_error, archive.code);
    }
    ASSERT_TRUE(RemoveDirectoryW((dir / L"Settings.xml").c_str()));
}

TEST_F(SettingsSaveReports, FailedStartAndEndSavesAreReportedOnceAndTheRunGoesOn) {
    RecordingPresenter presenter;
    manager.GetView().leftPos.Set(123);

    // Start: the file is missing and cannot be created; the run goes on with the values held.
    EXPECT_FALSE(LoadSettingsAtStart(unwritable));
    ASSERT_EQ(1u, presenter.boxes.size());
    EXPECT_EQ(Expected(unwritable, SystemText(ERROR_PATH_NOT_FOUND)), presenter.boxes[0].text);
    EXPECT_NE(std::wstring::npos, presenter.boxes[0].text.find(unwritable));
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), presenter.boxes[0].caption);
    EXPECT_EQ(unsigned(MB_OK | MB_ICONERROR), presenter.boxes[0].style);
    EXPECT_EQ(GetCurrentThreadId(), presenter.boxes[0].thread);
    EXPECT_EQ(123, manager.GetView().leftPos.Get());

    // The same failure again, automatic or at the end of the run, is not shown a second time.
    EXPECT_NO_THROW(manager.GetView().listViewMode.Set(V::List));
    EXPECT_FALSE(SaveSettingsAtEnd());
    EXPECT_EQ(1u, presenter.boxes.size());

    // A save that succeeds ends the run of failures; the next failure is reported again.
    ASSERT_TRUE(CreateDirectoryW((dir / L"missing folder").c_str(), nullptr));
    EXPECT_TRUE(SaveSettingsAtEnd());
    ASSERT_TRUE(DeleteFileW(unwritable.c_str()));
    ASSERT_TRUE(RemoveDirectoryW((dir / L"missing folder").c_str()));
    EXPECT_FALSE(SaveSettingsAtEnd());
    ASSERT_EQ(2u, presenter.boxes.size());
    EXPECT_EQ(Expected(unwritable, SystemText(ERROR_PATH_NOT_FOUND)), presenter.boxes[1].text);
}

TEST_F(SettingsSaveReports, AutomaticSavesReportOnTheGuiThreadQueuedOnce) {
    const std::wstring folder = dir / L"sub";
    const std::wstring path = folder + L"\\Settings.xml";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(LoadSettingsAtStart(path));
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));

    RecordingPresenter presenter;
    ReportAutoSaveFailures();
    std::atomic<int> thrown{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            try {
                for (int round = 0; round < 5; ++round) manager.GetView().uFlags.Set(i * 10 + round);
            } catch (...) {
                ++thrown;
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_NO_THROW(manager.GetView().styleView.Set(V::FlatList));   // also on the GUI thread
    EXPECT_EQ(0, thrown.load());
    EXPECT_TRUE(presenter.boxes.empty()) << "the report was shown inside a change of a value";

    PumpQueuedJobs();
    ASSERT_EQ(1u, presenter.boxes.size()) << "one report for the whole run of failures";
    EXPECT_EQ(GetCurrentThreadId(), presenter.boxes[0].thread) << "not on the GUI thread";
    EXPECT_EQ(Expected(path, SystemText(ERROR_PATH_NOT_FOUND)), presenter.boxes[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), presenter.boxes[0].caption);
    EXPECT_EQ(V::FlatList, manager.GetView().styleView.Get());

    // After reporting has stopped, failures are still kept from the caller and show nothing.
    StopReportingAutoSaveFailures();
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    manager.GetView().uFlags.Set(1);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    EXPECT_NO_THROW(manager.GetView().uFlags.Set(2));
    PumpQueuedJobs();
    EXPECT_EQ(1u, presenter.boxes.size());
}
