// Subclassing existing windows: one or several objects in front of a window's procedure,
// taken away in any order, next to procedures installed by others.
#include <gtest/gtest.h>

#include "framework/WindowImpl.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_trace;

// Records every WM_SETTEXT it sees under its name and passes it on.
class Tracer : public fw::CSubclassImpl<Tracer> {
public:
    explicit Tracer(std::wstring name) : name_(std::move(name)) {}
    FW_BEGIN_MSG_MAP(Tracer)
        FW_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        FW_MESSAGE_HANDLER(WM_APP, OnApp)
    FW_END_MSG_MAP()
    LRESULT OnSetText(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        g_trace.push_back(name_ + L":" + reinterpret_cast<const wchar_t*>(lParam));
        handled = FALSE;
        return 0;
    }
    LRESULT OnApp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // Explicit default processing: the next procedure in the chain answers first.
        LRESULT below = DefWindowProc(msg, wParam, lParam);
        return below * 10 + static_cast<LRESULT>(name_.size());
    }
    int finals = 0;
    void OnFinalMessage(HWND) override { ++finals; }
private:
    std::wstring name_;
};

WNDPROC g_foreignPrevious = nullptr;
LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETTEXT) g_trace.push_back(std::wstring(L"foreign:") + reinterpret_cast<const wchar_t*>(lParam));
    return ::CallWindowProcW(g_foreignPrevious, hwnd, msg, wParam, lParam);
}

class SubclassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_trace.clear();
        ASSERT_TRUE(target_.Create(L"STATIC", nullptr, nullptr, L"start", WS_POPUP));
        original_ = reinterpret_cast<WNDPROC>(target_.GetWindowLongPtr(GWLP_WNDPROC));
    }
    void TearDown() override
    {
        if (target_.IsWindow()) target_.DestroyWindow();
    }
    void SetText(const wchar_t* text) { ::SetWindowTextW(target_, text); }
    WNDPROC CurrentProc() const { return reinterpret_cast<WNDPROC>(target_.GetWindowLongPtr(GWLP_WNDPROC)); }

    fw::CWindow target_;
    WNDPROC original_ = nullptr;
};

TEST_F(SubclassTest, ObjectsChainNewestFirstAndLeaveInAnyOrder)
{
    Tracer a(L"a"), b(L"bb");
    ASSERT_TRUE(a.SubclassWindow(target_));
    ASSERT_TRUE(b.SubclassWindow(target_));
    EXPECT_FALSE(a.SubclassWindow(target_));   // one window per object

    SetText(L"one");
    EXPECT_EQ((std::vector<std::wstring>{L"bb:one", L"a:one"}), g_trace);
    EXPECT_EQ(std::wstring(L"one"), target_.GetWindowText());   // the static's own text handling ran
    // Default processing from inside a handler walks down the chain: static 0, a 1, bb 2.
    EXPECT_EQ(12, target_.SendMessage(WM_APP));

    // The older object leaves first, while the newer one is still in front of it.
    EXPECT_EQ(target_.m_hWnd, a.UnsubclassWindow());
    EXPECT_EQ(nullptr, a.m_hWnd);
    g_trace.clear();
    SetText(L"two");
    EXPECT_EQ((std::vector<std::wstring>{L"bb:two"}), g_trace);

    EXPECT_EQ(target_.m_hWnd, b.UnsubclassWindow());
    g_trace.clear();
    SetText(L"three");
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(std::wstring(L"three"), target_.GetWindowText());
}

TEST_F(SubclassTest, ForeignProcedureAboveOursKeepsWorkingAfterWeLeave)
{
    {
        Tracer a(L"a");
        ASSERT_TRUE(a.SubclassWindow(target_));
        g_foreignPrevious = reinterpret_cast<WNDPROC>(
            target_.SetWindowLongPtr(GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
        SetText(L"one");
        EXPECT_EQ((std::vector<std::wstring>{L"foreign:one", L"a:one"}), g_trace);
    }   // a's destructor lets go while the foreign procedure is on top
    g_trace.clear();
    SetText(L"two");
    EXPECT_EQ((std::vector<std::wstring>{L"foreign:two"}), g_trace);
    EXPECT_EQ(std::wstring(L"two"), target_.GetWindowText());

    // A new object can take the window again, on top of everything.
    Tracer c(L"c");
    ASSERT_TRUE(c.SubclassWindow(target_));
    g_trace.clear();
    SetText(L"three");
    EXPECT_EQ((std::vector<std::wstring>{L"c:three", L"foreign:three"}), g_trace);
}

TEST_F(SubclassTest, UnsubclassingInReverseOrderRestoresTheOriginalProcedure)
{
    Tracer a(L"a"), b(L"b");
    ASSERT_TRUE(a.SubclassWindow(target_));
    ASSERT_TRUE(b.SubclassWindow(target_));
    b.UnsubclassWindow();
    a.UnsubclassWindow();
    EXPECT_EQ(original_, CurrentProc());
    EXPECT_EQ(nullptr, a.UnsubclassWindow());   // nothing left to give back
}

TEST_F(SubclassTest, DestroyingTheWindowReleasesEverySubclass)
{
    Tracer a(L"a"), b(L"b");
    ASSERT_TRUE(a.SubclassWindow(target_));
    ASSERT_TRUE(b.SubclassWindow(target_));
    target_.DestroyWindow();
    EXPECT_EQ(nullptr, a.m_hWnd);
    EXPECT_EQ(nullptr, b.m_hWnd);
    EXPECT_EQ(1, a.finals);
    EXPECT_EQ(1, b.finals);
}

} // namespace
