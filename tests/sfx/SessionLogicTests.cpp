// Switches, passwords and the outcome of an extraction, without any window.
#include "CommandLine.h"
#include "OutputTree.h"
#include "Passwords.h"
#include "SfxSession.h"

#include <gtest/gtest.h>

#include <deque>

using namespace sfx;

namespace {

// A value is glued to its switch, and either a dash or a slash works with a letter of either case.
// For example, "-pp w" gives the password "p w", and "/OD:\x" gives the destination D:\x.
TEST(CommandLine, Switches)
{
    ParsedArguments none = ParseArguments({});
    EXPECT_TRUE(none.valid);
    EXPECT_FALSE(none.options.unattended);
    EXPECT_FALSE(none.options.destination);
    EXPECT_FALSE(none.options.password);

    ParsedArguments all = ParseArguments({L"-y", L"-oC:\\out dir", L"-pp w"});
    EXPECT_TRUE(all.valid);
    EXPECT_TRUE(all.options.unattended);
    EXPECT_EQ(all.options.destination, L"C:\\out dir");
    EXPECT_EQ(all.options.password, L"p w");

    ParsedArguments slashes = ParseArguments({L"/Y", L"/OD:\\x", L"-p"});
    EXPECT_TRUE(slashes.valid);
    EXPECT_TRUE(slashes.options.unattended);
    EXPECT_EQ(slashes.options.destination, L"D:\\x");
    EXPECT_EQ(slashes.options.password, L"");   // an empty password is a password

    // Each of these breaks parsing: -o with no folder, an unknown switch, a longer word starting
    // with y, a bare argument, and a lone dash.
    for (const std::vector<std::wstring>& bad : std::vector<std::vector<std::wstring>>{
             {L"-q"}, {L"-o"}, {L"-yes"}, {L"file.txt"}, {L"-"}}) {
        EXPECT_FALSE(ParseArguments(bad).valid) << testing::PrintToString(bad);
    }
    // -y counts even after a bad switch: an unattended run never opens a window.
    EXPECT_TRUE(ParseArguments({L"-q", L"-y"}).options.unattended);
}

// Hands out the queued answers in order and records, for each call, whether it came after a wrong
// password. An empty queue or an empty front answer declines and stays in place, so every later
// call declines too.
class ScriptedPrompt : public IPasswordPrompt {
public:
    std::deque<std::wstring> answers;   // "" at the front: decline
    std::vector<bool> askedAfterWrong;
    bool AskPassword(std::wstring& password, bool afterWrongOne) override
    {
        askedAfterWrong.push_back(afterWrongOne);
        if (answers.empty() || answers.front().empty()) return false;
        password = answers.front();
        answers.pop_front();
        return true;
    }
};

// The first Current asks with afterWrongOne false and keeps "first". The second Current reuses it,
// and AskAgain asks with true and gets "second". The next AskAgain meets the empty answer and
// declines, and after that Current fails without asking. That makes three asks: {false, true,
// true}.
TEST(PasswordKeeper, AsksOnceThenAgainOnlyAfterAWrongOne)
{
    ScriptedPrompt prompt;
    prompt.answers = {L"first", L"second", L""};
    PasswordKeeper keeper(prompt, std::nullopt);
    std::wstring password;
    EXPECT_FALSE(keeper.WasUsed());
    ASSERT_TRUE(keeper.Current(password));
    EXPECT_EQ(password, L"first");
    ASSERT_TRUE(keeper.Current(password));   // kept, not asked again
    EXPECT_EQ(prompt.askedAfterWrong, std::vector<bool>({false}));
    ASSERT_TRUE(keeper.AskAgain());
    ASSERT_TRUE(keeper.Current(password));
    EXPECT_EQ(password, L"second");
    EXPECT_FALSE(keeper.AskAgain());   // declined
    EXPECT_TRUE(keeper.Declined());
    EXPECT_FALSE(keeper.Current(password));
    EXPECT_EQ(prompt.askedAfterWrong, std::vector<bool>({false, true, true}));
}

// A password passed to the constructor is returned without any call to the prompt, and a failed
// password is never replaced by asking.
TEST(PasswordKeeper, GivenPasswordIsUsedWithoutAsking)
{
    ScriptedPrompt prompt;
    PasswordKeeper keeper(prompt, std::wstring(L"given"));
    std::wstring password;
    ASSERT_TRUE(keeper.Current(password));
    EXPECT_EQ(password, L"given");
    EXPECT_TRUE(prompt.askedAfterWrong.empty());
    EXPECT_FALSE(keeper.AskAgain());   // nobody to ask: the run ends with a password error
}

// ExitCodeOf ranks the outcomes: cancelling beats a password problem, which beats item errors or a
// damaged archive, and a clean report is Success with no description. For example, a CRC failure
// plus a wrong password gives Password, and the same report cancelled gives Cancelled.
TEST(SessionOutcome, ExitCodes)
{
    ExtractReport ok;
    EXPECT_EQ(ExitCodeOf(ok), ESfxExit::Success);
    EXPECT_TRUE(DescribeReport(ok).empty());

    ExtractReport damaged;
    damaged.archiveDamaged = true;
    EXPECT_EQ(ExitCodeOf(damaged), ESfxExit::ItemErrors);

    ExtractReport crc;
    crc.failures.push_back({L"a.txt", EItemFailure::CrcError, 0});
    EXPECT_EQ(ExitCodeOf(crc), ESfxExit::ItemErrors);

    ExtractReport password = crc;
    password.failures.push_back({L"b.txt", EItemFailure::WrongPassword, 0});
    EXPECT_EQ(ExitCodeOf(password), ESfxExit::Password);

    ExtractReport declined;
    declined.passwordDeclined = true;
    EXPECT_EQ(ExitCodeOf(declined), ESfxExit::Password);

    ExtractReport cancelled = password;
    cancelled.cancelled = true;
    EXPECT_EQ(ExitCodeOf(cancelled), ESfxExit::Cancelled);
}

// Only the last extension is removed, so "setup.v2.exe" gives "setup.v2", a name without an
// extension is kept whole, and the folder part is kept as given.
TEST(SessionOutcome, DefaultDestinationIsBesideTheProgramUnderItsName)
{
    EXPECT_EQ(DefaultDestination(L"C:\\Downloads\\Photos 2024.exe"), L"C:\\Downloads\\Photos 2024");
    EXPECT_EQ(DefaultDestination(L"C:\\Downloads\\setup.v2.exe"), L"C:\\Downloads\\setup.v2");
    EXPECT_EQ(DefaultDestination(L"\\\\srv\\share\\x.exe"), L"\\\\srv\\share\\x");
    EXPECT_EQ(DefaultDestination(L"C:\\noext"), L"C:\\noext");
}

// Arguments are optional Windows attributes, an optional POSIX mode, and whether the item is a
// folder; with neither value the result is empty.
TEST(ItemAttributes, WindowsAttributesAndPosixModes)
{
    const DWORD ro = FILE_ATTRIBUTE_READONLY;
    EXPECT_FALSE(AttributesFromArchive(std::nullopt, std::nullopt, false));
    EXPECT_EQ(AttributesFromArchive(FILE_ATTRIBUTE_HIDDEN | ro, std::nullopt, false), FILE_ATTRIBUTE_HIDDEN | ro);
    // POSIX mode in the high half, as zip and 7z archives from Unix carry it.
    EXPECT_EQ(AttributesFromArchive((0100444u << 16) | 0x8000 | FILE_ATTRIBUTE_ARCHIVE, std::nullopt, false),
              DWORD(FILE_ATTRIBUTE_ARCHIVE | ro));
    // With the mode in the high half, 0644 lets the owner write, so no read-only flag appears;
    // with 0444 on the line before, the read-only flag is set.
    EXPECT_EQ(AttributesFromArchive((0100644u << 16) | 0x8000, std::nullopt, false), 0u);
    // A folder gets only the directory flag, even though mode 0555 has no write bit.
    EXPECT_EQ(AttributesFromArchive((040555u << 16) | 0x8000 | FILE_ATTRIBUTE_DIRECTORY, std::nullopt, true),
              DWORD(FILE_ATTRIBUTE_DIRECTORY));
    // A mode alone, as in tar.
    EXPECT_EQ(AttributesFromArchive(std::nullopt, 0100444u, false), ro);
    // 0600 keeps the owner's write bit, so there is no read-only flag, and a mode of 0 also gives
    // 0 instead of read-only.
    EXPECT_EQ(AttributesFromArchive(std::nullopt, 0100600u, false), 0u);
    EXPECT_EQ(AttributesFromArchive(std::nullopt, 0u, false), 0u);
}

TEST(OutputTree, PathsBelowTheDestinationInLongForm)
{
    const std::vector<std::wstring> names = {L"dir", L"file.txt"};
    EXPECT_EQ(OutputTree(L"C:\\").PathOf(names, 2), L"\\\\?\\C:\\dir\\file.txt");
    EXPECT_EQ(OutputTree(L"C:\\out\\").PathOf(names, 1), L"\\\\?\\C:\\out\\dir");
    EXPECT_EQ(OutputTree(L"C:\\out").PathOf(names, 0), L"\\\\?\\C:\\out");
    EXPECT_EQ(OutputTree(L"\\\\srv\\share\\out").PathOf(names, 2), L"\\\\?\\UNC\\srv\\share\\out\\dir\\file.txt");
}

} // namespace
