// Where a program file's own image ends, as its PE headers give it. Whatever follows
// (here: the archive a self-extractor carries) starts at that offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace sfx {

// Reads exactly size bytes at offset; false when the file is shorter.
using ReadAtFn = std::function<bool(uint64_t offset, void* buffer, size_t size)>;

// The end of the last section's raw data, or of the symbol table or certificate data
// when they lie further on. Nothing when the headers are not those of a PE file.
std::optional<uint64_t> FindImageEnd(const ReadAtFn& readAt, uint64_t fileSize);

} // namespace sfx
