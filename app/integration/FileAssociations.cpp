/*
 * Decides which archive extensions may be offered, reads who owns each one now, and changes
 * ownership by one of two routes chosen per call through NewRoad. ApplyFileAssociations drives a
 * change. It compares the stored positions with those in force, has RestoreAllAssociations record
 * each type's current owner and hand types back, then associates each wanted position again. It
 * adds the first volume when a companion source was taken. Remembered owners live in the
 * prevAssociations settings map keyed by dotted extension. Positions in fileAssociations index the
 * list from GetAssociableExtensions, so that list's order must stay stable.
 */
#include "FileAssociations.h"

#include "ConfigPlatform.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"

#include <shlobj.h>

#include <algorithm>
#include <set>

namespace {

// IsExcludedExtension matches these without regard to case; "001" is here too, so the first volume
// is never offered as a choice.
const wchar_t* const kExcluded[] = {L"bzip2", L"rpm", L"001", L"jar", L"xpi", L"chi", L"chq",
                                    L"hxi",   L"hxr", L"hxq", L"hxw", L"lit", L"cpio", L"deb",
                                    L"lzh",   L"lha", L"tbz2", L"chw", L"hxs", L"exe", L"chm"};
// This is the offer order: stored positions index the filtered form of this list, and engine
// extensions missing here are never offered.
const wchar_t* const kOfferOrder[] = {L"zip", L"rar", L"7z",  L"iso", L"arj", L"gz",  L"gzip", L"tbz",
                                      L"tgz", L"tar", L"bz2", L"cab", L"tpz", L"z",   L"taz"};
// Associating one of these also associates the first volume of a set.
const wchar_t* const kCompanionSources[] = {L"zip", L"7z", L"gz", L"gzip", L"tbz", L"tgz", L"tar"};
const wchar_t kFirstVolume[] = L"001";

Settings::ShellIntegration& ShellSettings()
{
    return GetSettingManager()->GetShellIntegration();
}

bool NewRoad()
{
    return GetConfigPlatform().IsVistaOrLater();
}

handles::RegKey OpenKey(HKEY root, const std::wstring& path, REGSAM access = KEY_READ)
{
    handles::RegKey key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, access, key.Put()) != ERROR_SUCCESS) key.Reset();
    return key;
}

