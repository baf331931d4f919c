/*
 * Keeps the line index compact: an OffsetTable of line ends, a LengthHistogram of content lengths,
 * and the row arithmetic built on both. The indexing thread feeds AddLine and AddLines, which
 * update both under the lock. The reading thread calls Move, RowOfPosition and RowCount, which
 * walk the same data under the same lock. Each block stores its first offset whole and the rest as
 * byte distances, so reading an entry walks at most 63 steps from its block's start. UpperBound
 * binary-searches the blocks by first value and then walks one block.
 */
#include "Descriptor.h"

#include <algorithm>

namespace viewer {

// OffsetTable ---------------------------------------------------------------------------------

void OffsetTable::StartBlock(uint64_t value)
{
    // size_ is a multiple of 64 here, so this is the index of the new block; every 512th block
    // opens a new chunk.
    const size_t block = size_ >> kBlockShift;
    if ((block & (kChunkSize - 1)) == 0) chunks_.emplace_back(new Block[kChunkSize]);
    Block& entries = chunks_.back()[block & (kChunkSize - 1)];
    entries.first = value;
    // The next distance pushed onto wide_ is this block's first wide one, which is where Step
    // starts counting.
    entries.firstWide = wide_.size();
}

void OffsetTable::AddWide(size_t index, uint64_t value, uint64_t distance)
{
    // A distance below kFar fits in wide_; otherwise wide_ gets the kFar mark, and the value
    // itself is kept in far_ under the entry's index, where Step looks it up.
    if (distance < kFar) {
        wide_.push_back(static_cast<uint32_t>(distance));
    } else {
        wide_.push_back(kFar);
        far_[index] = value;
    }
}

void OffsetTable::PushBack(uint64_t value)
{
    const uint32_t none = 0;
    // Goes through Append with a zero offset, so block starts and distances are kept by one path
    // only.
    Append(value, &none, 1);
}

void OffsetTable::Append(uint64_t base, const uint32_t* offsets, size_t count)
{
    size_t i = 0;
    while (i < count) {
        const size_t position = size_ & kBlockMask;
        // The first entry of a block is stored whole and has no distance byte.
        if (position == 0) {
            back_ = base + offsets[i];
            StartBlock(back_);
            ++size_;
            ++i;
            continue;
        }
        // The rest of the block in one run, without looking for its place again.
        uint8_t* const slots = chunks_.back()[(size_ >> kBlockShift) & (kChunkSize - 1)].distances + (position - 1);
        // Example: size_ 70 gives position 6, so up to 58 entries fill positions 6 to 63 before
        // the next block starts.
        const size_t run = std::min(kBlockSize - position, count - i);
        uint64_t previous = back_;
        for (size_t k = 0; k < run; ++k) {
            const uint64_t value = base + offsets[i + k];
            const uint64_t distance = value - previous;
            // A distance of 255 or more stores the kWide mark; e.g. 300 stores kWide and pushes
            // 300 onto wide_.
            if (distance < kWide) {
                slots[k] = static_cast<uint8_t>(distance);
            } else {
                slots[k] = kWide;
                // size_ + k is this entry's index, the same key Step passes when it reads a kFar
                // mark.
                AddWide(size_ + k, value, distance);
            }
            previous = value;
        }
        // back_ keeps the last value, so Back() and the next call continue from it.
        back_ = previous;
        size_ += run;
        i += run;
    }
}

uint64_t OffsetTable::ValueIn(size_t block, size_t position) const
{
    const Block& entries = BlockAt(block);
    uint64_t value = entries.first;
    size_t wide = static_cast<size_t>(entries.firstWide);
    const size_t begin = block << kBlockShift;
    // Each kWide byte met advances wide, so wide distances are consumed in the same order Append
    // pushed them.
    for (size_t i = 0; i < position; ++i) value = Step(value, entries.distances[i], wide, begin + i + 1);
    return value;
}

uint64_t OffsetTable::operator[](size_t index) const
{
    return ValueIn(index >> kBlockShift, index & kBlockMask);
}

size_t OffsetTable::UpperBound(uint64_t value) const
{
    if (size_ == 0) return 0;
    // The last block whose first entry is not greater than the value, then within it.
    size_t first = 0;
    // The number of blocks in use; e.g. size_ 65 gives 2.
    size_t count = ((size_ - 1) >> kBlockShift) + 1;
    while (count > 0) {
        const size_t half = count / 2;
        // After the loop, first is the count of blocks whose first value is not greater than
        // value.
        if (BlockAt(first + half).first <= value) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    // Even entry 0 is greater than value.
    if (first == 0) return 0;
    const size_t block = first - 1;
    const Block& entries = BlockAt(block);
    const size_t begin = block << kBlockShift;
    // The last block may be partly filled.
    const size_t end = std::min(size_, begin + kBlockSize);
    uint64_t current = entries.first;
    size_t wide = static_cast<size_t>(entries.firstWide);
    for (size_t index = begin + 1; index < end; ++index) {
        current = Step(current, entries.distances[index - begin - 1], wide, index);
        if (current > value) return index;
    }
    // Every entry of this block is not greater than value; the next block's first entry, or
    // Size(), is the answer.
    return end;
}

size_t OffsetTable::MemoryBytes() const
{
    // A map entry: the key and value and the tree node's three links and colour.
    const size_t perFarEntry = sizeof(size_t) + sizeof(uint64_t) + 4 * sizeof(void*);
    // Counts whole chunks and vector capacities, since chunks are allocated 512 blocks at a time.
    return chunks_.size() * kChunkSize * sizeof(Block) + chunks_.capacity() * sizeof(chunks_[0]) +
           wide_.capacity() * sizeof(wide_[0]) + far_.size() * perFarEntry;
}

// LengthHistogram -----------------------------------------------------------------------------

void LengthHistogram::AddRare(uint64_t length)
{
    if (length < kFlatLengths) {
        // Grows flat_ to at least length + 1 by doubling, capped at kFlatLengths; e.g. size 100
        // and length 150 give 200.
        flat_.resize(std::min<size_t>(kFlatLengths, std::max<size_t>(size_t(length) + 1, 2 * flat_.size())), 0);
        ++flat_[length];
    } else {
        ++long_[length];
    }
}

size_t LengthHistogram::MemoryBytes() const
{
    // A map entry: the two values and the tree node's three links and colour.
    const size_t perEntry = 2 * sizeof(uint64_t) + 4 * sizeof(void*);
    return flat_.capacity() * sizeof(flat_[0]) + long_.size() * perEntry;
}

// Descriptor ----------------------------------------------------------------------------------

Descriptor::Descriptor() { starts_.PushBack(0); }

void Descriptor::AddLine(uint64_t byteCount, bool final)
{
    // Keeps starts_ from gaining a line whose end equals its start.
    if (byteCount == 0) return;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    starts_.PushBack(starts_.Back() + byteCount);
    // The histogram counts content lengths, so the CR LF is taken off except on the final line.
    histogram_.Add(final ? byteCount : byteCount - 2);
    lastIsFinal_ = final;
}

void Descriptor::AddLines(uint64_t pieceStart, const uint32_t* ends, size_t count)
{
    if (count == 0) return;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // previous is the end of the last indexed line. Example: previous 100, pieceStart 95 and
    // ends[0] 10 give end 105 and a content length of 3.
    uint64_t previous = starts_.Back();
    for (size_t i = 0; i < count; ++i) {
        const uint64_t end = pieceStart + ends[i];
        histogram_.Add(end - previous - 2);
        previous = end;
    }
    starts_.Append(pieceStart, ends, count);
    // Lines added here all end with CR LF, so the last line is no longer the final one.
    lastIsFinal_ = false;
}

uint64_t Descriptor::LineCount() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // The leading 0 in starts_ is not a line.
    return starts_.Size() - 1;
}

uint64_t Descriptor::End() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return starts_.Back();
}

