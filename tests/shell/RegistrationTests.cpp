// RavoShell.dll registered with regsvr32 in a Wine prefix of this test's own (a copy of the
// session's registry over the same drive), its keys read with reg, and the console host creating
// the class through that registration as a file manager does.
#include "RavoShellIds.h"
#include "ShellTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <map>
#include <sstream>

namespace {

using testsupport::RunResult;
using testsupport::ShellQuote;
using testsupport::UnixPath;
using testsupport::Utf8;

std::string Windows(const std::wstring& path) { return ShellQuote(Utf8(path)); }

// A Wine prefix of its own: the session's registry files copied, its drive and devices shared;
// a wineserver of its own runs while it lives.
class PrivatePrefix {
public:
    PrivatePrefix() : unix_(UnixPath(folder_.Path()) + "/prefix")
    {
        const RunResult made = testsupport::RunUnix(
            "mkdir -p " + ShellQuote(unix_) + " && cp \"$WINEPREFIX\"/*.reg \"$WINEPREFIX\"/.update-timestamp " +
            ShellQuote(unix_) + "/ && ln -s \"$WINEPREFIX/drive_c\" " + ShellQuote(unix_ + "/drive_c") +
            " && ln -s \"$WINEPREFIX/dosdevices\" " + ShellQuote(unix_ + "/dosdevices") + " && WINEPREFIX=" +
            ShellQuote(unix_) + " \"$WINESERVER\" -p </dev/null >/dev/null 2>&1");
        ready_ = made.exitCode == 0;
        madeOutput_ = made.output;
    }
    ~PrivatePrefix() { testsupport::RunUnix("WINEPREFIX=" + ShellQuote(unix_) + " \"$WINESERVER\" -k"); }

    bool Ready() const { return ready_; }
    const std::string& Why() const { return madeOutput_; }

    // Runs a Windows program (its arguments already quoted for the shell) in the prefix.
    RunResult Run(const std::string& programAndArguments) const
    {
        return testsupport::RunUnix("WINEPREFIX=" + ShellQuote(unix_) + " \"$WINE\" " + programAndArguments);
    }

