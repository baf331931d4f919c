// Read-only access to a file of any size, one byte at a time at 64-bit offsets.
// The file is mapped one window (the allocation granularity) at a time, so a file of
// several gigabytes is scanned with at most two windows of address space in use.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>

namespace file_toolkit {

// A failed platform call: the Win32 error code and an English text for it.
class file_management_error : public std::exception {
public:
    explicit file_management_error(DWORD code);
    const char* what() const noexcept override { return message_.c_str(); }
    DWORD code() const noexcept { return code_; }

private:
    std::string message_;
    DWORD code_;
};

// The text that what() gives for a Win32 error code; "Unknown error." for codes it does not know.
const char* error_text(DWORD code) noexcept;

namespace detail {

// One mapped window of the file.
class file_buffer {
public:
    file_buffer(const handles::KernelHandle& mapping, uint64_t start, uint32_t length);
    file_buffer(const file_buffer&) = delete;
    file_buffer& operator=(const file_buffer&) = delete;

    // The byte at a file offset inside this window; std::out_of_range outside it.
    char at(uint64_t offset);
    void map();
    // Never throws: a view that cannot be unmapped is left to the end of the process.
    void unmap() noexcept;

    uint64_t start() const noexcept { return start_; }
    uint32_t length() const noexcept { return length_; }
    // The window's first byte; only while mapped.
    const char* data() const noexcept { return static_cast<const char*>(view_.Get()); }
    bool mapped() const noexcept { return view_.Valid(); }

private:
    const handles::KernelHandle& mapping_;   // read at each use, so a closed mapping is seen
    uint64_t start_;
    uint32_t length_;
    handles::MappedView view_;
};

class file_mapping;

// Runs when the last reference to a window goes: forgets and unmaps it. Never throws.
struct buffer_deleter {
    file_mapping* owner;
    void operator()(file_buffer* buffer) const noexcept;
};

// The mapping object of an open file and the cache of its live windows.
class file_mapping {
public:
    // The file handle stays owned by the caller. An empty file gets no mapping object.
    explicit file_mapping(HANDLE file);
    ~file_mapping();
    file_mapping(const file_mapping&) = delete;
    file_mapping& operator=(const file_mapping&) = delete;

    // The window that holds the offset: the live one when there is one, else a newly mapped one.
    std::shared_ptr<file_buffer> get_view(uint64_t offset);

    uint64_t size() const noexcept { return size_; }
    uint32_t window_size() const noexcept { return window_size_; }
    size_t live_views() const noexcept { return cache_.size(); }

private:
    friend struct buffer_deleter;
    void forget(const file_buffer& buffer) noexcept;
    uint32_t window_length(uint64_t index) const noexcept;

    HANDLE file_;
    uint64_t size_ = 0;
    handles::KernelHandle mapping_;
    uint32_t window_size_ = 0;
    std::map<uint64_t, std::weak_ptr<file_buffer>> cache_;
};

} // namespace detail

class mapped_file {
public:
    explicit mapped_file(const std::wstring& path);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    uint64_t size() const noexcept { return size_; }
    // The byte at the offset. Offsets at or beyond size() raise std::out_of_range or
    // file_management_error; the reader stays usable.
    char at(uint64_t offset);
    // The bytes from the offset to the end of the window that holds it, for scanning a window
    // at a time: their address, and their count in length. The address stays valid until the
    // next call of at or span. Offsets are checked as at checks them.
    const char* span(uint64_t offset, uint32_t& length);

private:
    handles::FileHandle file_;
    std::unique_ptr<detail::file_mapping> mapping_;
    uint64_t size_ = 0;
    std::shared_ptr<detail::file_buffer> view_;
};

} // namespace file_toolkit