uint64_t Descriptor::LineOfOffset(uint64_t offset) const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const size_t above = starts_.UpperBound(offset);
    if (above < starts_.Size()) return above - 1;
    return offset != 0 ? starts_.Size() - 1 : 0;
}

uint64_t Descriptor::LineStart(uint64_t index) const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return index < starts_.Size() ? starts_[index] : starts_.Back();
}

std::map<uint64_t, uint64_t> Descriptor::Histogram() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    std::map<uint64_t, uint64_t> histogram;
    // ForEach visits the shortest length first, so each insert goes at the end and the hint makes
    // it cheap.
    histogram_.ForEach([&](uint64_t length, uint64_t lines) { histogram.emplace_hint(histogram.end(), length, lines); });
    return histogram;
}

uint64_t Descriptor::ContentEnd(uint64_t index) const
{
    // Needs index + 1 < Size(); it takes no lock, because its callers already hold it.
    const uint64_t next = starts_[index + 1];
    const bool last = index + 2 == starts_.Size();
    // Only the last line can lack CR LF, and only when AddLine marked it final.
    return last && lastIsFinal_ ? next : next - 2;
}

uint64_t Descriptor::RowCount(uint64_t columns) const
{
    const uint64_t w = std::max<uint64_t>(columns, 1);
    std::lock_guard<std::recursive_mutex> lock(lock_);
    uint64_t rows = 0;
    // Example: length 10 at w 4 gives 9 / 4 + 1 = 3 rows, and length 0 gives 1 row, each times the
    // lines of that length.
    histogram_.ForEach([&](uint64_t length, uint64_t lines) { rows += (length > 0 ? (length - 1) / w + 1 : 1) * lines; });
    return rows;
}

