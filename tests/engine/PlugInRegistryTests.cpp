// The registry with plug-ins in Codecs\ and Formats\ beside the format library: fake
// plug-in libraries with fixed answers show what is registered, what is left out, and
// that each call reaches the library and class it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Codecs.h"
#include "CompressorTable.h"
#include "FakePlugIn.h"
#include "PathUtils.h"
#include "PropVariant.h"
#include "TestSupport.h"

using namespace testsupport;
using namespace fakeplugin;

namespace {

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return GetDirectoryPart(path);
}

bool CopyInto(const std::wstring& source, const std::wstring& target) {
    MakeDirs(GetDirectoryPart(target));
    return ::CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
}

bool CopyPlugIn(const wchar_t* kind, const std::wstring& target) {
    return CopyInto(TestProgramFolder() + L"\\fake_plugin_" + kind + L".dll", target);
}

bool SameGuid(const GUID& a, const GUID& b) { return IsEqualGUID(a, b) != FALSE; }

} // namespace

// One working folder for all cases: 7z.dll, a codec plug-in and a library without exports
// in Codecs\, and in Formats\ the multi-format, single-format, malformed-id and export-less ones.
class EnginePlugInRegistry : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = new TempDir();
        const TempDir& b = *base_;
        ASSERT_TRUE(CopyInto(BinDir() + L"\\7z.dll", b / L"7z.dll"));
        ASSERT_TRUE(CopyPlugIn(L"codec", b / L"Codecs\\codec.dll"));
        ASSERT_TRUE(CopyPlugIn(L"bare", b / L"Codecs\\bare.dll"));
        ASSERT_TRUE(WriteFileBytes(b / L"Codecs\\notes.txt", "not a module"));
        ASSERT_TRUE(CopyPlugIn(L"formats", b / L"Formats\\formats.dll"));
        ASSERT_TRUE(CopyPlugIn(L"single", b / L"Formats\\single.dll"));
        ASSERT_TRUE(CopyPlugIn(L"no_id", b / L"Formats\\noid.dll"));
        ASSERT_TRUE(CopyPlugIn(L"bare", b / L"Formats\\empty.dll"));
        ASSERT_TRUE(MakeDirs(b / L"Formats\\sub.dll"));  // a folder is no library
        registry_ = new handles::ComPtr<CCodecs>(CCodecs::LoadFrom(b.Path()));
    }
    static void TearDownTestSuite() {
        delete registry_;  // frees the modules before their folder goes
        delete base_;
    }

    const CCodecs& Registry() const { return *registry_->Get(); }
    std::wstring Path(const wchar_t* relative) const { return *base_ / relative; }

    int LibraryIndex(const wchar_t* relative) const {
        const auto paths = Registry().LibraryPaths();
        auto found = std::find(paths.begin(), paths.end(), Path(relative));
        return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
    }

    // (name, index in library) of every format the library contributed, in list order.
    std::vector<std::pair<std::wstring, UInt32>> FormatsOf(const wchar_t* relative) const {
        std::vector<std::pair<std::wstring, UInt32>> result;
        const int library = LibraryIndex(relative);
        for (const CArcInfoEx& format : Registry().Formats())
            if (format.LibraryIndex == library) result.emplace_back(format.Name, format.IndexInLibrary);
        return result;
    }

    static TempDir* base_;
    static handles::ComPtr<CCodecs>* registry_;
};

TempDir* EnginePlugInRegistry::base_ = nullptr;
handles::ComPtr<CCodecs>* EnginePlugInRegistry::registry_ = nullptr;

TEST_F(EnginePlugInRegistry, KeepsOnlyTheLibrariesThatOfferSomething) {
    const auto paths = Registry().LibraryPaths();
    ASSERT_EQ(4u, paths.size());
    EXPECT_EQ(Path(L"7z.dll"), paths[0]);
    EXPECT_EQ(Path(L"Codecs\\codec.dll"), paths[1]);
    // Within a folder the order is the system's listing order.
    EXPECT_EQ((std::set<std::wstring>{Path(L"Formats\\formats.dll"), Path(L"Formats\\single.dll")}),
              (std::set<std::wstring>{paths[2], paths[3]}));
}

TEST_F(EnginePlugInRegistry, PlugInFormatsAreListedAndFormatsWithoutAClassIdAreLeftOut) {
    // Missing, numeric, too short and failing class ids are skipped; the format after them is kept.
    EXPECT_EQ((std::vector<std::pair<std::wstring, UInt32>>{{L"Fake", 0}, {L"zip", 5}}),
              FormatsOf(L"Formats\\formats.dll"));
    // Only the single-format property function: one format, whatever the count export says.
    EXPECT_EQ((std::vector<std::pair<std::wstring, UInt32>>{{L"Single", 0}}), FormatsOf(L"Formats\\single.dll"));
    EXPECT_EQ(-1, LibraryIndex(L"Formats\\noid.dll"));
    for (const wchar_t* name : {L"NoId", L"NumberId", L"ShortId", L"FailingId", L"Unnamed"})
        EXPECT_EQ(-1, Registry().FindFormat(name)) << Utf8(name);

    const int fake = Registry().FindWritableFormat(L"FAKE");
    ASSERT_GE(fake, 0);
    const CArcInfoEx& format = Registry().Formats()[fake];
    EXPECT_TRUE(SameGuid(ClassId(kFakeFormat), format.ClassId));
    ASSERT_EQ(2u, format.Extensions.size());
    EXPECT_EQ(L"fk", format.Extensions[0].Extension);
    EXPECT_EQ(L"", format.Extensions[0].AddExtension);  // "*"
    EXPECT_EQ(L"fkz", format.Extensions[1].Extension);
    EXPECT_EQ(L"tar", format.Extensions[1].AddExtension);
    EXPECT_EQ((std::vector<unsigned char>{'F', 'K', 0, 1}), format.Signature);
    EXPECT_EQ(fake, Registry().FindWritableFormatForPath(L"C:\\out\\a.FK"));
    EXPECT_EQ(-1, Registry().FindWritableFormatForPath(L"C:\\out\\a.fkz"));  // only a second extension

    const int single = Registry().FindFormat(L"single");
    ASSERT_GE(single, 0);
    EXPECT_EQ(L"sgl", Registry().Formats()[single].MainExtension());
    EXPECT_EQ(-1, Registry().FindWritableFormat(L"single"));  // it cannot update

    auto extensions = CollectSupportedExtensions(Registry());
    ASSERT_TRUE(extensions);
    for (const wchar_t* extension : {L"fk", L"fkz", L"sgl"})
        EXPECT_NE(extensions->end(), std::find(extensions->begin(), extensions->end(), extension)) << Utf8(extension);
}

