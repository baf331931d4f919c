// Strings by id from the resource module, and message texts built from them.
#include <gtest/gtest.h>

#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <string>
#include <thread>

namespace {

// String resources are stored in blocks of sixteen ids: id 17 is the second entry of block two (17
// / 16 = 1, remainder 1), while id 4000 falls in a block the table lacks.
TEST(ResourceStrings, EntriesAreFoundInTheirBlocks)
{
    // By default the resource module is the running program, whose string table these cases read.
    ASSERT_EQ(::GetModuleHandleW(nullptr), GetResourceModule());   // the test program's own table
    struct Case {
        int id;
        const wchar_t* text;
    };
    for (Case c : {Case{1, L"entry one of block one"}, Case{15, L"last entry of block one"},
                   Case{16, L"first entry of block two"}, Case{18, L"third entry of block two"},
                   Case{0, L""},      // block exists, entry empty
                   Case{17, L""},     // the same, between two texts
                   Case{31, L""},     // last entry of an existing block
                   Case{4000, L""},   // block does not exist
                   Case{-1, L""}}) {
        EXPECT_EQ(std::wstring(c.text), LoadResourceString(c.id)) << "id " << c.id;
    }
}

TEST(ResourceStrings, ModuleWithoutTheStringsGivesEmptyTextsAnyThread)
{
    HMODULE own = GetResourceModule();
    HMODULE other = ::GetModuleHandleW(L"kernel32.dll");
    // SetResourceModule returns the module it replaces, so the test can restore its own at the
    // end.
    EXPECT_EQ(own, SetResourceModule(other));
    std::wstring seen = L"unset";
    // The lookup runs on a fresh thread, so the module choice is shared by all threads; the other
    // module has no string 135 and gives an empty text.
    std::thread([&] { seen = LoadResourceString(135); }).join();
    EXPECT_EQ(std::wstring(), seen);
    EXPECT_EQ(other, SetResourceModule(own));
    std::thread([&] { seen = LoadResourceString(135); }).join();
    EXPECT_EQ(std::wstring(L"inserted text"), seen);
}

TEST(MessageFormat, FeedsStringTextsAndPlainTexts)
{
    // An int or unsigned argument is taken as a string id, and 135 brings in its text rather than
    // its digits.
    EXPECT_EQ(std::wstring(L"Error: inserted text"), (MessageFormat(200) % 135).str());
    EXPECT_EQ(std::wstring(L"Error: inserted text"), (MessageFormat(200) % 135u).str());
    // A wide string is inserted as it is, even when it holds only digits.
    EXPECT_EQ(std::wstring(L"Error: 135"), (MessageFormat(200) % std::wstring(L"135")).str());
    EXPECT_EQ(std::wstring(L"inserted text and C:\\a b.7z"),
              (MessageFormat(201) % 135 % L"C:\\a b.7z").str());
    EXPECT_EQ(std::wstring(L"No placeholders"), MessageFormat(202).str());
    // A partly fed format can be copied and fed the rest of its arguments later.
    MessageFormat copy = MessageFormat(201) % L"one";
    EXPECT_EQ(std::wstring(L"one and two"), (copy % L"two").str());
}

TEST(MessageFormat, AnIntegerIsAStringIdWhileANumberShowsItsDigits)
{
    // The same value fed both ways: as a string id it brings its text, as a number its digits.
    EXPECT_EQ(std::wstring(L"inserted text and 135"),
              (MessageFormat(201) % 135 % MessageFormat::Number(135)).str());
    EXPECT_EQ(std::wstring(L"Error: 135"), (MessageFormat(200) % MessageFormat::Number(135u)).str());
    struct Case {
        MessageFormat::Number number;
        const wchar_t* shown;
    };
    // Number shows its value's digits for signed, size_t and 64-bit values alike, UINT64_MAX
    // included with all twenty digits.
    for (const Case& c : {Case{MessageFormat::Number(0), L"Error: 0"}, Case{MessageFormat::Number(-42), L"Error: -42"},
                          Case{MessageFormat::Number(size_t(4000)), L"Error: 4000"},
                          Case{MessageFormat::Number(UINT64_MAX), L"Error: 18446744073709551615"}}) {
        EXPECT_EQ(std::wstring(c.shown), (MessageFormat(200) % c.number).str());
    }
}

TEST(MessageFormat, FeedsNarrowTextsAsText)
{
    EXPECT_EQ(std::wstring(L"plain and C:\\a b.7z"), (MessageFormat(201) % std::string("plain") % "C:\\a b.7z").str());
    // An empty narrow string and a null const char* both insert nothing.
    EXPECT_EQ(std::wstring(L"Error: "), (MessageFormat(200) % std::string()).str());
    EXPECT_EQ(std::wstring(L"Error: "), (MessageFormat(200) % static_cast<const char*>(nullptr)).str());
}

TEST(MessageFormat, WrongArgumentCountsAndBrokenFormatsRaiseFormatErrors)
{
    // Format 202 has no placeholder, so any argument is one too many; 201 needs two, so one
    // argument fails only when the text is asked for.
    EXPECT_THROW(MessageFormat(202) % L"extra", boost::io::too_many_args);
    EXPECT_THROW((MessageFormat(201) % L"only one").str(), boost::io::too_few_args);
    // A missing string gives an empty format, which takes no arguments and yields an empty text.
    EXPECT_THROW(MessageFormat(4000) % L"x", boost::io::too_many_args);   // no text: empty format
    EXPECT_EQ(std::wstring(), MessageFormat(4000).str());
    // String 203 is not a valid format, and the error is raised already by the constructor.
    EXPECT_THROW(MessageFormat(203), boost::io::bad_format_string);
}

} // namespace
