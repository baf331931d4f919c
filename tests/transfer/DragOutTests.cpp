// Items dragged out of the item list or the folder tree onto another program: at the target's
// Drop the files already exist, in a fresh folder inside the program's temporary folder, and equal
// the archive's items; a cancelled drag extracts nothing and makes no folder.
#include "TransferFixture.h"

#include "resource.h"

#include <map>

namespace transfertest {
namespace {

// What the folder "docs" of the archive holds.
const std::map<std::wstring, std::string> kDocsContents{{L"b.txt", "world\n"}, {L"sub", ""}, {L"sub\\c.txt", "deep!\n"}};

class DragOutTest : public TransferTest {
protected:
    // Another program's drop target at the right of the screen.
    struct Target {
        Target(const std::wstring& logPath, const wchar_t* mode, int y)
            : log(logPath), peer(L"DropTargetPeer", {log.Path(), L"900", std::to_wstring(y), mode})
        {
            peer.WaitUntilReady(log);
            EXPECT_TRUE(WaitUntil([&] { return (window = peer.Window()) != nullptr; }));
            RECT rect{};
            ::GetWindowRect(window, &rect);
            center = Center(rect);
        }
        PeerLogFile log;
        Peer peer;
        HWND window = nullptr;
        POINT center{};
    };

    // The target has the drag: it was entered and not left since, and the drag has asked it
    // twice since it was entered, so the program has its first answer (the second question
    // comes after the program had the first answer).
    static bool HasTheDrag(const PeerLogFile& log, size_t from)
    {
        const std::vector<std::string> lines = log.Lines();
        int overs = -1;
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].compare(0, 5, "enter") == 0) overs = 0;
            else if (lines[i] == "leave") overs = -1;
            else if (lines[i] == "over" && overs >= 0) ++overs;
        }
        return overs >= 2;
    }

    // Drags from the point of the program onto the target until the target has the drag;
    // false when it never got there.
    bool DragOver(RunningProgram& program, POINT from, Target& target)
    {
        const size_t before = target.log.Lines().size();
        const POINT start{from.x + 30, from.y};
        if (!BeginProgramDrag(program, from, start)) return false;
        GlideMouse(start, target.center);
        // Wine's drag finds the window under the cursor from the mouse moves it has taken, and
        // the first look into a program that has just started may find nothing yet: the hand
        // moves a little on the target, and leaves and comes back, until the target lights up.
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (WaitUntil([&] { return HasTheDrag(target.log, before); }, 3000)) return true;
            if (attempt % 2 == 0) {
                MoveMouse(POINT{target.center.x + 3, target.center.y + 3});
                MoveMouse(target.center);
            } else {
                GlideMouse(target.center, start);
                GlideMouse(start, target.center);
            }
        }
        return false;
    }

    // Drags onto the target and lets go there; what the target received.
    ReceivedDrop DragOnto(RunningProgram& program, POINT from, Target& target)
    {
        const size_t before = target.log.Lines().size();
        EXPECT_TRUE(DragOver(program, from, target)) << "the drag did not reach the target";
        ReleaseLeftButton();
        return ReadDrop(target.log, target.log.WaitFor("drop", before));
    }

    // The files of a dropped path, relative to it, with their contents ("" for a folder).
    static std::map<std::wstring, std::string> Contents(const std::wstring& path)
    {
        std::map<std::wstring, std::string> found;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return found;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            found[L""] = testsupport::ReadFileBytes(path);
            return found;
        }
        WIN32_FIND_DATAW data;
        handles::FindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &data));
        if (!find) return found;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            for (const auto& inner : Contents(path + L"\\" + name))
                found[inner.first.empty() ? name : name + L"\\" + inner.first] = inner.second;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found[name] = "";
        } while (::FindNextFileW(find.Get(), &data));
        return found;
    }

    // The drop names existing paths, all in one fresh folder inside the temporary folder, with
    // these names.
    void ExpectFreshFiles(const ReceivedDrop& drop, const std::vector<std::wstring>& names)
    {
        ASSERT_TRUE(drop.dropped);
        ASSERT_EQ(names.size(), drop.paths.size());
        const std::wstring folder = drop.paths.front().second.substr(0, drop.paths.front().second.rfind(L'\\'));
        EXPECT_EQ(0u, folder.find(temporary_ + L"\\Ravo\\")) << testsupport::Utf8(folder);
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(folder + L"\\" + names[i], drop.paths[i].second);
            EXPECT_NE("missing", drop.paths[i].first) << testsupport::Utf8(drop.paths[i].second);
        }
    }
};