TEST_F(EnginePlugInRegistry, HandlersComeFromTheLibraryOfTheirFormat) {
    // The zip of 7z.dll was loaded first: the name lookup finds it, and it creates a real handler.
    const int zip = Registry().FindWritableFormat(L"zip");
    ASSERT_GE(zip, 0);
    EXPECT_EQ(0, Registry().Formats()[zip].LibraryIndex);
    handles::ComPtr<IInArchive> handler;
    EXPECT_EQ(S_OK, Registry().CreateHandler(zip, handler.Put()));
    EXPECT_TRUE(handler);

    const int plugInZip = LibraryIndex(L"Formats\\formats.dll");
    const struct { int library; const wchar_t* name; unsigned char id; } cases[] = {
        {plugInZip, L"Fake", kFakeFormat},
        {plugInZip, L"zip", kZipFormat},
        {LibraryIndex(L"Formats\\single.dll"), L"Single", kSingleFormat},
    };
    for (const auto& c : cases) {
        const auto& formats = Registry().Formats();
        auto found = std::find_if(formats.begin(), formats.end(), [&](const CArcInfoEx& f) {
            return f.LibraryIndex == c.library && f.Name == c.name;
        });
        ASSERT_NE(formats.end(), found) << Utf8(c.name);
        IInArchive* created = reinterpret_cast<IInArchive*>(1);
        EXPECT_EQ(CreatedResult(c.id), Registry().CreateHandler(static_cast<int>(found - formats.begin()), &created))
            << Utf8(c.name);
        EXPECT_EQ(nullptr, created);
    }
}

TEST_F(EnginePlugInRegistry, CodecPlugInWithoutCountOffersOneCodecToTheHandlers) {
    const int library = LibraryIndex(L"Codecs\\codec.dll");
    std::vector<UInt32> mine;
    for (size_t i = 0; i < Registry().Codecs().size(); ++i)
        if (Registry().Codecs()[i].LibraryIndex == library) mine.push_back(static_cast<UInt32>(i));
    ASSERT_EQ(1u, mine.size());
    const UInt32 index = mine[0];
    const CDllCodecInfo& codec = Registry().Codecs()[index];
    EXPECT_EQ(0u, codec.IndexInLibrary);
    EXPECT_TRUE(codec.HasEncoder);
    EXPECT_FALSE(codec.HasDecoder);
    EXPECT_TRUE(SameGuid(ClassId(kEncoder), codec.EncoderId));

    ICompressCodecsInfo* info = registry_->Get();
    PropVariant name, decoder, encoder;
    ASSERT_EQ(S_OK, info->GetProperty(index, 1, &name));
    EXPECT_EQ(L"FakeCodec", name.String());
    ASSERT_EQ(S_OK, info->GetProperty(index, MethodProp::DecoderPresent, &decoder));
    ASSERT_EQ(S_OK, info->GetProperty(index, MethodProp::EncoderPresent, &encoder));
    EXPECT_EQ(VARIANT_FALSE, decoder.boolVal);
    EXPECT_NE(VARIANT_FALSE, encoder.boolVal);

    void* coder = nullptr;
    EXPECT_EQ(S_OK, info->CreateDecoder(index, &IID_ICompressCoder, &coder));  // none: nothing created
    EXPECT_EQ(nullptr, coder);
    EXPECT_EQ(CreatedResult(kEncoder), info->CreateEncoder(index, &IID_ICompressCoder, &coder));
}

TEST(EnginePlugInThatThrows, EndsTheLoadingLikeACallThatFailed) {
    // A C++ exception out of a plug-in's export stops the loading at that library; what the
    // libraries before it offered stays, and nothing is thrown to the caller.
    TempDir base;
    ASSERT_TRUE(CopyPlugIn(L"formats", base / L"Codecs\\formats.dll"));
    ASSERT_TRUE(CopyPlugIn(L"throws", base / L"Formats\\throws.dll"));
    std::unique_ptr<handles::ComPtr<CCodecs>> registry;
    EXPECT_NO_THROW(registry.reset(new handles::ComPtr<CCodecs>(CCodecs::LoadFrom(base.Path()))));
    ASSERT_TRUE(registry && *registry);
    const auto paths = (*registry)->LibraryPaths();
    EXPECT_EQ(std::vector<std::wstring>{base / L"Codecs\\formats.dll"}, paths);
    std::vector<std::wstring> names;
    for (const CArcInfoEx& format : (*registry)->Formats()) names.push_back(format.Name);
    EXPECT_EQ((std::vector<std::wstring>{L"Fake", L"zip"}), names);
}