    // The output of "reg query <key>" (with /s: and every key below it) for each key; empty for a
    // key that is not there.
    std::map<std::string, std::string> Query(const std::vector<std::string>& keys, bool below = true) const
    {
        std::string script;
        for (const std::string& key : keys)
            script += "echo '@@" + key + "'; WINEPREFIX=" + ShellQuote(unix_) + " \"$WINE\" reg query " +
                      ShellQuote(key) + (below ? " /s" : "") + " 2>/dev/null | tr -d '\\r'; ";
        const std::string output = testsupport::RunUnix(script).output;
        std::map<std::string, std::string> found;
        for (const std::string& key : keys) {
            const size_t start = output.find("@@" + key + "\n");
            if (start == std::string::npos) continue;
            const size_t body = start + key.size() + 3;
            const size_t end = output.find("@@", body);
            found[key] = output.substr(body, end == std::string::npos ? std::string::npos : end - body);
        }
        return found;
    }

private:
    testsupport::TempDir folder_;
    std::string unix_;
    bool ready_ = false;
    std::string madeOutput_;
};

const std::string kClass = "{4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13}";
const std::string kLibrary = "{5E90A7C3-1B4D-4E28-8F6A-3D2C7B91E045}";
const std::string kApplication = "{7A1D3C55-2E8F-4B06-A3C9-51E7B2D0F864}";

std::vector<std::string> RegisteredKeys()
{
    return {"HKCR\\*\\ShellEx\\ContextMenuHandlers\\Ravo",
            "HKCR\\Folder\\ShellEx\\ContextMenuHandlers\\Ravo",
            "HKCR\\Ravo.file\\shellex\\DropHandler",
            "HKCR\\AppID\\" + kApplication,
            "HKCR\\AppID\\RavoShell.DLL",
            "HKCR\\RavoShell.RavoShellExt.1",
            "HKCR\\RavoShell.RavoShellExt",
            "HKCR\\CLSID\\" + kClass,
            "HKCR\\TypeLib\\" + kLibrary};
}

std::vector<std::string> KeptKeys() { return {"HKCR\\*", "HKCR\\Folder", "HKCR\\AppID", "HKCR\\CLSID"}; }

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void ExpectRegistered(const std::map<std::string, std::string>& keys, const std::string& module)
{
    for (const std::string& key : RegisteredKeys()) ASSERT_TRUE(keys.count(key) && !keys.at(key).empty()) << key;
    for (const char* handler : {"HKCR\\*\\ShellEx\\ContextMenuHandlers\\Ravo", "HKCR\\Folder\\ShellEx\\ContextMenuHandlers\\Ravo",
                                "HKCR\\Ravo.file\\shellex\\DropHandler"})
        EXPECT_TRUE(Holds(keys.at(handler), "(Default)    REG_SZ    " + kClass)) << handler << keys.at(handler);
    const std::string& clsid = keys.at("HKCR\\CLSID\\" + kClass);
    EXPECT_TRUE(Holds(clsid, "(Default)    REG_SZ    RavoShellExt Class")) << clsid;
    EXPECT_TRUE(Holds(clsid, "AppID    REG_SZ    " + kApplication)) << clsid;
    EXPECT_TRUE(Holds(clsid, "InprocServer32\n    (Default)    REG_SZ    " + module + "\n    ThreadingModel    REG_SZ    Apartment"))
        << clsid;
    EXPECT_TRUE(Holds(clsid, "ProgID\n    (Default)    REG_SZ    RavoShell.RavoShellExt.1")) << clsid;
    EXPECT_TRUE(Holds(clsid, "VersionIndependentProgID\n    (Default)    REG_SZ    RavoShell.RavoShellExt")) << clsid;
    EXPECT_TRUE(Holds(clsid, "\\Programmable\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, "TypeLib\n    (Default)    REG_SZ    " + kLibrary)) << clsid;
    EXPECT_TRUE(Holds(keys.at("HKCR\\AppID\\" + kApplication), "(Default)    REG_SZ    RavoShell"));
    EXPECT_TRUE(Holds(keys.at("HKCR\\AppID\\RavoShell.DLL"), "AppID    REG_SZ    " + kApplication));
    EXPECT_TRUE(Holds(keys.at("HKCR\\RavoShell.RavoShellExt"), "CurVer\n    (Default)    REG_SZ    RavoShell.RavoShellExt.1"));
    EXPECT_TRUE(Holds(keys.at("HKCR\\RavoShell.RavoShellExt.1"), "CLSID\n    (Default)    REG_SZ    " + kClass));
    EXPECT_TRUE(Holds(keys.at("HKCR\\TypeLib\\" + kLibrary), "RavoShell 1.0 Type Library"));
    EXPECT_TRUE(Holds(keys.at("HKCR\\TypeLib\\" + kLibrary), module));
}

TEST(Registration, RegsvrWritesTheKeysTheHostCreatesTheClassAndUnregisteringRemovesThem)
{
    PrivatePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Why();
    const std::wstring module = testsupport::BinDir() + L"\\RavoShell.dll";
    // regsvr32 -s -i registers and then calls DllInstall, as the settings page does; twice is harmless.
    for (const char* switches : {"/s", "/s /i"}) {
        const RunResult registered = prefix.Run("regsvr32 " + std::string(switches) + " " + Windows(module));
        ASSERT_EQ(0, registered.exitCode) << switches << registered.output;
    }
    std::vector<std::string> keys = RegisteredKeys();
    ExpectRegistered(prefix.Query(keys), Utf8(module));

    // The host plays the file manager for each selection of the table.
    const std::wstring host = testsupport::BinDir() + L"\\..\\tests\\ShellHost.exe";
    const RunResult hosted = prefix.Run(
        Windows(host) + " --probe 'D:\\work\\report.doc' 'D:\\in\\photos.zip' 'D:\\a\\x.zip|D:\\a\\y.7z' "
                        "'E:\\one.txt|E:\\two.txt' 'D:\\a\\x.zip|D:\\a\\notes.txt' 'E:\\'");
    ASSERT_EQ(0, hosted.exitCode) << hosted.output;
    std::istringstream lines(hosted.output);
    std::vector<int> used;
    std::vector<std::string> texts;
    std::map<std::string, std::string> probes;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word, value;
        words >> word >> value;
        if (word == "menu") used.push_back(std::stoi(value));
        else if (word == "item") texts.push_back(line);
        else probes[word] = value;
    }
    EXPECT_EQ("0x00000000", probes["create"]) << hosted.output;
    EXPECT_EQ((std::vector<int>{5, 6, 9, 5, 5, 0}), used) << hosted.output;
    const std::string height = std::to_string(::GetSystemMetrics(SM_CYMENU));
    const std::string photos = Utf8((boost::wformat(shelltest::ResourceText(IDS_SHELL_EXTRACT_TO_FOLDER)) % L"photos").str());
    const std::string one = Utf8((boost::wformat(shelltest::ResourceText(IDS_SHELL_ADD_TO_ZIP)) % L"one").str());
    bool photosSeen = false, oneSeen = false;
    for (const std::string& item : texts) {
        EXPECT_TRUE(Holds(item, " " + height + " ")) << item;
        EXPECT_FALSE(Holds(item, "(not drawn)")) << item;
        photosSeen = photosSeen || Holds(item, "item 4 ") && Holds(item, photos);
        oneSeen = oneSeen || Holds(item, "item 2 ") && Holds(item, one);
    }
    EXPECT_TRUE(photosSeen) << hosted.output;
    EXPECT_TRUE(oneSeen) << hosted.output;
    // One type information read from the registered library, no names; IPersist alone is not answered.
    EXPECT_EQ("0x00000000", probes["dispatch"]);
    EXPECT_EQ("1", probes["typeinfo-count"]);
    EXPECT_EQ("0x00000000", probes["typeinfo"]);
    EXPECT_EQ("0x80020006", probes["names"]);   // DISP_E_UNKNOWNNAME
    EXPECT_EQ("0x80004002", probes["persist"]); // E_NOINTERFACE

    const RunResult unregistered = prefix.Run("regsvr32 /s /u " + Windows(module));
    ASSERT_EQ(0, unregistered.exitCode) << unregistered.output;
    keys.insert(keys.end(), {"HKCR\\Interface\\{8B3F6D21-9C47-4A15-B2E8-60D4A1F7C39E}"});
    for (const auto& key : prefix.Query(keys)) EXPECT_EQ("", key.second) << key.first;
    for (const auto& key : prefix.Query(KeptKeys(), false)) EXPECT_NE("", key.second) << key.first;
    const RunResult gone = prefix.Run(Windows(host) + " 'D:\\in\\photos.zip'");
    EXPECT_TRUE(Holds(gone.output, "create 0x80040154")) << gone.output;   // REGDB_E_CLASSNOTREG
}

} // namespace
