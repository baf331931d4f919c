// The program's shortcuts for all users: one on the common desktop, and a folder "Ravo" in the
// common programs menu with the program, its licence and its uninstaller, each where the
// program folder has it.
#pragma once

#include <string>
#include <vector>

struct ShortcutInfo {
    std::wstring linkPath;       // the .lnk file
    std::wstring targetPath;
    std::wstring arguments;      // empty for none
    std::wstring iconLocation;   // empty for none; icon index 0
};

// Writes one .lnk file; COM must be initialised on the calling thread.
bool CreateShortcutFile(const std::wstring& linkPath, const std::wstring& targetPath, const std::wstring& arguments,
                        const std::wstring& iconLocation);

// The two sets, for a program in exeDir (with its trailing separator) and the common desktop
// and programs folders.
std::vector<ShortcutInfo> DesktopShortcuts(const std::wstring& exeDir, const std::wstring& commonDesktop);
std::vector<ShortcutInfo> ProgramMenuShortcuts(const std::wstring& exeDir, const std::wstring& commonPrograms);

// One set of shortcuts, made and removed as a whole.
class ShortcutSet {
public:
    // removeFolder: the set lives in a folder of its own, made and removed with it. Only the
    // shortcuts whose target exists belong to the set.
    ShortcutSet(const std::vector<ShortcutInfo>& shortcuts, bool removeFolder);

    bool AllExist() const;
    // The first file or folder that could not be made or removed is kept with its system
    // error; failedPath stays empty when everything went.
    void Create(std::wstring& failedPath, unsigned long& error) const;
    void Remove(std::wstring& failedPath, unsigned long& error) const;

private:
    std::wstring FolderOfSet() const;

    std::vector<ShortcutInfo> shortcuts_;
    bool removeFolder_;
};
