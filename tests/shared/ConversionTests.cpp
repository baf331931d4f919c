/*
 * Checks the conversions between wide and multibyte text in UTF-8 and a single-byte code page.
 * Conversion stops at the first zero character, empty input gives empty output with success, and
 * an unknown code page fails without touching the output.
 */
#include <gtest/gtest.h>

#include "PathUtils.h"

namespace {

const UINT kNoSuchCodePage = 12345;

TEST(Conversions, Utf8RoundTripOutsideTheBasicPlane) {
    // The clef character lies outside the basic plane, so it is a surrogate pair in a 16-bit
    // wchar_t and four bytes in UTF-8.
    const std::wstring wide = L"Gr\u00FC\u00DFe \u20AC \U0001D11E \u65E5\u672C";
    std::string utf8;
    ASSERT_TRUE(WideToMultiByte(wide, utf8, CP_UTF8));
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9D\x84\x9E \xE6\x97\xA5\xE6\x9C\xAC", utf8);
    EXPECT_EQ(utf8, WideToMultiByteString(wide, CP_UTF8));

    std::wstring back;
    ASSERT_TRUE(MultiByteToWide(utf8, back, CP_UTF8));
    EXPECT_EQ(wide, back);
}

TEST(Conversions, SingleByteCodePage) {
    std::string text;
    ASSERT_TRUE(WideToMultiByte(L"caf\u00E9", text, 1252));
    EXPECT_EQ("caf\xE9", text);
    std::wstring wide;
    ASSERT_TRUE(MultiByteToWide("\xE9t\xE9", wide, 1252));
    EXPECT_EQ(L"\u00E9t\u00E9", wide);
}

TEST(Conversions, StopAtTheFirstZeroCharacter) {
    std::string text = "old";
    // The explicit length keeps the embedded zero in the string; a bare literal would already end
    // there. The preset "old" shows the output is replaced, not appended to.
    ASSERT_TRUE(WideToMultiByte(std::wstring(L"ab\0cd", 5), text, CP_UTF8));
    EXPECT_EQ("ab", text);
    std::wstring wide = L"old";
    ASSERT_TRUE(MultiByteToWide(std::string("xy\0z", 4), wide, CP_UTF8));
    EXPECT_EQ(L"xy", wide);
}

TEST(Conversions, EmptyTextConvertsToEmptyText) {
    std::string text = "old";
    EXPECT_TRUE(WideToMultiByte(L"", text, CP_UTF8));
    EXPECT_EQ("", text);
    std::wstring wide = L"old";
    EXPECT_TRUE(MultiByteToWide("", wide, CP_UTF8));
    EXPECT_EQ(L"", wide);
}

TEST(Conversions, UnknownCodePageFailsAndLeavesTheOutputAlone) {
    std::string text = "untouched";
    EXPECT_FALSE(WideToMultiByte(L"abc", text, kNoSuchCodePage));
    EXPECT_EQ("untouched", text);
    EXPECT_EQ("", WideToMultiByteString(L"abc", kNoSuchCodePage));
    std::wstring wide = L"untouched";
    EXPECT_FALSE(MultiByteToWide("abc", wide, kNoSuchCodePage));
    EXPECT_EQ(L"untouched", wide);
}

} // namespace
