// A reader of the file shown in the viewer, living on one worker thread: it builds the line
// index, or it reads pages of text at a position that it keeps. Each reader has its own
// mapping of the file, from which pages are read; the index is built from a sequential read.
// Two readers share only the index.
#pragma once

#include "Descriptor.h"
#include "foundation/file_toolkit/MappedFile.h"

#include "Handles.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace viewer {

template <class Char>
class FileReader;

template <>
class FileReader<char> {
public:
    // Opens and maps the file; file_toolkit::file_management_error when that fails.
    FileReader(const std::wstring& path, boost::shared_ptr<Descriptor> descriptor);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    uint64_t Size() const { return size_; }

    // Indexes the whole file, handing lines to the index as it goes; returns early, without
    // the line in progress, once a stop is requested. An empty file is not indexed at all.
    void BuildIndex();

    // Moves the position by rowDelta rows and returns rowCount rows from there. Only indexed
    // text is read, so while indexing goes on a page may be short.
    std::wstring GetText(int rowDelta, unsigned rowCount, unsigned columns);
    // Moves the position to the start of a line lineDelta lines away and returns lineCount
    // whole lines from there.
    std::wstring GetLines(int lineDelta, unsigned lineCount);
    // The index of the row that holds the position at the column count.
    uint64_t RowOfPosition(unsigned columns);
    uint64_t Position() const { return position_; }

private:
    // Each byte becomes the character of the same value (U+0000 to U+00FF).
    std::wstring Widen(uint64_t from, uint64_t to);

    std::wstring path_;
    file_toolkit::mapped_file file_;   // pages are read through the mapping
    uint64_t size_;
    uint64_t position_ = 0;
    boost::shared_ptr<Descriptor> descriptor_;
};

} // namespace viewer
