/*
 * Replaces the global new and delete forms, so that every block passes through Allocate and
 * Release. These keep atomic totals of live bytes and blocks. Each block is malloc'd with a
 * 16-byte header in front holding the requested size, and the caller gets the address just past
 * it. Release steps back the same 16 bytes to read the size and frees the whole block.
 */
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_liveBlocks{0};
const size_t kHeader = 16;

void* Allocate(size_t size)
{
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    g_liveBytes += static_cast<long long>(size);
    ++g_liveBlocks;
    return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer)
{
    // Deleting null changes neither count.
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - kHeader;
    g_liveBytes -= static_cast<long long>(*static_cast<size_t*>(block));
    --g_liveBlocks;
    std::free(block);
}

} // namespace

long long LiveBytes() { return g_liveBytes; }
long long LiveBlocks() { return g_liveBlocks; }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The nothrow form turns Allocate's bad_alloc into a null return.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
