// The extension's handler: which commands a selection gets, with which texts, and how its
// owner-drawn items are measured and drawn.
#pragma once

#include "ShellHandler.h"

namespace ravoshell {

class ContextMenu final : public ShellHandler {
public:
    explicit ContextMenu(IResourceProvider& provider) : ShellHandler(provider) {}

    // Replaces the selection and its items.
    void SetFiles(const std::vector<std::wstring>& files) override;
    void DrawItem(HDC dc, RECT rect, uint32_t itemId, bool selected) override;
    void MeasureItem(uint32_t& width, uint32_t& height, uint32_t itemId) override;
    std::wstring GetTopLabel() override;
    int32_t GetIconId() override;

private:
    void AddGroup();
    void ExtractGroup();
    std::wstring Formatted(int32_t textId, const std::wstring& name);
};

// How many of the paths have the extension of an archive the engine reads (and does not exclude).
size_t CountArchives(const std::vector<std::wstring>& paths, IResourceProvider& provider);

} // namespace ravoshell
