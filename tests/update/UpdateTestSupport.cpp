#include "DialogDriver.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"

#include <gtest/gtest.h>

namespace {

// The test's main thread is the GUI thread, and the resource library gives the texts and dialogs.
class UpdateEnvironmentOfTests : public ::testing::Environment {
public:
    void SetUp() override
    {
        ProcessWindow::Instance();
        dialogtest::UseLexornResources();
        SetResourceModule(dialogtest::LexornModule());
    }
};

const auto* g_environment = ::testing::AddGlobalTestEnvironment(new UpdateEnvironmentOfTests);

} // namespace
