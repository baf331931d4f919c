// What the tests of the settings dialog and the associations share: the platform they choose
// (administrator or not, the Windows version, the program folder, the association object),
// the settings file in a folder of its own, a parent window for the pages, and the class keys they change, put back afterwards.
#pragma once

#include "integration/ConfigPlatform.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dialogtest {
class Watcher;
}

namespace configtest {

class TestPlatform : public IConfigPlatform {
public:
    TestPlatform();
    ~TestPlatform() override;
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    bool IsAdministrator() override { return administrator; }
    bool IsVistaOrLater() override { return vista; }
    std::wstring GetProgramFolder() override { return programFolder; }
    handles::ComPtr<IApplicationAssociationRegistration> CreateAssociationRegistration() override;

    bool administrator = true;
    bool vista = true;
    std::wstring programFolder;   // the deliverables' folder
    // The object handed out; without one, the system's.
    handles::ComPtr<IApplicationAssociationRegistration> registration;

private:
    IConfigPlatform* previous_;
};

// Loads Lexorn.dll as the resource library and the settings from a folder of this program's
// own (once per process); the settings are put back to their defaults.
void PrepareProcess();
std::wstring SettingsFilePath();
std::string SettingsFileText();
// The element's "value" text in the settings file, e.g. Setting("neverShowFileAssocDlg").
std::string StoredValue(const std::string& element);

// Runs what is queued now (the pages' posted loading among it).
void PumpPending();

// A hidden top-level window, the parent of pages made in a test.
class PageParent {
public:
    PageParent();
    ~PageParent();
    PageParent(const PageParent&) = delete;
    PageParent& operator=(const PageParent&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// Chooses the folder in the system's folder browser and presses its OK; the selection is set
// again until the browser's tree shows it.
void ChooseFolder(dialogtest::Watcher& watcher, HWND browser, const std::wstring& folder);

bool IsChecked(HWND control);
void SetChecked(HWND control, bool checked);
// Clicks the button as a user does: its state changes (for automatic boxes), then its dialog hears.
void Click(HWND button);
bool IsEnabled(HWND control);

// Class keys below HKEY_CLASSES_ROOT.
bool ClassKeyExists(const std::wstring& key);
std::wstring ClassDefault(const std::wstring& key);
void SetClassDefault(const std::wstring& key, const std::wstring& value);
void DeleteClassKey(const std::wstring& key);

// Remembers the class keys (their existence and default value) and puts them back when it goes.
class KeptClassKeys {
public:
    explicit KeptClassKeys(const std::vector<std::wstring>& keys);
    ~KeptClassKeys();
    KeptClassKeys(const KeptClassKeys&) = delete;
    KeptClassKeys& operator=(const KeptClassKeys&) = delete;

private:
    struct Kept {
        std::wstring key;
        bool existed;
        bool hadValue;
        std::wstring value;
    };
    std::vector<Kept> kept_;
};

// The class keys of every archive type the program may take, the first volume, and the ProgID.
std::vector<std::wstring> ArchiveClassKeys();

} // namespace configtest
