// The face through which the operations open their dialogs: by default the real windows, and a
// replacement installed by a test answers in their place until it goes.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "DialogIds.h"
#include "IOperationDialogs.h"

#include <boost/make_shared.hpp>

using dialogtest::Watcher;

namespace {

class ScriptedDialogs : public IOperationDialogs {
public:
    INT_PTR RunCustomMessageBox(const std::wstring& title, const CustomBoxParts& parts,
                                const boost::function<bool()>&, HWND) override
    {
        lastTitle = title;
        for (const auto& part : parts)
            if (auto text = boost::dynamic_pointer_cast<CText>(part)) lastTexts.push_back(text->GetText());
        return IDNO;
    }
    PasswordAnswer AskPassword(const std::wstring&, bool, HWND) override { return {IDOK, L"pw"}; }
    bool AskNewPassword(bool, std::wstring& password) override
    {
        password = L"new";
        return true;
    }
    void ShowTestResults(const TestResults& results, const std::wstring&, bool, unsigned) override
    {
        shownResults = results;
    }

    std::wstring lastTitle;
    std::vector<std::wstring> lastTexts;
    TestResults shownResults;
};

TEST(OperationDialogs, AReplacementAnswersInPlaceOfTheWindowsWhileItIsInstalled)
{
    IOperationDialogs* windows = &GetOperationDialogs();
    ScriptedDialogs scripted;
    {
        OperationDialogsReplacement replacement(scripted);
        IOperationDialogs& dialogs = GetOperationDialogs();
        EXPECT_EQ(&dialogs, &scripted);
        CustomBoxParts parts{boost::make_shared<CText>(L"question", true), boost::make_shared<CCustomButton>(IDNO, true)};
        EXPECT_EQ(dialogs.RunCustomMessageBox(L"title", parts, {}, nullptr), IDNO);
        EXPECT_EQ(scripted.lastTexts, std::vector<std::wstring>{L"question"});
        PasswordAnswer answer = dialogs.AskPassword(L"a.7z", false, nullptr);
        EXPECT_EQ(answer.code, IDOK);
        EXPECT_EQ(answer.password, L"pw");
        dialogs.ShowTestResults({{L"a", 1}}, L"a.7z", false, 1);
        EXPECT_EQ(scripted.shownResults.size(), 1u);
    }
    EXPECT_EQ(&GetOperationDialogs(), windows);
}

TEST(OperationDialogs, TheWindowsAnswerThroughTheFace)
{
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(dialog_ids::kDecryptEdit);
        if (!dialog) return;
        w.Type(dialog, dialog_ids::kDecryptEdit, L"typed");
        w.Click(dialog, IDOK);
        HWND box = w.WaitForDialogWithControl(dialog_ids::kCustomBoxFontSource, dialog);
        if (box) w.Click(box, dialog_ids::kAnswerYesToAll);
        HWND encrypt = w.WaitForDialogWithControl(dialog_ids::kEncryptConfirm, box);
        if (!encrypt) return;
        w.Type(encrypt, dialog_ids::kEncryptEdit, L"x");
        w.Type(encrypt, dialog_ids::kEncryptConfirm, L"x");
        w.Click(encrypt, IDOK);
        HWND result = w.WaitForDialogWithControl(dialog_ids::kCheckArchiveText, encrypt);
        if (result) w.Click(result, IDOK);
    });
    IOperationDialogs& dialogs = GetOperationDialogs();
    PasswordAnswer answer = dialogs.AskPassword(L"a.7z", true, nullptr);
    EXPECT_EQ(answer.code, IDOK);
    EXPECT_EQ(answer.password, L"typed");
    CustomBoxParts parts{boost::make_shared<CCustomButton>(IDYES),
                         boost::make_shared<CCustomButton>(dialog_ids::kAnswerYesToAll, true)};
    EXPECT_EQ(dialogs.RunCustomMessageBox(L"Ravo", parts, {}, nullptr), dialog_ids::kAnswerYesToAll);
    std::wstring password;
    EXPECT_TRUE(dialogs.AskNewPassword(false, password));
    EXPECT_EQ(password, L"x");
    dialogs.ShowTestResults({{L"a", 0}}, L"a.7z", true, 0);
    EXPECT_EQ(watcher.Finish(), "");
}

} // namespace
