/*
 * Hands out compression choices: a maker installed through SetCompressionChoiceMaker builds each
 * one. Without a maker, a fixed choice of the compressor's first method and default level is used,
 * and its Run does nothing.
 */
#include "ICompressionChoice.h"

#include <atomic>

namespace {

// Stands in while no dialog is installed.
class FixedCompressionChoice : public ICompressionChoice {
public:
    explicit FixedCompressionChoice(const CompressorInfo& compressor) : level_(compressor.defaultLevel)
    {
        if (!compressor.methods.empty()) method_ = compressor.methods.front();
        // A default level outside the level list leaves the level name empty, so the description
        // reads "method, ".
        if (level_ >= 0 && static_cast<size_t>(level_) < compressor.levels.size())
            levelName_ = compressor.levels[level_];
    }
    void Run() override {}
    unsigned GetLevelIndex() const override { return static_cast<unsigned>(level_); }
    std::wstring GetMethodName() const override { return method_; }
    std::wstring GetDescription() const override { return method_ + L", " + levelName_; }

private:
    std::wstring method_;
    int level_;
    std::wstring levelName_;
};

std::atomic<CompressionChoiceMaker> g_maker{nullptr};

} // namespace

std::unique_ptr<ICompressionChoice> MakeCompressionChoice(const CompressorInfo& compressor)
{
    // The maker is read at each call, so one installed later serves only choices made afterwards.
    if (CompressionChoiceMaker maker = g_maker.load()) return maker(compressor);
    return std::unique_ptr<ICompressionChoice>(new FixedCompressionChoice(compressor));
}

void SetCompressionChoiceMaker(CompressionChoiceMaker maker)
{
    g_maker.store(maker);
}
