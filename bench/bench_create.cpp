// Creates an archive through Tarnel from every file under a folder, stored under its
// path relative to that folder: the engine side of the creation benchmark. Prints the phases
// in seconds ("open": the walk of the folder; "work": the creation, which ends with the new
// archive open), and the reports the engine made to its client ("reports").
//   bench_create <archive> <folder> <format> <method> <level index>
#include <cstdio>
#include <cwchar>
#include <string>

#include "PathUtils.h"
#include "QuietCallback.h"
#include "SourceFiles.h"
#include "Timing.h"
#include "Tarnel.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) {
        fwprintf(stderr, L"usage: bench_create <archive> <folder> <format> <method> <level index>\n");
        return 2;
    }
    SetWorkingDir(GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll")).c_str());
    const double start = Now();
    const ArchiveFileList files = SourceFiles(argv[2]);
    const double walked = Now();

    CompressorProperties settings;
    settings.formatName = argv[3];
    settings.methodName = argv[4];
    settings.levelIndex = _wtoi(argv[5]);
    settings.solid = true;          // as the console program writes 7z archives
    settings.multithreaded = true;

    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<QuietCallback> callback(new QuietCallback);
    if (!archive->Create(argv[1], files, settings, callback) || !callback->succeeded) return 1;
    wprintf(L"open %.4f work %.4f items %zu reports %llu\n", walked - start, Now() - walked, files.size(),
            callback->reports);
    return callback->errors == 0 ? 0 : 1;
}
