// The program's shortcuts for all users: one on the common desktop, and a folder "Ravo" in the
// common programs menu with the program, its licence and its uninstaller, each where the
// program folder has it. A check box of the General page stands for each set: checked when
// every shortcut of the set exists.
#pragma once

#include "PageLogic.h"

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

class ShortcutExchanger : public IExchangeLogic {
public:
    // removeFolder: the set lives in a folder of its own, made and removed with it. Only the
    // shortcuts whose target exists belong to the set.
    ShortcutExchanger(IPageLogic& page, int id, const std::vector<ShortcutInfo>& shortcuts, bool removeFolder);
    ShortcutExchanger(const ShortcutExchanger&) = delete;
    ShortcutExchanger& operator=(const ShortcutExchanger&) = delete;

    // Checked and missing: the set is written; cleared and present: it goes. Writes no setting.
    // A file or folder that cannot be made or removed is reported once, in a message box.
    void Exchange(bool save) override;
    bool AllShortcutsExist() const;

private:
    std::wstring FolderOfSet() const;
    void Create(std::wstring& failedPath, unsigned long& error) const;
    void Remove(std::wstring& failedPath, unsigned long& error) const;

    IPageLogic& page_;
    int id_;
    std::vector<ShortcutInfo> shortcuts_;
    bool removeFolder_;
};
