// Opens an archive through Tarnel and lists its items: the engine side of the listing benchmark.
// Prints the phases in seconds ("open", with the format library's loading, and "work"), the
// items, and about how many bytes the item list handed over holds ("held").
#include <cstdio>

#include "HeldMemory.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "Timing.h"
#include "Tarnel.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_list <archive>\n");
        return 2;
    }
    // The format library lies beside the engine.
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    const double start = Now();
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);
    if (!archive->Open(argv[1], callback)) return 1;
    const double opened = Now();
    boost::shared_ptr<const ArchItemList> items;
    if (!archive->GetItems(items)) return 1;
    uint64_t total = 0;
    for (const ArchItemProperties& item : *items) total += item.size;
    const double listed = Now();
    wprintf(L"open %.4f work %.4f items %zu bytes %llu held %zu\n", opened - start, listed - opened, items->size(),
            static_cast<unsigned long long>(total), ListBytes(*items));
    return 0;
}