TEST_F(DragOutTest, DraggedItemsAreOnDiskAtTheDropAndEqualTheArchivesItems)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    HWND list = program->ListView();
    ASSERT_TRUE(frame && list);
    Target copying(dir_ / L"copying.log", L"copy", 60);
    Target moving(dir_ / L"moving.log", L"move", 300);

    // One file of the list.
    ReceivedDrop drop = DragOnto(*program, Center(program->ListItemRect(list, 1)), copying);
    ExpectFreshFiles(drop, {L"a.txt"});
    EXPECT_EQ("file", drop.paths[0].first);
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(drop.paths[0].second));

    // Every entry selected: the folder with its contents and the file, in a new folder.
    const std::wstring firstFolder = drop.paths[0].second.substr(0, drop.paths[0].second.rfind(L'\\'));
    RunCommand(frame, ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(program->WaitUntil([&] { return ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 2; }));
    drop = DragOnto(*program, Center(program->ListItemRect(list, 0)), copying);
    ExpectFreshFiles(drop, {L"docs", L"a.txt"});
    EXPECT_NE(firstFolder + L"\\docs", drop.paths[0].second) << "each drag has a folder of its own";
    EXPECT_EQ(kDocsContents, Contents(drop.paths[0].second));

    // A target that chooses moving gets the drop as well.
    drop = DragOnto(*program, Center(program->ListItemRect(list, 1)), moving);
    ExpectFreshFiles(drop, {L"docs", L"a.txt"});
    EXPECT_EQ("world\n", testsupport::ReadFileBytes(drop.paths[0].second + L"\\b.txt"));
}

TEST_F(DragOutTest, ATreeFolderHandsOverItselfTheRootItsContents)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    HWND tree = program->TreeView();
    ASSERT_TRUE(frame && tree);
    RunCommand(frame, ID_VIEW_TREE);
    ASSERT_TRUE(program->WaitUntil([&] { return ::IsWindowVisible(tree) != FALSE; }));
    Target target(dir_ / L"tree.log", L"copy", 60);

    const HTREEITEM root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const HTREEITEM docs = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                      reinterpret_cast<LPARAM>(root)));
    ASSERT_TRUE(root && docs);
    ReceivedDrop drop = DragOnto(*program, Center(program->TreeItemRect(tree, root)), target);
    ExpectFreshFiles(drop, {L"docs", L"a.txt"});
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(drop.paths[1].second));

    drop = DragOnto(*program, Center(program->TreeItemRect(tree, docs)), target);
    ExpectFreshFiles(drop, {L"docs"});
    EXPECT_EQ(kDocsContents, Contents(drop.paths[0].second));
}

TEST_F(DragOutTest, EscapeOrLettingGoWhereNothingTakesTheFilesExtractsNothing)
{
    auto program = Start(dir_ / L"demo.7z");
    HWND frame = program->MainWindow();
    HWND list = program->ListView();
    ASSERT_TRUE(frame && list);
    Target target(dir_ / L"cancelled.log", L"copy", 60);
    const std::set<std::wstring> before = TemporaryFolders();
    const POINT row = Center(program->ListItemRect(list, 1));

    // Esc over a target that would take the files.
    const size_t lines = target.log.Lines().size();
    ASSERT_TRUE(DragOver(*program, row, target));
    PressKey(VK_ESCAPE);
    EXPECT_GE(target.log.WaitFor("leave", lines), 0);
    EXPECT_TRUE(WaitUntil([&] { return CaptureOfThreadOf(frame) == nullptr; })) << "the drag did not end";
    ReleaseLeftButton();

    // Letting go where no window takes files; pressed a little beside the first press, which
    // would make a double click.
    const POINT again{row.x + 6, row.y};
    ASSERT_TRUE(BeginProgramDrag(*program, again, POINT{again.x + 30, again.y}));
    GlideMouse(POINT{again.x + 30, again.y}, POINT{700, 900});
    ReleaseLeftButton();
    EXPECT_TRUE(WaitUntil([&] { return CaptureOfThreadOf(frame) == nullptr; })) << "the drag did not end";

    EXPECT_TRUE(::IsWindowEnabled(frame)) << "no extraction holds the window";
    EXPECT_EQ(before, TemporaryFolders());
    EXPECT_EQ(-1, target.log.WaitFor("drop", 0, 0)) << "the target got nothing";
}

TEST_F(DragOutTest, AnExtractionThatDoesNotSucceedDropsNothing)
{
    auto program = Start(LockedArchive());
    HWND frame = program->MainWindow();
    HWND list = program->ListView();
    ASSERT_TRUE(frame && list);
    Target target(dir_ / L"locked.log", L"copy", 60);

    // The password is not given: the extraction is stopped, and the target is left without a drop.
    const size_t before = target.log.Lines().size();
    ASSERT_TRUE(DragOver(*program, Center(program->ListItemRect(list, 0)), target));
    ReleaseLeftButton();
    EXPECT_TRUE(WaitUntil([&] {
        StopThroughDialogs(*program);
        return target.log.WaitFor("leave", before, 0) >= 0;
    })) << "the drag did not end";
    EXPECT_EQ(-1, target.log.WaitFor("drop", before, 0)) << "the target got a drop";
    EXPECT_TRUE(WaitUntil([&] {
        return StopThroughDialogs(*program) && CaptureOfThreadOf(frame) == nullptr && ::IsWindowEnabled(frame);
    }));
    EXPECT_TRUE(program->IsRunning());
}

} // namespace
} // namespace transfertest
