// Compression settings: the properties handed to the format library, and what the
// archives it then writes really carry, read back by the independent 7zz.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CompressionProperties.h"
#include "Codecs.h"
#include "CompressorTable.h"
#include "WriteTestSupport.h"

using namespace testsupport;
using namespace writetest;

namespace {

// name=value pairs of the built list, numbers as digits and texts as they are.
std::wstring Describe(const CompressionPropertyList& list) {
    // Joins each property as name=value with single spaces: VT_UI4 values print as decimal digits
    // and every other variant through String(). For example, x and 0 give "x=5 0=LZMA", and an
    // empty list gives an empty string.
    std::wstring text;
    for (const CompressionProperty& property : list) {
        if (!text.empty()) text += L" ";
        text += property.name + L"=";
        if (property.value.vt == VT_UI4)
            text += std::to_wstring(property.value.ulVal);
        else
            text += property.value.String();
    }
    return text;
}

// Sets only the format, method and level; every other field keeps its CompressorProperties
// default, which the cases then override one at a time.
CompressorProperties Settings(const wchar_t* format, const wchar_t* method, int level) {
    CompressorProperties settings;
    settings.formatName = format;
    settings.methodName = method;
    settings.levelIndex = level;
    return settings;
}

TEST(CompressionProperties, NamesValuesAndOrder) {
    struct Case {
        CompressorProperties settings;
        const wchar_t* expected;
    };
    CompressorProperties zipAes = Settings(L"Zip", L"Deflate64", 4);
    zipAes.encryptionMethod = 1;
    CompressorProperties sevenAes = Settings(L"7z", L"LZMA", 3);
    sevenAes.encryptionMethod = 1;
    sevenAes.encryptHeaders = sevenAes.multithreaded = sevenAes.solid = true;
    CompressorProperties ownSizes = Settings(L"7z", L"Other", 3);
    ownSizes.dictionarySize = 123456;
    ownSizes.wordSize = 99;
    CompressorProperties tarVolumes = Settings(L"Tar", L"", 0);
    tarVolumes.volumeSize = 1000;
    // The expected text fixes the order of properties as well as their values. Level -1 gives only
    // s=off for 7z, and 7z level 0 gives x=0 with no method. Method Other at level 3 shows the set
    // 0d=123456b and 0fb=99, where LZMA at level 3 shows 4194304b and 32. Tar with a volume size
    // still gives only x=0, so the volume size is not among the properties.
    const Case cases[] = {
        {Settings(L"7z", L"LZMA", -1), L"s=off"},
        {Settings(L"7z", L"LZMA", 3), L"x=5 0=LZMA 0d=4194304b 0fb=32 s=off"},
        {Settings(L"7z", L"PPMd", 5), L"x=9 0=PPMd 0mem=201326592b 0o=32 s=off"},
        {Settings(L"7z", L"LZMA", 0), L"x=0 s=off"},
        {zipAes, L"x=7 m=Deflate64 fb=64 em=AES256"},
        {sevenAes, L"x=5 0=LZMA 0d=4194304b 0fb=32 he=on mt=on s=on"},
        {Settings(L"Zip", L"Deflate", 0), L"x=0"},
        // Levels go by their names, whatever their position in the format's own list.
        {Settings(L"GZip", L"Deflate", 0), L"x=5 m=Deflate fb=32"},
        {Settings(L"GZip", L"Deflate", 2), L"x=9 m=Deflate fb=128"},
        {Settings(L"BZip2", L"BZip2", 0), L"x=1 m=BZip2 d=102400b"},
        {Settings(L"BZip2", L"BZip2", 2), L"x=5 m=BZip2 d=921600b"},
        {Settings(L"BZip2", L"BZip2", 4), L"x=9 m=BZip2 d=921600b"},
        {ownSizes, L"x=5 0=Other 0d=123456b 0fb=99 s=off"},
        {tarVolumes, L"x=0"},
    };
    // The message names format, method and level, since the expected strings alone do not say
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.expected), Describe(BuildCompressionProperties(c.settings)))
            << Utf8(c.settings.formatName) << " " << Utf8(c.settings.methodName) << " " << c.settings.levelIndex;
}

