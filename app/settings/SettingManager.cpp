/*
 * Holds the process-wide settings manager and its reading and writing of the settings file through
 * Boost XML archives. GetSettingManager creates the manager lazily without a lock and registers
 * its deletion at exit. Load stores the path first, then parses the file into the nine sections in
 * the order serialize lists them. When reading or parsing fails, Load falls back to Save, which
 * rewrites the file from the values in memory. Save serialises under one process-wide lock and
 * turns a stream failure or a Win32 error into SettingsWriteError. The path has its own mutex, so
 * GetPath can be called from any thread.
 */
#include "SettingManager.h"

#include "SettingsSerialization.h"
#include "SettingsWriteError.h"
#include "XmlFile.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Read without a lock on the fast path and changed only by interlocked exchanges.
ISettingManager* volatile g_manager = nullptr;

// Saves are serialised: each one writes a complete file and moves it over the old one.
std::mutex g_saveLock;

// Swaps in null before deleting, so the object is deleted once and g_manager stops pointing at it.
void DestroyManagerAtExit() {
    delete static_cast<ISettingManager*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_manager), nullptr));
}

} // namespace

ISettingManager* GetSettingManager() {
    if (ISettingManager* existing = g_manager) return existing;
    // Two threads may both get here; each builds its own manager.
    ISettingManager* created = new SettingManager();
    // Only the thread whose compare-exchange still sees null installs its object; a losing thread
    // deletes its own and returns the winner's.
    void* previous =
        InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&g_manager), created, nullptr);
    if (previous) {
        delete created;
        return static_cast<ISettingManager*>(previous);
    }
    // Only the winner registers the handler, so it is registered once.
    std::atexit(&DestroyManagerAtExit);
    return created;
}

std::wstring GetSettingsFileFolder() {
    // The process-wide manager is always a SettingManager.
    const std::wstring path = static_cast<SettingManager*>(GetSettingManager())->GetPath();
    // Either separator counts: "C:\Prog\settings.xml" gives "C:\Prog", while a bare "settings.xml"
    // gives an empty folder.
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

template <class Archive>
void SettingManager::serialize(Archive& ar, unsigned int) {
    // Element names and order make up the file layout; reading walks the same sequence, so both
    // directions follow this list.
    ar & boost::serialization::make_nvp("general", general_);
    ar & boost::serialization::make_nvp("view", view_);
    ar & boost::serialization::make_nvp("folders", folders_);
    ar & boost::serialization::make_nvp("archiver", archiver_);
    ar & boost::serialization::make_nvp("viewer", viewer_);
    ar & boost::serialization::make_nvp("shellInt", shellIntegration_);
    ar & boost::serialization::make_nvp("appState", appState_);
    ar & boost::serialization::make_nvp("update", update_);
    ar & boost::serialization::make_nvp("dontShowDialogs", dontShowAgain_);
}

SettingManager::SettingManager() {
    GetAutoSaveHelperObject().Enable();
}

std::wstring SettingManager::GetPath() {
    // Returns a copy taken under pathLock_, never a reference to path_.
    std::lock_guard<std::mutex> lock(pathLock_);
    return path_;
}

void SettingManager::Load(const std::wstring& path) {
    {
        // Stored before reading, so the fallback Save below and every later Save write to this
        // path even when reading fails.
        std::lock_guard<std::mutex> lock(pathLock_);
        path_ = path;
    }
    std::wstring text;
    const EXmlFileRead read = ReadXmlFile(path, text);
    if (read == EXmlFileRead::Ok && ReadFrom(text)) return;
    // Missing, unreadable or damaged: what was read stays, the rest keeps its defaults.
    Save();
}

bool SettingManager::ReadFrom(const std::wstring& text) {
    try {
        std::wistringstream stream(text);
        boost::archive::xml_wiarchive archive(stream);
        // The XML reader accepts any version; a file of a newer library may be laid out otherwise.
        if (archive.get_library_version() > boost::archive::BOOST_ARCHIVE_VERSION()) return false;
        // The root name must match the one Save writes.
        archive >> boost::serialization::make_nvp("root", *this);
        return true;
    } catch (const boost::archive::archive_exception&) {
        return false;
    }
}

void SettingManager::Save() {
    // Held across serialising and writing, so two saves never interleave their file writes.
    std::lock_guard<std::mutex> lock(g_saveLock);
    const std::wstring path = GetPath();
    std::wostringstream stream;
    {
        // The archive writes its closing tags when destroyed, so stream.str() is complete only
        // after this block.
        boost::archive::xml_woarchive archive(stream);
        archive << boost::serialization::make_nvp("root", static_cast<const SettingManager&>(*this));
    }
    // A stream failure has no system code; 0 makes the report fall back to the exception's text.
    if (!stream) throw SettingsWriteError(path, 0);
    const DWORD error = WriteXmlFileReplacing(path, stream.str());
    if (error != ERROR_SUCCESS) throw SettingsWriteError(path, error);
}

bool SettingManager::IsDefault() {
    return general_.IsDefault() && view_.IsDefault() && folders_.IsDefault() && archiver_.IsDefault() &&
           viewer_.IsDefault() && shellIntegration_.IsDefault() && appState_.IsDefault() && update_.IsDefault() &&
           dontShowAgain_.IsDefault();
}

void SettingManager::ResetToDefaults() {
    general_.ResetToDefaults();
    view_.ResetToDefaults();
    folders_.ResetToDefaults();
    archiver_.ResetToDefaults();
    viewer_.ResetToDefaults();
    shellIntegration_.ResetToDefaults();
    appState_.ResetToDefaults();
    update_.ResetToDefaults();
    dontShowAgain_.ResetToDefaults();
}
