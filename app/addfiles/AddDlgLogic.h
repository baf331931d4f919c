// The logic behind the add-files dialog and the dropped-files dialog, free of windows: presets
// the dialog from the settings and stores its options back, turns the chosen files and folders
// into the items to add, asks for a password when encrypting, turns the volume-size choice
// into bytes, and keeps the compression settings of the run. GUI thread only.
#pragma once

#include "IAddDlgLogic.h"
#include "IAddFilesBase.h"
#include "ICompressionChoice.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class AddDlgLogic : public IAddDlgLogic {
public:
    explicit AddDlgLogic(const boost::shared_ptr<IAddFilesBase>& dialog);
    ~AddDlgLogic() override;
    AddDlgLogic(const AddDlgLogic&) = delete;
    AddDlgLogic& operator=(const AddDlgLogic&) = delete;

    void Init(const CompressorInfo& compressor, bool splitAllowed) override;
    bool DoModal() override;
    bool MakeItem(const std::wstring& path, AddItem& item, const std::wstring& base) override;
    bool CheckHiddenSystem(const std::wstring& path) override;
    bool CheckArchiveAttribute(const std::wstring& path) override;
    bool Apply() override;
    void ChangeCompression() override;
    AddItemList GetFiles() override { return files_; }
    CompressorProperties GetCompressorProperties() override { return properties_; }
    void ClearFiles() override { files_.clear(); }
    void AddFile(const AddItem& item) override { files_.push_back(item); }
    // Takes the compression dialog's method and level into the settings of the run.
    virtual void UpdateCompression();
    // The archive named now is of another format: the compression choice and whether it can
    // encrypt follow that format, while the options the user set stay. The run's own format
    // changes nothing.
    void FollowFormat(const CompressorInfo& compressor);

    void UpdateInfoText();
    void FillVolumePresets();
    // The text with its first '.' replaced by the decimal point of number formatting.
    static void LocalizeDecimalPoint(const std::wstring& text, std::wstring& out);
    void AddIfAccepted(const std::wstring& path, const std::wstring& base);

private:
    void CollectChosenEntries(const std::vector<std::wstring>& chosen);
    // The format of the run, with its compression choice shown.
    void TakeFormat(const CompressorInfo& compressor);
    // Whether the format encrypts, on the Encrypt box: enabled, or cleared and disabled.
    void ShowEncryption(const CompressorInfo& compressor);

    boost::shared_ptr<IAddFilesBase> dialog_;
    std::unique_ptr<ICompressionChoice> compression_;
    AddItemList files_;
    CompressorProperties properties_;
};
