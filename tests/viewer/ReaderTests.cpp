// The viewer's line index and readers over real files: the lines and length histogram that
// indexing finds, row counts and moves by rows at a column count, page and line reads, the
// bytes shown as characters of the same value, and the two worker threads behind the viewer.
#include <gtest/gtest.h>

#include "dialogs/viewer/ActiveFile.h"
#include "dialogs/viewer/Descriptor.h"
#include "dialogs/viewer/FileReader.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using viewer::ActiveFile;
using viewer::Descriptor;
using viewer::FileReader;

namespace {

using Histogram = std::map<uint64_t, uint64_t>;

std::vector<uint64_t> LineStarts(const Descriptor& index)
{
    std::vector<uint64_t> starts;
    for (uint64_t line = 0; line <= index.LineCount(); ++line) starts.push_back(index.LineStart(line));
    return starts;
}

// A file of the given bytes, indexed to its end on the calling thread.
class IndexedFile {
public:
    explicit IndexedFile(const std::string& bytes) : index(boost::make_shared<Descriptor>())
    {
        EXPECT_TRUE(testsupport::WriteFileBytes(dir / L"file.txt", bytes));
        reader.reset(new FileReader<char>(dir / L"file.txt", index));
        reader->BuildIndex();
    }
    testsupport::TempDir dir;
    boost::shared_ptr<Descriptor> index;
    std::unique_ptr<FileReader<char>> reader;
};

// Lines of 10, 3, 0 and 12 content bytes; the last one ends the file without CR LF.
// At 4 columns the rows start at 0, 4, 8 | 12 | 17 | 19, 23, 27, and the text ends at 31.
const std::string kFourLines = "abcdefghij\r\nklm\r\n\r\nnopqrstuvwxy";

} // namespace

