// Windows of the framework's own classes and superclasses: message maps, the handled flag,
// chaining, creation data and the final message.
#include <gtest/gtest.h>

#include "framework/DialogImpl.h"
#include "framework/WindowImpl.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Private message numbers above WM_APP, one for each routing case the tests drive.
constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kPassOn = WM_APP + 2;
constexpr UINT kAlt = WM_APP + 3;
constexpr UINT kDestroyInside = WM_APP + 4;

// A helper object whose map the window chains to.
class Counter : public fw::IMessageMap {
public:
    // Counts the kPassOn messages that reach the chained helper.
    int seen = 0;
    FW_BEGIN_MSG_MAP(Counter)
        FW_MESSAGE_HANDLER(kPassOn, OnPassOn)
    FW_END_MSG_MAP()
    LRESULT OnPassOn(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ++seen;
        handled = FALSE;   // let the window's later entries and the default see it as well
        return 0;
    }
};

// Its default section answers kAsk with 7 and its alternate section 1 answers kAlt with 9; the
// test window chains to each section separately.
class BaseWindow : public fw::CWindowImpl<BaseWindow> {
public:
    std::vector<std::wstring> log;
    FW_BEGIN_MSG_MAP(BaseWindow)
        FW_MESSAGE_HANDLER(kAsk, OnAskBase)
    FW_ALT_MSG_MAP(1)
        FW_MESSAGE_HANDLER(kAlt, OnAlt)
    FW_END_MSG_MAP()
    LRESULT OnAskBase(UINT, WPARAM, LPARAM, BOOL&) { log.push_back(L"base ask"); return 7; }
    LRESULT OnAlt(UINT, WPARAM, LPARAM, BOOL&) { log.push_back(L"alt"); return 9; }
};

class TestWindow : public fw::CWindowImpl<TestWindow, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkTestWindow")

    std::vector<std::wstring> log;
    Counter counter;
    BaseWindow base;
    // Filled from CREATESTRUCTW::lpCreateParams in WM_CREATE, to show that the pointer given to
    // Create arrives unchanged.
    LPVOID createParam = nullptr;
    bool sawMinMaxInfo = false;
    bool sawNcCreate = false;
    int finalCalls = 0;
    HWND finalHandle = nullptr;
    // Set inside OnDestroyInside to whether m_hWnd was already null right after DestroyWindow.
    bool handleWhileDestroying = false;

    // Entries are tried top to bottom, so the chained counter sees kPassOn before OnPassOn does,
    // and OnPassOn only answers because the counter cleared handled.
    FW_BEGIN_MSG_MAP(TestWindow)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnMinMaxInfo)
        FW_MESSAGE_HANDLER(WM_NCCREATE, OnNcCreate)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_CHAIN_MSG_MAP_MEMBER(counter)
        FW_MESSAGE_HANDLER(kPassOn, OnPassOn)
        FW_COMMAND_ID_HANDLER(200, OnCommand200)
        FW_COMMAND_HANDLER(201, BN_CLICKED, OnCommand201Clicked)
        FW_COMMAND_RANGE_HANDLER(0xE110, 0xE11F, OnCommandRange)
        FW_NOTIFY_HANDLER(300, NM_CLICK, OnClick300)
        FW_NOTIFY_CODE_HANDLER(NM_DBLCLK, OnAnyDoubleClick)
        FW_MESSAGE_HANDLER(kDestroyInside, OnDestroyInside)
        FW_CHAIN_MSG_MAP_ALT_MEMBER(base, 1)
        FW_CHAIN_MSG_MAP_MEMBER(base)
    FW_END_MSG_MAP()

    LRESULT OnMinMaxInfo(UINT, WPARAM, LPARAM, BOOL& handled) { sawMinMaxInfo = true; handled = FALSE; return 0; }
    // Clearing handled lets default processing run WM_NCCREATE, which stores the caption the test
    // later reads back.
    LRESULT OnNcCreate(UINT, WPARAM, LPARAM, BOOL& handled) { sawNcCreate = true; handled = FALSE; return 0; }
    LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        return 0;
    }
    LRESULT OnPassOn(UINT, WPARAM, LPARAM, BOOL&) { log.push_back(L"pass on"); return 5; }
    // code is the high word and id the low word of WM_COMMAND's wParam, so MAKEWPARAM(200, 3) logs
    // code 3 for id 200.
    LRESULT OnCommand200(WORD code, WORD id, HWND, BOOL&)
    {
        log.push_back(L"command " + std::to_wstring(id) + L" code " + std::to_wstring(code));
        return 0;
    }
    LRESULT OnCommand201Clicked(WORD, WORD, HWND, BOOL&) { log.push_back(L"201 clicked"); return 0; }
    // Reached for every id from 0xE110 through 0xE11F; 0xE113 logs as its decimal value 57619.
    LRESULT OnCommandRange(WORD, WORD id, HWND, BOOL&) { log.push_back(L"range " + std::to_wstring(id)); return 0; }
    // id comes from wParam and idFrom from the header; Notify sets both to the same value.
    LRESULT OnClick300(int id, NMHDR* header, BOOL&)
    {
        log.push_back(L"click " + std::to_wstring(id) + L" from " + std::to_wstring(header->idFrom));
        return 11;
    }
    // Matches NM_DBLCLK from any id, since no entry before it handles that code.
    LRESULT OnAnyDoubleClick(int id, NMHDR*, BOOL&) { log.push_back(L"double click " + std::to_wstring(id)); return 12; }
    LRESULT OnDestroyInside(UINT, WPARAM, LPARAM, BOOL&)
    {
        // m_hWnd is cleared at once, but the final call waits until this handler has returned, as
        // the logged count of 0 shows.
        DestroyWindow();
        handleWhileDestroying = (m_hWnd == nullptr);
        log.push_back(L"after destroy, final calls " + std::to_wstring(finalCalls));
        return 0;
    }
    // Records each final call and the handle it was given, which the test compares with the old
    // m_hWnd.
    void OnFinalMessage(HWND hwnd) override
    {
        ++finalCalls;
        finalHandle = hwnd;
    }
};