// A tree that compresses differently at every level.
class CompressionWrite : public ::testing::Test {
protected:
    // Runs once for the suite: every test writes its archives beside src in this one folder, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        std::string text;
        unsigned state = 7;
        const char* words[] = {"alpha", "beta", "gamma", "delta", "archive", "engine", "volume", "header"};
        // Words and numbers 0 to 999 come from a fixed-seed generator, so the text repeats words
        // yet varies, and its size and every archive size are the same on each run; it grows to at
        // least 400000 bytes.
        while (text.size() < 400000) {
            state = state * 1103515245u + 12345u;
            text += words[(state >> 16) % 8];
            text += std::to_string((state >> 8) % 1000);
            text += ' ';
        }
        ASSERT_TRUE(WriteFileBytes(Source() + L"\\doc.txt", text));
        // second.txt is 50000 bytes of doc.txt from offset 1000, placed in a subfolder so
        // multi-file formats also get a folder item.
        ASSERT_TRUE(WriteFileBytes(Source() + L"\\sub\\second.txt", text.substr(1000, 50000)));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::wstring Source() { return *dir_ / L"src"; }
    static std::wstring Out(const std::wstring& name) { return *dir_ / name; }

    // Creates an archive of the tree; the callback answers passwords with `password`.
    static bool Make(const std::wstring& archive, const CompressorProperties& settings,
                     boost::shared_ptr<ScriptedCallback>& callback, const std::wstring& password = L"") {
        // The callback is replaced on each call, so the caller's pointer always shows the trace of
        // this write alone, even when Make fails.
        callback.reset(new ScriptedCallback());
        callback->password = password;
        auto object = NewArchive();
        ArchiveFileList files = FilesOf(Source(), L"");
        // GZip and BZip2 hold a single stream, so the list is cut to doc.txt under its bare name.
        if (settings.formatName == L"GZip" || settings.formatName == L"BZip2")  // one file only
            files.assign(1, std::make_pair(Source() + L"\\doc.txt", std::wstring(L"doc.txt")));
        return object->Create(archive, files, settings, callback);
    }

    // A raw pointer so the folder lives from SetUpTestSuite to TearDownTestSuite rather than per
    // test.
    static TempDir* dir_;
};

TempDir* CompressionWrite::dir_ = nullptr;

// levelCount is how many level indexes the row offers; they are tried from 0 upward.
struct LevelCase {
    const wchar_t* format;
    const wchar_t* extension;
    const wchar_t* method;
    int levelCount;
    const char* storedMethod;   // what 7zz shows at level Store, when the row has it
    const char* methodShown;    // prefix of the method 7zz shows otherwise; empty: not shown
};

