// The rest of the message-map entries (message ranges, commands by code, notifications by id
// and by id range, chaining to a base class's map and its alternate section), the limit of
// subclasses on one window, the module's start, and a dialog from the resource library.
#include <gtest/gtest.h>

#include "framework/DialogImpl.h"
#include "framework/MessageLoop.h"
#include "framework/Module.h"
#include "framework/WindowImpl.h"
#include "resource.h"
#include "TestSupport.h"

#include <commctrl.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

constexpr UINT kBaseAsk = WM_APP + 30;
constexpr UINT kBaseAlt = WM_APP + 31;
constexpr UINT kRangeFirst = WM_APP + 40;
constexpr UINT kRangeLast = WM_APP + 49;

// A window class with a map of its own; the derived class below chains to it.
class ChainBase : public fw::CWindowImpl<ChainBase, fw::CWindow, fw::WinTraits<WS_POPUP>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkChainBase")
    std::vector<std::wstring> log;
    FW_BEGIN_MSG_MAP(ChainBase)
        FW_MESSAGE_HANDLER(kBaseAsk, OnBaseAsk)
    FW_ALT_MSG_MAP(2)
        FW_MESSAGE_HANDLER(kBaseAlt, OnBaseAlt)
    FW_END_MSG_MAP()
    LRESULT OnBaseAsk(UINT, WPARAM, LPARAM, BOOL&) { log.push_back(L"base"); return 21; }
    LRESULT OnBaseAlt(UINT, WPARAM, LPARAM, BOOL&) { log.push_back(L"base alt"); return 22; }
};

class ChainDerived : public ChainBase {
public:
    FW_BEGIN_MSG_MAP(ChainDerived)
        FW_MESSAGE_RANGE_HANDLER(kRangeFirst, kRangeLast, OnRange)
        FW_COMMAND_CODE_HANDLER(EN_CHANGE, OnAnyEditChange)
        FW_NOTIFY_ID_HANDLER(400, OnNotify400)
        FW_NOTIFY_RANGE_HANDLER(500, 509, OnNotifyRange)
        FW_CHAIN_MSG_MAP_ALT(ChainBase, 2)
        FW_CHAIN_MSG_MAP(ChainBase)
    FW_END_MSG_MAP()
    LRESULT OnRange(UINT msg, WPARAM, LPARAM, BOOL&)
    {
        log.push_back(L"range " + std::to_wstring(msg - kRangeFirst));
        return 1;
    }
    LRESULT OnAnyEditChange(WORD code, WORD id, HWND, BOOL&)
    {
        log.push_back(L"change " + std::to_wstring(id) + L" code " + std::to_wstring(code));
        return 0;
    }
    LRESULT OnNotify400(int id, NMHDR* header, BOOL&)
    {
        log.push_back(L"notify 400 code " + std::to_wstring(static_cast<int>(header->code)) + L" id " +
                      std::to_wstring(id));
        return 40;
    }
    LRESULT OnNotifyRange(int id, NMHDR*, BOOL& handled)
    {
        log.push_back(L"notify range " + std::to_wstring(id));
        handled = id != 509;   // the last of the range goes on to the base's entries
        return 50;
    }
};

LRESULT Notify(HWND hwnd, UINT_PTR from, UINT code)
{
    NMHDR header{nullptr, from, code};
    return ::SendMessageW(hwnd, WM_NOTIFY, from, reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST(MessageMap, RangesCodesNotificationIdsAndBaseClassChaining)
{
    ChainDerived window;
    ASSERT_TRUE(window.Create(nullptr));
    HWND hwnd = window.m_hWnd;

    EXPECT_EQ(1, ::SendMessageW(hwnd, kRangeFirst, 0, 0));
    EXPECT_EQ(1, ::SendMessageW(hwnd, kRangeLast, 0, 0));
    EXPECT_EQ(0, ::SendMessageW(hwnd, kRangeLast + 1, 0, 0));   // outside the range: default processing
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1001, EN_CHANGE), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1002, EN_CHANGE), 0);
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1001, EN_SETFOCUS), 0);   // another code: not handled
    EXPECT_EQ(40, Notify(hwnd, 400, NM_CLICK));
    EXPECT_EQ(40, Notify(hwnd, 400, NM_RETURN));
    EXPECT_EQ(0, Notify(hwnd, 401, NM_CLICK));
    EXPECT_EQ(50, Notify(hwnd, 500, NM_CLICK));
    EXPECT_EQ(50, Notify(hwnd, 505, NM_CLICK));
    EXPECT_EQ(0, Notify(hwnd, 509, NM_CLICK));    // cleared the flag; nothing else answers
    EXPECT_EQ(0, Notify(hwnd, 510, NM_CLICK));
    // The base class's default section and the alternate section chained by number.
    EXPECT_EQ(21, ::SendMessageW(hwnd, kBaseAsk, 0, 0));
    EXPECT_EQ(22, ::SendMessageW(hwnd, kBaseAlt, 0, 0));

    const std::vector<std::wstring> expected = {
        L"range 0",          L"range 9",           L"change 1001 code 768", L"change 1002 code 768",
        L"notify 400 code " + std::to_wstring(static_cast<int>(NM_CLICK)) + L" id 400",
        L"notify 400 code " + std::to_wstring(static_cast<int>(NM_RETURN)) + L" id 400",
        L"notify range 500", L"notify range 505",  L"notify range 509",     L"base",
        L"base alt"};
    EXPECT_EQ(expected, window.log);
    window.DestroyWindow();
}

