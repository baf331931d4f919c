/*
 * Shared setup and helpers for the add-dialog tests: a program preparation done once per process,
 * parsing of a null-separated filter list for the archive-name window, and a sorted listing of an
 * archive read from 7zz output. FakeArchiveNameWindows installs a maker replacement whose lambda
 * builds each FakeCreateArchiveDlg, gives it the script set at that moment and remembers it as the
 * last one made.
 */
#include "AddTestSupport.h"

#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <objbase.h>

#include <algorithm>
#include <sstream>

namespace addtest {

void PrepareProgram()
{
    // The static flag makes the resource module, working folder and COM set-up happen once per
    // process, however many fixtures call this; when Lexorn.dll fails to load, the resource module
    // is left as it was.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const std::wstring lexorn = testsupport::BinDir() + L"\\Lexorn.dll";
    if (HMODULE module = ::LoadLibraryExW(lexorn.c_str(), nullptr, 0)) {
        SetResourceModule(module);
        fw::GetModule().SetResourceInstance(module);
    }
    SetWorkingDir(testsupport::BinDir().c_str());
    ::CoInitialize(nullptr);
}

void FakeCreateArchiveDlg::SetFilters(const std::wstring& list)
{
    // The list holds name and pattern strings, each ending in a null, and stops at an empty name;
    // for example "Zip\0*.zip\0\0" yields the single pair ("Zip", "*.zip").
    size_t at = 0;
    while (at < list.size() && list[at] != L'\0') {
        const size_t nameEnd = list.find(L'\0', at);
        const size_t patternEnd = list.find(L'\0', nameEnd + 1);
        filters.emplace_back(list.substr(at, nameEnd - at), list.substr(nameEnd + 1, patternEnd - nameEnd - 1));
        at = patternEnd + 1;
    }
}

FakeArchiveNameWindows::FakeArchiveNameWindows()
    : replacement_([this](ICreateArchiveDlgHandler* handler, bool open, HWND) {
          // The script is copied when the window is made, so changing script later affects only
          // windows made afterwards; last_ keeps a pointer for Last().
          auto* window = new FakeCreateArchiveDlg(handler, open);
          window->script = script;
          last_ = window;
          return window;
      })
{
}

std::vector<std::string> Listing(const std::wstring& archive)
{
    auto result = testsupport::Run7zz("l -slt -ba " + testsupport::ShellQuote(testsupport::UnixPath(archive)));
    std::vector<std::string> items;
    std::string path;
    bool folder = false;
    // flush emits the pending path, with "/" for folders, and resets both; it runs at each new
    // "Path = " line and once after the loop so the last item is kept.
    auto flush = [&] {
        if (!path.empty()) items.push_back(folder ? path + "/" : path);
        path.clear();
        folder = false;
    };
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // Drops a trailing carriage return so Windows line endings do not end up in the paths.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) == 0) {
            flush();
            path = line.substr(7);
        }
        if (line.rfind("Folder = +", 0) == 0) folder = true;
        if (line.rfind("Attributes = D", 0) == 0) folder = true;
    }
    flush();
    std::sort(items.begin(), items.end());
    // After sorting, unique removes paths listed more than once.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

} // namespace addtest
