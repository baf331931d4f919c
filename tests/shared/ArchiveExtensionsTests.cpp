// Which paths name archives, by the engine's extension list: the rule the program and the shell
// extension share.
#include "ArchiveExtensions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchiveExtensions, APathNamesAnArchiveByItsLastExtensionInAnyCaseUnlessExcluded)
{
    const std::vector<std::wstring> engine = {L"zip", L"7Z", L"gz", L"exe"};
    std::vector<std::wstring> asked;
    const ArchiveExtensions archives(engine, [&](const std::wstring& extension) {
        asked.push_back(extension);
        return extension == L"exe";
    });
    // The exclusion is asked of each entry once, lower-cased.
    EXPECT_EQ((std::vector<std::wstring>{L"zip", L"7z", L"gz", L"exe"}), asked);
    const struct {
        const wchar_t* path;
        bool archive;
    } cases[] = {
        {L"C:\\in\\a.zip", true},
        {L"C:\\in\\A.ZIP", true},
        {L"C:\\in\\b.7z", true},
        {L"C:/in/backup.tar.gz", true},
        {L"C:\\in\\setup.exe", false},
        {L"C:\\in\\notes.txt", false},
        {L"C:\\in\\README", false},
        {L"C:\\folder.zip\\README", false},   // the extension of the name, not of a folder
        {L"C:\\in\\name.", false},
        {L"zip", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.archive, archives.NamesArchive(c.path)) << testsupport::Utf8(c.path);
}

TEST(ArchiveExtensions, AnEmptyEntryTakesNamesWithoutAnExtension)
{
    const ArchiveExtensions archives({L"zip", L""}, [](const std::wstring&) { return false; });
    for (const wchar_t* path : {L"C:\\in\\README", L"C:\\in\\name.", L"C:\\in\\a.zip"})
        EXPECT_TRUE(archives.NamesArchive(path)) << testsupport::Utf8(path);
    EXPECT_FALSE(archives.NamesArchive(L"C:\\in\\notes.txt"));

    const ArchiveExtensions excluded({L"zip", L""}, [](const std::wstring& extension) { return extension.empty(); });
    EXPECT_FALSE(excluded.NamesArchive(L"C:\\in\\README"));
}

} // namespace
