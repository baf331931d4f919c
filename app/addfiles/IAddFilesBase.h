// The face of the add-files dialog and of the dropped-files dialog, through which the add
// logic presets and reads them. The six option boxes, in order: encrypt, include hidden and
// system files, store full paths, keep subfolders, only files with the archive attribute,
// and a sixth that is only stored.
#pragma once

#include <string>
#include <vector>

class IAddFilesBase {
public:
    virtual ~IAddFilesBase() = default;

    // Runs the dialog modally: 1 when confirmed (or finished by its handler), 2 when cancelled.
    virtual int DoModal(const std::wstring& initialFolder) = 0;
    // The number written in the volume-size box; 0 while splitting is off or for no number.
    virtual double GetVolumeSize() = 0;
    // The chosen preset; the number of presets + 1 for a size of the user's own; -1 when none
    // is chosen and while splitting is off.
    virtual int GetVolumeSizeIndex() = 0;
    // Full paths of the chosen files and folders, in the dialog's order, with backslashes.
    virtual void GetSelectedFiles(std::vector<std::wstring>& files) = 0;
    virtual bool GetEncrypt() = 0;
    virtual bool GetIncludeHidden() = 0;
    virtual bool GetStoreFullPaths() = 0;
    virtual bool GetIncludeSubfolders() = 0;
    virtual bool GetArchiveAttributeOnly() = 0;
    virtual bool GetOptionBit5() = 0;
    virtual int GetAddMode() = 0;
    virtual void SetEncrypt(bool on) = 0;
    virtual void SetIncludeHidden(bool on) = 0;
    virtual void SetStoreFullPaths(bool on) = 0;
    virtual void SetIncludeSubfolders(bool on) = 0;
    virtual void SetArchiveAttributeOnly(bool on) = 0;
    virtual void SetOptionBit5(bool on) = 0;
    virtual void SetAddMode(int mode) = 0;
    // Whether the options for a typed name with wildcards are offered.
    virtual void EnableMaskOptions(bool enable) = 0;
    virtual void SetInfoText(const std::wstring& text) = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    // Appends one entry to the volume-size box.
    virtual void AddVolumeSizePreset(int stringId, const std::wstring& text) = 0;
    virtual void EnableSplit(bool enable) = 0;
    virtual void EnableEncryption(bool enable) = 0;
};
