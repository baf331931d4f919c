// The viewer's access to its file from the GUI thread: the index is asked directly (under its
// lock), while indexing and page reads run on two worker threads of their own, so reading the
// page on screen never waits behind the indexing.
#pragma once

#include "Descriptor.h"
#include "FileReader.h"
#include "foundation/ActiveObject.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <exception>
#include <string>

namespace viewer {

class IActiveFile {
public:
    // Display rows of the lines indexed so far at the column count.
    virtual uint64_t RowCount(uint64_t columns) = 0;
    virtual uint64_t LineCount() = 0;
    // Starts building the index in the background, once; returns at once.
    virtual void StartIndexing() = 0;
    // Moves the reading position by rowDelta rows and returns rowCount rows from there; the
    // caller waits. A failure to read comes back as std::exception.
    virtual std::wstring GetText(int rowDelta, unsigned rowCount, unsigned columns) = 0;
    virtual std::wstring GetLines(int lineDelta, unsigned lineCount) = 0;
    // Asks the indexing to end soon; the lines indexed so far stay.
    virtual void RequestStop() = 0;
    // True from StartIndexing until the index is complete or stopped.
    virtual bool IsIndexing() = 0;

protected:
    ~IActiveFile() = default;
};

template <class Char>
class ActiveFile;

template <>
class ActiveFile<char> final : public IActiveFile {
public:
    // Opens the file on both worker threads; a file that cannot be opened or mapped raises
    // std::exception with the system's text. Nothing is indexed before StartIndexing.
    explicit ActiveFile(const std::wstring& path);
    // Stops an indexing still under way, then ends both threads.
    ~ActiveFile();
    ActiveFile(const ActiveFile&) = delete;
    ActiveFile& operator=(const ActiveFile&) = delete;

    uint64_t RowCount(uint64_t columns) override;
    uint64_t LineCount() override;
    void StartIndexing() override;
    std::wstring GetText(int rowDelta, unsigned rowCount, unsigned columns) override;
    std::wstring GetLines(int lineDelta, unsigned lineCount) override;
    void RequestStop() override;
    bool IsIndexing() override;
    // The index of the row that holds the reading position; the caller waits.
    uint64_t RowOfPosition(unsigned columns);

    // Bytes the index holds now.
    size_t IndexMemoryBytes() const { return descriptor_->MemoryBytes(); }

private:
    using Reader = FileReader<char>;
    using ReaderObject = AOTL::detail::ActiveObject<Reader, AOTL::OwnThread<Reader, std::exception>>;

    boost::shared_ptr<Descriptor> descriptor_;
    ReaderObject indexer_;
    ReaderObject reader_;   // declared last: it goes first
    uint64_t size_;
    bool started_ = false;
};

} // namespace viewer
