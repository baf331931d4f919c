// Exceptions that message handlers let out: caught at the window procedures of windows of
// the framework's classes, of subclassed windows and of dialogs, reported once, and the
// message gets its default processing.
#include <gtest/gtest.h>

#include "framework/DialogImpl.h"
#include "framework/HandlerErrors.h"
#include "framework/WindowImpl.h"
#include "FrameworkTestResources.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT kThrow = WM_APP + 60;
constexpr UINT kAskOther = WM_APP + 61;

// Every report the collecting reporter receives, in order; ReporterScope clears it on entry.
std::vector<fw::HandlerError> g_reports;

// Installs a reporter that collects into g_reports for the lifetime of the scope, and restores the
// previous one on destruction.
class ReporterScope {
public:
    ReporterScope()
    {
        g_reports.clear();
        // SetHandlerErrorReporter returns the reporter it replaces; that one is kept for the
        // destructor.
        previous_ = fw::SetHandlerErrorReporter([](const fw::HandlerError& error) { g_reports.push_back(error); });
    }
    ~ReporterScope() { fw::SetHandlerErrorReporter(previous_); }
private:
    fw::HandlerErrorReporter previous_;
};

class ThrowingWindow : public fw::CWindowImpl<ThrowingWindow, fw::CWindow, fw::WinTraits<WS_POPUP>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkThrowingWindow")
    HWND other = nullptr;
    // Stays -1 until OnAskOther runs; afterwards it holds what the failed nested send returned.
    LRESULT otherAnswer = -1;
    FW_BEGIN_MSG_MAP(ThrowingWindow)
        FW_MESSAGE_HANDLER(WM_GETTEXT, OnGetText)
        FW_MESSAGE_HANDLER(kThrow, OnThrow)
        FW_MESSAGE_HANDLER(kAskOther, OnAskOther)
    FW_END_MSG_MAP()
    LRESULT OnGetText(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("text handler failed"); }
    LRESULT OnThrow(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // wParam picks what is thrown: 1 a bad_alloc, 2 a plain int that is no exception, anything
        // else a runtime_error. The test expects the texts "Not enough memory.", "Unknown error."
        // and the what() text.
        if (wParam == 1) throw std::bad_alloc();
        if (wParam == 2) throw 42;
        throw std::runtime_error("thrown by the handler");
    }
    LRESULT OnAskOther(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The inner window's handler throws. The failure is caught at the inner window's
        // procedure, so this send just returns 0 and this handler continues.
        otherAnswer = ::SendMessageW(other, kThrow, 0, 0);
        return 77;   // this handler itself goes on normally
    }
};

class ThrowingSubclass : public fw::CSubclassImpl<ThrowingSubclass> {
public:
    FW_BEGIN_MSG_MAP(ThrowingSubclass)
        FW_MESSAGE_HANDLER(WM_GETTEXTLENGTH, OnLength)
    FW_END_MSG_MAP()
    LRESULT OnLength(UINT, WPARAM, LPARAM, BOOL&) { throw std::logic_error("subclass failed"); }
};

// WM_INITDIALOG posts kThrow, and that handler posts IDOK before throwing. The dialog can only
// close if its dialog manager keeps running after the failure.
class ThrowingDialog : public fw::CDialogImpl<ThrowingDialog> {
public:
    enum { IDD = IDD_TEST_DIALOG };
    bool closedAfterFailure = false;
    FW_BEGIN_MSG_MAP(ThrowingDialog)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInit)
        FW_MESSAGE_HANDLER(kThrow, OnThrow)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
    FW_END_MSG_MAP()
    LRESULT OnInit(UINT, WPARAM, LPARAM, BOOL&)
    {
        PostMessage(kThrow);
        return TRUE;
    }
    LRESULT OnThrow(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The post must come before the throw; nothing after the throw runs.
        PostMessage(WM_COMMAND, IDOK);
        throw std::runtime_error("dialog handler failed");
    }
    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        closedAfterFailure = true;
        EndDialog(IDOK);
        return 0;
    }
};

