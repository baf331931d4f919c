/*
 * Tests file_toolkit::mapped_file, which reads a file byte by byte through views mapped one
 * allocation-granularity window at a time, and the file_mapping beneath it, which hands the same
 * live view to every user of a window and forgets a view once its last user drops it. Reads past
 * the end raise out_of_range inside the last window and file_management_error beyond it, and the
 * reader keeps working afterwards. file_management_error carries a system error code and a fixed
 * text for it. The byte pattern differs between windows, so a read from the wrong window is
 * caught.
 */
#include "foundation/file_toolkit/MappedFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using file_toolkit::file_management_error;
using file_toolkit::mapped_file;
using testsupport::TempDir;

namespace {

// Views are mapped at multiples of the allocation granularity, so that is the window size the
// tests reason about.
uint32_t Granularity() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return info.dwAllocationGranularity;
}

// Bytes that differ between neighbouring windows, so a byte read from the wrong window shows.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // i * 31 alone repeats every 256 bytes, which would make whole windows look alike; the (i >>
    // 16) * 7 term shifts bytes every 65536: byte 0 is 0, byte 65536 is 7.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + (i >> 16) * 7) & 0xFF);
    return bytes;
}

// A read-only handle that admits other readers, for the file_mapping under test.
struct ReadHandle {
    explicit ReadHandle(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    handles::FileHandle handle;
};

} // namespace

TEST(MappedFile, ReadsEveryByteOfAFileSpanningSeveralWindows) {
    TempDir dir;
    const uint32_t window = Granularity();
    // One byte short of three windows: the last window holds exactly the bytes left.
    const std::string bytes = Pattern(3 * size_t(window) - 1);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"big.bin", bytes));

    mapped_file file(dir / L"big.bin");
    ASSERT_EQ(bytes.size(), file.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // FAIL leaves the test at the first wrong byte, so a broken window reports once and not
        // for each of its bytes.
        if (file.at(i) != bytes[i]) FAIL() << "byte " << i;
    }
    // Backwards across the boundaries maps the earlier windows again.
    for (uint64_t i : {uint64_t(window) - 1, uint64_t(window), uint64_t(window) - 1, uint64_t(0),
                       uint64_t(bytes.size() - 1)}) {
        EXPECT_EQ(bytes[i], file.at(i)) << i;
    }
}

TEST(MappedFile, KeepsOnlyTheWindowsInUseMapped) {
    TempDir dir;
    const uint32_t window = Granularity();
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"f.bin", Pattern(2 * size_t(window) + 10)));
    ReadHandle reader(dir / L"f.bin");
    ASSERT_TRUE(reader.handle.Valid());

    file_toolkit::detail::file_mapping mapping(reader.handle.Get());
    // Offset window - 1 still lies in window zero, so the view starts at 0 and spans a full
    // window.
    auto first = mapping.get_view(window - 1);
    EXPECT_EQ(0u, first->start());
    EXPECT_EQ(window, first->length());
    EXPECT_EQ(first, mapping.get_view(0)) << "a live window is shared, not mapped twice";

    auto second = mapping.get_view(window);
    EXPECT_EQ(2u, mapping.live_views());
    first.reset();
    EXPECT_EQ(1u, mapping.live_views()) << "a window is forgotten when its last user lets it go";

    // The file is 2 * window + 10 bytes long, so the third window holds just the last 10.
    auto last = mapping.get_view(2 * uint64_t(window));
    EXPECT_EQ(10u, last->length());
    const size_t live = mapping.live_views();
    // Offset 5 * window is past the end of the file; the failed mapping leaves the live count
    // unchanged.
    EXPECT_THROW(mapping.get_view(5 * uint64_t(window)), file_management_error);
    EXPECT_EQ(live, mapping.live_views()) << "a window that failed to map is not cached";
}

TEST(MappedFile, ReadingPastTheEndRaisesAndTheReaderStaysUsable) {
    TempDir dir;
    const uint32_t window = Granularity();
    const std::string bytes = Pattern(window + 100);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"f.bin", bytes));
    mapped_file file(dir / L"f.bin");

    try {
        // window + 100 bytes puts the end inside the second window, so this read fails on the
        // index rather than on mapping.
        file.at(bytes.size());
        FAIL() << "no exception inside the last window";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("Invalid buffer index", e.what());
    }
    // Ten windows out lies beyond the file, where mapping itself fails.
    EXPECT_THROW(file.at(uint64_t(10) * window), file_management_error);
    EXPECT_EQ(bytes[5], file.at(5));
    EXPECT_EQ(bytes.back(), file.at(bytes.size() - 1));
}

TEST(MappedFile, EmptyFileOpensWithoutMappingAndHasNoBytes) {
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"empty.bin", ""));
    // A zero-length file is opened without any view; size is 0 and every index is out of range.
    mapped_file file(dir / L"empty.bin");
    EXPECT_EQ(0u, file.size());
    try {
        file.at(0);
        FAIL() << "no exception for an empty file";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("Invalid buffer index", e.what());
    }
}

TEST(MappedFile, OpeningFailuresCarryTheCodeAndItsText) {
    TempDir dir;
    try {
        mapped_file missing(dir / L"missing.bin");
        FAIL() << "a missing file opened";
    } catch (const file_management_error& e) {
        EXPECT_EQ(2u, e.code());
        EXPECT_STREQ("The system cannot find the file specified.", e.what());
    }

    // Another writer holds the file: the reader admits other readers only.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"busy.bin", "data"));
    handles::FileHandle writer(CreateFileW((dir / L"busy.bin").c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.Valid());
    try {
        mapped_file busy(dir / L"busy.bin");
        FAIL() << "a file open for writing opened";
    } catch (const file_management_error& e) {
        // Code 32 comes with the text for a file held by another process.
        EXPECT_EQ(32u, e.code());
        EXPECT_STREQ("The process cannot access the file because it is being used by another process.", e.what());
    }
}

TEST(MappedFile, ErrorTexts) {
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {5, "Access is denied."},
        {13, "The data is invalid."},
        {112, "There is not enough space on the disk."},
        {1392, "The file or directory is corrupted and non-readable."},
        {87, "Unknown error."},
        {0, "Unknown error."},
    };
    // Codes with a known text keep it; the others, zero included, give "Unknown error.", and a
    // copy keeps both code and text.
    for (const auto& c : cases) {
        file_management_error error(c.code);
        EXPECT_STREQ(c.text, error.what()) << c.code;
        file_management_error copy(error);
        EXPECT_EQ(c.code, copy.code());
        EXPECT_STREQ(c.text, copy.what());
    }
}
