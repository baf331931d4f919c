// The owner-drawn items measured and drawn into a memory device context: sizes, where the icon
// and the text go, the highlight of a selected item, and an item without its icon.
#include "ContextMenu.h"
#include "OwnerDraw.h"
#include "ResourceProvider.h"
#include "ShellTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const COLORREF kIconColor = RGB(255, 0, 0);
const COLORREF kPaper = RGB(255, 255, 255);
const COLORREF kInk = RGB(0, 0, 0);

// A 16x16 icon of one opaque colour.
HICON SolidIcon()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    handles::Bitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    for (int i = 0; i < 256; ++i) static_cast<DWORD*>(bits)[i] = 0xFFFF0000;   // opaque red
    handles::Bitmap mask(::CreateBitmap(16, 16, 1, 1, nullptr));
    ICONINFO icon = {TRUE, 0, 0, mask.Get(), color.Get()};
    return ::CreateIconIndirect(&icon);
}

class TestProvider : public ravoshell::IResourceProvider {
public:
    explicit TestProvider(bool withIcon) : icon_(withIcon ? SolidIcon() : nullptr)
    {
        for (int32_t id : {IDS_PROGRAM_NAME, IDS_SHELL_ADD_TO_ARCHIVE, IDS_SHELL_ADD_TO_ZIP, IDS_SHELL_ADD_TO_ZIP_EMAIL,
                           IDS_SHELL_SETTINGS})
            texts_[id] = shelltest::ResourceText(static_cast<unsigned>(id));
    }
    std::wstring GetString(int32_t id) override { return texts_.count(id) ? texts_[id] : L""; }
    HICON GetIcon(int32_t id) override { return id == IDI_PROGRAM ? icon_.Get() : nullptr; }
    boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() override { return {}; }
    bool IsExcludedExtension(const std::wstring&) override { return false; }
    bool IsValid() override { return true; }

private:
    handles::Icon icon_;
    std::map<int32_t, std::wstring> texts_;
};

const UINT kFirst = 100;

// A white bitmap of the size in a memory device context, black text on white set in it.
class Canvas {
public:
    Canvas(int width, int height)
        : dc_(::CreateCompatibleDC(nullptr)), bitmap_(MakeBitmap(width, height)), width_(width), height_(height)
    {
        previous_ = ::SelectObject(dc_.Get(), bitmap_.Get());
        RECT all = {0, 0, width, height};
        handles::Brush white(::CreateSolidBrush(kPaper));
        ::FillRect(dc_.Get(), &all, white.Get());
        ::SetTextColor(dc_.Get(), kInk);
        ::SetBkColor(dc_.Get(), kPaper);
    }
    ~Canvas() { ::SelectObject(dc_.Get(), previous_); }

    HDC Dc() const { return dc_.Get(); }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_.Get(), x, y); }
    // The smallest rectangle of the pixels of the colour within the area; empty when none.
    RECT BoundsOf(COLORREF color, const RECT& area) const
    {
        RECT bounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == color) {
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
        return bounds.left == INT_MAX ? RECT{0, 0, 0, 0} : bounds;
    }
    // The leftmost column in the area holding a pixel other than the colour; -1 when none.
    int FirstColumnNot(COLORREF color, const RECT& area) const
    {
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y)
                if (At(x, y) != color) return x;
        return -1;
    }

private:
    static HBITMAP MakeBitmap(int width, int height)
    {
        HDC screen = ::GetDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        return bitmap;
    }

    handles::Owned<ravoshell::MemoryDCTraits> dc_;
    handles::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_;
    int height_;
};

int MenuFontWidth(const std::wstring& text)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    handles::Font font(::CreateFontIndirectW(&metrics.lfMenuFont));
    handles::Owned<ravoshell::MemoryDCTraits> dc(::CreateCompatibleDC(nullptr));
    HGDIOBJ previous = ::SelectObject(dc.Get(), font.Get());
    SIZE size = {};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc.Get(), previous);
    return size.cx;
}

class OwnerDrawnItems : public ::testing::Test {
protected:
    void Build(TestProvider& provider)
    {
        menu_.reset(new ravoshell::ContextMenu(provider));
        menu_->SetFiles({L"D:\\work\\report.doc"});
        ASSERT_EQ(kFirst + 5, menu_->BuildMenu(popup_.Get(), 0, kFirst));
    }

