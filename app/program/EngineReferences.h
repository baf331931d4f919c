// The module references that the program's hook hands to the loader's helper when the engine,
// linked to load at its first call, is loaded.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

// Two threads whose first calls into the engine meet both reach the hook, and the helper frees
// the module that the later of them hands it, since the earlier one's is in place by then. So
// the reference loaded first goes to the first caller, and every later caller gets a reference
// of its own: handing out the one reference twice unloads the engine under the first caller.
class EngineReferences {
public:
    // The module loaded first (may be null: the engine could not be loaded).
    EngineReferences(std::wstring path, HMODULE loaded) : path_(std::move(path)), loaded_(loaded) {}

    // The reference for one caller; null when the engine cannot be loaded.
    HMODULE Take()
    {
        if (!loaded_) return nullptr;
        if (!handedOut_.exchange(true)) return loaded_;
        return ::LoadLibraryW(path_.c_str());
    }

private:
    std::wstring path_;
    HMODULE loaded_;
    std::atomic<bool> handedOut_{false};
};