TEST(ViewerIndex, FindsLinesEndedByCrLfOnlyAndCountsTheirLengths)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint64_t> starts;
        Histogram histogram;
    };
    const std::string pieceLine(1023999, 'y');   // its CR is the last byte the indexer reads at once
    const Case cases[] = {
        {"empty", "", {0}, {}},
        {"one byte", "x", {0, 1}, {{1, 1}}},
        {"a CR LF b", "a\r\nb", {0, 3, 4}, {{1, 2}}},
        {"ends with CR LF", "ab\r\n", {0, 4}, {{2, 1}}},
        {"LF only is one line", "a\nb\nc", {0, 5}, {{5, 1}}},
        {"lone CR is content", "a\rb\r\n", {0, 5}, {{3, 1}}},
        {"CR CR LF", "\r\r\n", {0, 3}, {{1, 1}}},
        {"empty lines", "\r\n\r\n", {0, 2, 4}, {{0, 2}}},
        {"CR LF across pieces", pieceLine + "\r\n\r\nz", {0, 1024001, 1024003, 1024004}, {{1023999, 1}, {0, 1}, {1, 1}}},
        {"CR not followed by LF at a piece end", pieceLine + "\rz\r\n", {0, 1024003}, {{1024001, 1}}},
        {"CR LF in the last sixteen bytes", std::string(37, 'v') + "\r\nw\r\n", {0, 39, 42}, {{37, 1}, {1, 1}}},
        {"four lines", kFourLines, {0, 12, 17, 19, 31}, {{10, 1}, {3, 1}, {0, 1}, {12, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexedFile file(c.bytes);
        EXPECT_EQ(c.starts, LineStarts(*file.index));
        EXPECT_EQ(c.starts.size() - 1, file.index->LineCount());
        EXPECT_EQ(c.histogram, file.index->Histogram());
        EXPECT_FALSE(file.index->IsIndexing());
    }
}

// The index of the bytes as read one at a time: line starts and lengths.
void IndexByteByByte(const std::string& bytes, std::vector<uint64_t>& starts, Histogram& histogram)
{
    starts = {0};
    uint64_t start = 0;
    for (size_t i = 1; i < bytes.size(); ++i) {
        if (bytes[i - 1] != '\r' || bytes[i] != '\n') continue;
        starts.push_back(i + 1);
        ++histogram[i + 1 - start - 2];
        start = i + 1;
    }
    if (start < bytes.size()) {
        starts.push_back(bytes.size());
        ++histogram[bytes.size() - start];
    }
}

TEST(ViewerIndex, AgreesWithAByteByByteReadingAcrossPiecesAndLengths)
{
    const size_t piece = 256000;   // the size the indexer reads at once
    struct Case {
        const char* name;
        std::string bytes;
    };
    // CR LF at each position around the end of the first piece, each in a file of its own.
    std::vector<Case> cases;
    for (size_t cr = piece - 66; cr <= piece + 1; ++cr) {
        std::string bytes = std::string(cr, 'a') + "\r\n" + std::string(70, 'b') + "\r\nc";
        cases.push_back({"CR LF around a piece's end", bytes});
    }
    // Lengths on both sides of where the counts move from an array to a map, and distances
    // between line starts past what the table keeps in short form.
    std::string lengths;
    for (size_t length : {65534, 65535, 65536, 65537, 70000, 65535, 0, 65533, 200000, 3})
        lengths += std::string(length, 'l') + "\r\n";
    cases.push_back({"lengths around 64 KB", lengths});
    // A lone CR or LF before, after and between CR LFs, at every alignment, over several pieces.
    std::string mixed;
    uint64_t seed = 99;
    while (mixed.size() < 3 * piece + 1000) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned kind = (seed >> 59) & 31;
        mixed += kind < 2 ? "\r" : kind < 4 ? "\n" : kind < 12 ? "\r\n" : kind < 13 ? "\r\r\n\n" : std::string((seed >> 33) % 140, 'm');
    }
    cases.push_back({"lone CRs and LFs among CR LFs", mixed});
    cases.push_back({"ends with a CR", mixed + "\r"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.bytes.size() << " bytes");
        std::vector<uint64_t> starts;
        Histogram histogram;
        IndexByteByByte(c.bytes, starts, histogram);
        IndexedFile file(c.bytes);
        ASSERT_EQ(starts, LineStarts(*file.index));
        EXPECT_EQ(histogram, file.index->Histogram());
        for (uint64_t columns : {1, 7, 80, 70000}) {
            uint64_t rows = 0;
            for (const auto& entry : histogram) rows += (entry.first > 0 ? (entry.first - 1) / columns + 1 : 1) * entry.second;
            EXPECT_EQ(rows, file.index->RowCount(columns)) << columns << " columns";
        }
    }
}

TEST(ViewerIndex, CountsRowsFromTheHistogramAtAnyWidth)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t columns;
        uint64_t rows;
    };
    const std::string lfOnly = std::string(999, 'q') + "\n";   // 1000 bytes, one line
    const Case cases[] = {
        {"empty", "", 80, 0},
        {"one byte", "x", 1, 1},
        {"one byte, wide", "x", 80, 1},
        {"a CR LF b at width 1", "a\r\nb", 1, 2},
        {"LF only", lfOnly, 80, (1000 - 1) / 80 + 1},
        {"exactly the width, then CR LF", "abcdefghij\r\nk", 10, 2},
        {"four lines at 4", kFourLines, 4, 8},
        {"four lines at 1", kFourLines, 1, 10 + 3 + 1 + 12},
        {"no room for a column counts as one", "abc\r\nd", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexedFile file(c.bytes);
        EXPECT_EQ(c.rows, file.index->RowCount(c.columns));
    }
}

