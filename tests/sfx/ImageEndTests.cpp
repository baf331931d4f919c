// Where the archive of a self-extractor starts: the end of the image its headers describe.
#include "ImageEnd.h"
#include "TestSupport.h"

#include <windows.h>

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::optional<uint64_t> EndOf(const std::string& bytes)
{
    sfx::ReadAtFn readAt = [&bytes](uint64_t offset, void* buffer, size_t size) {
        // The range check never adds offset and size, so a huge request cannot wrap around; a read
        // that does not fit inside the string fails as it would past the end of a file.
        if (offset > bytes.size() || size > bytes.size() - offset) return false;
        std::memcpy(buffer, bytes.data() + offset, size);
        return true;
    };
    return sfx::FindImageEnd(readAt, bytes.size());
}

// Passing nullptr to GetModuleFileNameW names the running test program, whose own bytes are then
// read from disk.
std::string OwnProgram()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return testsupport::ReadFileBytes(path);
}

TEST(ImageEnd, ModuleAloneEndsAtItsSizeAndAnAppendedArchiveStartsThere)
{
    const std::string module = testsupport::ReadFileBytes(testsupport::BinDir() + L"\\Ravo.sfx");
    ASSERT_GT(module.size(), 4096u);
    EXPECT_EQ(EndOf(module), module.size());
    // Bytes appended behind the module must not move the result: the end still equals the module's
    // own size, which is where the appended data starts.
    EXPECT_EQ(EndOf(module + std::string("7z\xBC\xAF\x27\x1C rest of an archive", 25)), module.size());
}

TEST(ImageEnd, SymbolTableOfAnUnstrippedProgramBelongsToTheImage)
{
    // This test program keeps its symbols: they lie after the last section.
    const std::string program = OwnProgram();
    ASSERT_FALSE(program.empty());
    // The appended bytes follow the symbol table, so FindImageEnd must count those symbols as part
    // of the image and report the whole program's size.
    EXPECT_EQ(EndOf(program + "PK\x03\x04"), program.size());
}

TEST(ImageEnd, NoImageNoEnd)
{
    const std::string module = testsupport::ReadFileBytes(testsupport::BinDir() + L"\\Ravo.sfx");
    // Each case below must yield no end: half a module, bytes that are not a program, an empty
    // input, and a module whose byte at the position read as a LONG from offset 0x3C is
    // overwritten with 'X'.
    EXPECT_FALSE(EndOf(module.substr(0, module.size() / 2)));   // sections cut off
    EXPECT_FALSE(EndOf(std::string("PK\x03\x04 not a program at all", 26)));
    EXPECT_FALSE(EndOf(std::string()));
    std::string badSignature = module;
    badSignature[static_cast<size_t>(*reinterpret_cast<const LONG*>(module.data() + 0x3C))] = 'X';
    EXPECT_FALSE(EndOf(badSignature));
}

} // namespace