LRESULT Notify(HWND hwnd, UINT_PTR from, UINT code)
{
    // hwndFrom stays null, and wParam and idFrom both carry the sender id.
    NMHDR header{nullptr, from, code};
    return ::SendMessageW(hwnd, WM_NOTIFY, from, reinterpret_cast<LPARAM>(&header));
}

TEST(WindowImpl, OwnClassRoutesMessagesCommandsAndNotificationsThroughItsMap)
{
    TestWindow window;
    int marker = 0;
    // marker's address is the creation parameter that OnCreate reads back.
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"test", 0, 0, 0, &marker));
    HWND hwnd = window.m_hWnd;

    // The object was bound before the first message and creation data stays the caller's.
    EXPECT_TRUE(window.sawMinMaxInfo);
    EXPECT_TRUE(window.sawNcCreate);
    EXPECT_EQ(&marker, window.createParam);
    EXPECT_EQ(WS_OVERLAPPEDWINDOW, window.GetStyle() & WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(std::wstring(L"test"), window.GetWindowText());   // default processing still ran

    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(200, 3), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(201, BN_DOUBLECLICKED), 0);   // code does not match
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(0xE113, 0), 0);
    EXPECT_EQ(11, Notify(hwnd, 300, NM_CLICK));
    // NM_DBLCLK is not the code of the entry for 300, so the code-only entry answers with 12 for
    // id 301.
    EXPECT_EQ(12, Notify(hwnd, 301, NM_DBLCLK));
    EXPECT_EQ(0, Notify(hwnd, 301, NM_CLICK));   // nobody handles it

    // The handled flag: the chained helper clears it, so the window's own entry answers too.
    EXPECT_EQ(5, ::SendMessageW(hwnd, kPassOn, 0, 0));
    // The counter saw kPassOn once, though OnPassOn supplied the result.
    EXPECT_EQ(1, window.counter.seen);
    // Chaining to another map, default section and alternate section.
    EXPECT_EQ(7, ::SendMessageW(hwnd, kAsk, 0, 0));
    // kAlt is only in base's alternate section, reached through the chain that names section 1.
    EXPECT_EQ(9, ::SendMessageW(hwnd, kAlt, 0, 0));

    // BN_DOUBLECLICKED for 201 left no entry, since that handler requires BN_CLICKED.
    std::vector<std::wstring> expected = {L"command 200 code 3", L"201 clicked", L"range 57619",
                                          L"click 300 from 300", L"double click 301", L"pass on"};
    EXPECT_EQ(expected, window.log);
    EXPECT_EQ((std::vector<std::wstring>{L"base ask", L"alt"}), window.base.log);

    EXPECT_TRUE(window.DestroyWindow());
    // DestroyWindow detaches the object and makes exactly one final call with the old handle.
    EXPECT_EQ(nullptr, window.m_hWnd);
    EXPECT_EQ(1, window.finalCalls);
    EXPECT_EQ(hwnd, window.finalHandle);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WindowImpl, DestroyedFromItsOwnHandlerGetsTheFinalCallAfterTheHandler)
{
    TestWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    ::SendMessageW(window.m_hWnd, kDestroyInside, 0, 0);
    EXPECT_TRUE(window.handleWhileDestroying);
    ASSERT_FALSE(window.log.empty());
    // The handler's own last entry was written before any final call.
    EXPECT_EQ(L"after destroy, final calls 0", window.log.back());
    EXPECT_EQ(1, window.finalCalls);

    // The object can make a new window afterwards.
    ASSERT_TRUE(window.Create(nullptr));
    window.DestroyWindow();
    // A second window from the same object gives a second final call.
    EXPECT_EQ(2, window.finalCalls);
}

// An object on the heap that deletes itself with its window.
class SelfDeleting : public fw::CWindowImpl<SelfDeleting> {
public:
    // deleted_ points at the test's flag, so the deletion can be seen after the object is gone.
    explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
    ~SelfDeleting() override { *deleted_ = true; }
    FW_BEGIN_MSG_MAP(SelfDeleting)
    FW_END_MSG_MAP()
    void OnFinalMessage(HWND) override { delete this; }
private:
    bool* deleted_;
};

