// The compression choice of one format, as the add logic asks for it: the choice remembered
// for the format is preset, and a new choice is remembered after OK.
#pragma once

#include "CompressorInfo.h"

#include <memory>
#include <string>

class ICompressionChoice {
public:
    virtual ~ICompressionChoice() = default;
    // Lets the user choose over the active window.
    virtual void Run() = 0;
    virtual unsigned GetLevelIndex() const = 0;
    virtual std::wstring GetMethodName() const = 0;
    // "method, level" as the add-files dialogs show it.
    virtual std::wstring GetDescription() const = 0;
};

// The compression dialog for a compressor. The dialog comes from the dialogs' library, which
// installs its maker when it is linked into a program; without it the compressor's first method
// and default level stand and cannot be changed.
using CompressionChoiceMaker = std::unique_ptr<ICompressionChoice> (*)(const CompressorInfo& compressor);
std::unique_ptr<ICompressionChoice> MakeCompressionChoice(const CompressorInfo& compressor);
void SetCompressionChoiceMaker(CompressionChoiceMaker maker);
