// Opens an archive into the archive model: the time from Open to a complete tree and the
// memory the tree takes per item, beside the engine's own open and listing.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ArchiveModel.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "Tarnel.h"

// Every allocation of this program (the model lives in it; the engine's item records live
// in Tarnel.dll's own heap) is counted: a header in front of each block holds its size.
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
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - kHeader;
    g_liveBytes -= static_cast<long long>(*static_cast<size_t*>(block));
    --g_liveBlocks;
    std::free(block);
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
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

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_model <archive>\n");
        return 2;
    }
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);

    // The engine alone: open and list.
    size_t items = 0;
    double listing = 0;
    {
        boost::shared_ptr<IArchiveObject> engine = CreateArchiveObject();
        LARGE_INTEGER start = Now();
        if (!engine->Open(argv[1], callback)) return 1;
        boost::shared_ptr<const ArchItemList> list;
        if (!engine->GetItems(list)) return 1;
        listing = Milliseconds(start, Now());
        items = list->size();
    }

    // The model: Open to a complete tree, on the archive's own worker.
    ArchiveModel model;
    long long bytesBefore = g_liveBytes, blocksBefore = g_liveBlocks;
    LARGE_INTEGER start = Now();
    boost::shared_ptr<Archive> archive = model.OpenArchive(argv[1], callback, false);
    double openToTree = Milliseconds(start, Now());
    if (!archive) return 1;
    long long treeBytes = g_liveBytes - bytesBefore, treeBlocks = g_liveBlocks - blocksBefore;

    // The tree alone: a refresh reuses the engine's list. The old tree is held meanwhile, so
    // that its release is not counted.
    boost::shared_ptr<ArchiveFolder> oldRoot = archive->GetRootFolder();
    start = Now();
    archive->Refresh();
    double tree = Milliseconds(start, Now());
    oldRoot.reset();

    wprintf(L"%zu items, %u files: engine open+list %.1f ms, model open to tree %.1f ms, tree %.1f ms "
            L"(%.2f of listing), tree memory %.1f bytes/item (%.2f blocks/item)\n",
            items, archive->GetFilesCount(nullptr), listing, openToTree, tree, tree / listing,
            static_cast<double>(treeBytes) / static_cast<double>(items),
            static_cast<double>(treeBlocks) / static_cast<double>(items));
    return 0;
}