TEST_F(CompressionWrite, EveryMethodAndLevelIsWrittenAsAsked) {
    const LevelCase cases[] = {
        {L"7z", L"7z", L"LZMA", 6, "Copy", "LZMA:"},
        {L"7z", L"7z", L"PPMd", 6, "Copy", "PPMD:"},
        {L"7z", L"7z", L"BZip2", 6, "Copy", "BZip2"},
        {L"Zip", L"zip", L"Deflate", 6, "Store", "Deflate"},
        {L"Zip", L"zip", L"Deflate64", 6, "Store", "Deflate64"},
        {L"Zip", L"zip", L"BZip2", 6, "Store", "BZip2"},
        {L"GZip", L"gz", L"Deflate", 3, nullptr, ""},
        {L"BZip2", L"bz2", L"BZip2", 5, nullptr, ""},
        {L"Tar", L"tar", L"", 1, nullptr, ""},
    };
    // The raw size of doc.txt is the yardstick for whether a level stored or compressed.
    const uint64_t docSize = FileSizeOf(Source() + L"\\doc.txt");
    // The PPMd order 7zz must show for each level index; index 0 is stored as Copy, so its entry
    // is never read.
    const int ppmdOrders[] = {0, 4, 4, 6, 16, 32};
    for (const LevelCase& c : cases) {
        std::vector<uint64_t> packed;
        for (int level = 0; level < c.levelCount; ++level) {
            // For example, the 7z LZMA row at level 2 writes 7z-LZMA-2.7z.
            const std::wstring name = std::wstring(c.format) + L"-" + c.method + L"-" + std::to_wstring(level) +
                                      L"." + c.extension;
            SCOPED_TRACE(Utf8(name));
            boost::shared_ptr<ScriptedCallback> callback;
            ASSERT_TRUE(Make(Out(name), Settings(c.format, c.method, level), callback)) << Utf8(callback->Trace());
            // A whole write reports exactly Start and then a successful Finish, with no error or
            // password calls between them.
            EXPECT_EQ(L"Start Finish:1", callback->Trace());
            RunResult test = Run7zz("t " + Q(Out(name)));
            EXPECT_EQ(0, test.exitCode) << test.output;

            // Keys are item paths as 7zz prints them, with '/' separators.
            auto items = ListSlt(Out(name));
            const bool singleFile = std::wstring(c.format) == L"GZip" || std::wstring(c.format) == L"BZip2";
            if (singleFile) {
                ASSERT_EQ(1u, items.size());
                // The one file, as 7zz extracts it, byte for byte.
                const std::wstring extracted = Out(name + L"-x");
                // -y answers 7zz's prompts and -o sets the output folder; the extracted tree must
                // hold exactly one file equal to doc.txt.
                RunResult x = Run7zz("x -y -o" + Q(extracted) + " " + Q(Out(name)));
                ASSERT_EQ(0, x.exitCode) << x.output;
                const Tree tree = ReadTree(extracted);
                ASSERT_EQ(1u, tree.size());
                EXPECT_TRUE(ReadFileBytes(Source() + L"\\doc.txt") == tree.begin()->second.bytes);
            } else {
                ASSERT_TRUE(items.count("doc.txt"));
                ASSERT_TRUE(items.count("sub/second.txt"));
                ASSERT_TRUE(items.count("sub"));
            }
            // For single-file formats the only listed item is doc.txt, under whatever name 7zz
            // gives it.
            const auto& doc = singleFile ? items.begin()->second : items["doc.txt"];
            // A missing Method reads as empty.
            const std::string method = doc.count("Method") ? doc.at("Method") : "";
            // Rows with Store must show their stored method exactly at index 0. Otherwise the
            // method must start with methodShown. GZip, BZip2 and Tar have an empty methodShown,
            // so their method is not checked.
            if (c.storedMethod && level == 0) {
                EXPECT_EQ(c.storedMethod, method);
            } else if (*c.methodShown) {
                EXPECT_EQ(0u, method.find(c.methodShown)) << method;
                // For example, PPMd at level 3 must show PPMD:o6:.
                if (std::wstring(c.method) == L"PPMd")
                    EXPECT_EQ(0u, method.find("PPMD:o" + std::to_string(ppmdOrders[level]) + ":")) << method;
            }
            packed.push_back(FileSizeOf(Out(name)));
        }
        // Tar has one level, so it has nothing to compare.
        if (c.levelCount > 1 && std::wstring(c.method) != L"PPMd") {  // PPMd's orders suit texts differently
            // The fastest level that compresses at all packs worse than the strongest one.
            const size_t fastest = c.storedMethod ? 1 : 0;
            EXPECT_GT(packed[fastest], packed.back()) << Utf8(c.format) << " " << Utf8(c.method);
            // Multi-file archives also hold second.txt, so for them this asks more than halving
            // doc.txt alone.
            EXPECT_LT(packed.back(), docSize / 2) << Utf8(c.format) << " " << Utf8(c.method);
        }
        // A stored multi-file archive holds second.txt and headers besides doc.txt, so it is
        // larger than doc.txt.
        if (c.storedMethod) EXPECT_GT(packed[0], docSize) << Utf8(c.format) << " stores";
    }
}

TEST_F(CompressionWrite, OwnDictionaryAndWordSizesReachTheCoder) {
    boost::shared_ptr<ScriptedCallback> callback;
    CompressorProperties lzma = Settings(L"7z", L"LZMA", 3);
    lzma.dictionarySize = 65536;
    ASSERT_TRUE(Make(Out(L"dict.7z"), lzma, callback)) << Utf8(callback->Trace());
    // 7zz shows the dictionary as a power of two, so 65536 bytes appears as LZMA:16.
    EXPECT_EQ("LZMA:16", ListSlt(Out(L"dict.7z"))["doc.txt"]["Method"]);

    CompressorProperties ppmd = Settings(L"7z", L"PPMd", 3);
    ppmd.wordSize = 8;
    ppmd.dictionarySize = 1 << 20;
    ASSERT_TRUE(Make(Out(L"order.7z"), ppmd, callback)) << Utf8(callback->Trace());
    // wordSize shows as the PPMd order o8, and the 1 << 20 dictionary as mem20.
    EXPECT_EQ("PPMD:o8:mem20", ListSlt(Out(L"order.7z"))["doc.txt"]["Method"]);
}

TEST_F(CompressionWrite, SolidAndMultithreadedSevenZip) {
    for (bool solid : {false, true}) {
        boost::shared_ptr<ScriptedCallback> callback;
        CompressorProperties settings = Settings(L"7z", L"LZMA", 3);
        settings.solid = solid;
        settings.multithreaded = true;
        const std::wstring name = Out(solid ? L"solid.7z" : L"nonsolid.7z");
        ASSERT_TRUE(Make(name, settings, callback)) << Utf8(callback->Trace());
        auto archive = ArchiveSlt(name);
        // Solid puts both files in one block; non-solid gives each of the two files its own, so
        // Blocks reads 2.
        EXPECT_EQ(solid ? "+" : "-", archive["Solid"]);
        EXPECT_EQ(solid ? "1" : "2", archive["Blocks"]);
    }
}

