// The fixture of the tests that move files in and out of the real program: archives made by the
// Linux 7zz, the program's temporary folders inside the test's own folder, the program's
// settings from their defaults, and the helper programs' roads (drags from another program,
// drags out of the program onto another one, dialogs of the program).
#pragma once

#include "RunningProgram.h"
#include "TestSupport.h"
#include "TransferTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace transfertest {

// What a drag from another program met: the effect the target under the cursor answered, and
// what the drag ended with.
struct PeerDrag {
    DWORD effectAtTarget = 0xFFFFFFFF;
    unsigned long result = 0;
    DWORD effect = 0xFFFFFFFF;
};

// What another program's drop target received: the paths and what each was on disk at the drop
// ("file", "folder" or "missing").
struct ReceivedDrop {
    bool dropped = false;
    std::vector<std::pair<std::string, std::wstring>> paths;
};

class TransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    TransferTest();
    ~TransferTest() override;

    // The window title with the archive's file name.
    static std::wstring TitleWith(const std::wstring& fileName);
    // "Items dropped: n" as the add-dropped dialog shows it.
    static std::wstring DroppedCountText(size_t count);
    static std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

    // An archive of a.txt whose password is "secret", made once.
    std::wstring LockedArchive();
    // The program with a command line, its main window up (and showing the archive, when one).
    std::unique_ptr<RunningProgram> Start(const std::wstring& archive = std::wstring());
    // Runs a menu command of the main window as its accelerator does.
    static void RunCommand(HWND frame, int id);

    // A point on the item list, below its rows: any part of the window takes drops.
    static POINT OnTheList(RunningProgram& program);
    // Drags the paths from another program's window onto the point and lets go there.
    PeerDrag DragFromPeer(const std::vector<std::wstring>& paths, POINT target);
    // A dialog or message box of the program: waited for; null when none came.
    HWND WaitForDialog(RunningProgram& program);
    // The add-dropped dialog (with its count of items): waited for; null when none came.
    HWND WaitForAddDroppedDialog(RunningProgram& program);
    // Answers every open dialog so that what the program does stops: a question ("Do you want
    // to cancel?") with Yes, anything else with Cancel. True when none was open.
    static bool StopThroughDialogs(const RunningProgram& program);
    static std::wstring DialogItemText(HWND dialog, int id);
    // Closes the program's dialog as its Cancel button (or a box's OK) does.
    void Dismiss(RunningProgram& program, HWND dialog, int button = IDCANCEL);

    // Presses on a point of the program's window and moves until the program's drag has begun.
    bool BeginProgramDrag(RunningProgram& program, POINT from, POINT firstStop);
    // The folders under the temporary folder of the programs started here.
    std::set<std::wstring> TemporaryFolders() const;

    testsupport::TempDir dir_;
    std::wstring temporary_;

private:
    SavedSettingsFiles saved_;
    std::wstring savedTmp_;
    std::wstring savedTemp_;
    int peerRuns_ = 0;
};

// Lines "file|folder|missing <path>" between "drop" and "dropped", from the line index on.
ReceivedDrop ReadDrop(const PeerLogFile& log, int dropLine);

} // namespace transfertest
