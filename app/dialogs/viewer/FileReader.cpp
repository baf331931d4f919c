#include "FileReader.h"

#include <algorithm>
#include <cstring>

namespace viewer {

namespace {

// The indexer hands its lines over, and looks for a stop request, every so many bytes (a
// multiple of 100): often enough that the view sees lines at once and a stop is quick, seldom
// enough that the lock costs nothing.
const uint64_t kHandOverEvery = 25600;

} // namespace

FileReader<char>::FileReader(const std::wstring& path, boost::shared_ptr<Descriptor> descriptor)
    : file_(path), size_(file_.size()), descriptor_(std::move(descriptor))
{
}

void FileReader<char>::BuildIndex()
{
    const uint64_t n = size_;
    if (n == 0) return;
    descriptor_->SetIndexing(true);
    LineBatch batch;
    uint64_t lineStart = 0;
    bool lastWasCr = false;   // the byte before the next piece is a CR
    uint64_t offset = 0;
    while (offset < n) {
        const uint64_t blockEnd = std::min(n, (offset / kHandOverEvery + 1) * kHandOverEvery);
        while (offset < blockEnd) {
            uint32_t available = 0;
            const char* piece = file_.span(offset, available);
            const size_t length = static_cast<size_t>(std::min<uint64_t>(available, blockEnd - offset));
            if (lastWasCr && piece[0] == '\n') {
                batch.AddLine(offset + 1, offset + 1 - lineStart - 2);
                lineStart = offset + 1;
            }
            const char* const end = piece + length;
            const char* cr = piece;
            while ((cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr))) != nullptr) {
                if (cr + 1 == end) break;   // the next piece tells
                if (cr[1] == '\n') {
                    const uint64_t lineEnd = offset + static_cast<uint64_t>(cr - piece) + 2;
                    batch.AddLine(lineEnd, lineEnd - lineStart - 2);
                    lineStart = lineEnd;
                    cr += 2;
                } else {
                    ++cr;
                }
            }
            lastWasCr = piece[length - 1] == '\r';
            offset += length;
        }
        descriptor_->AddLines(batch);
        batch.Clear();
        if (offset < n && descriptor_->IsStopRequested()) {
            descriptor_->SetIndexing(false);
            return;
        }
    }
    if (lineStart < n) {
        batch.AddFinalLine(n, n - lineStart);
        descriptor_->AddLines(batch);
    }
    descriptor_->SetIndexing(false);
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
