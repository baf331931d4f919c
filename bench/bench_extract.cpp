// Extracts every item of an archive into a folder, or tests the archive, through Tarnel: the
// engine side of the extraction and test benchmarks. Prints the phases in seconds ("open",
// with the format library's loading, and "work") and about how many bytes the records a
// client holds take ("held": the item list and the selection of an extraction).
#include <cstdio>
#include <cwchar>

#include "HeldMemory.h"
#include "PathUtils.h"
#include "QuietCallback.h"
#include "Timing.h"
#include "Tarnel.h"

int wmain(int argc, wchar_t** argv) {
    const bool extract = argc == 4 && wcscmp(argv[1], L"x") == 0;
    const bool test = argc == 3 && wcscmp(argv[1], L"t") == 0;
    if (!extract && !test) {
        fwprintf(stderr, L"usage: bench_extract x <archive> <folder> | bench_extract t <archive>\n");
        return 2;
    }
    // The format library lies beside the engine.
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    const double start = Now();
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);
    if (!archive->Open(argv[2], callback)) return 1;
    const double opened = Now();
    bool ok;
    size_t held = 0;
    if (extract) {
        boost::shared_ptr<const ArchItemList> items;
        if (!archive->GetItems(items)) return 1;
        ExtractSelection selection;
        for (uint32_t i = 0; i < items->size(); ++i) selection[i] = (*items)[i].path;
        ok = archive->Extract(selection, argv[3], callback);
        held = ListBytes(*items) + SelectionBytes(selection);
    } else {
        ok = archive->Test(callback);
    }
    if (!ok || callback->errors != 0) {
        fwprintf(stderr, L"failed with %d errors\n", callback->errors);
        return 1;
    }
    wprintf(L"open %.4f work %.4f held %zu\n", opened - start, Now() - opened, held);
    return 0;
}
