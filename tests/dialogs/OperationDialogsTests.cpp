// How the operations reach the dialogs: their laid-out questions through the message-box
// functions once the laid-out box is installed, the other dialogs through one face that is the
// real windows by default and a test's replacement while one is installed.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/LaidOutMessageBoxes.h"
#include "foundation/MessageBoxes.h"
#include "operations/CustomBoxParts.h"
#include "operations/IOperationDialogs.h"
#include "resource.h"

#include <boost/make_shared.hpp>

using dialogtest::Watcher;

namespace {

// Answers the operations' questions without any window and keeps what it was asked. AskPassword
// always gives IDOK with "pw" and records the path. AskNewPassword fills in "new" and returns
// true. ShowTestResults copies the results so the test can check that they reached it.
class ScriptedDialogs : public IOperationDialogs {
public:
    PasswordAnswer AskPassword(const std::wstring& path, bool, bool, HWND) override
    {
        askedFor = path;
        return {IDOK, L"pw"};
    }
    bool AskNewPassword(bool, std::wstring& password) override
    {
        password = L"new";
        return true;
    }
    void ShowTestResults(const TestResults& results, const std::wstring&, bool, unsigned) override
    {
        shownResults = results;
    }

    std::wstring askedFor;
    TestResults shownResults;
};

// Each of the five answer buttons here is matched to an answer in the test below, so every way out
// of the question can be pressed. Only IDCANCEL is built with true as its second argument.
ControlList OverwriteQuestion()
{
    return {boost::make_shared<Icon>(Icon::Question), boost::make_shared<CText>(L"a.txt is read-only", true),
            boost::make_shared<CCustomButton>(IDYES), boost::make_shared<CCustomButton>(IDC_ANSWER_YES_TO_ALL),
            boost::make_shared<CCustomButton>(IDC_ANSWER_NEWER_ONLY), boost::make_shared<CCustomButton>(IDNO),
            boost::make_shared<CCustomButton>(IDC_ANSWER_NO_TO_ALL),
            boost::make_shared<CCustomButton>(IDCANCEL, true)};
}

class LaidOutBoxes : public ::testing::Test {
protected:
    // UseLaidOutMessageBoxes returns the presenter it replaced. TearDown puts that one back, so
    // tests after this fixture see the presenter they had before.
    void SetUp() override { previous_ = UseLaidOutMessageBoxes(); }
    void TearDown() override { SetMessageBoxPresenter(previous_); }

private:
    IMessageBoxPresenter* previous_ = nullptr;
};

TEST_F(LaidOutBoxes, QuestionsAreAnsweredByTheButtonsOfTheLaidOutBox)
{
    struct Case {
        int press;
        int answer;
    };
    // Each pressed button paired with the answer ShowCustomQuestion must return for it. For
    // example, pressing IDC_ANSWER_NEWER_ONLY must come back as AnswerNewerOnly.
    const Case cases[] = {{IDYES, AnswerYes},   {IDNO, AnswerNo},
                          {IDCANCEL, AnswerCancel}, {IDC_ANSWER_YES_TO_ALL, AnswerYesToAll},
                          {IDC_ANSWER_NO_TO_ALL, AnswerNoToAll}, {IDC_ANSWER_NEWER_ONLY, AnswerNewerOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        std::wstring title;
        // A new watcher for each case, because Finish joins the script and ends that watcher's
        // use. The script knows the box by its IDC_CUSTOM_BOX_FONT_SOURCE control, which only the
        // laid-out box carries.
        Watcher watcher([&](Watcher& w) {
            HWND box = w.WaitForDialogWithControl(IDC_CUSTOM_BOX_FONT_SOURCE);
            if (!box) return;
            title = dialogtest::WindowText(box);
            w.Click(box, c.press);
        });
        // Runs the box modally on this thread while the script, on its own thread, finds and
        // presses it.
        int answer = ShowCustomQuestion(OverwriteQuestion(), MessageFormat(IDS_PROGRAM_NAME), CancelHook());
        // Finish comes before the other checks, so title is read only after the script that writes
        // it has been joined.
        EXPECT_EQ(watcher.Finish(), "");
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, dialogs::LoadText(IDS_PROGRAM_NAME));
    }
}

TEST_F(LaidOutBoxes, TheErrorQuestionAsksItsCancelHookBeforeCancelling)
{
    int asked = 0;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialogWithControl(IDC_CUSTOM_BOX_FONT_SOURCE);
        if (!box) return;
        // The hook answers false, so Cancel must leave the box open. StillOpen first waits until
        // the click has been handled, so the check sees the box's reaction and not the moment
        // before it.
        w.Click(box, IDCANCEL);
        if (!w.StillOpen(box)) w.Fail("cancelled without the hook's consent");
        w.Click(box, IDOK);
    });
    ControlList parts{boost::make_shared<Icon>(Icon::Hand), boost::make_shared<CText>(L"message", true),
                      boost::make_shared<CEmptyLine>(5), boost::make_shared<CCustomButton>(IDOK),
                      boost::make_shared<CCustomButton>(IDCANCEL, true)};
    int id = ShowCustomMessageBox(parts, MessageFormat(IDS_PROGRAM_NAME), [&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(id, IDOK);
    // Exactly one question to the hook: the Cancel press asked it, and ending through OK did not.
    EXPECT_EQ(asked, 1);
}

TEST(OperationDialogs, AReplacementAnswersInPlaceOfTheWindowsWhileItIsInstalled)
{
    // Kept so the last check can show that ending the replacement restores the face that was there
    // before it.
    IOperationDialogs* windows = &GetOperationDialogs();
    ScriptedDialogs scripted;
    {
        // The face is swapped only while this object lives; the closing brace below ends the swap.
        OperationDialogsReplacement replacement(scripted);
        IOperationDialogs& dialogs = GetOperationDialogs();
        EXPECT_EQ(&dialogs, &scripted);
        PasswordAnswer answer = dialogs.AskPassword(L"a.7z", false, true, nullptr);
        EXPECT_EQ(answer.code, IDOK);
        EXPECT_EQ(answer.password, L"pw");
        EXPECT_EQ(scripted.askedFor, L"a.7z");
        // One entry sent, so a size of 1 shows the results reached the replacement unchanged in
        // number.
        dialogs.ShowTestResults({{L"a", 1}}, L"a.7z", false, 1);
        EXPECT_EQ(scripted.shownResults.size(), 1u);
    }
    EXPECT_EQ(&GetOperationDialogs(), windows);
}

// Drives the real windows through four calls in order: a password typed and confirmed with OK, a
// second password dialog left through Skip, the new-password dialog, and the test results. Each
// wait passes the dialog before it as skip, so a dialog that is still closing is not taken for the
// next one.
TEST(OperationDialogs, TheWindowsAnswerThroughTheFace)
{
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_ENTER_PASSWORD_EDIT);
        if (!dialog) return;
        w.Type(dialog, IDC_ENTER_PASSWORD_EDIT, L"typed");
        w.Click(dialog, IDOK);
        // If the second dialog never appears, the script still goes on to the later waits. Those
        // waits then time out and report the failure, instead of leaving this thread stuck.
        HWND skipped = w.WaitForDialogWithControl(IDC_ENTER_PASSWORD_EDIT, dialog);
        if (skipped) w.Click(skipped, IDC_ENTER_PASSWORD_SKIP);
        HWND encrypt = w.WaitForDialogWithControl(IDC_SET_PASSWORD_CONFIRM, skipped);
        if (!encrypt) return;
        w.Type(encrypt, IDC_SET_PASSWORD_EDIT, L"x");
        w.Type(encrypt, IDC_SET_PASSWORD_CONFIRM, L"x");
        w.Click(encrypt, IDOK);
        HWND result = w.WaitForDialogWithControl(IDC_TEST_RESULTS_TEXT, encrypt);
        if (result) w.Click(result, IDOK);
    });
    IOperationDialogs& dialogs = GetOperationDialogs();
    PasswordAnswer answer = dialogs.AskPassword(L"a.7z", true, true, nullptr);
    EXPECT_EQ(answer.code, IDOK);
    EXPECT_EQ(answer.password, L"typed");
    PasswordAnswer skipped = dialogs.AskPassword(L"a.7z", true, true, nullptr);
    // Skip returns code 5 with no password, even though the first dialog's text had been typed
    // before.
    EXPECT_EQ(skipped.code, 5);
    EXPECT_EQ(skipped.password, L"");
    std::wstring password;
    EXPECT_TRUE(dialogs.AskNewPassword(false, password));
    EXPECT_EQ(password, L"x");
    // Returns only once the script's OK has closed the results dialog.
    dialogs.ShowTestResults({{L"a", 0}}, L"a.7z", true, 0);
    EXPECT_EQ(watcher.Finish(), "");
}

} // namespace
