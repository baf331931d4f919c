// Self-extractors built at test time: Ravo.sfx followed by an archive made by 7zz (or by
// python3 for hostile names), run as their own Wine processes.
#pragma once

#include "TestSupport.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sfxtest {

// One file or folder of a tree, keyed by its path relative to the tree's root.
struct TreeEntry {
    bool isFolder = false;
    std::string bytes;
    uint64_t modified = 0;   // FILETIME as a number
    DWORD attributes = 0;
};
using Tree = std::map<std::wstring, TreeEntry>;

Tree ReadTree(const std::wstring& root);

// Writes module + archive into exePath; fails the test when either cannot be read.
void BuildSfx(const std::wstring& archive, const std::wstring& exePath);

struct SfxRun {
    DWORD exitCode = 0xFFFFFFFF;
    bool finished = false;
};
// Starts the self-extractor and waits for it (at most timeoutMs).
SfxRun RunSfx(const std::wstring& exePath, const std::wstring& arguments, DWORD timeoutMs = 120000);

// Starts it without waiting; the caller drives its windows.
PROCESS_INFORMATION StartSfx(const std::wstring& exePath, const std::wstring& arguments);

// A top-level dialog of the process that holds a control with this id (0 when none came).
HWND WaitForDialogWith(DWORD processId, int controlId, DWORD timeoutMs = 30000);

// Runs a Linux shell script; fails the test when it does not exit with 0.
void Shell(const std::string& script);

// The FILETIME number of a UTC time in the form touch -d takes.
uint64_t FileTimeOf(int year, int month, int day, int hour, int minute, int second);

} // namespace sfxtest
