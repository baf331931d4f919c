// The format registry: what it loads from where, its lookups, its codec interface and
// its process-wide lifetime.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Codecs.h"
#include "CompareNames.h"
#include "CompressorTable.h"
#include "PathUtils.h"
#include "PropVariant.h"
#include "TestSupport.h"
#include "WorkingFolder.h"

using namespace testsupport;

namespace {

// The length check comes first, so substr never asks for more characters than text has. Only the
// head of text is then compared, using the case-insensitive name comparison.
bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && CompareNamesNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Copies the 7z.dll from BinDir to target and creates the target folder first. The last argument
// of CopyFileW is FALSE, so an existing file at target is overwritten.
bool CopyFormatLibrary(const std::wstring& target) {
    MakeDirs(GetDirectoryPart(target));
    return ::CopyFileW((BinDir() + L"\\7z.dll").c_str(), target.c_str(), FALSE) != FALSE;
}

} // namespace

TEST(EngineRegistry, LoadsTheFormatLibraryAndListsFormatsAndCodecs) {
    // 7z.dll is the only library expected in BinDir, so exactly one library path must be listed.
    auto registry = CCodecs::LoadFrom(BinDir());
    ASSERT_EQ(1u, registry->LibraryPaths().size());
    EXPECT_EQ(BinDir() + L"\\7z.dll", registry->LibraryPaths()[0]);
    EXPECT_GT(registry->Formats().size(), 40u);
    EXPECT_GT(registry->Codecs().size(), 10u);

    const int zip = registry->FindWritableFormat(L"ZIP");
    ASSERT_GE(zip, 0);
    EXPECT_EQ(L"zip", registry->Formats()[zip].MainExtension());
    EXPECT_TRUE(registry->Formats()[zip].Updatable);
    EXPECT_EQ(zip, registry->FindWritableFormatForPath(L"C:\\some where\\x.ZIP"));
    // The dot is in the folder name, not the file name, so the path has no extension and matches
    // no format.
    EXPECT_EQ(-1, registry->FindWritableFormatForPath(L"D:\\old.dir\\archive"));
    // tgz is a second extension of gzip, and the path lookup matches only a format's main
    // extension.
    EXPECT_EQ(-1, registry->FindWritableFormatForPath(L"a.tgz"));  // only a second extension of gzip
    EXPECT_EQ(-1, registry->FindWritableFormatForPath(L""));
    EXPECT_EQ(-1, registry->FindWritableFormat(L"iso"));           // readable only

    const int gzip = registry->FindFormat(L"gzip");
    ASSERT_GE(gzip, 0);
    const CArcInfoEx& gz = registry->Formats()[gzip];
    const int tgz = gz.FindExtension(L"TGZ");
    ASSERT_GE(tgz, 0);
    EXPECT_EQ(L".tar", gz.Extensions[tgz].AddExtension);
    EXPECT_EQ(L"", gz.Extensions[gz.FindExtension(L"gz")].AddExtension);  // "*" counts as none

    const int sevenZip = registry->FindFormat(L"7z");
    ASSERT_GE(sevenZip, 0);
    const std::vector<unsigned char> signature = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    EXPECT_EQ(signature, registry->Formats()[sevenZip].Signature);

    // The flags (property 11): bit 0x1000 marks a format that opens a file only by its extension.
    EXPECT_EQ(0u, registry->Formats()[sevenZip].Flags & 0x1000);
    const int base64 = registry->FindFormat(L"Base64");
    ASSERT_GE(base64, 0);
    EXPECT_NE(0u, registry->Formats()[base64].Flags & 0x1000);
    // Base64 has the 0x1000 bit, so only its own extension B64 is accepted, with case ignored, and
    // txt is refused. 7z lacks the bit and accepts any extension.
    EXPECT_TRUE(registry->Formats()[base64].MayOpenFileWithExtension(L"B64"));
    EXPECT_FALSE(registry->Formats()[base64].MayOpenFileWithExtension(L"txt"));
    EXPECT_TRUE(registry->Formats()[sevenZip].MayOpenFileWithExtension(L"txt"));

    handles::ComPtr<IInArchive> handler;
    ASSERT_EQ(S_OK, registry->CreateHandler(sevenZip, handler.Put()));
    EXPECT_TRUE(handler);
}

