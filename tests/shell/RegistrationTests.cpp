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
// a wineserver of its own runs while it lives (and ends by itself half a minute after its last
// process, should this test not get to end it).
class PrivatePrefix {
public:
    PrivatePrefix() : unix_(UnixPath(folder_.Path()) + "/prefix")
    {
        const RunResult made = testsupport::RunUnix(
            "mkdir -p " + ShellQuote(unix_) + " && cp \"$WINEPREFIX\"/*.reg \"$WINEPREFIX\"/.update-timestamp " +
            ShellQuote(unix_) + "/ && ln -s \"$WINEPREFIX/drive_c\" " + ShellQuote(unix_ + "/drive_c") +
            " && ln -s \"$WINEPREFIX/dosdevices\" " + ShellQuote(unix_ + "/dosdevices") + " && WINEPREFIX=" +
            ShellQuote(unix_) + " \"$WINESERVER\" -p30 </dev/null >/dev/null 2>&1");
        ready_ = made.exitCode == 0;
        madeOutput_ = made.output;
    }
    // The prefix goes by the system's own removal, which leaves what its links lead to alone.
    ~PrivatePrefix()
    {
        testsupport::RunUnix("WINEPREFIX=" + ShellQuote(unix_) + " \"$WINESERVER\" -k; rm -rf " + ShellQuote(unix_));
    }

    bool Ready() const { return ready_; }
    const std::string& Why() const { return madeOutput_; }

    // Runs a Windows program (its arguments already quoted for the shell) in the prefix.
    RunResult Run(const std::string& programAndArguments) const
    {
        return testsupport::RunUnix("WINEPREFIX=" + ShellQuote(unix_) + " \"$WINE\" " + programAndArguments);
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

// Keys below HKEY_CLASSES_ROOT.
std::vector<std::string> RegisteredKeys()
{
    return {"*\\ShellEx\\ContextMenuHandlers\\Ravo",
            "Folder\\ShellEx\\ContextMenuHandlers\\Ravo",
            "Ravo.file\\shellex\\DropHandler",
            "AppID\\" + kApplication,
            "AppID\\RavoShell.DLL",
            "RavoShell.RavoShellExt.1",
            "RavoShell.RavoShellExt",
            "CLSID\\" + kClass,
            "TypeLib\\" + kLibrary,
            "Interface\\{8B3F6D21-9C47-4A15-B2E8-60D4A1F7C39E}"};
}

std::vector<std::string> KeptKeys() { return {"*", "Folder", "AppID", "CLSID"}; }

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the host printed: its "@@key" sections, its menus' ids used, its item lines and the other
// "<name> <value>" lines.
struct HostOutput {
    std::map<std::string, std::string> keys;
    std::vector<int> used;
    std::vector<std::string> items;
    std::map<std::string, std::string> values;
};

HostOutput Parse(const std::string& output)
{
    HostOutput parsed;
    std::istringstream lines(output);
    std::string* section = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 2, "@@") == 0) {
            section = &parsed.keys[line.substr(2)];
            continue;
        }
        if (section && !line.empty() && (line[0] == '[' || line.find('=') != std::string::npos)) {
            *section += line + "\n";
            continue;
        }
        section = nullptr;
        std::istringstream words(line);
        std::string word, value;
        words >> word >> value;
        if (word == "menu") parsed.used.push_back(std::stoi(value));
        else if (word == "item") parsed.items.push_back(line);
        else parsed.values[word] = value;
    }
    return parsed;
}

std::string KeyArguments(const std::vector<std::string>& keys, const char* option)
{
    std::string arguments;
    for (const std::string& key : keys) arguments += std::string(" ") + option + " " + ShellQuote(key);
    return arguments;
}

void ExpectRegistered(const std::map<std::string, std::string>& keys, const std::string& module)
{
    for (const std::string& key : RegisteredKeys()) ASSERT_TRUE(keys.count(key) && !keys.at(key).empty()) << key;
    for (const char* handler : {"*\\ShellEx\\ContextMenuHandlers\\Ravo", "Folder\\ShellEx\\ContextMenuHandlers\\Ravo",
                                "Ravo.file\\shellex\\DropHandler"})
        EXPECT_TRUE(Holds(keys.at(handler), "(Default)=" + kClass)) << handler << keys.at(handler);
    const std::string clsid = keys.at("CLSID\\" + kClass);
    const std::string base = "[CLSID\\" + kClass;
    EXPECT_TRUE(Holds(clsid, base + "]\n(Default)=RavoShellExt Class\nAppID=" + kApplication + "\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, base + "\\InprocServer32]\n(Default)=" + module + "\nThreadingModel=Apartment\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, base + "\\ProgID]\n(Default)=RavoShell.RavoShellExt.1\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, base + "\\VersionIndependentProgID]\n(Default)=RavoShell.RavoShellExt\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, base + "\\Programmable]\n")) << clsid;
    EXPECT_TRUE(Holds(clsid, base + "\\TypeLib]\n(Default)=" + kLibrary + "\n")) << clsid;
    EXPECT_TRUE(Holds(keys.at("AppID\\" + kApplication), "(Default)=RavoShell\n"));
    EXPECT_TRUE(Holds(keys.at("AppID\\RavoShell.DLL"), "AppID=" + kApplication + "\n"));
    EXPECT_TRUE(Holds(keys.at("RavoShell.RavoShellExt"), "\\CurVer]\n(Default)=RavoShell.RavoShellExt.1\n"));
    EXPECT_TRUE(Holds(keys.at("RavoShell.RavoShellExt.1"), "\\CLSID]\n(Default)=" + kClass + "\n"));
    EXPECT_TRUE(Holds(keys.at("TypeLib\\" + kLibrary), "(Default)=RavoShell 1.0 Type Library\n"));
    EXPECT_TRUE(Holds(keys.at("TypeLib\\" + kLibrary), "(Default)=" + module + "\n"));
}

