// The fixture of the tests that run the operations' own logics behind the model with the real
// engine: the callback the program hands to the engine for an operation, carried to this (the
// GUI) thread, without the progress window; the add mode is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "dialogs/progress/ProgressDlg.h"
#include "foundation/ProcessWindow.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "progress/IOperationModel.h"
#include "progress/ModifyProgressLogics.h"
#include "progress/Progress.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

namespace modeltest {

class OperationLogicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseEngineBesideTests();
        ProcessWindow::Instance();
    }

    void SetUp() override
    {
        previousMaker_ = SetProgressDialogMaker(&MakeNoProgressDialog);
        previousMode_ = GetSettingManager()->GetArchiver().addMode.Get();
    }

    void TearDown() override
    {
        SetProgressDialogMaker(previousMaker_);
        GetSettingManager()->GetArchiver().addMode.Set(previousMode_);
    }

    // The callback of an operation whose logic is Logic; its completion counts in completions_.
    template <class Logic = AddProgressLogic>
    boost::shared_ptr<IClientCallback> Callback()
    {
        auto* logic = new Logic(nullptr, MakeOperationModel(&model_), [this](bool success) {
            ++completions_;
            succeeded_ = success;
        });
        return boost::shared_ptr<IClientCallback>(new Progress(static_cast<IClientCallback*>(logic)));
    }

    bool WaitForCompletion() { return PumpUntil([&] { return completions_ > 0; }, 30000); }

    static bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    testsupport::TempDir dir_;
    ArchiveModel model_;
    int completions_ = 0;
    bool succeeded_ = false;

private:
    ProgressDialogMaker previousMaker_ = nullptr;
    Settings::Archiver::AddMode previousMode_{};
};

} // namespace modeltest
