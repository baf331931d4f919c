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

// Calls found(i) for every CR at i that is followed by an LF within the piece, in order.
// Sixteen bytes are compared at once, and a stretch of 64 without a CR is passed in one test.
template <class Found>
void ForEachCrLf(const char* piece, size_t length, Found found)
{
    const __m128i cr = _mm_set1_epi8('\r');
    auto crMask = [&](size_t at) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + at)), cr)));
    };
    auto report = [&](size_t base, unsigned mask) {
        while (mask != 0) {
            const size_t at = base + static_cast<size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (at + 1 < length && piece[at + 1] == '\n') found(at);
        }
    };
    size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i)), cr);
        const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 16)), cr);
        const __m128i c = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 32)), cr);
        const __m128i d = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + i + 48)), cr);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
        report(i, static_cast<unsigned>(_mm_movemask_epi8(a)));
        report(i + 16, static_cast<unsigned>(_mm_movemask_epi8(b)));
        report(i + 32, static_cast<unsigned>(_mm_movemask_epi8(c)));
        report(i + 48, static_cast<unsigned>(_mm_movemask_epi8(d)));
    }
    for (; i + 16 <= length; i += 16) report(i, crMask(i));
    for (; i < length; ++i) {
        if (piece[i] == '\r' && i + 1 < length && piece[i + 1] == '\n') found(i);
    }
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
    LineBatch batch;
    uint64_t lineStart = 0;
    bool lastWasCr = false;   // the byte before the next piece is a CR
    uint64_t offset = 0;
    DWORD length = 0;
    while (offset < n) {
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(kPieceSize, n - offset));
        if (!::ReadFile(input.Get(), buffer.get(), wanted, &length, nullptr)) throw file_management_error(::GetLastError());
        if (length == 0) break;   // the file became shorter: index what there was
        const char* const piece = buffer.get();
        if (lastWasCr && piece[0] == '\n') {
            batch.AddLine(offset + 1, offset + 1 - lineStart - 2);
            lineStart = offset + 1;
        }
        ForEachCrLf(piece, length, [&](size_t at) {
            const uint64_t lineEnd = offset + at + 2;
            batch.AddLine(lineEnd, lineEnd - lineStart - 2);
            lineStart = lineEnd;
        });
        lastWasCr = piece[length - 1] == '\r';
        offset += length;
        descriptor_->AddLines(batch);
        batch.Clear();
        if (offset < n && descriptor_->IsStopRequested()) return;
    }
    if (lineStart < offset) {
        batch.AddFinalLine(offset, offset - lineStart);
        descriptor_->AddLines(batch);
    }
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
