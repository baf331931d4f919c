// The shell extension's hand-over list: what the frame reads of good, foreign, broken and
// hostile documents.
#include <gtest/gtest.h>

#include "HandOverList.h"

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::wstring>;

std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    size_t at = text.find(from);
    EXPECT_NE(std::wstring::npos, at) << "no " << std::string(from.begin(), from.end());
    if (at != std::wstring::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HandOverList, ReadsWhatTheShellExtensionWritesWhateverItsTopElementIsCalled)
{
    Paths paths = {L"C:\\data\\a.txt", L"D:\\b c\\\x00e9t\x00e9.doc", L"C:\\archives\\x.zip"};
    std::wstring document = WriteHandOverList(paths);
    EXPECT_NE(std::wstring::npos, document.find(L"<root"));
    EXPECT_EQ(paths, ReadHandOverList(document));
    EXPECT_EQ(paths, ReadHandOverList(Replace(Replace(document, L"<root", L"<filelist"), L"</root>", L"</filelist>")));
    EXPECT_EQ(Paths{L"C:\\only.zip"}, ReadHandOverList(WriteHandOverList({L"C:\\only.zip"})));
    EXPECT_TRUE(ReadHandOverList(WriteHandOverList({})).empty());
}

TEST(HandOverList, KeepsThePathsReadBeforeAFault)
{
    Paths paths = {L"C:\\one", L"C:\\two", L"C:\\three"};
    std::wstring document = WriteHandOverList(paths);

    // A document that breaks off after the second path.
    size_t third = document.find(L"<item>C:\\three");
    ASSERT_NE(std::wstring::npos, third);
    EXPECT_EQ((Paths{L"C:\\one", L"C:\\two"}), ReadHandOverList(document.substr(0, third)));

    // A nested element of another name: the reading stops at its closing tag.
    std::wstring renamed = Replace(document, L"<item>C:\\two</item>", L"<thing>C:\\two</thing>");
    Paths read = ReadHandOverList(renamed);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(L"C:\\one", read.front());
    EXPECT_LT(read.size(), 3u);

    // Not a document of the serialisation library at all.
    EXPECT_TRUE(ReadHandOverList(L"C:\\plain\\path.zip").empty());
    EXPECT_TRUE(ReadHandOverList(L"").empty());
    EXPECT_TRUE(ReadHandOverList(L"<?xml version=\"1.0\"?><root><value/></root>").empty());
}

TEST(HandOverList, AHostileCountBecomesNoAllocation)
{
    std::wstring document = WriteHandOverList({L"C:\\a", L"C:\\target.zip"});
    std::wstring hostile = Replace(document, L"<count>2</count>", L"<count>4000000000</count>");
    EXPECT_EQ((Paths{L"C:\\a", L"C:\\target.zip"}), ReadHandOverList(hostile));
}

} // namespace
