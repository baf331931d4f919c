/*
 * Tests CommandManager, which maps command numbers to plain handlers and to handlers that take a
 * parameter record wrapped in boost::any. Every test shares one static table, so each one uses
 * numbers of its own and puts back any handler that captures its locals. The tests cover default
 * handlers for every number in the table, what happens to numbers beyond it, replacement rules and
 * how RunParamCommand delivers records.
 */
#include "application/CommandManager.h"
#include "commands/CommandParams.h"

#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>

#include <string>
#include <vector>

namespace {

// One table for the test program: each test works on numbers of its own.
CommandManager& Commands()
{
    // Static, so the table outlives every test; a handler left in it must not capture anything
    // that dies with a test.
    static CommandManager table;
    return table;
}

TEST(CommandManager, EveryNumberOfTheTableHasACallablePlainCommandAndNothingBeyond)
{
    // Every number below ECommand::Count has a non-empty plain command even if SetCommand was
    // never called for it.
    for (unsigned id = 0; id < ECommand::Count; ++id) {
        boost::function<void()> command = Commands().GetCommand(id);
        ASSERT_FALSE(command.empty()) << id;
    }
    Commands().GetCommand(ECommand::BatchExtract)();   // never registered in this form: does nothing
    // A number the table does not hold gives an empty function, and calling that throws
    // bad_function_call.
    boost::function<void()> beyond = Commands().GetCommand(68);
    EXPECT_TRUE(beyond.empty());
    EXPECT_THROW(beyond(), boost::bad_function_call);
}

TEST(CommandManager, SetCommandReplacesWithinTheTableAndIgnoresNumbersBeyondIt)
{
    std::vector<int> ran;
    Commands().SetCommand(ECommand::PrintArchive, [&ran] { ran.push_back(1); });
    Commands().SetCommand(ECommand::PrintArchive, [&ran] { ran.push_back(2); });
    // 70 is outside the table, so this set is ignored and GetCommand(70) stays empty.
    Commands().SetCommand(70, [&ran] { ran.push_back(70); });
    Commands().GetCommand(ECommand::PrintArchive)();
    EXPECT_EQ((std::vector<int>{2}), ran);
    EXPECT_TRUE(Commands().GetCommand(70).empty());
    // Replaced by a lambda with no capture, because ran dies with the test while the static table
    // lives on.
    Commands().SetCommand(ECommand::PrintArchive, [] {});
}

TEST(CommandManager, TheFirstRegistrationOfAParameterisedCommandWins)
{
    std::vector<std::wstring> ran;
    // The second registration for OpenPaths is ignored; RunParamCommand wraps the vector and hands
    // it to the first handler.
    Commands().SetParamCommand<void, const std::vector<std::wstring>&>(
        ECommand::OpenPaths, [&ran](const std::vector<std::wstring>& paths) { ran.push_back(L"first " + paths[0]); });
    Commands().SetParamCommand<void, const std::vector<std::wstring>&>(
        ECommand::OpenPaths, [&ran](const std::vector<std::wstring>& paths) { ran.push_back(L"second " + paths[0]); });
    RunParamCommand(Commands(), ECommand::OpenPaths, std::vector<std::wstring>{L"a.7z"});
    EXPECT_EQ((std::vector<std::wstring>{L"first a.7z"}), ran);
}

TEST(CommandManager, ARecordOfAnotherTypeOrNoRecordRunsNothing)
{
    int ran = 0;
    Commands().SetParamCommand<void, const NewArchiveParam&>(ECommand::NewArchive,
                                                             [&ran](const NewArchiveParam&) { ++ran; });
    boost::function<void(const boost::any&)> command = Commands().GetParamCommand(ECommand::NewArchive);
    // The wrapper casts the any to the handler's record type, so an OpenArchiveParam or an empty
    // any throws bad_any_cast before the handler runs.
    EXPECT_THROW(command(boost::any(OpenArchiveParam(L"a.7z", CommandCompletion(), true))), boost::bad_any_cast);
    EXPECT_THROW(command(boost::any()), boost::bad_any_cast);
    EXPECT_EQ(0, ran);
    command(boost::any(NewArchiveParam(L"a.7z", SourceList(), CommandCompletion(), FilePairList(),
                                       CompressorProperties())));
    EXPECT_EQ(1, ran);
}

TEST(CommandManager, AHandlerWithAResultHasItDroppedAndARecordTakenByValueIsCopied)
{
    std::vector<std::wstring> opened;
    // The handler's bool result is dropped by the wrapper.
    Commands().SetParamCommand<bool, const OpenArchiveParam&>(ECommand::OpenArchive,
                                                              [&opened](const OpenArchiveParam& param) {
                                                                  opened.push_back(param.GetArchivePath());
                                                                  return true;
                                                              });
    RunParamCommand(Commands(), ECommand::OpenArchive, OpenArchiveParam(L"b.zip", CommandCompletion(), false));
    EXPECT_EQ((std::vector<std::wstring>{L"b.zip"}), opened);

    std::set<boost::shared_ptr<ArchiveItem>> result;
    std::set<boost::shared_ptr<ArchiveItem>>* seen = nullptr;
    // Taking ItemsGetterParam by value copies the record, but the copy still points at the
    // caller's result set, so answers reach the issuer.
    Commands().SetParamCommand<void, ItemsGetterParam>(ECommand::GetItems,
                                                       [&seen](ItemsGetterParam param) { seen = param.GetResult(); });
    RunParamCommand(Commands(), ECommand::GetItems, ItemsGetterParam(&result, L"c.7z", L""));
    EXPECT_EQ(&result, seen);
}

TEST(CommandManager, AnUnregisteredNumberGetsAHandlerThatDoesNothingAndKeepsIt)
{
    // No handler was set for ShowArchiveProperties, so asking installs one that ignores any value,
    // an empty any included.
    boost::function<void(const boost::any&)> command = Commands().GetParamCommand(ECommand::ShowArchiveProperties);
    command(boost::any(42));
    command(boost::any());
    int ran = 0;
    // The installed do-nothing handler counts as the first registration, so this one is ignored
    // and ran stays 0.
    Commands().SetParamCommand<void, int>(ECommand::ShowArchiveProperties, [&ran](int) { ++ran; });
    RunParamCommand(Commands(), ECommand::ShowArchiveProperties, 1);
    EXPECT_EQ(0, ran);

    // 100 lies outside the table and still gets a handler that does nothing instead of throwing.
    boost::function<void(const boost::any&)> beyond = Commands().GetParamCommand(100);
    beyond(boost::any(std::wstring(L"anything")));
}

TEST(CommandManager, RecordsKeepWhatTheirIssuersGive)
{
    // The drop record takes its two flags in the opposite order of its fields.
    DropArchiveParam drop(L"t.zip", {L"a", L"b"}, true, false, CommandCompletion());
    EXPECT_TRUE(drop.GetShowDialog());
    EXPECT_FALSE(drop.GetExitWhenDone());
    // The six numbers fill the creation, access and write times in that order, each low part
    // before its high part.
    CloseArchiveParam close(1, 2, 3, 4, 5, 6, L"x.7z");
    EXPECT_EQ(1u, close.GetCreationTime().dwLowDateTime);
    EXPECT_EQ(2u, close.GetCreationTime().dwHighDateTime);
    EXPECT_EQ(4u, close.GetLastAccessTime().dwHighDateTime);
    EXPECT_EQ(5u, close.GetLastWriteTime().dwLowDateTime);
}

} // namespace