TEST(EngineRegistry, OffersItsCodecsThroughTheCodecInterfaceOnly) {
    auto registry = CCodecs::LoadFrom(BinDir());
    // The registry itself implements ICompressCodecsInfo. This raw pointer is borrowed, and
    // registry keeps the object alive.
    ICompressCodecsInfo* info = registry.Get();
    UInt32 count = 0;
    ASSERT_EQ(S_OK, info->GetNumMethods(&count));
    EXPECT_EQ(registry->Codecs().size(), count);
    for (UInt32 i = 0; i < count; ++i) {
        PropVariant decoder, encoder, name;
        ASSERT_EQ(S_OK, info->GetProperty(i, MethodProp::DecoderPresent, &decoder));
        ASSERT_EQ(S_OK, info->GetProperty(i, MethodProp::EncoderPresent, &encoder));
        ASSERT_EQ(VT_BOOL, decoder.vt);
        EXPECT_EQ(registry->Codecs()[i].HasDecoder, decoder.boolVal != VARIANT_FALSE);
        EXPECT_EQ(registry->Codecs()[i].HasEncoder, encoder.boolVal != VARIANT_FALSE);
        ASSERT_EQ(S_OK, info->GetProperty(i, 1, &name));  // passed on to the library: the method name
        EXPECT_EQ(VT_BSTR, name.vt);
    }
    // Set to a non-null value first, so the test can show that a refused QueryInterface clears the
    // out pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, info->QueryInterface(IID_ICompressCodecsInfo, &other));
    EXPECT_EQ(nullptr, other);
}

TEST(EngineRegistry, PlugInFoldersLoadWithoutTheMainLibrary) {
    TempDir base;
    ASSERT_TRUE(CopyFormatLibrary(base / L"Formats\\formats.dll"));
    ASSERT_TRUE(WriteFileBytes(base / L"Codecs\\readme.txt", "not a module"));
    auto registry = CCodecs::LoadFrom(base.Path());
    ASSERT_EQ(1u, registry->LibraryPaths().size());
    EXPECT_EQ(base / L"Formats\\formats.dll", registry->LibraryPaths()[0]);
    EXPECT_GE(registry->FindWritableFormat(L"7z"), 0);
}

// An empty or relative working folder must never make the engine load libraries from
// the drive root or the current folder: it uses the engine module's own folder.
TEST(EngineRegistry, EmptyOrRelativeWorkingFolderNeverLoadsFromCurrentFolderOrRoot) {
    const std::wstring moduleFolder = GetEngineModuleFolder();
    ASSERT_FALSE(moduleFolder.empty());
    // Empty, bare relative, root-relative and drive-relative folders all resolve to the module
    // folder. Only full drive paths and UNC paths pass through unchanged.
    EXPECT_EQ(moduleFolder, ResolveLibraryFolder(L""));
    EXPECT_EQ(moduleFolder, ResolveLibraryFolder(L"plugins"));
    EXPECT_EQ(moduleFolder, ResolveLibraryFolder(L"\\"));
    EXPECT_EQ(moduleFolder, ResolveLibraryFolder(L"C:relative"));
    EXPECT_EQ(L"C:\\Program Files\\Ravo", ResolveLibraryFolder(L"C:\\Program Files\\Ravo"));
    EXPECT_EQ(L"\\\\server\\share\\Ravo", ResolveLibraryFolder(L"\\\\server\\share\\Ravo"));

    // A planted 7z.dll in the current folder is not picked up.
    TempDir planted;
    ASSERT_TRUE(CopyFormatLibrary(planted / L"7z.dll"));
    // Saved so the current folder can be restored after the loop, and later tests start where they
    // expect.
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(planted.Path().c_str()));
    // Loading directly from these relative names finds nothing. After ResolveLibraryFolder, every
    // loaded path lies under the module folder, so the planted copy is never picked up.
    for (const wchar_t* folder : {L"", L".", L"sub"}) {
        EXPECT_TRUE(CCodecs::LoadFrom(folder)->LibraryPaths().empty()) << Utf8(folder);
        for (const std::wstring& path : CCodecs::LoadFrom(ResolveLibraryFolder(folder))->LibraryPaths())
            EXPECT_TRUE(StartsWith(path, moduleFolder + L"\\")) << Utf8(path);
    }
    ::SetCurrentDirectoryW(previous);
}