struct EncryptionCase {
    const wchar_t* name;
    const wchar_t* format;
    const wchar_t* method;
    int encryptionMethod;
    bool encryptHeaders;
    const char* methodShown;
};

TEST_F(CompressionWrite, EncryptedArchivesCannotBeReadWithoutThePassword) {
    // On 7z, encryptionMethod 0 and 1 both give 7zAES; on Zip, 0 gives ZipCrypto and 1 gives
    // AES-256.
    const EncryptionCase cases[] = {
        {L"aes.7z", L"7z", L"LZMA", 0, false, "LZMA:19 7zAES:19"},
        {L"aes-method.7z", L"7z", L"LZMA", 1, false, "LZMA:19 7zAES:19"},
        {L"headers.7z", L"7z", L"PPMd", 0, true, "PPMD:o6:mem23 7zAES:19"},
        {L"aes.zip", L"Zip", L"Deflate", 1, false, "AES-256 Deflate"},
        {L"zipcrypto.zip", L"Zip", L"Deflate", 0, false, "ZipCrypto Deflate"},
    };
    const Tree source = ReadTree(Source());
    for (const EncryptionCase& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        CompressorProperties settings = Settings(c.format, c.method, 3);
        settings.encrypt = true;
        settings.encryptionMethod = c.encryptionMethod;
        settings.encryptHeaders = c.encryptHeaders;
        boost::shared_ptr<ScriptedCallback> callback;
        ASSERT_TRUE(Make(Out(c.name), settings, callback, L"s3cret")) << Utf8(callback->Trace());
        // The handler must have asked at least once, and the callback answered with s3cret.
        EXPECT_GE(callback->passwordRequests, 1);

        const std::string archive = Q(Out(c.name));
        EXPECT_NE(0, Run7zz("t -pwrong " + archive).exitCode);
        EXPECT_NE(0, Run7zz("x -y -pwrong -o" + Q(Out(std::wstring(c.name) + L"-wrong")) + " " + archive).exitCode);
        RunResult listing = Run7zz("l -pwrong " + archive);
        // Only with header encryption are the names hidden, so only then must a listing with the
        // wrong password fail.
        if (c.encryptHeaders)
            EXPECT_NE(0, listing.exitCode) << "names readable without the password";
        else
            EXPECT_EQ(0, listing.exitCode) << listing.output;

        // The right password is needed here even to list headers.7z.
        auto items = ListSlt(Out(c.name), "-ps3cret");
        EXPECT_EQ("+", items["doc.txt"]["Encrypted"]);
        EXPECT_EQ(c.methodShown, items["doc.txt"]["Method"]);
        const std::wstring extracted = Out(std::wstring(c.name) + L"-x");
        RunResult x = Run7zz("x -y -ps3cret -o" + Q(extracted) + " " + archive);
        ASSERT_EQ(0, x.exitCode) << x.output;
        // Compares the whole extracted tree with src as read before the loop.
        ExpectSameTree(source, ReadTree(extracted));
    }
}

