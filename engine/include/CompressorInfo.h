// One archive format that new archives can be written in, as the user interface offers it.
#pragma once

#include <string>
#include <vector>

struct CompressorInfo {
    std::wstring name;
    std::vector<std::wstring> methods;
    std::vector<std::wstring> levels;
    int defaultLevel;                      // index into levels
    std::vector<std::wstring> extensions;  // of the loaded writable format of that name
    bool singleFile;                       // the format holds exactly one file
    bool canEncrypt;
    bool capability3;
    bool capability4;

    CompressorInfo()
        : defaultLevel(0), singleFile(false), canEncrypt(false), capability3(false), capability4(false) {}
};
