// The order in which the formats are tried for a file.
#include <gtest/gtest.h>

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
    EXPECT_EQ(registry.Formats().size(), order.size());
    return names;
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