namespace {

// Counts the messages it sees and passes them on.
class Counting : public fw::CSubclassImpl<Counting> {
public:
    int seen = 0;
    FW_BEGIN_MSG_MAP(Counting)
        FW_MESSAGE_HANDLER(WM_APP, OnApp)
    FW_END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ++seen;
        handled = FALSE;
        return 0;
    }
};

} // namespace

TEST(Subclassing, SixteenObjectsOnOneWindowAndNoMore)
{
    fw::CWindow target;
    ASSERT_TRUE(target.Create(L"STATIC", nullptr, nullptr, L"target", WS_POPUP));
    std::vector<std::unique_ptr<Counting>> objects;
    for (int i = 0; i < 16; ++i) {
        objects.push_back(std::make_unique<Counting>());
        ASSERT_TRUE(objects.back()->SubclassWindow(target)) << "subclass " << i + 1;
    }
    Counting seventeenth;
    EXPECT_FALSE(seventeenth.SubclassWindow(target));
    EXPECT_EQ(nullptr, seventeenth.m_hWnd);

    ::SendMessageW(target, WM_APP, 0, 0);
    for (const auto& object : objects) EXPECT_EQ(1, object->seen);
    EXPECT_EQ(0, seventeenth.seen);

    // The topmost gives its place back; another object may take it.
    EXPECT_EQ(static_cast<HWND>(target), objects.back()->UnsubclassWindow());
    EXPECT_TRUE(seventeenth.SubclassWindow(target));
    ::SendMessageW(target, WM_APP, 0, 0);
    EXPECT_EQ(1, seventeenth.seen);
    EXPECT_EQ(1, objects.back()->seen);
    EXPECT_EQ(2, objects.front()->seen);

    seventeenth.UnsubclassWindow();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->UnsubclassWindow();
    target.DestroyWindow();
}

TEST(Module, InitRecordsTheInstanceAndTheMainThreadAndTermForgetsTheLoops)
{
    fw::Module module;   // a module of the test's own, apart from the process-wide one
    const HINSTANCE exe = ::GetModuleHandleW(nullptr);
    EXPECT_EQ(exe, module.GetModuleInstance()) << "the code's own module until Init";
    EXPECT_EQ(exe, module.GetResourceInstance());

    HMODULE library = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, 0);
    ASSERT_NE(nullptr, library);
    DWORD initThread = 0;
    std::thread([&] {
        module.Init(library);
        initThread = ::GetCurrentThreadId();
    }).join();
    EXPECT_EQ(initThread, module.GetMainThreadId());
    EXPECT_EQ(library, module.GetModuleInstance());
    EXPECT_EQ(library, module.GetResourceInstance()) << "resources come from the module until replaced";
    EXPECT_EQ(library, module.SetResourceInstance(exe));
    EXPECT_EQ(exe, module.GetResourceInstance());
    EXPECT_EQ(library, module.GetModuleInstance());

    module.Init(exe);   // a second Init keeps a replaced resource instance
    EXPECT_EQ(exe, module.GetResourceInstance());
    EXPECT_EQ(::GetCurrentThreadId(), module.GetMainThreadId());

    fw::CMessageLoop loopObject;
    fw::CMessageLoop* loop = &loopObject;
    EXPECT_TRUE(module.AddMessageLoop(loop));
    EXPECT_FALSE(module.AddMessageLoop(loop)) << "one loop per thread";
    EXPECT_EQ(loop, module.GetMessageLoop());
    module.Term();
    EXPECT_EQ(nullptr, module.GetMessageLoop());
    EXPECT_TRUE(module.AddMessageLoop(loop));
    EXPECT_TRUE(module.RemoveMessageLoop());
    ::FreeLibrary(library);
}

namespace {

// The password dialog of the resource library, read back and ended by its own third button.
class LibraryDialog : public fw::CDialogImpl<LibraryDialog> {
public:
    enum { IDD = IDD_ENTER_PASSWORD };
    std::wstring caption, okText;
    bool hasEdit = false;
    LPARAM initParam = 0;
    FW_BEGIN_MSG_MAP(LibraryDialog)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDC_ENTER_PASSWORD_SKIP, OnThirdButton)
    FW_END_MSG_MAP()
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        initParam = lParam;
        caption = GetWindowText();
        okText = GetDlgItemText(IDOK);
        hasEdit = GetDlgItem(IDC_ENTER_PASSWORD_EDIT).m_hWnd != nullptr;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ENTER_PASSWORD_SKIP, BN_CLICKED), 0);
        return TRUE;
    }
    LRESULT OnThirdButton(WORD, WORD id, HWND, BOOL&)
    {
        EndDialog(id);
        return 0;
    }
};

} // namespace

TEST(Dialog, TemplateFromTheResourceLibrary)
{
    HMODULE library = ::LoadLibraryExW((testsupport::BinDir() + L"\\Lexorn.dll").c_str(), nullptr, 0);
    ASSERT_NE(nullptr, library);
    fw::Module& module = fw::GetModule();
    const HINSTANCE own = module.SetResourceInstance(library);

    LibraryDialog dialog;
    EXPECT_EQ(IDC_ENTER_PASSWORD_SKIP, dialog.DoModal(nullptr, 77));
    EXPECT_EQ(77, dialog.initParam);
    EXPECT_EQ(L"Enter Password", dialog.caption);
    EXPECT_EQ(L"OK", dialog.okText);
    EXPECT_TRUE(dialog.hasEdit);

    // Without the library the program's own module has no such template.
    module.SetResourceInstance(own);
    LibraryDialog missing;
    EXPECT_EQ(-1, missing.DoModal(nullptr));
    ::FreeLibrary(library);
}
