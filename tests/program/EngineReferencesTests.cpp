#include "program/EngineReferences.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A library of the build that this test program does not load otherwise.
std::wstring FreshLibrary()
{
    return testsupport::BinDir() + L"\\RavoShell.dll";
}

bool IsLoaded(const std::wstring& path)
{
    return ::GetModuleHandleW(path.c_str()) != nullptr;
}

} // namespace

// The loader's helper keeps the first caller's module and frees every later one's, as two
// threads whose first calls into the engine meet make it do: the engine stays loaded.
TEST(EngineReferences, EveryLaterCallerGetsAReferenceThatTheHelperMayFree)
{
    const std::wstring path = FreshLibrary();
    ASSERT_FALSE(IsLoaded(path));
    EngineReferences references(path, ::LoadLibraryW(path.c_str()));

    HMODULE first = references.Take();
    ASSERT_TRUE(first);
    for (int later = 0; later < 3; ++later) {
        HMODULE again = references.Take();
        EXPECT_EQ(first, again);
        ::FreeLibrary(again);   // what the helper does with the module it did not need
        EXPECT_TRUE(IsLoaded(path)) << "freed under the first caller after " << later + 1;
    }
    ::FreeLibrary(first);
    EXPECT_FALSE(IsLoaded(path));
}

TEST(EngineReferences, AnEngineThatCouldNotBeLoadedGivesNothing)
{
    EngineReferences references(FreshLibrary(), nullptr);
    EXPECT_EQ(nullptr, references.Take());
    EXPECT_EQ(nullptr, references.Take());
}
