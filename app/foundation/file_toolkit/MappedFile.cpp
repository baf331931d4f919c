/*
 * Gives read access to a file by 64-bit offset, mapping one allocation-granularity window at a
 * time. mapped_file keeps the current window; when an offset falls outside it,
 * file_mapping::get_view returns the live window for that index or maps a new one. The cache holds
 * weak references, so a window lives only while someone holds it, and its deleter removes the
 * entry and unmaps the view. Failed platform calls become file_management_error with the code and
 * a fixed text.
 */
#include "MappedFile.h"

#include <algorithm>
#include <stdexcept>

namespace file_toolkit {

namespace {

struct ErrorText {
    DWORD code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {13, "The data is invalid."},
    {15, "The system cannot find the drive specified."},
    {32, "The process cannot access the file because it is being used by another process."},
    {38, "Reached the end of the file."},
    {39, "The disk is full."},
    {80, "The file exists."},
    {108, "The disk is in use or locked by another process."},
    {110, "The system cannot open the device or file specified."},
    {112, "There is not enough space on the disk."},
    {123, "The file name, directory name, or volume label syntax is incorrect."},
    {148, "The path specified cannot be used at this time."},
    {170, "The requested resource is in use."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The file name or extension is too long."},
    {212, "The segment is locked and cannot be reallocated."},
    {1006, "The volume for a file has been externally altered so that the opened file is no longer valid."},
    {1101, "A tape access reached a filemark."},
    {1126, "While accessing the hard disk, a recalibrate operation failed, even after retries."},
    {1127, "While accessing the hard disk, a disk operation failed even after retries."},
    {1128, "While accessing the hard disk, a disk controller reset was needed, but even that failed."},
    {1224, "The requested operation cannot be performed on a file with a user-mapped section open."},
    {1392, "The file or directory is corrupted and non-readable."},
};

// Views must start at a multiple of this value, so it serves as the window size.
uint32_t AllocationGranularity() {
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    return info.dwAllocationGranularity;
}

} // namespace

const char* error_text(DWORD code) noexcept {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unknown error.";
}

file_management_error::file_management_error(DWORD code) : message_(error_text(code)), code_(code) {}

namespace detail {

file_buffer::file_buffer(const handles::KernelHandle& mapping, uint64_t start, uint32_t length)
    : mapping_(mapping), start_(start), length_(length) {}

void file_buffer::map() {
    // The 64-bit start is split into two DWORDs; start 0x100010000 gives high 1 and low 0x10000.
    void* base = ::MapViewOfFile(mapping_.Get(), FILE_MAP_READ, static_cast<DWORD>(start_ >> 32),
                                 static_cast<DWORD>(start_ & 0xFFFFFFFFu), length_);
    if (!base) throw file_management_error(::GetLastError());
    view_.Reset(base);
}

void file_buffer::unmap() noexcept {
    view_.Reset();
}

char file_buffer::at(uint64_t offset) {
    // The lower check comes first, so offset - start_ cannot wrap; with start 65536 and length
    // 100, offset 65636 is out of range.
    if (offset < start_ || offset - start_ >= length_) throw std::out_of_range("Invalid buffer index");
    // An unmapped window is mapped again on use; when the mapping handle is no longer valid the
    // call fails with ERROR_INVALID_DATA.
    if (!view_.Valid()) {
        if (!mapping_.Valid()) throw file_management_error(ERROR_INVALID_DATA);
        map();
    }
    return static_cast<const char*>(view_.Get())[offset - start_];
}

// Runs when the last shared reference goes: erases the window's cache entry, which by then holds
// an expired weak reference, then unmaps it and deletes it.
void buffer_deleter::operator()(file_buffer* buffer) const noexcept {
    owner->forget(*buffer);
    buffer->unmap();
    delete buffer;
}

// An empty file gets no mapping object, since the platform refuses to map a file of length zero.
file_mapping::file_mapping(HANDLE file) : file_(file), window_size_(AllocationGranularity()) {
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file_, &size)) throw file_management_error(::GetLastError());
    size_ = static_cast<uint64_t>(size.QuadPart);
    if (size_ != 0) {
        mapping_.Reset(::CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping_.Valid()) throw file_management_error(::GetLastError());
    }
}

file_mapping::~file_mapping() {
    for (auto& entry : cache_) {
        if (auto view = entry.second.lock()) view->unmap();
    }
    mapping_.Reset();
    cache_.clear();
}

// Each window is window_size_ long except the last; size 150000 with 65536-byte windows gives
// index 2 a length of 18928 and index 3 a length of 0.
uint32_t file_mapping::window_length(uint64_t index) const noexcept {
    const uint64_t start = index * window_size_;
    if (start >= size_) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(window_size_, size_ - start));
}

std::shared_ptr<file_buffer> file_mapping::get_view(uint64_t offset) {
    const uint64_t index = offset / window_size_;
    auto found = cache_.find(index);
    if (found != cache_.end()) {
        if (auto live = found->second.lock()) return live;
    }
    auto buffer = std::make_unique<file_buffer>(mapping_, index * window_size_, window_length(index));
    // For an empty file nothing is mapped; the window's length is 0, so any at on it raises
    // std::out_of_range.
    if (mapping_.Valid()) buffer->map();
    // Until here the unique_ptr frees the buffer if map throws; afterwards the deleter reports
    // back to this mapping.
    std::shared_ptr<file_buffer> view(buffer.release(), buffer_deleter{this});
    cache_[index] = view;
    return view;
}

void file_mapping::forget(const file_buffer& buffer) noexcept {
    auto found = cache_.find(buffer.start() / window_size_);
    if (found != cache_.end()) cache_.erase(found);
}

} // namespace detail

mapped_file::mapped_file(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_.Valid()) throw file_management_error(::GetLastError());
    mapping_ = std::make_unique<detail::file_mapping>(file_.Get());
    size_ = mapping_->size();
}

mapped_file::~mapped_file() {
    // The current window goes first, since its deleter calls back into the mapping.
    view_.reset();
    mapping_.reset();
}

char mapped_file::at(uint64_t offset) {
    // A window is fetched only when the offset leaves the current one, so a forward scan maps each
    // window once.
    if (!view_ || offset < view_->start() || offset - view_->start() >= view_->length()) {
        // The new window is made before the old one is let go, so a failure keeps the old one.
        std::shared_ptr<detail::file_buffer> next = mapping_->get_view(offset);
        view_ = std::move(next);
    }
    return view_->at(offset);
}

const char* mapped_file::span(uint64_t offset, uint32_t& length) {
    at(offset);   // makes the window that holds the offset the current one
    // Start 65536, length 65536 and offset 70000 give 61072 bytes to the window's end.
    length = static_cast<uint32_t>(view_->start() + view_->length() - offset);
    return view_->data() + (offset - view_->start());
}

} // namespace file_toolkit
