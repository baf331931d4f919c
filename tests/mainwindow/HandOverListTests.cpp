// The shell extension's hand-over list as the frame reads it: what the writer writes is read
// back whole, whatever the top element is called; anything less is not a usable list.
#include <gtest/gtest.h>

#include "integration/HandOverList.h"
#include "integration/ShellFileList.h"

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

TEST(HandOverList, WhatTheWriterWritesIsReadBackWhole)
{
    Paths paths = {L"C:\\data\\a.txt", L"D:\\b c\\\x00e9t\x00e9.doc", L"C:\\archives\\x.zip"};
    std::wstring document = WriteHandOverList(paths);
    EXPECT_NE(std::wstring::npos, document.find(L"<root"));
    for (const std::wstring& text :
         {document, Replace(Replace(document, L"<root", L"<filelist"), L"</root>", L"</filelist>")}) {
        ShellFileList list = ParseShellList(text);
        EXPECT_EQ(paths, list.paths);
        EXPECT_TRUE(list.IsUsable());
    }
    EXPECT_TRUE(ParseShellList(WriteHandOverList({})).paths.empty());
}

TEST(HandOverList, ADocumentThatBreaksOffIsNotUsableOneWithoutItsLastTagIs)
{
    Paths paths = {L"C:\\one", L"C:\\two", L"C:\\target.zip"};
    std::wstring document = WriteHandOverList(paths);
    // The last path is missing: the first file to add would become the target.
    EXPECT_FALSE(ParseShellList(document.substr(0, document.find(L"<item>C:\\target.zip"))).IsUsable());
    // The list is whole, only the document's closing tag is missing (its reading once ended the
    // program).
    ShellFileList list = ParseShellList(document.substr(0, document.find(L"</boost_serialization>")));
    EXPECT_TRUE(list.IsUsable());
    EXPECT_EQ(paths, list.paths);
}

} // namespace
