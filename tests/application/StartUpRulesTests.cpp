/*
 * Checks two start-up rules. ChooseSettingsFolder makes a Ravo folder below a base path, creating
 * missing parents; it returns the fallback when that folder cannot be made, and the bare relative
 * name when the base is empty. GetToolbarBitmapIds picks the toolbar and disabled-toolbar bitmap
 * ids from the view and the common controls major version.
 */
#include "application/SettingsFolder.h"
#include "application/ToolbarImages.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using testsupport::TempDir;

// True only for an existing path whose attributes carry the directory flag; a missing path or a
// plain file gives false.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SettingsFolder, IsMadeBelowTheBaseOrElseIsTheFallback)
{
    TempDir dir;
    const std::wstring fallback = dir / L"program";
    // Missing, with a missing parent: made.
    EXPECT_EQ(dir / L"local\\app\\Ravo", ChooseSettingsFolder(dir / L"local\\app", fallback));
    EXPECT_TRUE(IsFolder(dir / L"local\\app\\Ravo"));
    // There already: taken as it is.
    EXPECT_EQ(dir / L"local\\app\\Ravo", ChooseSettingsFolder(dir / L"local\\app", fallback));
    // Below a file it cannot be made: the program's folder instead.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"file", "x"));
    // dir\file is a plain file, so nothing can be made below it, and the fallback comes back
    // unchanged.
    EXPECT_EQ(fallback, ChooseSettingsFolder(dir / L"file", fallback));
    // A file of that name is no folder either.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"other\\Ravo", "x"));
    // Here the parent folder exists but its Ravo entry is a file, which also leads to the
    // fallback.
    EXPECT_EQ(fallback, ChooseSettingsFolder(dir / L"other", fallback));
}

TEST(SettingsFolder, WithoutABaseItIsRavoInTheCurrentFolder)
{
    TempDir dir;
    // The current folder is saved and restored around the call, because it is shared by the whole
    // process and every later test.
    wchar_t previous[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(dir.Path().c_str()));
    const std::wstring folder = ChooseSettingsFolder(std::wstring(), L"fallback");
    const bool made = IsFolder(dir / L"Ravo");
    ::SetCurrentDirectoryW(previous);
    // An empty base yields the relative name itself, not a path joined to the current folder.
    EXPECT_EQ(L"Ravo", folder);
    EXPECT_TRUE(made);
}

TEST(ToolbarImages, TheViewAndTheCommonControlsVersionChooseTheImages)
{
    struct Case {
        int view;
        unsigned major;
        int toolbar;
        int disabled;
    };
    // Each row holds a view, a major version, the expected toolbar id and the expected disabled
    // id. Views 0 and 3 expect the same pair for each version listed.
    const Case cases[] = {
        {1, 5, 311, 319}, {2, 5, 309, 318}, {0, 5, 270, 274}, {3, 4, 270, 274},
        {1, 6, 313, 316}, {2, 6, 307, 315}, {0, 6, 272, 276}, {3, 6, 272, 276},
    };
    for (const Case& c : cases) {
        int toolbar = 0;
        int disabled = 0;
        GetToolbarBitmapIds(c.view, c.major, toolbar, disabled);
        // The streamed view and version name the failing row.
        EXPECT_EQ(c.toolbar, toolbar) << c.view << " " << c.major;
        EXPECT_EQ(c.disabled, disabled) << c.view << " " << c.major;
    }
}

} // namespace