TEST(ViewerIndex, MovesByRowsWithinAndAcrossLines)
{
    struct Case {
        std::string bytes;
        uint64_t columns;
        uint64_t from;
        int64_t delta;
        uint64_t to;
    };
    const std::string tenThenMore = "abcdefghij\r\nklm";
    const Case cases[] = {
        // Forward through every row of the four lines, and past the end.
        {kFourLines, 4, 0, 0, 0},
        {kFourLines, 4, 0, 1, 4},
        {kFourLines, 4, 0, 2, 8},
        {kFourLines, 4, 0, 3, 12},
        {kFourLines, 4, 0, 4, 17},
        {kFourLines, 4, 0, 5, 19},
        {kFourLines, 4, 0, 7, 27},
        {kFourLines, 4, 0, 8, 31},
        {kFourLines, 4, 0, 1000, 31},
        {kFourLines, 4, 17, 1, 19},
        // Back again, to each line's last row, and not below the start.
        {kFourLines, 4, 31, -1, 27},
        {kFourLines, 4, 31, -3, 19},
        {kFourLines, 4, 31, -4, 17},
        {kFourLines, 4, 31, -5, 12},
        {kFourLines, 4, 31, -6, 8},
        {kFourLines, 4, 31, -8, 0},
        {kFourLines, 4, 31, -1000, 0},
        {kFourLines, 4, 19, -1, 17},
        {kFourLines, 4, 0, -1, 0},
        // A position left between rows by a change of width keeps its distance to the line start.
        {kFourLines, 4, 5, 1, 9},
        {kFourLines, 4, 5, 2, 12},
        {kFourLines, 4, 9, -1, 5},
        {kFourLines, 4, 9, -2, 1},
        {kFourLines, 4, 9, -3, 0},
        // A line of exactly the width is one row; its CR LF begins no row of its own.
        {tenThenMore, 10, 0, 1, 12},
        {tenThenMore, 10, 12, -1, 0},
        // The last line of a file that ends with CR LF is like any other.
        {"abc\r\n", 3, 0, 1, 5},
        {"abc\r\n", 3, 5, -1, 0},
        // The last line without CR LF: its last row is found from the end.
        {"abcd", 3, 4, -1, 3},
        {"abcd", 3, 4, -2, 0},
        // Nothing to move in an empty index; no room for a column counts as one.
        {"", 80, 0, 5, 0},
        {"", 80, 0, -5, 0},
        {"abc", 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.bytes.substr(0, 20) << "' w " << c.columns << " from " << c.from
                                        << " by " << c.delta);
        IndexedFile file(c.bytes);
        EXPECT_EQ(c.to, file.index->Move(c.from, c.delta, c.columns));
    }
}

TEST(ViewerIndex, EveryRowCountedIsReachedByMovingOneRowAtATime)
{
    // Mixed lengths around the width, empty lines, a long line and a final line.
    std::string bytes;
    for (int length : {0, 1, 7, 8, 9, 16, 17, 0, 0, 40, 3}) bytes += std::string(length, 'k') + "\r\n";
    bytes += "tail";
    IndexedFile file(bytes);
    for (uint64_t columns : {1, 2, 7, 8, 9, 80}) {
        SCOPED_TRACE(columns);
        const uint64_t rows = file.index->RowCount(columns);
        std::vector<uint64_t> forward{0};
        while (forward.size() < rows) forward.push_back(file.index->Move(forward.back(), 1, columns));
        EXPECT_EQ(bytes.size(), file.index->Move(forward.back(), 1, columns));
        EXPECT_EQ(bytes.size(), file.index->Move(0, static_cast<int64_t>(rows), columns));
        for (size_t row = 0; row < rows; ++row) {
            EXPECT_EQ(row, file.index->RowOfPosition(forward[row], columns));
            EXPECT_EQ(forward[row], file.index->Move(0, static_cast<int64_t>(row), columns));
            const uint64_t next = row + 1 < rows ? forward[row + 1] : bytes.size();
            EXPECT_EQ(forward[row], file.index->Move(next, -1, columns)) << "row " << row;
        }
    }
}

TEST(ViewerIndex, TheRowOfAPositionIsTheRowThatHoldsIt)
{
    IndexedFile file(kFourLines);
    const std::pair<uint64_t, uint64_t> cases[] = {
        {0, 0}, {3, 0}, {4, 1}, {5, 1}, {8, 2}, {10, 2}, {12, 3}, {17, 4}, {19, 5}, {27, 7}, {30, 7}, {31, 7}};
    for (const auto& c : cases) EXPECT_EQ(c.second, file.index->RowOfPosition(c.first, 4)) << c.first;
    IndexedFile empty("");
    EXPECT_EQ(0u, empty.index->RowOfPosition(0, 80));
}