// Many archive workers take and drop references to the one registry at once.
TEST(EngineRegistry, ProcessWideRegistryIsSharedSafelyByManyThreads) {
    // Sets the folder that Instance loads from, before any thread asks for the registry.
    SetWorkingFolder(BinDir());
    std::vector<std::thread> threads;
    std::vector<CCodecs*> seen(8, nullptr);
    // All threads spin on this flag, so their Instance calls overlap as much as possible.
    std::atomic<bool> go(false);
    for (size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 20000; ++i) {
                // Each ComPtr adds a reference here and drops it at the end of the iteration. With
                // 8 threads × 20000 iterations, 160000 add/drop pairs must leave the count
                // balanced.
                handles::ComPtr<CCodecs> registry = CCodecs::Instance();
                if (i == 0) seen[t] = registry.Get();
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    // Every thread must have received the same object, which shows the instance was created only
    // once.
    for (CCodecs* registry : seen) EXPECT_EQ(seen[0], registry);

    handles::ComPtr<CCodecs> registry = CCodecs::Instance();
    EXPECT_EQ(seen[0], registry.Get());
    // Exactly the holder's reference and ours remain.
    registry->AddRef();
    EXPECT_EQ(2u, registry->Release());
    EXPECT_GE(registry->FindWritableFormat(L"7z"), 0);
}

TEST(EngineRegistry, NamesCompareWithoutCaseCharacterByCharacter) {
    EXPECT_EQ(0, CompareNamesNoCase(L"Zip", L"zIP"));
    EXPECT_EQ(0, CompareNamesNoCase(L"\x00e9t\x00e9", L"\x00c9T\x00c9"));
    // A proper prefix sorts first, so tar comes before tarz.
    EXPECT_LT(CompareNamesNoCase(L"tar", L"tarz"), 0);
    EXPECT_GT(CompareNamesNoCase(L"b", L"A"), 0);
    // An empty name sorts before any non-empty one.
    EXPECT_LT(CompareNamesNoCase(L"", L"a"), 0);
}

TEST(EngineRegistry, DuplicateFormatsKeepLoadOrder) {
    TempDir base;
    ASSERT_TRUE(CopyFormatLibrary(base / L"7z.dll"));
    ASSERT_TRUE(CopyFormatLibrary(base / L"Formats\\again.dll"));
    auto registry = CCodecs::LoadFrom(base.Path());
    ASSERT_EQ(2u, registry->LibraryPaths().size());
    const int first = registry->FindWritableFormat(L"zip");
    ASSERT_GE(first, 0);
    EXPECT_EQ(0, registry->Formats()[first].LibraryIndex);
    int zips = 0;
    for (const CArcInfoEx& format : registry->Formats()) zips += format.Name == L"zip" ? 1 : 0;
    EXPECT_EQ(2, zips);
}

// Without a format library nothing can be read or written: the tables stay well formed
// and simply offer nothing.
TEST(EngineRegistry, WithoutAFormatLibraryTheTablesOfferNothing) {
    TempDir empty;
    auto registry = CCodecs::LoadFrom(empty.Path());
    EXPECT_TRUE(registry->Formats().empty());
    auto table = BuildCompressorTable(*registry.Get());
    // The compressor table keeps its five rows whether or not a library is present; only their
    // extension lists are empty.
    ASSERT_EQ(5u, table->size());
    for (const CompressorInfo& row : *table) EXPECT_TRUE(row.extensions.empty()) << Utf8(row.name);
    auto extensions = CollectSupportedExtensions(*registry.Get());
    ASSERT_TRUE(extensions);
    EXPECT_TRUE(extensions->empty());
    int size = 0;
    // With a null buffer the call returns false and reports the size needed, here 2.
    EXPECT_FALSE(CopyExtensionsToBuffer(JoinExtensions(*extensions), nullptr, &size));
    EXPECT_EQ(2, size);
    // Filled with 'x' so the test can see that a terminator was written over the first element.
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // sizeof gives the byte count of the four-element wchar_t array, not the element count.
    size = sizeof(buffer);
    EXPECT_TRUE(CopyExtensionsToBuffer(JoinExtensions(*extensions), buffer, &size));
    EXPECT_EQ(L'\0', buffer[0]);
}
