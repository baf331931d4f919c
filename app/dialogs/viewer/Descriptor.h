// The line index of a file shown in the viewer, shared by the thread that builds it and the
// thread that reads pages: where each line starts, how many lines have each length, and the
// arithmetic that moves a byte position by display rows at a given column count.
//
// A line ends with CR LF and nothing else (a lone CR or LF is content). A line of k content
// bytes takes (k - 1) / w + 1 rows at w columns, an empty line one row; a row is known by the
// offset of its first byte, and a line's CR LF belongs to its last row.
//
// Every operation takes the index's own lock; the lock is recursive, so operations may call
// each other while holding it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace viewer {

// Ascending offsets, kept small: in blocks of 64, the first offset of a block whole and each
// further one as its distance from the one before in a byte. A distance of 255 or more is
// marked in its byte and kept in a list of wide distances, where each block knows its first
// one, and a distance of 4 GB or more is kept aside. Lines are mostly short, so an offset costs
// little more than a byte, and growing never copies the blocks.
class OffsetTable {
public:
    void PushBack(uint64_t value);
    // Appends base + offsets[i] for each of the count offsets, at once.
    void Append(uint64_t base, const uint32_t* offsets, size_t count);
    uint64_t operator[](size_t index) const;
    size_t Size() const { return size_; }
    uint64_t Back() const { return back_; }
    // The index of the first entry greater than value; Size() when none is.
    size_t UpperBound(uint64_t value) const;
    size_t MemoryBytes() const;

private:
    static const size_t kBlockShift = 6;
    static const size_t kBlockSize = size_t(1) << kBlockShift;
    static const size_t kBlockMask = kBlockSize - 1;
    static const size_t kChunkShift = 9;   // blocks in one allocation
    static const size_t kChunkSize = size_t(1) << kChunkShift;
    static constexpr uint8_t kWide = 0xFF;
    static constexpr uint32_t kFar = 0xFFFFFFFF;
    struct Block {
        uint64_t first;
        uint64_t firstWide;                   // the index in wide_ of the block's first wide distance
        uint8_t distances[kBlockSize - 1];    // kWide: the next wide distance
    };
    const Block& BlockAt(size_t block) const { return chunks_[block >> kChunkShift][block & (kChunkSize - 1)]; }
    // Starts a block at value, and a chunk when the last one is full.
    void StartBlock(uint64_t value);
    // Keeps the distance of entry index, of the given value, in its wide form.
    void AddWide(size_t index, uint64_t value, uint64_t distance);
    // The entry after one of the given value, whose distance byte is distance, taking the next
    // wide distance at wide when it is one.
    uint64_t Step(uint64_t value, uint8_t distance, size_t& wide, size_t index) const
    {
        if (distance != kWide) return value + distance;
        const uint32_t stored = wide_[wide++];
        return stored != kFar ? value + stored : far_.at(index);
    }
    // The value at position within the block, walking its distances.
    uint64_t ValueIn(size_t block, size_t position) const;

    std::vector<std::unique_ptr<Block[]>> chunks_;
    std::vector<uint32_t> wide_;
    std::map<size_t, uint64_t> far_;   // by index
    size_t size_ = 0;
    uint64_t back_ = 0;
};

// How many lines have each content length. Lengths below 64 KB are counted in a flat array,
// grown to the longest such length seen, so that counting a line is one increment; the longer
// ones, each worth a map entry's cost for the bytes it spans, go to a map.
class LengthHistogram {
public:
    void Add(uint64_t length)
    {
        if (length < flat_.size()) {
            ++flat_[length];
        } else {
            AddRare(length);
        }
    }
    // Calls visit(length, lines) for every length counted, the shortest first.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (size_t length = 0; length < flat_.size(); ++length) {
            if (flat_[length] != 0) visit(uint64_t(length), flat_[length]);
        }
        for (const auto& entry : long_) visit(entry.first, entry.second);
    }
    size_t MemoryBytes() const;

private:
    static const size_t kFlatLengths = 65536;
    void AddRare(uint64_t length);

    std::vector<uint64_t> flat_;             // by length, for lengths below its size
    std::map<uint64_t, uint64_t> long_;      // lengths of kFlatLengths and more
};

class Descriptor {
public:
    Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // One line of byteCount bytes, its CR LF included unless it is the final one; a byte count
    // of 0 adds nothing.
    void AddLine(uint64_t byteCount, bool final);
    // Lines that end with CR LF, at once: each ends at pieceStart + ends[i] (just after its LF),
    // in ascending order.
    void AddLines(uint64_t pieceStart, const uint32_t* ends, size_t count);

    uint64_t LineCount() const;
    // The offset just after the last indexed line: the end of the indexed text.
    uint64_t End() const;
    // The line that holds the offset; the line count for an offset at or past the end (0 for 0).
    uint64_t LineOfOffset(uint64_t offset) const;
    // The start of the line; End() for an index past the last line.
    uint64_t LineStart(uint64_t index) const;
    std::map<uint64_t, uint64_t> Histogram() const;

    // Display rows of every indexed line at the column count (taken as at least 1). Its cost
    // grows with the number of distinct line lengths, not with the number of lines.
    uint64_t RowCount(uint64_t columns) const;
    // The position moved by delta rows (back when negative); never past End(), never below 0.
    uint64_t Move(uint64_t position, int64_t delta, uint64_t columns) const;
    // The index of the row that holds the position at the column count.
    uint64_t RowOfPosition(uint64_t position, uint64_t columns) const;

    void RequestStop() { stopRequested_ = true; }
    bool IsStopRequested() const { return stopRequested_; }
    void SetIndexing(bool indexing) { indexing_ = indexing; }
    bool IsIndexing() const { return indexing_; }

    // Bytes the index holds: the line starts and the histogram's entries.
    size_t MemoryBytes() const;

private:
    // The content end of line index (its CR LF excluded).
    uint64_t ContentEnd(uint64_t index) const;
    mutable std::recursive_mutex lock_;
    OffsetTable starts_;                      // starts with 0; each line appends its end
    LengthHistogram histogram_;
    bool lastIsFinal_ = false;                // the last indexed line ends the file without CR LF
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> indexing_{false};
};

} // namespace viewer