TEST(ViewerIndex, TheOffsetTableKeepsEveryOffsetAndFindsTheFirstGreater)
{
    // Distances of every size: short lines, around a byte's and two bytes' range, lines of 64 KB
    // and more, around 4 GB and beyond.
    std::vector<uint64_t> offsets{0};
    uint64_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned kind = (seed >> 60) & 15;
        const uint64_t around = (seed >> 40) % 3 - 1;
        const uint64_t step = kind == 0 ? 0xFFFF + around                         // around 64 KB
                              : kind == 1 ? (uint64_t(5) << 30) + (seed >> 50)  // beyond 4 GB
                              : kind == 2 ? 0
                              : kind == 3 ? 0xFF + around                        // around a byte's range
                              : kind == 4 ? 0xFFFFFFFFull + around               // around 4 GB
                              : (seed >> 33) % 300 + 2;
        offsets.push_back(offsets.back() + step);
    }
    // One by one, and in runs as a piece's lines are appended: up to 100 offsets within 4 GB
    // of the run's base.
    viewer::OffsetTable single;
    for (uint64_t offset : offsets) single.PushBack(offset);
    viewer::OffsetTable runs;
    for (size_t from = 0; from < offsets.size();) {
        std::vector<uint32_t> run;
        size_t to = from;
        while (to < offsets.size() && to - from < 100 && offsets[to] - offsets[from] <= 0xFFFFFFFFull)
            run.push_back(static_cast<uint32_t>(offsets[to++] - offsets[from]));
        runs.Append(offsets[from], run.data(), run.size());
        from = to;
    }
    for (const viewer::OffsetTable* table : {&single, &runs}) {
        SCOPED_TRACE(table == &single ? "one by one" : "in runs");
        ASSERT_EQ(offsets.size(), table->Size());
        EXPECT_EQ(offsets.back(), table->Back());
        for (size_t i = 0; i < offsets.size(); ++i) {
            ASSERT_EQ(offsets[i], (*table)[i]) << i;
            for (uint64_t probe : {offsets[i], offsets[i] + 1, offsets[i] - (offsets[i] > 0 ? 1 : 0)}) {
                const size_t expected = std::upper_bound(offsets.begin(), offsets.end(), probe) - offsets.begin();
                ASSERT_EQ(expected, table->UpperBound(probe)) << probe;
            }
        }
    }
    EXPECT_EQ(0u, viewer::OffsetTable().UpperBound(7));
}

TEST(ViewerIndex, CostsFarLessThanEightBytesALineAndGrowsWithoutCopying)
{
    Descriptor index;
    const uint64_t lines = 300000;
    for (uint64_t line = 0; line < lines; ++line) index.AddLine(line % 50 + 2, false);
    EXPECT_EQ(lines, index.LineCount());
    EXPECT_EQ(50u, index.Histogram().size());
    // A byte and a quarter a line start of these short lines, in allocations of 32768: one at
    // most stands partly unused.
    EXPECT_LE(index.MemoryBytes(), 1.3 * (lines + 32768) + 50 * 64 + 64);
    EXPECT_EQ(uint64_t(0), index.LineStart(0));
    EXPECT_EQ(index.LineStart(lines - 1) + (lines - 1) % 50 + 2, index.End());
}

TEST(ViewerReader, PagesShowEachByteAsTheCharacterOfTheSameValue)
{
    IndexedFile file(std::string("a\xE9\x80\xFF\x00z\r\nnext", 12));
    const std::wstring expected = {L'a', 0x00E9, 0x0080, 0x00FF, 0, L'z', L'\r', L'\n'};
    EXPECT_EQ(expected, file.reader->GetText(0, 1, 80));
    EXPECT_EQ(L"next", file.reader->GetText(1, 5, 80));
    EXPECT_EQ(8u, file.reader->Position());
}

TEST(ViewerReader, ReadsPagesByRowsAndWholeLinesFromItsPosition)
{
    IndexedFile file(kFourLines);
    FileReader<char>& reader = *file.reader;
    EXPECT_EQ(L"abcdefgh", reader.GetText(0, 2, 4));
    EXPECT_EQ(0u, reader.Position());
    EXPECT_EQ(L"ij\r\nklm\r\n\r\nnopq", reader.GetText(2, 4, 4));
    EXPECT_EQ(8u, reader.Position());
    EXPECT_EQ(2u, reader.RowOfPosition(4));
    EXPECT_EQ(L"rstuvwxy", reader.GetText(4, 5, 4));   // the page ends with the text
    EXPECT_EQ(L"", reader.GetText(10, 5, 4));
    EXPECT_EQ(31u, reader.Position());
    EXPECT_EQ(L"klm\r\n\r\n", reader.GetText(-5, 2, 4));

    // Whole lines: from the line that holds the position, cut to the lines there are.
    EXPECT_EQ(L"klm\r\n\r\n", reader.GetLines(0, 2));
    EXPECT_EQ(12u, reader.Position());
    EXPECT_EQ(L"abcdefghij\r\n", reader.GetLines(-7, 1));
    EXPECT_EQ(L"nopqrstuvwxy", reader.GetLines(3, 10));
    EXPECT_EQ(L"", reader.GetLines(5, 1));
}

