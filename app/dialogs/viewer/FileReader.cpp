#include "FileReader.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace viewer {

using file_toolkit::file_management_error;

namespace {

// The indexer reads the file in pieces of this size (a multiple of 100), hands the lines of
// each piece to the index at once and looks for a stop request between pieces: often enough
// that the view sees lines at once and a stop is quick, seldom enough that the lock costs
// nothing. It reads instead of mapping: pages of a mapped file are brought in one at a time,
// which on some systems costs many times a plain read.
const DWORD kPieceSize = 256000;

// Clears the indexing flag however the indexing ends.
class IndexingScope {
public:
    explicit IndexingScope(Descriptor& index) : index_(index) { index_.SetIndexing(true); }
    ~IndexingScope() { index_.SetIndexing(false); }
    IndexingScope(const IndexingScope&) = delete;
    IndexingScope& operator=(const IndexingScope&) = delete;

private:
    Descriptor& index_;
};

// Writes, in order, the offset just after each CR LF that lies wholly within the piece, and
// returns how many it wrote: at most one for every two bytes. Sixteen bytes are compared at
// once, and a stretch of 64 without a CR is passed in one test; where there is one, each CR of
// the stretch is written and the count moves on only if an LF follows, so that a line costs no
// more branches than the search itself.
size_t FindLineEnds(const char* piece, size_t length, uint32_t* ends)
{
    const __m128i cr = _mm_set1_epi8('\r');
    auto bits = [](__m128i matches) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(matches))); };
    size_t count = 0;
    size_t i = 0;
    // The byte after each CR of a stretch is still in the piece: the last stretch is left to the
    // byte loop below.
    for (; i + 64 < length; i += 64) {
        const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i)), cr);
        const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 16)), cr);
        const __m128i c = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 32)), cr);
        const __m128i d = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 48)), cr);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
        uint64_t mask = bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
        do {
            const size_t at = i + static_cast<size_t>(__builtin_ctzll(mask));
            mask &= mask - 1;
            ends[count] = static_cast<uint32_t>(at + 2);
            count += piece[at + 1] == '\n';
        } while (mask != 0);
    }
    for (; i + 1 < length; ++i) {
        if (piece[i] == '\r' && piece[i + 1] == '\n') ends[count++] = static_cast<uint32_t>(i + 2);
    }
    return count;
}

} // namespace

FileReader<char>::FileReader(const std::wstring& path, boost::shared_ptr<Descriptor> descriptor)
    : path_(path), file_(path), size_(file_.size()), descriptor_(std::move(descriptor))
{
}

void FileReader<char>::BuildIndex()
{
    const uint64_t n = size_;
    if (n == 0) return;
    IndexingScope indexing(*descriptor_);
    handles::FileHandle input(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!input.Valid()) throw file_management_error(::GetLastError());
    std::unique_ptr<char[]> buffer(new char[kPieceSize]);
    // A piece's line ends: at most one for every two of its bytes, and one more whose CR ended
    // the piece before.
    std::unique_ptr<uint32_t[]> ends(new uint32_t[kPieceSize / 2 + 1]);
    uint64_t lineStart = 0;
    bool lastWasCr = false;   // the byte before the next piece is a CR
    uint64_t offset = 0;
    DWORD length = 0;
    while (offset < n) {
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(kPieceSize, n - offset));
        if (!::ReadFile(input.Get(), buffer.get(), wanted, &length, nullptr)) throw file_management_error(::GetLastError());
        if (length == 0) break;   // the file became shorter: index what there was
        const char* const piece = buffer.get();
        size_t count = 0;
        if (lastWasCr && piece[0] == '\n') ends[count++] = 1;
        count += FindLineEnds(piece, length, ends.get() + count);
        if (count > 0) {
            descriptor_->AddLines(offset, ends.get(), count);
            lineStart = offset + ends[count - 1];
        }
        lastWasCr = piece[length - 1] == '\r';
        offset += length;
        if (offset < n && descriptor_->IsStopRequested()) return;
    }
    if (lineStart < offset) descriptor_->AddLine(offset - lineStart, true);
}

std::wstring FileReader<char>::Widen(uint64_t from, uint64_t to)
{
    std::wstring text;
    text.reserve(static_cast<size_t>(to - from));
    while (from < to) {
        uint32_t available = 0;
        const char* piece = file_.span(from, available);
        const size_t length = static_cast<size_t>(std::min<uint64_t>(available, to - from));
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(piece[i])));
        from += length;
    }
    return text;
}

std::wstring FileReader<char>::GetText(int rowDelta, unsigned rowCount, unsigned columns)
{
    const uint64_t top = descriptor_->Move(position_, rowDelta, columns);
    const uint64_t end = descriptor_->Move(top, rowCount, columns);
    position_ = top;
    return Widen(top, end);
}

std::wstring FileReader<char>::GetLines(int lineDelta, unsigned lineCount)
{
    const uint64_t current = descriptor_->LineOfOffset(position_);
    const int64_t wanted = static_cast<int64_t>(current) + lineDelta;
    const uint64_t first = wanted > 0 ? static_cast<uint64_t>(wanted) : 0;
    const uint64_t lines = descriptor_->LineCount();
    const uint64_t count = first < lines ? std::min<uint64_t>(lineCount, lines - first) : 0;
    const uint64_t from = descriptor_->LineStart(first);
    const uint64_t to = descriptor_->LineStart(first + count);
    position_ = from;
    return Widen(from, to);
}

uint64_t FileReader<char>::RowOfPosition(unsigned columns)
{
    return descriptor_->RowOfPosition(position_, columns);
}

} // namespace viewer
