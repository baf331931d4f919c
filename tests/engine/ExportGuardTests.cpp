// The exports that the shell extension calls inside the file manager's process: no C++
// exception leaves them, whatever the libraries behind them do. The process-wide format
// registry is built here, once, from a working folder whose last plug-in throws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathUtils.h"
#include "Tarnel.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return GetDirectoryPart(path);
}

bool CopyPlugIn(const wchar_t* kind, const std::wstring& target) {
    MakeDirs(GetDirectoryPart(target));
    return ::CopyFileW((TestProgramFolder() + L"\\fake_plugin_" + kind + L".dll").c_str(), target.c_str(), FALSE) !=
           FALSE;
}

} // namespace

TEST(EngineExportGuard, APlugInThatThrowsEndsTheLoadingButNotTheCall) {
    // Kept to the end of the process: the registry holds its libraries loaded until then.
    static TempDir base;
    ASSERT_TRUE(CopyPlugIn(L"formats", base / L"Codecs\\formats.dll"));
    ASSERT_TRUE(CopyPlugIn(L"throws", base / L"Formats\\throws.dll"));
    EXPECT_NO_THROW(SetWorkingDir(nullptr));
    EXPECT_NO_THROW(SetWorkingDir(base.Path().c_str()));

    // What was registered before the plug-in threw stays: the formats of the first library.
    const std::wstring expected = L"fk;fkz;zip;";
    const int needed = static_cast<int>((expected.size() + 1) * sizeof(wchar_t));
    int size = 0;
    bool copied = true;
    EXPECT_NO_THROW(copied = GetSupportedExtensionsC(nullptr, &size));
    EXPECT_FALSE(copied);
    EXPECT_EQ(needed, size);
    std::vector<wchar_t> buffer(needed / sizeof(wchar_t), L'#');
    EXPECT_NO_THROW(copied = GetSupportedExtensionsC(buffer.data(), &size));
    EXPECT_TRUE(copied);
    EXPECT_EQ(expected, std::wstring(buffer.data()));

    EXPECT_FALSE(IsExcludeExtension(nullptr));
    EXPECT_TRUE(IsExcludeExtension(L"MSI"));
}