TEST(ViewerReader, SeesOnlyTheLinesIndexedSoFar)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"f.txt", kFourLines));
    auto index = boost::make_shared<Descriptor>();
    FileReader<char> reader(dir / L"f.txt", index);
    EXPECT_EQ(L"", reader.GetText(0, 10, 80));
    index->AddLine(12, false);   // as the indexer hands over its first line
    EXPECT_EQ(L"abcdefghij\r\n", reader.GetText(0, 10, 80));
    EXPECT_EQ(1u, index->RowCount(80));
}

TEST(ViewerReader, AStopRequestEndsTheIndexingWithoutTheLineInProgress)
{
    // Lines of 98 bytes and CR LF: the indexing stops where it hands lines over, a multiple of
    // 100 bytes into the file.
    std::string bytes;
    while (bytes.size() < 3000000) bytes += std::string(98, 'r') + "\r\n";
    IndexedFile whole(bytes);
    ASSERT_EQ(30000u, whole.index->LineCount());

    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"f.txt", bytes + "unfinished"));
    auto index = boost::make_shared<Descriptor>();
    FileReader<char> reader(dir / L"f.txt", index);
    index->RequestStop();
    reader.BuildIndex();
    EXPECT_FALSE(index->IsIndexing());
    EXPECT_GT(index->LineCount(), 0u);
    EXPECT_LT(index->LineCount(), 30000u);
    EXPECT_EQ(index->LineCount() * 100, index->End());   // complete lines only
    EXPECT_EQ(Histogram({{98, index->LineCount()}}), index->Histogram());
}

TEST(ViewerActiveFile, IndexesOnItsOwnThreadAndServesPagesFromAnother)
{
    testsupport::TempDir dir;
    std::string bytes;
    for (int line = 0; line < 20000; ++line) bytes += "line " + std::to_string(line) + "\r\n";
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"f.log", bytes));
    ActiveFile<char> file(dir / L"f.log");
    EXPECT_FALSE(file.IsIndexing());
    EXPECT_EQ(0u, file.LineCount());   // nothing before StartIndexing
    EXPECT_EQ(L"", file.GetText(0, 3, 80));
    file.StartIndexing();
    file.StartIndexing();   // once only
    // The flag stands from the request on, so a finished index is never mistaken for one not begun.
    DWORD start = ::GetTickCount();
    while (file.IsIndexing() && ::GetTickCount() - start < 20000) ::Sleep(1);
    ASSERT_FALSE(file.IsIndexing());
    EXPECT_EQ(20000u, file.LineCount());
    EXPECT_EQ(20000u, file.RowCount(80));
    EXPECT_EQ(L"line 0\r\nline 1\r\n", file.GetText(0, 2, 80));
    EXPECT_EQ(L"line 19999\r\n", file.GetText(19999, 5, 80));
    EXPECT_EQ(19999u, file.RowOfPosition(80));
    EXPECT_EQ(L"line 5\r\n", file.GetLines(-19994, 1));
}

TEST(ViewerActiveFile, AnEmptyFileIsNeverIndexed)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"empty.txt", ""));
    ActiveFile<char> file(dir / L"empty.txt");
    file.StartIndexing();
    EXPECT_FALSE(file.IsIndexing());
    EXPECT_EQ(0u, file.LineCount());
    EXPECT_EQ(0u, file.RowCount(80));
    EXPECT_EQ(L"", file.GetText(0, 40, 80));
}

TEST(ViewerActiveFile, AFileThatCannotBeOpenedFailsWithTheSystemsText)
{
    testsupport::TempDir dir;
    try {
        ActiveFile<char> file(dir / L"missing.txt");
        FAIL() << "opened a missing file";
    } catch (const std::exception& error) {
        EXPECT_STREQ("The system cannot find the file specified.", error.what());
    }
}