    handles::Menu popup_{::CreatePopupMenu()};
    std::unique_ptr<ravoshell::ContextMenu> menu_;
};

TEST_F(OwnerDrawnItems, EverySubmenuItemIsAsWideAsTheWidestTextAndAsHighAsAMenuLine)
{
    TestProvider provider(true);
    Build(provider);
    int widest = 0;
    for (const auto& item : menu_->Items()) widest = std::max(widest, MenuFontWidth(item->text));
    for (UINT id = kFirst + 1; id <= kFirst + 4; ++id) {
        uint32_t width = 0;
        uint32_t height = 0;
        menu_->MeasureItem(width, height, id);
        EXPECT_EQ(static_cast<uint32_t>(widest + ravoshell::kMenuExtraWidth), width) << id;
        EXPECT_EQ(static_cast<uint32_t>(::GetSystemMetrics(SM_CYMENU)), height) << id;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    menu_->MeasureItem(width, height, kFirst);
    EXPECT_EQ(static_cast<uint32_t>(MenuFontWidth(menu_->GetTopLabel()) + ravoshell::kMenuExtraWidth), width);
}

TEST_F(OwnerDrawnItems, TheIconAndTheTextStandInsideTheItemsRectangle)
{
    const struct {
        bool withIcon;
        RECT item;
        int iconLeft;   // where the icon's corner is, relative to the item's
        int textLeft;   // where the text starts, relative to the item's left edge
    } cases[] = {
        {true, {10, 30, 210, 50}, 2, 20},     // 20 high: a margin of 2
        {true, {40, 5, 240, 27}, 3, 22},      // 22 high: 3
        {true, {25, 60, 225, 75}, 0, 16},     // 15 high: (15 - 16) / 2 is 0
        {false, {10, 30, 210, 50}, -1, 20},   // no icon: nothing drawn there, the text where it was
    };
    for (const auto& c : cases) {
        TestProvider provider(c.withIcon);
        Build(provider);
        Canvas canvas(260, 90);
        menu_->DrawItem(canvas.Dc(), c.item, kFirst + 1, false);
        const RECT icon = canvas.BoundsOf(kIconColor, {0, 0, 260, 90});
        if (c.withIcon) {
            EXPECT_EQ(c.item.left + c.iconLeft, icon.left) << c.item.left;
            EXPECT_EQ(c.item.top + c.iconLeft, icon.top) << c.item.left;
            EXPECT_EQ(16, icon.right - icon.left) << c.item.left;
            EXPECT_EQ(16, icon.bottom - icon.top) << c.item.left;
        } else {
            EXPECT_EQ(0, icon.right - icon.left);
        }
        // The text's first ink: at its left edge, or a pixel or two after it (the glyph's bearing).
        const int ink = canvas.FirstColumnNot(kPaper, {c.item.left + 18 + c.iconLeft, c.item.top, c.item.right,
                                                       c.item.bottom});
        EXPECT_GE(ink, c.item.left + c.textLeft) << c.item.left;
        EXPECT_LE(ink, c.item.left + c.textLeft + 3) << c.item.left;
    }
}

TEST_F(OwnerDrawnItems, ASelectedItemIsDrawnInTheHighlightColours)
{
    TestProvider provider(true);
    Build(provider);
    Canvas canvas(220, 60);
    const RECT selected = {0, 0, 200, 20};
    menu_->DrawItem(canvas.Dc(), selected, kFirst + 2, true);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), canvas.At(198, 1));
    EXPECT_NE(0, canvas.BoundsOf(::GetSysColor(COLOR_HIGHLIGHTTEXT), {20, 0, 200, 20}).right);
    EXPECT_EQ(0, canvas.BoundsOf(kInk, {20, 0, 200, 20}).right);

    // The next item, not selected, is drawn in whatever colours the device context holds.
    ::SetTextColor(canvas.Dc(), kInk);
    ::SetBkColor(canvas.Dc(), kPaper);
    menu_->DrawItem(canvas.Dc(), {0, 20, 200, 40}, kFirst + 3, false);
    EXPECT_EQ(kPaper, canvas.At(198, 21));
    EXPECT_NE(0, canvas.BoundsOf(kInk, {20, 20, 200, 40}).right);
}

} // namespace