// Equal to moving one row at a time: forward, the next row begins w bytes on unless that is at
// or past the line's content end, where the next line begins; back, the previous row begins w
// bytes before, or at the line's start, and from a line's start the last row of the line before.
// Whole runs of rows inside one line are taken at once.
uint64_t Descriptor::Move(uint64_t position, int64_t delta, uint64_t columns) const
{
    const uint64_t w = std::max<uint64_t>(columns, 1);
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const uint64_t end = starts_.Back();
    // A position past the indexed text is taken as End().
    uint64_t pos = std::min(position, end);
    uint64_t line = LineOfOffset(pos);
    if (delta >= 0) {
        uint64_t left = static_cast<uint64_t>(delta);
        while (left > 0 && pos < end) {
            const uint64_t contentEnd = ContentEnd(line);
            // inLine counts the rows after pos within this line. Example: contentEnd 20, pos 0 and
            // w 8 give 19 / 8 = 2, the rows at 8 and 16.
            const uint64_t inLine = contentEnd > pos ? (contentEnd - pos - 1) / w : 0;
            if (left <= inLine) return pos + left * w;
            // One more step uses up the rest of the line and lands on the next line's start.
            left -= inLine + 1;
            pos = starts_[++line];
        }
        return pos;
    }
    // Negated as -(delta + 1) + 1, so the smallest int64_t value gives its magnitude without
    // overflow.
    uint64_t left = static_cast<uint64_t>(-(delta + 1)) + 1;
    while (left > 0) {
        // At End(), line is the line count, whose start entry is End() itself. The first step back
        // then goes to the last row of the last line.
        const uint64_t start = starts_[std::min<uint64_t>(line, starts_.Size() - 1)];
        if (pos == start) {
            if (line == 0) return 0;
            --line;
            const uint64_t lineStart = starts_[line];
            const uint64_t length = ContentEnd(line) - lineStart;
            // The last row of the previous line. Example: lineStart 100, length 20 and w 8 give
            // 100 + 2 * 8 = 116.
            pos = length > 0 ? lineStart + ((length - 1) / w) * w : lineStart;
            --left;
        } else {
            // Rows back to the line's start, counting a partial one. Example: pos 116, start 100
            // and w 8 give (16 + 7) / 8 = 2.
            const uint64_t steps = (pos - start + w - 1) / w;
            if (left < steps) return pos - left * w;
            left -= steps;
            pos = start;
        }
    }
    return pos;
}

uint64_t Descriptor::RowOfPosition(uint64_t position, uint64_t columns) const
{
    const uint64_t w = std::max<uint64_t>(columns, 1);
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const uint64_t lines = starts_.Size() - 1;
    const uint64_t line = std::min(LineOfOffset(position), lines);
    uint64_t rows = 0;
    // Costs one step per line before the position, unlike RowCount.
    for (uint64_t index = 0; index < line; ++index) {
        const uint64_t length = ContentEnd(index) - starts_[index];
        rows += length > 0 ? (length - 1) / w + 1 : 1;
    }
    if (line == lines) return rows > 0 ? rows - 1 : 0;   // at the end: the last row
    const uint64_t start = starts_[line];
    const uint64_t length = ContentEnd(line) - start;
    const uint64_t rowsInLine = length > 0 ? (length - 1) / w + 1 : 1;
    // The clamp puts a position inside the CR LF on the line's last row. Example: length 10 at w 4
    // has 3 rows, and offset 11 gives min(2, 2) = 2.
    return rows + std::min((position - start) / w, rowsInLine - 1);
}

size_t Descriptor::MemoryBytes() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return starts_.MemoryBytes() + histogram_.MemoryBytes();
}

} // namespace viewer
