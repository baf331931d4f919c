/*
 * Prepares the process for the main window's tests: a global test environment set up once
 * initialises the common control classes, loads Lexorn.dll from beside the tests as the resource
 * module of both the texts and the framework, and adds the one shared message loop to the
 * framework's module, removing it again at the end. Loop and RunIdle reach that same loop, and
 * TestParent is a visible 600 by 400 window destroyed with its object.
 */
#include "MainWindowTestSupport.h"

#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace mainwindowtest {

namespace {

// Loads Lexorn.dll from the deliverables' folder (the tests' working folder) as the resource
// module of the program's texts and of the window framework.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES |
                                                            ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        ::InitCommonControlsEx(&controls);
        std::wstring path = testsupport::BinDir() + L"\\Lexorn.dll";
        HMODULE lexorn = ::LoadLibraryExW(path.c_str(), nullptr, 0);
        ASSERT_TRUE(lexorn) << "Lexorn.dll is missing beside the tests";
        SetResourceModule(lexorn);
        fw::GetModule().SetResourceInstance(lexorn);
        fw::GetModule().AddMessageLoop(&Loop());
    }
    void TearDown() override { fw::GetModule().RemoveMessageLoop(); }
};

// Kept only so that registration runs during static initialisation, before the tests start.
const auto* registered = ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

fw::CMessageLoop& Loop()
{
    // A function-local static, made on first use, so the environment's SetUp and every test share
    // one loop.
    static fw::CMessageLoop loop;
    return loop;
}

void RunIdle()
{
    Loop().OnIdle(0);
}

TestParent::TestParent()
{
    RECT rect{30, 30, 630, 430};
    Create(nullptr, &rect, L"Main window test");
    ShowWindow(SW_SHOWNORMAL);
}

TestParent::~TestParent()
{
    if (IsWindow()) DestroyWindow();
}

} // namespace mainwindowtest
