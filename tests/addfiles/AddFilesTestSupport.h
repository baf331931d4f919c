// Stand-ins for the add-files dialog and for message boxes, the resource library, and a
// driver that works a real dialog of the test's thread from a second thread.
#pragma once

#include "addfiles/IAddFilesBase.h"
#include "foundation/MessageBoxPresenter.h"

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace addtest {

// Lexorn.dll from the program folder as the source of strings and dialogs.
void UseLexornResources();

// The six option boxes in their order.
enum EBox { Encrypt, IncludeHidden, StoreFullPaths, IncludeSubfolders, ArchiveAttributeOnly, OptionBit5 };

class FakeAddFilesDialog : public IAddFilesBase {
public:
    int DoModal(const std::wstring& initialFolder) override
    {
        modalFolder = initialFolder;
        ++modalRuns;
        return modalResult;
    }
    double GetVolumeSize() override { return volumeSize; }
    int GetVolumeSizeIndex() override { return volumeIndex; }
    void GetSelectedFiles(std::vector<std::wstring>& files) override
    {
        ++selectionReads;
        files = selected;
    }
    bool GetEncrypt() override { return boxes[Encrypt]; }
    bool GetIncludeHidden() override { return boxes[IncludeHidden]; }
    bool GetStoreFullPaths() override { return boxes[StoreFullPaths]; }
    bool GetIncludeSubfolders() override { return boxes[IncludeSubfolders]; }
    bool GetArchiveAttributeOnly() override { return boxes[ArchiveAttributeOnly]; }
    bool GetOptionBit5() override { return boxes[OptionBit5]; }
    int GetAddMode() override { return addMode; }
    void SetEncrypt(bool on) override { boxes[Encrypt] = on; }
    void SetIncludeHidden(bool on) override { boxes[IncludeHidden] = on; }
    void SetStoreFullPaths(bool on) override { boxes[StoreFullPaths] = on; }
    void SetIncludeSubfolders(bool on) override { boxes[IncludeSubfolders] = on; }
    void SetArchiveAttributeOnly(bool on) override { boxes[ArchiveAttributeOnly] = on; }
    void SetOptionBit5(bool on) override { boxes[OptionBit5] = on; }
    void SetAddMode(int mode) override { addMode = mode; }
    void EnableMaskOptions(bool enable) override { maskOptions = enable ? 1 : 0; }
    void SetInfoText(const std::wstring& text) override { infoText = text; }
    void SetTitle(const std::wstring& text) override { title = text; }
    void AddVolumeSizePreset(int id, const std::wstring& text) override { presets.emplace_back(id, text); }
    void EnableSplit(bool enable) override { split = enable ? 1 : 0; }
    void EnableEncryption(bool enable) override { encryption = enable ? 1 : 0; }

    int modalResult = 1;
    std::wstring modalFolder;
    int modalRuns = 0;
    double volumeSize = 0;
    int volumeIndex = -1;
    std::vector<std::wstring> selected;
    int selectionReads = 0;
    bool boxes[6] = {};
    int addMode = 0;
    int maskOptions = -1;
    std::wstring infoText;
    std::wstring title;
    std::vector<std::pair<int, std::wstring>> presets;
    int split = -1;
    int encryption = -1;
};

// Answers message boxes without a window and records them.
class RecordingPresenter : public IMessageBoxPresenter {
public:
    struct Box {
        std::wstring text;
        std::wstring caption;
        unsigned style;
    };

    RecordingPresenter();
    ~RecordingPresenter() override;

    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned style) override
    {
        boxes.push_back({text, caption, style});
        return answer;
    }
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }

    int answer = IDOK;
    std::vector<Box> boxes;

private:
    IMessageBoxPresenter* previous_;
};

// Runs a script on a thread of its own against the first visible dialog that the constructing
// thread shows; the script's failures are collected for the constructing thread. A dialog the
// script failed to end, or that is still open a minute after the script, is closed (a failure),
// so that the constructing thread does not wait in it until the test program is killed.
class DialogScript {
public:
    explicit DialogScript(std::function<void(DialogScript&, HWND)> script);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void Fail(const std::string& what);
    // Joins the script; what failed, empty when all went well.
    std::string Finish();

    // Combo box helpers that work across threads.
    static std::vector<std::wstring> ComboItems(HWND dialog, int id);
    static int ComboSelection(HWND dialog, int id);
    static void SelectComboItem(HWND dialog, int id, int index);
    static void Press(HWND dialog, int id);

private:
    bool Failed();
    // Closes the dialogs of the constructing thread once the script has failed or left one open.
    void GuardAfterScript();

    DWORD threadId_;
    HANDLE finishing_;
    std::mutex failuresLock_;
    std::string failures_;
    std::thread thread_;
    bool joined_ = false;
};

} // namespace addtest
