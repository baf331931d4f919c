/*
 * Support for the configuration tests. TestPlatform installs itself as the configuration platform
 * for its lifetime and hands out a chosen association object or the system's own. PrepareProcess
 * does the per-process setup once and resets the settings on every call. The settings-file readers
 * pull the text between <value> and </value> after a named element. Registry helpers act on
 * HKEY_CLASSES_ROOT, and KeptClassKeys records each key's existence and default value when
 * constructed and puts them back when destroyed.
 */
#include "ConfigTestSupport.h"

#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

namespace configtest {

// previous_ holds the platform that was installed before, and the destructor puts it back, so
// platforms nest.
TestPlatform::TestPlatform() : programFolder(testsupport::BinDir()), previous_(SetConfigPlatform(this)) {}

TestPlatform::~TestPlatform()
{
    SetConfigPlatform(previous_);
}

handles::ComPtr<IApplicationAssociationRegistration> TestPlatform::CreateAssociationRegistration()
{
    if (registration) return registration;
    return SystemConfigPlatform().CreateAssociationRegistration();
}

void PrepareProcess()
{
    // The one-time setup: COM, common controls, resources, and a settings file in a temporary
    // folder that lives until the process ends.
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        ::CoInitialize(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&controls);
        dialogtest::UseLexornResources();
        SetResourceModule(dialogtest::LexornModule());
        static testsupport::TempDir folder;
        GetSettingManager()->Load(folder / L"Settings.xml");
    }
    // Runs on every call, so each test starts from default settings.
    GetSettingManager()->ResetToDefaults();
}

std::wstring SettingsFilePath()
{
    return GetSettingsFileFolder() + L"\\Settings.xml";
}

std::string SettingsFileText()
{
    return testsupport::ReadFileBytes(SettingsFilePath());
}

std::string StoredValue(const std::string& element)
{
    const std::string text = SettingsFileText();
    const size_t at = text.find("<" + element);
    if (at == std::string::npos) return "<missing>";
    const size_t start = text.find("<value>", at);
    const size_t end = text.find("</value>", start);
    // A missing start or end tag gives the same "<missing>" as a missing element.
    if (start == std::string::npos || end == std::string::npos) return "<missing>";
    return text.substr(start + 7, end - start - 7);
}

void PumpPending()
{
    MSG msg;
    // Dispatches only what is already queued and returns once the queue is empty; it never waits.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A hidden popup marked as a control parent, so tabbing moves into the pages placed on it.
PageParent::PageParent()
    : window_(::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"Page parent", WS_POPUP, 0, 0, 600, 500, nullptr,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
}

PageParent::~PageParent()
{
    ::DestroyWindow(window_);
}

namespace {

std::wstring SelectedTreeItem(HWND tree)
{
    wchar_t text[MAX_PATH] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    // Empty when nothing is selected or the item cannot be read.
    if (!item.hItem || !TreeView_GetItem(tree, &item)) return std::wstring();
    return text;
}

} // namespace

void ChooseFolder(dialogtest::Watcher& watcher, HWND browser, const std::wstring& folder)
{
    HWND tree = ::FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
    // The last path component. A folder with no backslash gives npos + 1 = 0, which is the whole
    // string.
    const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
    // Re-sends the selection and settles the browser, up to 100 times, until the selected tree
    // item's text matches.
    for (int attempt = 0; attempt < 100 && SelectedTreeItem(tree) != name; ++attempt) {
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        watcher.Settle(browser);
    }
    if (SelectedTreeItem(tree) != name) watcher.Fail("the folder browser does not show the folder");
    watcher.Click(browser, IDOK);
}

bool IsChecked(HWND control)
{
    return ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND control, bool checked)
{
    ::SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Click(HWND button)
{
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

bool IsEnabled(HWND control)
{
    return ::IsWindowEnabled(control) != FALSE;
}

bool ClassKeyExists(const std::wstring& key)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

namespace {

bool ReadDefault(const std::wstring& key, std::wstring& value)
{
    wchar_t buffer[1024] = {};
    // The size is in bytes and leaves one wchar_t free, so the read text always ends with a null.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

} // namespace

// Empty when the key is missing or has no string default.
std::wstring ClassDefault(const std::wstring& key)
{
    std::wstring value;
    ReadDefault(key, value);
    return value;
}

void SetClassDefault(const std::wstring& key, const std::wstring& value)
{
    ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Together the two calls leave neither the key nor anything below it. Errors, such as a missing
// key, are ignored.
void DeleteClassKey(const std::wstring& key)
{
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
}

KeptClassKeys::KeptClassKeys(const std::vector<std::wstring>& keys)
{
    for (const std::wstring& key : keys) {
        Kept kept{key, ClassKeyExists(key), false, std::wstring()};
        // The default value is read only when the key existed.
        kept.hadValue = kept.existed && ReadDefault(key, kept.value);
        kept_.push_back(kept);
    }
}

KeptClassKeys::~KeptClassKeys()
{
    for (const Kept& kept : kept_) {
        // A key that did not exist is deleted with everything created under it. One that had a
        // value gets it back. One that existed without a value loses only its default value.
        if (!kept.existed) {
            DeleteClassKey(kept.key);
        } else if (kept.hadValue) {
            SetClassDefault(kept.key, kept.value);
        } else {
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kept.key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                ::RegDeleteValueW(key, nullptr);
                ::RegCloseKey(key);
            }
        }
    }
}

std::vector<std::wstring> ArchiveClassKeys()
{
    std::vector<std::wstring> keys;
    for (const wchar_t* extension : {L"zip", L"rar", L"7z", L"iso", L"arj", L"gz", L"gzip", L"tbz", L"tgz", L"tar",
                                     L"bz2", L"cab", L"tpz", L"z", L"taz", L"001"})
        keys.push_back(std::wstring(L".") + extension);
    // Sixteen dotted archive extensions plus the program's ProgID.
    keys.push_back(L"Ravo.file");
    return keys;
}

} // namespace configtest