// Every property list the engine can build for a row of the compressor table is taken by that
// format's handler in this format library: default settings never make a write fail.
TEST(CompressionProperties, EveryFormatTakesEveryPropertyItIsSent) {
    // Each handler below is created fresh from this registry, so properties applied in one case
    // cannot carry into the next.
    auto registry = CCodecs::LoadFrom(BinDir());
    struct Row {
        const wchar_t* format;
        std::vector<const wchar_t*> methods;
        int levels;
        bool encrypts;
    };
    const Row rows[] = {
        {L"7z", {L"LZMA", L"PPMd", L"BZip2"}, 6, true},
        {L"Zip", {L"Deflate", L"Deflate64", L"BZip2"}, 6, true},
        {L"GZip", {L"Deflate"}, 3, false},
        {L"BZip2", {L"BZip2"}, 5, false},
        {L"Tar", {L""}, 1, false},
    };
    // The rows the user is offered encryption on are the formats the engine encrypts.
    const auto table = BuildCompressorTable(*registry.Get());
    // The table's canEncrypt must agree with FormatCanEncrypt for every offered row.
    for (const CompressorInfo& offered : *table)
        EXPECT_EQ(offered.canEncrypt, FormatCanEncrypt(offered.name)) << Utf8(offered.name);
    for (const Row& row : rows) {
        const int formatIndex = registry->FindWritableFormat(row.format);
        ASSERT_GE(formatIndex, 0) << Utf8(row.format);
        EXPECT_EQ(row.encrypts, FormatCanEncrypt(registry->Formats()[formatIndex].Name)) << Utf8(row.format);
        for (const wchar_t* method : row.methods) {
            // Level -1 is tried ahead of each valid index.
            for (int level = -1; level < row.levels; ++level) {
                // Four bits give 16 combinations: bit 0 multithreaded, bit 1 self-extracting, bit
                // 2 solid and bit 3 AES encryption; for example, 13 is multithreaded, solid and
                // encrypted.
                for (int options = 0; options < 16; ++options) {
                    CompressorProperties settings = Settings(row.format, method, level);
                    settings.multithreaded = (options & 1) != 0;
                    settings.selfExtracting = (options & 2) != 0;
                    settings.solid = (options & 4) != 0;
                    if (options & 8) {
                        // Rows that cannot encrypt skip the eight combinations with bit 3.
                        if (!row.encrypts) continue;
                        settings.encrypt = true;
                        settings.encryptionMethod = 1;
                        // Header encryption is asked only of 7z; Zip refuses it, as
                        // RefusedSettingsWriteNoArchive checks.
                        settings.encryptHeaders = std::wstring(row.format) == L"7z";
                    }
                    handles::ComPtr<IInArchive> handler;
                    ASSERT_EQ(S_OK, registry->CreateHandler(formatIndex, handler.Put()));
                    const CompressionPropertyList list = BuildCompressionProperties(settings);
                    // The message prints the whole list, so a refused property can be found.
                    EXPECT_EQ(S_OK, ApplyCompressionProperties(handler.Get(), list))
                        << Utf8(row.format) << " " << Utf8(method) << " " << level << ": " << Utf8(Describe(list));
                }
            }
        }
    }
}

TEST_F(CompressionWrite, MultithreadedArchivesOfEveryFormatAreWhole) {
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {
        {L"7z", L"7z"}, {L"Zip", L"zip"}, {L"GZip", L"gz"}, {L"BZip2", L"bz2"}, {L"Tar", L"tar"}};
    for (const auto& row : rows) {
        const std::wstring name = std::wstring(L"mt.") + row.second;
        SCOPED_TRACE(Utf8(name));
        // Tar offers only index 0; the others take index 1, all with an empty method name.
        CompressorProperties settings = Settings(row.first, L"", std::wstring(row.first) == L"Tar" ? 0 : 1);
        settings.multithreaded = true;
        boost::shared_ptr<ScriptedCallback> callback;
        ASSERT_TRUE(Make(Out(name), settings, callback)) << Utf8(callback->Trace());
        EXPECT_EQ(L"Start Finish:1", callback->Trace());
        RunResult test = Run7zz("t " + Q(Out(name)));
        EXPECT_EQ(0, test.exitCode) << test.output;
    }
}

TEST_F(CompressionWrite, EncryptionOfAFormatWithoutItWritesNothing) {
    // These handlers never ask for a password: written anyway, the archive would be plain.
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {{L"GZip", L"gz"}, {L"BZip2", L"bz2"}, {L"Tar", L"tar"}};
    for (const auto& row : rows) {
        const std::wstring name = std::wstring(L"clear.") + row.second;
        SCOPED_TRACE(Utf8(name));
        CompressorProperties settings = Settings(row.first, L"", 0);
        settings.encrypt = true;
        boost::shared_ptr<ScriptedCallback> callback;
        EXPECT_FALSE(Make(Out(name), settings, callback, L"s3cret"));
        // The trace has no Start: only ReportError and a failed Finish.
        EXPECT_EQ(L"ReportError:4 Finish:0", callback->Trace());
        EXPECT_EQ(0, callback->passwordRequests);
        EXPECT_FALSE(Exists(Out(name)));
        // Neither the archive nor its .~rvtmp working file may remain.
        EXPECT_FALSE(Exists(Out(name + L".~rvtmp")));
    }
}

TEST_F(CompressionWrite, RefusedSettingsWriteNoArchive) {
    // Header encryption asked of a format without it: no archive rather than a readable one.
    CompressorProperties settings = Settings(L"Zip", L"Deflate", 3);
    settings.encrypt = true;
    settings.encryptHeaders = true;
    boost::shared_ptr<ScriptedCallback> callback;
    EXPECT_FALSE(Make(Out(L"refused.zip"), settings, callback, L"s3cret"));
    // The same refusal trace as for formats without encryption, with no Start.
    EXPECT_EQ(L"ReportError:4 Finish:0", callback->Trace());
    EXPECT_FALSE(Exists(Out(L"refused.zip")));
    EXPECT_FALSE(Exists(Out(L"refused.zip.~rvtmp")));
}

} // namespace