TEST(Registration, RegsvrWritesTheKeysTheHostCreatesTheClassAndUnregisteringRemovesThem)
{
    PrivatePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Why();
    const std::wstring module = testsupport::BinDir() + L"\\RavoShell.dll";
    const std::string host = Windows(testsupport::BinDir() + L"\\..\\tests\\ShellHost.exe");
    // regsvr32 -s -i registers and then calls DllInstall, as the settings page does; twice is harmless.
    for (const char* switches : {"/s", "/s /i"}) {
        const RunResult registered = prefix.Run("regsvr32 " + std::string(switches) + " " + Windows(module));
        ASSERT_EQ(0, registered.exitCode) << switches << registered.output;
    }

    // The host reads the keys, then plays the file manager for each selection of the table.
    const RunResult hosted = prefix.Run(
        host + KeyArguments(RegisteredKeys(), "--key") +
        " --probe 'D:\\work\\report.doc' 'D:\\in\\photos.zip' 'D:\\a\\x.zip|D:\\a\\y.7z' "
        "'E:\\one.txt|E:\\two.txt' 'D:\\a\\x.zip|D:\\a\\notes.txt' 'E:\\'");
    ASSERT_EQ(0, hosted.exitCode) << hosted.output;
    const HostOutput registered = Parse(hosted.output);
    ExpectRegistered(registered.keys, Utf8(module));

    EXPECT_EQ("0x00000000", registered.values.at("create")) << hosted.output;
    EXPECT_EQ((std::vector<int>{5, 6, 9, 5, 5, 0}), registered.used) << hosted.output;
    const std::string height = std::to_string(::GetSystemMetrics(SM_CYMENU));
    const std::string photos = Utf8((boost::wformat(shelltest::ResourceText(IDS_SHELL_EXTRACT_TO_FOLDER)) % L"photos").str());
    const std::string one = Utf8((boost::wformat(shelltest::ResourceText(IDS_SHELL_ADD_TO_ZIP)) % L"one").str());
    bool photosSeen = false, oneSeen = false;
    for (const std::string& item : registered.items) {
        EXPECT_TRUE(Holds(item, " " + height + " ")) << item;
        EXPECT_FALSE(Holds(item, "(not drawn)")) << item;
        photosSeen = photosSeen || (Holds(item, "item 4 ") && Holds(item, photos));
        oneSeen = oneSeen || (Holds(item, "item 2 ") && Holds(item, one));
    }
    EXPECT_TRUE(photosSeen) << hosted.output;
    EXPECT_TRUE(oneSeen) << hosted.output;
    // One type information read from the registered library, no names; IPersist alone is not answered.
    EXPECT_EQ("0x00000000", registered.values.at("dispatch"));
    EXPECT_EQ("1", registered.values.at("typeinfo-count"));
    EXPECT_EQ("0x00000000", registered.values.at("typeinfo"));
    EXPECT_EQ("0x80020006", registered.values.at("names"));   // DISP_E_UNKNOWNNAME
    EXPECT_EQ("0x80004002", registered.values.at("persist")); // E_NOINTERFACE

    const RunResult unregistered = prefix.Run("regsvr32 /s /u " + Windows(module));
    ASSERT_EQ(0, unregistered.exitCode) << unregistered.output;
    const RunResult after = prefix.Run(host + KeyArguments(RegisteredKeys(), "--key") +
                                       KeyArguments(KeptKeys(), "--top-key") + " 'D:\\in\\photos.zip'");
    const HostOutput gone = Parse(after.output);
    for (const std::string& key : RegisteredKeys()) EXPECT_EQ("", gone.keys.at(key)) << key;
    for (const std::string& key : KeptKeys()) EXPECT_EQ("[" + key + "]\n", gone.keys.at(key).substr(0, key.size() + 3)) << key;
    EXPECT_EQ("0x80040154", gone.values.at("create")) << after.output;   // REGDB_E_CLASSNOTREG
}

} // namespace
