// What the add-files dialog fronts ask of the logic behind them.
#pragma once

#include "CompressorInfo.h"
#include "CompressorProperties.h"

#include <string>
#include <utility>
#include <vector>

// A file to add: its path on disk and its name inside the archive.
using AddItem = std::pair<std::wstring, std::wstring>;
using AddItemList = std::vector<AddItem>;

class IAddDlgLogic {
public:
    virtual ~IAddDlgLogic() = default;

    // Presets the dialog for the format; may run more than once.
    virtual void Init(const CompressorInfo& compressor, bool splitAllowed) = 0;
    // Runs the dialog; true when confirmed. The options are stored only then.
    virtual bool DoModal() = 0;
    // Fills item for an accepted path; base is the folder the names are formed below.
    virtual bool MakeItem(const std::wstring& path, AddItem& item, const std::wstring& base) = 0;
    virtual bool CheckHiddenSystem(const std::wstring& path) = 0;
    virtual bool CheckArchiveAttribute(const std::wstring& path) = 0;
    // Collects the items, asks for a password when encrypting, takes the volume size;
    // true when the dialog may close.
    virtual bool Apply() = 0;
    virtual void ChangeCompression() = 0;
    virtual AddItemList GetFiles() = 0;
    virtual CompressorProperties GetCompressorProperties() = 0;
    virtual void ClearFiles() = 0;
    virtual void AddFile(const AddItem& item) = 0;
};
