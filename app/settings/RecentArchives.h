// The list of recently opened or created archives: a popup of the main menu and "Recents.xml".
// GUI thread only.
#pragma once

#include <windows.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class IRecentArchives {
public:
    // Makes the path the newest entry.
    virtual void Add(const std::wstring& path) = 0;
    // Removes the entry shown under the menu command id.
    virtual void Remove(unsigned int commandId) = 0;
    // The stored path shown under the command id; empty for an id that shows no entry.
    virtual std::wstring GetPath(unsigned int commandId) = 0;
    virtual ~IRecentArchives() = default;
};

const unsigned int kFirstRecentCommand = 0xE110;   // the newest entry; 16 ids in all

class RecentArchives : public IRecentArchives {
public:
    // The list never owns the menu, which may be null. The maximum is kept within 2 to 16.
    RecentArchives(HMENU popup, int maximum, const std::wstring& settingsFolder);

    void Add(const std::wstring& path) override;
    void Remove(unsigned int commandId) override;
    std::wstring GetPath(unsigned int commandId) override;

private:
    static const size_t kMaxPathLength = 259;

    void Put(const std::wstring& path);
    int IndexOf(unsigned int commandId) const;
    void RebuildMenu();
    void LoadList();
    // Writing the list is a convenience: a failure changes nothing for the caller.
    void SaveList() noexcept;

    std::vector<std::wstring> entries_;   // oldest first
    int maximum_;
    HMENU menu_;
    std::wstring emptyText_;
    std::wstring listPath_;
};

// The list of the main menu: kept in "Recents.xml" beside the settings file that the setting
// manager has loaded.
boost::shared_ptr<IRecentArchives> CreateRecentArchives(HMENU popup, int maximum);
// The same with the folder of the list file given; an empty folder keeps no file.
boost::shared_ptr<IRecentArchives> CreateRecentArchives(HMENU popup, int maximum, const std::wstring& settingsFolder);
