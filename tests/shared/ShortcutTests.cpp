/*
 * Checks CreateShellShortcut by loading the written .lnk through the shell link COM object and
 * reading back its target, working directory and description. The fixture sets up a COM apartment
 * for each test and releases it afterwards, and ReadShortcut depends on that.
 */
#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "Handles.h"
#include "TestSupport.h"

#include <objbase.h>
#include <shlobj.h>

using namespace filetests;
using testsupport::TempDir;

namespace {

struct LinkContents {
    std::wstring target;
    std::wstring workingDirectory;
    std::wstring description;
};

// Creates a ShellLink, asks it for IPersistFile and loads the file, then copies three fields
// through one buffer. Any failing step returns false, and `out` may then hold only the fields read
// before it.
bool ReadShortcut(const std::wstring& linkPath, LinkContents& out) {
    handles::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Put()))))
        return false;
    handles::ComPtr<IPersistFile> file;
    if (FAILED(link.QueryInterface(IID_IPersistFile, file)) || FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return false;
    // The buffer is reused, so each field is copied out before the next read overwrites it.
    wchar_t buffer[MAX_PATH * 2];
    if (FAILED(link->GetPath(buffer, MAX_PATH * 2, nullptr, 0))) return false;
    out.target = buffer;
    if (FAILED(link->GetWorkingDirectory(buffer, MAX_PATH * 2))) return false;
    out.workingDirectory = buffer;
    if (FAILED(link->GetDescription(buffer, MAX_PATH * 2))) return false;
    out.description = buffer;
    return true;
}

class Shortcut : public ::testing::Test {
protected:
    // CoCreateInstance in ReadShortcut needs COM to be initialised on this thread first.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
    TempDir dir_;
};

TEST_F(Shortcut, WrittenLinkReadsBack) {
    const std::wstring target = dir_ / L"archives\\backup \u00E9t\u00E9.7z";
    ASSERT_TRUE(CreateDirectoryTree(dir_ / L"archives"));
    ASSERT_TRUE(MakeFile(target));
    const std::wstring linkPath = dir_ / L"backup.lnk";

    ASSERT_TRUE(CreateShellShortcut(linkPath, target, L"Ravo archive Shortcut"));
    LinkContents contents;
    ASSERT_TRUE(ReadShortcut(linkPath, contents));
    // The target is compared without case, since the link may hand back the path in another case;
    // the accented name checks that wide text survives.
    EXPECT_EQ(0, CompareNoCase(target, contents.target)) << contents.target;
    // The working directory is expected to be the target's own folder.
    EXPECT_EQ(0, CompareNoCase(dir_ / L"archives", contents.workingDirectory)) << contents.workingDirectory;
    EXPECT_EQ(L"Ravo archive Shortcut", contents.description);

    // Saving again replaces the existing link file.
    ASSERT_TRUE(CreateShellShortcut(linkPath, target, L"second"));
    ASSERT_TRUE(ReadShortcut(linkPath, contents));
    EXPECT_EQ(L"second", contents.description);
}

TEST_F(Shortcut, UnwritableLinkPathFails) {
    ASSERT_TRUE(MakeFile(dir_ / L"target.txt"));
    // A link inside a missing folder fails, and that folder is not created along the way.
    EXPECT_FALSE(CreateShellShortcut(dir_ / L"missing\\folder\\x.lnk", dir_ / L"target.txt", L"d"));
    EXPECT_FALSE(Exists(dir_ / L"missing"));
}

} // namespace
