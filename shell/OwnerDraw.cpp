/*
 * Measures and draws the menu's owner-drawn items. MenuFontDC selects the system menu font into a
 * memory device context, so measured widths match what the menu shows. MeasureItem takes the text
 * width from it and the system menu height for the row. DrawItem fills the row, draws the icon
 * vertically centred and puts the text to its right. The first command id is the top item with the
 * program label, and later ids index Items() after it.
 */
#include "OwnerDraw.h"

#include "ContextMenu.h"
#include "ResourceProvider.h"

#include <algorithm>

namespace ravoshell {

MenuFontDC::MenuFontDC() : dc_(::CreateCompatibleDC(nullptr))
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    // When the DC or the metrics are missing, no font is selected and TextWidth measures with the
    // DC's default font.
    if (!dc_ || !::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return;
    font_.Reset(::CreateFontIndirectW(&metrics.lfMenuFont));
    // The previous object is kept so the destructor can select it back before the font is
    // released; a font still selected into a DC should not be deleted.
    if (font_) previous_ = ::SelectObject(dc_.Get(), font_.Get());
}

MenuFontDC::~MenuFontDC()
{
    if (previous_) ::SelectObject(dc_.Get(), previous_);
}

int MenuFontDC::TextWidth(const std::wstring& text) const
{
    RECT bounds = {};
    ::DrawTextW(dc_.Get(), text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT);
    // With DT_CALCRECT, DrawTextW only computes the bounds without drawing, so the width comes
    // from the rectangle.
    return bounds.right - bounds.left;
}

void ContextMenu::MeasureItem(uint32_t& width, uint32_t& height, uint32_t itemId)
{
    MenuFontDC measure;
    int textWidth = 0;
    if (itemId == FirstCommandId()) {
        textWidth = measure.TextWidth(GetTopLabel());
    } else {
        // Every item of the submenu is as wide as its widest text.
        for (const auto& item : Items()) textWidth = std::max(textWidth, measure.TextWidth(item->text));
    }
    // Example: a widest text of 100 pixels gives a width of 116.
    width = static_cast<uint32_t>(textWidth + kMenuExtraWidth);
    height = static_cast<uint32_t>(::GetSystemMetrics(SM_CYMENU));
}

void ContextMenu::DrawItem(HDC dc, RECT rect, uint32_t itemId, bool selected)
{
    // Only a selected item changes colours. ExtTextOutW with ETO_OPAQUE and no text then fills the
    // rectangle with the current background colour.
    if (selected) {
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, nullptr, 0, nullptr);

    int32_t iconId = GetIconId();
    std::wstring text;
    if (itemId == FirstCommandId()) {
        text = GetTopLabel();
    } else {
        // The id after the first maps to index 0. An id below the first wraps to a huge unsigned
        // index, fails the size check, and leaves the text empty with the default icon.
        const uint32_t index = itemId - FirstCommandId() - 1;
        if (index < Items().size()) {
            text = Items()[index]->text;
            iconId = Items()[index]->iconId;
        }
    }
    // Example: a 20-pixel row and a 16-pixel icon give a margin of 2, the icon at left+2 and the
    // text from left+20.
    const int margin = (rect.bottom - rect.top - kMenuIconSize) / 2;
    ::DrawIconEx(dc, rect.left + margin, rect.top + margin, Provider().GetIcon(iconId), kMenuIconSize, kMenuIconSize,
                 0, nullptr, DI_NORMAL);
    RECT textRect = rect;
    textRect.left = rect.left + 2 * margin + kMenuIconSize;
    textRect.top = rect.top + margin;
    textRect.bottom = rect.bottom - margin;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_VCENTER);
}

} // namespace ravoshell
