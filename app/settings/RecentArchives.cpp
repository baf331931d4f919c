/*
 * Keeps the list of recently opened archives, oldest first and newest last, and mirrors it in a
 * popup menu. The menu shows the newest entry under the first command id. Every change goes
 * through Put or an erase, then RebuildMenu, then SaveList, so the menu, the list and the
 * Recents.xml file stay in step. Loading reads the file through the checked vector reader and
 * replays each path through Put, which applies the same truncation, dedup and size limit as new
 * entries.
 */
#include "RecentArchives.h"

#include "PropertySerialization.h"
#include "SettingManager.h"
#include "XmlFile.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <algorithm>
#include <sstream>

boost::shared_ptr<IRecentArchives> CreateRecentArchives(HMENU popup, int maximum) {
    return CreateRecentArchives(popup, maximum, GetSettingsFileFolder());
}

boost::shared_ptr<IRecentArchives> CreateRecentArchives(HMENU popup, int maximum, const std::wstring& settingsFolder) {
    return boost::shared_ptr<IRecentArchives>(new RecentArchives(popup, maximum, settingsFolder));
}

RecentArchives::RecentArchives(HMENU popup, int maximum, const std::wstring& settingsFolder)
    : maximum_(std::min(16, std::max(2, maximum))), menu_(popup),
      listPath_(settingsFolder.empty() ? std::wstring() : settingsFolder + L"/Recents.xml") {
    if (menu_) {
        wchar_t text[260] = {};
        // The menu's placeholder item gives the text shown when the list is empty.
        if (GetMenuStringW(menu_, kFirstRecentCommand, text, 260, MF_BYCOMMAND) > 0) emptyText_ = text;
    }
    if (emptyText_.empty()) emptyText_ = L"(empty)";
    LoadList();
}

void RecentArchives::Add(const std::wstring& path) {
    std::wstring native = path;
    // Both separators are made backslashes, so an archive opened as "c:/a.zip" and as "c:\a.zip"
    // becomes one entry.
    std::replace(native.begin(), native.end(), L'/', L'\\');
    Put(native);
    SaveList();
}

void RecentArchives::Remove(unsigned int commandId) {
    const int index = IndexOf(commandId);
    if (index >= 0) {
        entries_.erase(entries_.begin() + index);
        RebuildMenu();
    }
    // Written even when the id matched no entry.
    SaveList();
}

std::wstring RecentArchives::GetPath(unsigned int commandId) {
    const int index = IndexOf(commandId);
    return index >= 0 ? entries_[index] : std::wstring();
}

int RecentArchives::IndexOf(unsigned int commandId) const {
    if (commandId < kFirstRecentCommand) return -1;
    // Ids count from the newest: with 3 entries, kFirstRecentCommand gives index 2, +2 gives 0,
    // and +3 gives -1.
    const long long index =
        static_cast<long long>(entries_.size()) - 1 - static_cast<long long>(commandId - kFirstRecentCommand);
    return index >= 0 && index < static_cast<long long>(entries_.size()) ? static_cast<int>(index) : -1;
}

void RecentArchives::Put(const std::wstring& path) {
    const std::wstring entry = path.substr(0, kMaxPathLength);
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const std::wstring& e) { return lstrcmpiW(e.c_str(), entry.c_str()) == 0; });
    if (same != entries_.end()) entries_.erase(same);
    // When the list is full, the oldest entry at the front makes room.
    if (static_cast<int>(entries_.size()) >= maximum_) entries_.erase(entries_.begin());
    entries_.push_back(entry);
    RebuildMenu();
}

void RecentArchives::RebuildMenu() {
    if (!menu_) return;
    const int count = GetMenuItemCount(menu_);
    int position = count < 0 ? 0 : count;
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu_, i) == kFirstRecentCommand) {
            position = i;
            break;
        }
    }
    // The items after the first slot are removed by id; the first slot stays as an anchor that
    // keeps the position.
    for (int id = 1; id < maximum_; ++id) DeleteMenu(menu_, kFirstRecentCommand + id, MF_BYCOMMAND);

    if (entries_.empty()) {
        InsertMenuW(menu_, position, MF_BYPOSITION | MF_STRING | MF_GRAYED, kFirstRecentCommand, emptyText_.c_str());
        // The new placeholder is inserted before the old first slot, which is then deleted at the
        // following position.
        DeleteMenu(menu_, position + 1, MF_BYPOSITION);
        return;
    }
    const int n = static_cast<int>(entries_.size());
    for (int k = 1; k <= n; ++k) {
        // Menu numbers start at &1 for the newest entry, entries_[n - 1].
        const std::wstring text = L"&" + std::to_wstring(k) + L" " + entries_[n - k];
        InsertMenuW(menu_, position + k - 1, MF_BYPOSITION | MF_STRING, kFirstRecentCommand + k - 1, text.c_str());
    }
    // The n insertions pushed the old first slot down to position + n, where it is deleted.
    DeleteMenu(menu_, position + n, MF_BYPOSITION);
}

void RecentArchives::LoadList() {
    std::wstring text;
    if (ReadXmlFile(listPath_, text) != EXmlFileRead::Ok) return;
    std::vector<std::wstring> stored;
    try {
        std::wistringstream stream(text);
        boost::archive::xml_wiarchive archive(stream);
        Detail::CheckedVector<std::wstring> list(stored);
        archive >> boost::serialization::make_nvp("ArchivesList", list);
    } catch (const std::exception&) {
        return;   // a damaged list is forgotten
    }
    // Only a list read whole is taken; of a long one the last (newest) entries stay.
    for (const std::wstring& path : stored) Put(path);
}

void RecentArchives::SaveList() noexcept {
    if (listPath_.empty()) return;
    try {
        std::wostringstream stream;
        {
            // The inner scope ends the archive before the text is taken, since the archive writes
            // its closing tags when destroyed.
            boost::archive::xml_woarchive archive(stream);
            archive << boost::serialization::make_nvp("ArchivesList", static_cast<const std::vector<std::wstring>&>(entries_));
        }
        WriteXmlFileReplacing(listPath_, stream.str());
    } catch (...) {
        // The list and the menu already hold the change; the file catches up with the next one.
    }
}