TEST(WindowImpl, HeapObjectDeletesItselfOnItsFinalMessage)
{
    bool deleted = false;
    auto* window = new SelfDeleting(&deleted);
    HWND hwnd = window->Create(nullptr, nullptr, nullptr, WS_POPUP);
    ASSERT_TRUE(hwnd);
    ::DestroyWindow(hwnd);
    // The final message ran delete this, and the destructor set the flag.
    EXPECT_TRUE(deleted);
}

TEST(WindowImpl, ObjectDestroyedBeforeItsWindowLeavesAWorkingWindow)
{
    HWND hwnd;
    {
        // The object goes out of scope while its window still exists.
        TestWindow window;
        hwnd = window.Create(nullptr, nullptr, L"left behind");
        ASSERT_TRUE(hwnd);
    }
    // The window now runs on its default processing alone.
    EXPECT_EQ(0, ::SendMessageW(hwnd, kPassOn, 0, 0));
    wchar_t text[32] = {};
    ::GetWindowTextW(hwnd, text, 32);
    // The caption from creation survives, so default processing still serves the window.
    EXPECT_EQ(std::wstring(L"left behind"), text);
    // A new object of the class is not reached through the orphan.
    TestWindow fresh;
    ASSERT_TRUE(fresh.Create(nullptr));
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(200, 1), 0);
    // The command sent to the orphan did not reach the new object of the same class.
    EXPECT_TRUE(fresh.log.empty());
    EXPECT_TRUE(::DestroyWindow(hwnd));
    fresh.DestroyWindow();
}

// A handle wrapper with the edit control's own operations, as control wrappers are built.
class CEditHandle : public fw::CWindow {
public:
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    void SetLimitText(int limit) { SendMessage(EM_SETLIMITTEXT, static_cast<WPARAM>(limit)); }
};

// A superclass of the system's edit control that refuses digits.
class LettersOnlyEdit : public fw::CWindowImpl<LettersOnlyEdit, CEditHandle> {
public:
    // Registers a class based on the system EDIT class, so the edit's own procedure handles
    // whatever the map passes on.
    FW_DECLARE_WND_SUPERCLASS(L"RavoFrameworkTestLettersEdit", L"EDIT")
    int refused = 0;
    FW_BEGIN_MSG_MAP(LettersOnlyEdit)
        FW_MESSAGE_HANDLER(WM_CHAR, OnChar)
    FW_END_MSG_MAP()
    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        // Digits keep handled set and are swallowed before the edit sees them; every other
        // character is passed on to the edit.
        if (wParam >= L'0' && wParam <= L'9') ++refused;
        else handled = FALSE;
        return 0;
    }
};

TEST(WindowImpl, SuperclassKeepsTheBaseBehaviourAndAddsItsMap)
{
    fw::CWindow parent;
    ASSERT_TRUE(parent.Create(L"STATIC", nullptr, nullptr, L"parent", WS_POPUP));
    LettersOnlyEdit edit;
    RECT rect{0, 0, 200, 24};
    ASSERT_TRUE(edit.Create(parent, &rect, nullptr, 0, 0, 77));
    EXPECT_EQ(77, edit.GetDlgCtrlID());
    EXPECT_EQ(1, edit.GetLineCount());
    edit.SetLimitText(4);
    // Of a1b2c the edit keeps a, b and c while 1 and 2 are refused; then the limit of four lets
    // only the d of de in, giving abcd.
    for (wchar_t ch : std::wstring(L"a1b2c"))
        edit.SendMessage(WM_CHAR, ch, 1);
    for (wchar_t ch : std::wstring(L"de"))
        edit.SendMessage(WM_CHAR, ch, 1);   // the edit's own limit still applies
    EXPECT_EQ(std::wstring(L"abcd"), edit.GetWindowText());
    EXPECT_EQ(2, edit.refused);
    edit.SetWindowText(L"set 123");   // WM_SETTEXT reaches the edit's own procedure
    EXPECT_EQ(std::wstring(L"set 123"), edit.GetWindowText());
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, edit.m_hWnd);   // destroyed with its parent, the object let go
}

TEST(WindowImpl, ManyWindowsOfOneClassEachReachTheirOwnObject)
{
    // Five objects of one class, each with its own window, check that a message reaches the object
    // bound to that window.
    std::vector<std::unique_ptr<TestWindow>> windows(5);
    for (auto& window : windows) {
        window.reset(new TestWindow);
        ASSERT_TRUE(window->Create(nullptr));
    }
    for (size_t i = 0; i < windows.size(); ++i)
        ::SendMessageW(windows[i]->m_hWnd, WM_COMMAND, MAKEWPARAM(200, i), 0);
    for (size_t i = 0; i < windows.size(); ++i) {
        ASSERT_EQ(1u, windows[i]->log.size());
        // Window i got code i, so each object logged only its own command.
        EXPECT_EQ(L"command 200 code " + std::to_wstring(i), windows[i]->log[0]);
        windows[i]->DestroyWindow();
    }
}

} // namespace
