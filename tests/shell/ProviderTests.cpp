// The resource provider: the engine's extension text, string table entries, what it reads from
// the real libraries, what it does without one of them, that it frees both, and that the
// process has one.
#include "framework/StringResources.h"
#include "resource.h"
#include "ResourceProvider.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using ravoshell::ResourceProvider;
using testsupport::BinDir;
using testsupport::TempDir;

// Every extension is followed by ";"; only the empty text after the final one is no entry.
TEST(ExtensionText, EachEntryEndsWithASemicolonAndAnEmptyOneIsKept)
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> entries;
    } cases[] = {
        {L"zip;7z;", {L"zip", L"7z"}},
        {L"", {}},
        {L"zip;;7z;", {L"zip", L"7z", L""}},
        {L";;", {L"", L""}},
        {L";", {L""}},
        {L"zip;;", {L"zip", L""}},
        {L"tar", {L"tar"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.entries, ravoshell::SplitExtensionText(c.text)) << testsupport::Utf8(c.text);
}

TEST(StringTableBlock, AnEntryIsFoundByWalkingTheLengthsOfTheOnesBeforeIt)
{
    // Block 9 holds ids 128..143: entry 0 "Icon", entries 1..6 empty, entry 7 "Ravo", entry 8 empty.
    std::vector<uint16_t> block = {4, 'I', 'c', 'o', 'n', 0, 0, 0, 0, 0, 0, 4, 'R', 'a', 'v', 'o', 0};
    const struct {
        int32_t id;
        size_t units;   // the block's size as the resource gives it
        bool found;
        const wchar_t* text;
    } cases[] = {
        {128, block.size(), true, L"Icon"},
        {135, block.size(), true, L"Ravo"},
        {129, block.size(), false, L""},    // length 0: missing
        {136, block.size(), false, L""},
        {140, block.size(), false, L""},    // the walk leaves the block
        {135, 14, false, L""},              // the text would end outside the block
        {135, 11, false, L""},              // the entry starts outside the block
    };
    for (const auto& c : cases) {
        std::wstring text;
        EXPECT_EQ(c.found, fw::FindStringInBlock(block.data(), c.units, c.id, text)) << c.id << " " << c.units;
        if (c.found) {
            EXPECT_EQ(c.text, text) << c.id;
        }
    }
}

TEST(Provider, ReadsItsTextsIconAndExtensionsFromTheLibrariesBesideIt)
{
    ResourceProvider provider(BinDir());
    EXPECT_TRUE(provider.IsValid());
    for (int32_t id : {IDS_PROGRAM_NAME, IDS_SHELL_EXTRACT_EACH, IDS_SHELL_SETTINGS, IDS_SHELL_ADD_TO_ARCHIVE,
                       IDS_SHELL_ADD_TO_ZIP, IDS_SHELL_ADD_TO_ZIP_EMAIL, IDS_SHELL_OPEN, IDS_SHELL_EXTRACT,
                       IDS_SHELL_EXTRACT_HERE, IDS_SHELL_EXTRACT_TO_FOLDER, IDS_SHELL_PROGRAM_MISSING,
                       IDS_SHELL_MENU_NAME}) {
        EXPECT_FALSE(provider.GetString(id).empty()) << id;
        EXPECT_EQ(shelltest::ResourceText(static_cast<unsigned>(id)), provider.GetString(id)) << id;
    }
    // Texts with the placeholder that the menu fills in.
    for (int32_t id : {IDS_SHELL_ADD_TO_ZIP, IDS_SHELL_ADD_TO_ZIP_EMAIL, IDS_SHELL_EXTRACT_TO_FOLDER})
        EXPECT_NE(std::wstring::npos, provider.GetString(id).find(L"%1%")) << id;
    EXPECT_EQ(L"", provider.GetString(999));
    EXPECT_NE(nullptr, provider.GetIcon(IDI_PROGRAM));
    EXPECT_EQ(nullptr, provider.GetIcon(129));

    auto extensions = provider.GetSupportedExtensions();
    ASSERT_TRUE(extensions);
    for (const wchar_t* archive : {L"zip", L"7z", L"gz", L"tar"})
        EXPECT_NE(extensions->end(), std::find(extensions->begin(), extensions->end(), archive)) << archive;
    EXPECT_EQ(extensions.get(), provider.GetSupportedExtensions().get());   // shared, not copied
    // The engine excludes "doc"; the comparison keeps letter case.
    EXPECT_TRUE(provider.IsExcludedExtension(L"doc"));
    EXPECT_FALSE(provider.IsExcludedExtension(L"DOC"));
    EXPECT_FALSE(provider.IsExcludedExtension(L"zip"));
}

bool IsLoaded(const std::wstring& path) { return ::GetModuleHandleW(path.c_str()) != nullptr; }

TEST(Provider, FreesBothLibrariesAndGoesOnWithoutEither)
{
    TempDir both;
    TempDir resourcesOnly;
    TempDir engineOnly;
    for (const wchar_t* name : {L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"})
        ASSERT_TRUE(::CopyFileW((BinDir() + L"\\" + name).c_str(), (both / name).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW((BinDir() + L"\\Lexorn.dll").c_str(), (resourcesOnly / L"Lexorn.dll").c_str(), FALSE));
    for (const wchar_t* name : {L"Tarnel.dll", L"7z.dll"})
        ASSERT_TRUE(::CopyFileW((BinDir() + L"\\" + name).c_str(), (engineOnly / name).c_str(), FALSE));

    {
        ResourceProvider provider(both.Path());
        EXPECT_TRUE(provider.IsValid());
        ASSERT_TRUE(provider.GetSupportedExtensions());
        EXPECT_FALSE(provider.GetSupportedExtensions()->empty());
        for (const wchar_t* name : {L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"}) EXPECT_FALSE(IsLoaded(both / name)) << name;
    }
    {
        ResourceProvider provider(resourcesOnly.Path());
        EXPECT_TRUE(provider.IsValid());
        EXPECT_FALSE(provider.GetSupportedExtensions());
        EXPECT_FALSE(provider.IsExcludedExtension(L"doc"));
    }
    {
        ResourceProvider provider(engineOnly.Path());
        EXPECT_FALSE(provider.IsValid());
        EXPECT_EQ(L"", provider.GetString(IDS_PROGRAM_NAME));
        EXPECT_EQ(nullptr, provider.GetIcon(IDI_PROGRAM));
        EXPECT_TRUE(provider.GetSupportedExtensions());
    }
}

TEST(Provider, ThreadsThatAskAtOnceGetTheSameOne)
{
    ravoshell::IResourceProvider* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &ravoshell::IResourceProvider::Instance(); });
    for (auto& thread : threads) thread.join();
    for (auto* provider : seen) EXPECT_EQ(seen[0], provider);
    EXPECT_EQ(seen[0], &ravoshell::IResourceProvider::Instance());
}

} // namespace
