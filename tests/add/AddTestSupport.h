// Stand-ins for the windows of the add-files and archive-name dialogs, so that their fronts
// can be driven without windows, and the set-up the tests of this folder share.
#pragma once

#include "dialogs/add/ICompressAddFilesDlg.h"
#include "dialogs/add/ICreateArchiveDlg.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace addtest {

// Lexorn.dll as the resource module, the engine's folder, COM on this thread.
void PrepareProgram();

// The archive's item paths as 7zz lists them, sorted, folders with a trailing "/" (marked by
// "Folder = +" in some formats, by the directory attribute in others).
std::vector<std::string> Listing(const std::wstring& archive);

// The archive-name dialog's window: its DoModal runs the script, which plays the user.
class FakeCreateArchiveDlg : public ICreateArchiveDlg {
public:
    using Script = std::function<int(FakeCreateArchiveDlg&)>;

    explicit FakeCreateArchiveDlg(ICreateArchiveDlgHandler* handler, bool open) : handler(handler), open(open) {}

    int DoModal() override { return script ? script(*this) : 2; }
    std::wstring GetFileName() override { return fileName; }
    void SetFileName(const std::wstring& name) override { proposedNames.push_back(name); }
    void SetFilters(const std::wstring& list) override;
    void AddFilter(const std::wstring& name, const std::wstring& pattern) override
    {
        filters.emplace_back(name, pattern);
    }
    void SetFilterIndex(int number) override
    {
        filterIndex = number;
        filterIndexCalls.push_back(number);
    }
    int GetFilterIndex() override { return filterIndex; }
    HWND GetWindow() override { return nullptr; }
    void SetFolderAndFileName(const std::wstring& folderArgument, const std::wstring& nameArgument) override
    {
        startFolder = folderArgument;
        startName = nameArgument;
        ++startCalls;
    }

    // The user picks a filter (the window tells its handler) or confirms a name.
    void ChooseFilter(int number)
    {
        filterIndex = number;
        handler->OnTypeChange(number);
    }
    bool Confirm(const std::wstring& path)
    {
        fileName = path;
        return handler->OnOk();
    }

    ICreateArchiveDlgHandler* handler;
    bool open;
    Script script;
    std::wstring fileName;
    std::vector<std::pair<std::wstring, std::wstring>> filters;
    int filterIndex = 0;
    std::vector<int> filterIndexCalls;
    std::vector<std::wstring> proposedNames;
    std::wstring startFolder;
    std::wstring startName;
    int startCalls = 0;
};

// Installs FakeCreateArchiveDlg windows for its lifetime; the last one made is at hand.
class FakeArchiveNameWindows {
public:
    FakeArchiveNameWindows();
    FakeCreateArchiveDlg& Last() { return *last_; }
    // The script of every window made from now on.
    FakeCreateArchiveDlg::Script script;

private:
    FakeCreateArchiveDlg* last_ = nullptr;
    CreateArchiveDlgMakerReplacement replacement_;
};

// The add-files dialog's window: its DoModal runs the script, which plays the user through the
// handler, as the window's buttons would.
class FakeCompressAddFilesDlg : public ICompressAddFilesDlg {
public:
    using Script = std::function<int(FakeCompressAddFilesDlg&)>;

    FakeCompressAddFilesDlg(ICompressAddFilesDlgHandler& handler, bool multiSelect)
        : handler(handler), multiSelect(multiSelect)
    {
    }

    int DoModal(const std::wstring& folder) override
    {
        initialFolder = folder;
        return script ? script(*this) : 2;
    }
    double GetVolumeSize() override { return volumeSize; }
    int GetVolumeSizeIndex() override { return volumeIndex; }
    void GetSelectedFiles(std::vector<std::wstring>& files) override { files = selected; }
    bool GetEncrypt() override { return encrypt; }
    bool GetIncludeHidden() override { return includeHidden; }
    bool GetStoreFullPaths() override { return fullPaths; }
    bool GetIncludeSubfolders() override { return subfolders; }
    bool GetArchiveAttributeOnly() override { return archiveAttribute; }
    bool GetOptionBit5() override { return optionBit5; }
    int GetAddMode() override { return addMode; }
    void SetEncrypt(bool on) override { encrypt = on; }
    void SetIncludeHidden(bool on) override { includeHidden = on; }
    void SetStoreFullPaths(bool on) override { fullPaths = on; }
    void SetIncludeSubfolders(bool on) override { subfolders = on; }
    void SetArchiveAttributeOnly(bool on) override { archiveAttribute = on; }
    void SetOptionBit5(bool on) override { optionBit5 = on; }
    void SetAddMode(int mode) override { addMode = mode; }
    void EnableMaskOptions(bool enable) override { maskOptions = enable; }
    void SetInfoText(const std::wstring& text) override { infoText = text; }
    void SetTitle(const std::wstring& text) override { title = text; }
    void AddVolumeSizePreset(int, const std::wstring& text) override { presets.push_back(text); }
    void EnableSplit(bool enable) override { splitAllowed = enable; }
    void EnableEncryption(bool enable) override { encryptionAllowed = enable; }
    HWND GetWindow() override { return nullptr; }
    std::wstring GetTypedName() override { return typedName; }
    std::wstring GetCurrentFolder() override { return currentFolder; }

    // The mode button: the mask add, then the commit; true when the dialog would close.
    bool PressModeButton()
    {
        handler.OnAddByMask();
        return handler.OnCommit();
    }

    ICompressAddFilesDlgHandler& handler;
    bool multiSelect;
    Script script;
    std::wstring initialFolder;
    double volumeSize = 0;
    int volumeIndex = -1;
    std::vector<std::wstring> selected;
    bool encrypt = false, includeHidden = false, fullPaths = false, subfolders = false;
    bool archiveAttribute = false, optionBit5 = false;
    int addMode = 0;
    bool maskOptions = true;
    std::wstring infoText, title;
    std::vector<std::wstring> presets;
    bool splitAllowed = false, encryptionAllowed = false;
    std::wstring typedName, currentFolder;
};

} // namespace addtest