TEST(HandlerErrors, AClassWindowReportsOnceAndTheMessageGetsItsDefault)
{
    ReporterScope reporter;
    ThrowingWindow window;
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"title"));

    wchar_t text[32] = L"";
    // The default processing answers WM_GETTEXT with the window's own text.
    EXPECT_EQ(5, ::SendMessageW(window, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text)));
    EXPECT_STREQ(L"title", text);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(window.m_hWnd, g_reports[0].window);
    EXPECT_EQ(static_cast<UINT>(WM_GETTEXT), g_reports[0].message);
    EXPECT_EQ(L"text handler failed", g_reports[0].text);

    struct Case {
        WPARAM kind;
        const wchar_t* text;
    } cases[] = {{0, L"thrown by the handler"}, {1, L"Not enough memory."}, {2, L"Unknown error."}};
    for (const Case& c : cases) {
        g_reports.clear();
        // Each throwing handler yields 0, the default result for an application message.
        EXPECT_EQ(0, ::SendMessageW(window, kThrow, c.kind, 0));
        ASSERT_EQ(1u, g_reports.size());
        EXPECT_EQ(c.text, g_reports[0].text);
    }
    EXPECT_TRUE(window.IsWindow());   // the window goes on working
    window.DestroyWindow();
}

TEST(HandlerErrors, AFailureInsideANestedMessageIsReportedOnceAndTheOuterHandlerGoesOn)
{
    ReporterScope reporter;
    ThrowingWindow outer, inner;
    ASSERT_TRUE(outer.Create(nullptr, nullptr, L"outer"));
    ASSERT_TRUE(inner.Create(nullptr, nullptr, L"inner"));
    outer.other = inner.m_hWnd;
    EXPECT_EQ(77, ::SendMessageW(outer, kAskOther, 0, 0));
    // Only the inner window's failure is reported, and the nested send gave the outer handler 0.
    EXPECT_EQ(0, outer.otherAnswer);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(inner.m_hWnd, g_reports[0].window);
    outer.DestroyWindow();
    inner.DestroyWindow();
}

TEST(HandlerErrors, ASubclassReportsAndThePreviousProcedureAnswers)
{
    ReporterScope reporter;
    HWND target = ::CreateWindowExW(0, L"STATIC", L"four", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(target);
    ThrowingSubclass subclass;
    ASSERT_TRUE(subclass.SubclassWindow(target));
    // The 4 is the length of "four", answered by the STATIC control's previous procedure.
    EXPECT_EQ(4, ::GetWindowTextLengthW(target));
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(L"subclass failed", g_reports[0].text);
    subclass.UnsubclassWindow();
    ::DestroyWindow(target);
}

TEST(HandlerErrors, ADialogReportsAndItsDialogManagerGoesOn)
{
    ReporterScope reporter;
    ThrowingDialog dialog;
    // IDOK comes back only because OnOk still ran after the failure.
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_TRUE(dialog.closedAfterFailure);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ(L"dialog handler failed", g_reports[0].text);
}

TEST(HandlerErrors, AFailureWhileAReportIsOpenAndAFailingReporterAreSilenced)
{
    // There is no ReporterScope here; the test swaps reporters itself and restores the previous
    // one at the end.
    ThrowingWindow window;
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"w"));
    int reports = 0;
    // The reporter's own message loop meets the same fault again: no second report.
    fw::HandlerErrorReporter previous = fw::SetHandlerErrorReporter([&](const fw::HandlerError&) {
        ++reports;
        ::SendMessageW(window, kThrow, 0, 0);
    });
    ::SendMessageW(window, kThrow, 0, 0);
    EXPECT_EQ(1, reports);

    // A reporter that throws: its exception does not escape SendMessage, which still returns 0,
    // and the count reaches 2.
    fw::SetHandlerErrorReporter([&](const fw::HandlerError&) {
        ++reports;
        throw std::runtime_error("the reporter failed");
    });
    EXPECT_EQ(0, ::SendMessageW(window, kThrow, 0, 0));
    EXPECT_EQ(2, reports);
    fw::SetHandlerErrorReporter(previous);
    window.DestroyWindow();
}

} // namespace
