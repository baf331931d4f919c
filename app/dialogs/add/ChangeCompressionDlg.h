// The compression choice of one format: owns the compression dialog for the format's
// compressor, presets it with the choice remembered for the format, and remembers a new choice
// after OK.
#pragma once

#include "addfiles/ICompressionChoice.h"
#include "CompressorInfo.h"

#include <memory>
#include <string>

class ChangeCompressionDlgImpl;

class ChangeCompressionDlg : public ICompressionChoice {
public:
    explicit ChangeCompressionDlg(const CompressorInfo& compressor);
    ~ChangeCompressionDlg() override;
    ChangeCompressionDlg(const ChangeCompressionDlg&) = delete;
    ChangeCompressionDlg& operator=(const ChangeCompressionDlg&) = delete;

    // Shows the dialog over the active window; after OK the choice is remembered for the format.
    void Run() override;
    unsigned GetLevelIndex() const override;
    std::wstring GetMethodName() const override;
    // "method, level" as the add-files dialogs show it.
    std::wstring GetDescription() const override;

private:
    std::unique_ptr<ChangeCompressionDlgImpl> dialog_;
    std::wstring formatName_;
};