// Creates missing keys along the path; the byte count includes the terminator, so "abc" writes 8
// bytes.
bool SetDefaultValue(HKEY root, const std::wstring& path, const std::wstring& value)
{
    handles::RegKey key;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr,
                          key.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    return ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// The default value of a class key, at most 260 characters; empty when there is none.
std::wstring ReadDefaultValue(HKEY root, const std::wstring& path)
{
    handles::RegKey key = OpenKey(root, path);
    if (!key) return std::wstring();
    // The size passed leaves the last character untouched, so the text stays terminated; a longer
    // value makes the query fail and yields empty.
    wchar_t value[261] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::wstring();
    return std::wstring(value);
}

// An application the association object knows by this name.
bool IsRegisteredApplication(const std::wstring& name)
{
    // Per-user registrations are checked before machine-wide ones; only the value's existence
    // matters, not its data.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        handles::RegKey key = OpenKey(root, L"Software\\RegisteredApplications");
        if (key && ::RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

void AnnounceAssociationChange()
{
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

template <size_t N>
bool IsOneOf(const std::wstring& extension, const wchar_t* const (&list)[N])
{
    return std::find(std::begin(list), std::end(list), extension) != std::end(list);
}

} // namespace

std::wstring GetApplicationName()
{
    static const std::wstring name = LoadResourceString(IDS_PROGRAM_NAME);
    return name;
}

std::wstring GetAssociationProgId()
{
    static const std::wstring progId = GetApplicationName() + L".file";
    return progId;
}

bool IsExcludedExtension(const std::wstring& extension)
{
    for (const wchar_t* excluded : kExcluded)
        if (::_wcsicmp(extension.c_str(), excluded) == 0) return true;
    return false;
}

std::wstring ToDottedExtension(const std::wstring& extension)
{
    return !extension.empty() && extension[0] == L'.' ? extension : L"." + extension;
}

std::vector<std::wstring> ChooseAssociableExtensions(const std::vector<std::wstring>& engineExtensions)
{
    // The set drops duplicates, and the lookup below stays exact: an engine "ZIP" would not match
    // "zip".
    std::set<std::wstring> supported;
    for (const std::wstring& extension : engineExtensions)
        if (!IsExcludedExtension(extension)) supported.insert(extension);
    std::vector<std::wstring> offered;
    for (const wchar_t* extension : kOfferOrder)
        if (supported.count(extension)) offered.push_back(extension);
    return offered;
}

std::vector<std::wstring> GetAssociableExtensions()
{
    boost::shared_ptr<std::vector<std::wstring>> engine = GetSupportedExtensions();
    return ChooseAssociableExtensions(engine ? *engine : std::vector<std::wstring>());
}

bool EnsureAssociationProgId()
{
    const std::wstring program = GetConfigPlatform().GetProgramFolder() + L"\\Ravo.exe";
    const std::wstring progId = GetAssociationProgId();
    // Stops at the first write that fails, so a false result may leave earlier keys written.
    return SetDefaultValue(HKEY_CLASSES_ROOT, progId, LoadResourceString(IDS_ARCHIVE_FILE_TYPE)) &&
           SetDefaultValue(HKEY_CLASSES_ROOT, progId + L"\\DefaultIcon", program + L",0") &&
           SetDefaultValue(HKEY_CLASSES_ROOT, progId + L"\\shell\\open\\command", L"\"" + program + L"\" \"%1\"");
}

std::wstring QueryCurrentDefault(const std::wstring& dottedExtension)
{
    // The older road reads HKEY_CLASSES_ROOT\.ext, whose default value is the owning ProgID.
    if (!NewRoad()) return ReadDefaultValue(HKEY_CLASSES_ROOT, dottedExtension);
    handles::ComPtr<IApplicationAssociationRegistration> registration =
        GetConfigPlatform().CreateAssociationRegistration();
    LPWSTR owner = nullptr;
    // A failed query or a null owner gives empty; the caller frees the owner string with
    // CoTaskMemFree.
    if (!registration ||
        FAILED(registration->QueryCurrentDefault(dottedExtension.c_str(), AT_FILEEXTENSION, AL_EFFECTIVE, &owner)) ||
        !owner)
        return std::wstring();
    std::wstring result(owner);
    ::CoTaskMemFree(owner);
    return result;
}

bool IsExtensionAssociated(const std::wstring& extension)
{
    const std::wstring dotted = ToDottedExtension(extension);
    // The older road compares with the ProgID; the newer one asks by application name.
    if (!NewRoad()) return QueryCurrentDefault(dotted) == GetAssociationProgId();
    handles::ComPtr<IApplicationAssociationRegistration> registration =
        GetConfigPlatform().CreateAssociationRegistration();
    BOOL isDefault = FALSE;
    return registration &&
           SUCCEEDED(registration->QueryAppIsDefault(dotted.c_str(), AT_FILEEXTENSION, AL_EFFECTIVE,
                                                     GetApplicationName().c_str(), &isDefault)) &&
           isDefault;
}

bool AssociateExtension(const std::wstring& extension)
{
    // Types the program already owns return true without touching the registry.
    if (IsExtensionAssociated(extension)) return true;
    const std::wstring dotted = ToDottedExtension(extension);
    // On the older road the extension names the ProgID itself, which must exist; the newer road
    // goes through the program's registration, for which the ProgID is written where it can be.
    const bool progIdMade = EnsureAssociationProgId();
    if (NewRoad()) {
        handles::ComPtr<IApplicationAssociationRegistration> registration =
            GetConfigPlatform().CreateAssociationRegistration();
        return registration &&
               SUCCEEDED(registration->SetAppAsDefault(GetApplicationName().c_str(), dotted.c_str(), AT_FILEEXTENSION));
    }
    if (!progIdMade || !SetDefaultValue(HKEY_CLASSES_ROOT, dotted, GetAssociationProgId())) return false;
    // Tells the shell the associations changed, so open windows pick up the new owner.
    AnnounceAssociationChange();
    return true;
}

void RememberPreviousAssociation(const std::wstring& extension)
{
    const std::wstring dotted = ToDottedExtension(extension);
    const std::wstring current = QueryCurrentDefault(dotted);
    std::map<std::wstring, std::wstring> previous = ShellSettings().prevAssociations.Get();
    // The program's own name or ProgID is not stored, so a repeat call keeps the earlier owner; an
    // empty current owner is stored as empty, meaning none.
    if (current != GetApplicationName() && current != GetAssociationProgId()) previous[dotted] = current;
    ShellSettings().prevAssociations.Set(previous);
}

std::wstring GetPreviousAssociation(const std::wstring& extension)
{
    const std::map<std::wstring, std::wstring> previous = ShellSettings().prevAssociations.Get();
    auto found = previous.find(ToDottedExtension(extension));
    return found == previous.end() ? std::wstring() : found->second;
}

void RestoreAssociation(const std::wstring& extension)
{
    const std::wstring dotted = ToDottedExtension(extension);
    const std::wstring owner = GetPreviousAssociation(dotted);
    // The association object takes only a registered application: another owner leaves the
    // type as it is there.
    if (NewRoad()) {
        // An empty or unregistered owner leaves the type untouched.
        if (!IsRegisteredApplication(owner)) return;
        handles::ComPtr<IApplicationAssociationRegistration> registration =
            GetConfigPlatform().CreateAssociationRegistration();
        if (registration) registration->SetAppAsDefault(owner.c_str(), dotted.c_str(), AT_FILEEXTENSION);
        return;
    }
    // The class key gets back what it named before, as it was: a class that has gone since is
    // still the user's choice, and a type that named none names none again.
    if (!IsExtensionAssociated(dotted) || owner == GetAssociationProgId()) return;
    if (SetDefaultValue(HKEY_CLASSES_ROOT, dotted, owner)) AnnounceAssociationChange();
}

bool RestoreAllAssociations()
{
    std::vector<std::wstring> extensions = GetAssociableExtensions();
    // The first volume is not in the offered list but may have been taken with a companion, so it
    // is recorded and restored too.
    extensions.push_back(kFirstVolume);
    // Owners are recorded before anything is cleared; otherwise the restore would find only the
    // cleared state.
    for (const std::wstring& extension : extensions) RememberPreviousAssociation(extension);
    if (NewRoad()) {
        handles::ComPtr<IApplicationAssociationRegistration> registration =
            GetConfigPlatform().CreateAssociationRegistration();
        // A failed clear stops before any type is restored and reports false.
        if (!registration || FAILED(registration->ClearUserAssociations())) return false;
    }
    for (const std::wstring& extension : extensions) RestoreAssociation(extension);
    return true;
}

std::vector<int> GetAssociatedExtensionIndices()
{
    const std::vector<std::wstring> extensions = GetAssociableExtensions();
    std::vector<int> indices;
    // Positions come out ascending in the associable list: with "zip", "rar", "7z" and only rar
    // owned, the result is {1}.
    for (size_t i = 0; i < extensions.size(); ++i)
        if (IsExtensionAssociated(extensions[i])) indices.push_back(static_cast<int>(i));
    return indices;
}

bool AreFileAssociationsChanged()
{
    // The vectors are compared element by element, so the same positions stored in another order
    // count as a change.
    return ShellSettings().fileAssociations.Get() != GetAssociatedExtensionIndices();
}

bool StoreFileAssociationState()
{
    const std::vector<int> current = GetAssociatedExtensionIndices();
    const bool changedOutside = ShellSettings().fileAssociations.Get() != current;
    ShellSettings().fileAssociations.Set(current);
    return changedOutside;
}

bool AreAllExtensionsAssociated()
{
    for (const std::wstring& extension : GetAssociableExtensions())
        if (!IsExtensionAssociated(extension)) return false;
    return true;
}

std::vector<std::wstring> ApplyFileAssociations()
{
    std::vector<std::wstring> refused;
    if (!AreFileAssociationsChanged()) return refused;
    const std::vector<int> wanted = ShellSettings().fileAssociations.Get();
    const std::vector<std::wstring> extensions = GetAssociableExtensions();
    // Every type is handed back first, so types no longer wanted end with their previous owner,
    // and the wanted ones are taken again below.
    RestoreAllAssociations();
    bool firstVolumeWanted = false;
    for (int position : wanted) {
        // Positions outside the current list, such as after the engine offers fewer types, are
        // skipped without being reported.
        if (position < 0 || static_cast<size_t>(position) >= extensions.size()) continue;
        const std::wstring& extension = extensions[static_cast<size_t>(position)];
        // A refused type is reported; only a type actually taken from kCompanionSources brings in
        // the first volume, whose own refusal is not reported.
        if (!AssociateExtension(extension)) refused.push_back(extension);
        else if (IsOneOf(extension, kCompanionSources)) firstVolumeWanted = true;
    }
    // The first volume goes with the types the user chose: it is not one of the choices.
    if (firstVolumeWanted) AssociateExtension(kFirstVolume);
    return refused;
}

void ReportRefusedAssociations(const std::vector<std::wstring>& refused, HWND dialog)
{
    if (refused.empty()) return;
    std::wstring types;
    // Each type gets a "*." prefix and the types are joined by commas: {"rar","iso"} gives "*.rar,
    // *.iso".
    for (const std::wstring& extension : refused) types += (types.empty() ? L"*." : L", *.") + extension;
    ShowWarning(MessageFormat(IDS_TYPES_NOT_ASSOCIATED) % types, MessageFormat(IDS_PROGRAM_NAME), MB_OK, dialog);
}
