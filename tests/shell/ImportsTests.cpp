// The libraries that other processes load by path import system libraries only: the C and C++
// runtimes are inside them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

// The names of the libraries a module's import table names; empty when it cannot be read.
std::vector<std::string> ImportedLibraries(const std::string& image)
{
    // The PE32+ headers are parsed straight from the file's bytes; each step checks the bounds of
    // what it reads next.
    std::vector<std::string> names;
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) return names;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 ||
        image.size() < static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64))
        return names;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
    // Only 64-bit images are read; a 32-bit image gives an empty list.
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return names;
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    // Maps an address relative to the image to a file offset, through the section that holds it; 0
    // means no section holds it. For example, address 0x3010 in a section at 0x3000 with raw data
    // at 0x2400 gives 0x2410.
    auto offsetOf = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            // The larger of the virtual and raw sizes is used, so an address in either part of the
            // section is found.
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    const DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    size_t at = offsetOf(importRva);
    if (!importRva || !at) return names;
    // The descriptor array ends at an entry with no Name, or at the end of the bytes.
    for (; at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size(); at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        // A copy is taken because the offset need not be aligned for the descriptor type.
        std::memcpy(&entry, image.data() + at, sizeof(entry));
        if (!entry.Name) break;
        const size_t name = offsetOf(entry.Name);
        if (!name || name >= image.size()) break;
        // c_str ends the buffer with a null, so a name that runs to the end of the file still
        // stops there.
        names.emplace_back(image.c_str() + name);
    }
    return names;
}

// Every library imported by the two modules must exist in the system directory, and none may have
// a name starting with "lib" in any case.
TEST(Imports, TheShellExtensionAndTheEngineImportSystemLibrariesOnly)
{
    wchar_t system[MAX_PATH] = L"";
    ::GetSystemDirectoryW(system, MAX_PATH);
    for (const wchar_t* module : {L"RavoShell.dll", L"Tarnel.dll"}) {
        const std::vector<std::string> imports =
            ImportedLibraries(testsupport::ReadFileBytes(testsupport::BinDir() + L"\\" + module));
        // An empty list means the file could not be read or named no imports; either way the
        // module fails.
        ASSERT_FALSE(imports.empty()) << testsupport::Utf8(module);
        for (const std::string& name : imports) {
            const std::wstring inSystem = std::wstring(system) + L"\\" + testsupport::Wide(name);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(inSystem.c_str()))
                << testsupport::Utf8(module) << " imports " << name;
            EXPECT_NE(0, ::_strnicmp(name.c_str(), "lib", 3)) << testsupport::Utf8(module) << " imports " << name;
        }
    }
}

} // namespace
