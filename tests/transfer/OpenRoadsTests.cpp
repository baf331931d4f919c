// Every road that opens an archive by its path: the command line (a plain argument, and the
// shell extension's Open), a single file dropped on a window without an archive, and an entry of
// the recent list. A later volume of a set opens the set from its first volume on each.
#include "TransferFixture.h"

#include "application/SettingsFolder.h"
#include "resource.h"
#include "settings/RecentArchives.h"

#include <functional>

namespace transfertest {
namespace {

using testsupport::ShellQuote;
using testsupport::UnixPath;

TEST_F(TransferTest, AVolumeOfASetOpensTheSetFromItsFirstVolumeOnEveryRoad)
{
    // Three volumes made by 7zz: set.7z.001, .002 and .003.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"volumes\\big.bin", std::string(50000, 'v') + "end"));
    const auto made = testsupport::Run7zz("a -bso0 -v20k -mx0 " + ShellQuote(UnixPath(dir_ / L"set.7z")) + " big.bin",
                                          UnixPath(dir_ / L"volumes"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring third = dir_ / L"set.7z.003";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(third.c_str()));

    struct Road {
        const char* what;
        std::function<std::unique_ptr<RunningProgram>()> open;
    } roads[] = {
        {"a plain argument",
         [&] { return std::unique_ptr<RunningProgram>(new RunningProgram(Quoted(third))); }},
        {"the shell extension's Open",
         [&] { return std::unique_ptr<RunningProgram>(new RunningProgram(L"--open-archive " + Quoted(third))); }},
        {"dropped on a window without an archive",
         [&] {
             std::unique_ptr<RunningProgram> program = Start();
             if (program->MainWindow()) DragFromPeer({third}, OnTheList(*program));
             return program;
         }},
        {"an entry of the recent list",
         [&] {
             // An entry kept from a time when the set had no first volume here.
             RecentArchives(nullptr, 16, GetSettingsFolder()).Add(third);
             std::unique_ptr<RunningProgram> program = Start();
             if (HWND frame = program->MainWindow()) RunCommand(frame, ID_FILE_RECENT_FIRST);
             return program;
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        std::unique_ptr<RunningProgram> program = road.open();
        HWND frame = nullptr;
        EXPECT_TRUE(program->WaitUntil([&] {
            frame = program->MainWindow();
            HWND list = program->ListView();
            return frame && RunningProgram::Text(frame) == TitleWith(L"set.7z.001") && list &&
                   RunningProgram::ListCount(list) > 0;
        })) << testsupport::Utf8(frame ? RunningProgram::Text(frame) : std::wstring());
        EXPECT_EQ(nullptr, program->Dialog()) << "nothing is offered for adding";
        if (frame) ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program->WaitForExit());
    }
}

} // namespace
} // namespace transfertest
