// The order in which the formats are tried for a file.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codecs.h"
#include "FileStreams.h"
#include "OpenArchive.h"
#include "PathUtils.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

std::vector<std::wstring> TriedFormats(const CCodecs& registry, const std::wstring& path, size_t count) {
    handles::ComPtr<CInFileStream> stream(new CInFileStream());
    EXPECT_TRUE(stream->Open(path));
    std::vector<int> order;
    EXPECT_EQ(S_OK, OrderFormatsForFile(stream.Get(), registry, GetFileNamePart(path), order));
    std::vector<std::wstring> names;
    for (size_t i = 0; i < order.size() && i < count; ++i) names.push_back(registry.Formats()[order[i]].Name);
    // Every format is tried at most once; only a format that opens by extension only may be left out.
    std::vector<int> times(registry.Formats().size(), 0);
    for (int index : order) ++times.at(index);
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_LE(times[i], 1) << Utf8(registry.Formats()[i].Name);
        if (times[i] == 0) EXPECT_TRUE(registry.Formats()[i].Flags & 0x1000) << Utf8(registry.Formats()[i].Name);
    }
    return names;
}

bool Tried(const CCodecs& registry, const std::wstring& path, const std::wstring& format) {
    const std::vector<std::wstring> names = TriedFormats(registry, path, registry.Formats().size());
    return std::find(names.begin(), names.end(), format) != names.end();
}

} // namespace

TEST(EngineFormatOrder, ClaimingFormatsComeFirstThenEarliestSignature) {
    auto registryRef = CCodecs::LoadFrom(BinDir());
    const CCodecs* registry = registryRef.Get();
    TempDir dir;
    const std::string sevenZipSignature("7z\xBC\xAF\x27\x1C", 6);
    const std::string xzSignature("\xFD" "7zXZ\0", 6);

    // Exactly one format claims .zip: it is tried first, whatever the content.
    ASSERT_TRUE(WriteFileBytes(dir / L"x.zip", sevenZipSignature + std::string(100, '\0')));
    EXPECT_EQ(L"zip", TriedFormats(*registry, dir / L"x.zip", 1).at(0));

    // Nobody claims .bin: the signature found earliest wins.
    ASSERT_TRUE(WriteFileBytes(dir / L"x.bin", xzSignature + std::string(94, '\0') + sevenZipSignature));
    EXPECT_EQ((std::vector<std::wstring>{L"xz", L"7z"}), TriedFormats(*registry, dir / L"x.bin", 2));
    ASSERT_TRUE(WriteFileBytes(dir / L"y.bin", sevenZipSignature + std::string(94, '\0') + xzSignature));
    EXPECT_EQ((std::vector<std::wstring>{L"7z", L"xz"}), TriedFormats(*registry, dir / L"y.bin", 2));
}

// Base64 takes almost any text, so the format library asks for it only under one of its own
// extensions (the flags' bit 0x1000): elsewhere it is not tried at all.
TEST(EngineFormatOrder, AFormatThatOpensByExtensionOnlyIsTriedOnlyUnderItsExtension) {
    auto registryRef = CCodecs::LoadFrom(BinDir());
    const CCodecs* registry = registryRef.Get();
    TempDir dir;
    struct Case {
        const wchar_t* name;
        bool tried;
    };
    const Case cases[] = {{L"text.b64", true}, {L"TEXT.B64", true}, {L"text.zip", false},
                          {L"text.7z", false}, {L"text.txt", false}, {L"text", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        ASSERT_TRUE(WriteFileBytes(dir / c.name, "aGVsbG8gd29ybGQK\n"));
        EXPECT_EQ(c.tried, Tried(*registry, dir / c.name, L"Base64"));
        EXPECT_TRUE(Tried(*registry, dir / c.name, L"zip"));  // the other formats stay
    }
}
