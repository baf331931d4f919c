// Opens an archive through Tarnel and lists its items: the engine side of the listing benchmark.
#include <cstdio>

#include "PathUtils.h"
#include "QuietCallback.h"
#include "Tarnel.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: bench_list <archive>\n");
        return 2;
    }
    // The format library lies beside the engine.
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);
    if (!archive->Open(argv[1], callback)) return 1;
    boost::shared_ptr<const ArchItemList> items;
    if (!archive->GetItems(items)) return 1;
    uint64_t total = 0;
    for (const ArchItemProperties& item : *items) total += item.size;
    wprintf(L"%zu items, %llu bytes\n", items->size(), static_cast<unsigned long long>(total));
    return 0;
}
