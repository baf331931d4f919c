/*
 * Turns TOOLBAR resources and their bitmaps into what a tool bar needs. LoadToolBarResource reads
 * the image size and the command ids. LoadToolBarImages cuts the same-id bitmap into images of
 * that width. LoadGreyedToolBarImages greys a private copy of the bitmap's pixels before cutting
 * it into a list of its own.
 */
#include "ToolBarResource.h"

namespace fw {

bool LoadToolBarResource(HINSTANCE instance, UINT id, ToolBarResource& out)
{
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(RT_TOOLBAR_TYPE));
    if (!found) return false;
    DWORD size = ::SizeofResource(instance, found);
    HGLOBAL loaded = ::LoadResource(instance, found);
    const auto* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    // The resource starts with four words: the first goes unused here, then width, height and id
    // count, followed by the ids.
    if (!words || size < 4 * sizeof(WORD)) return false;
    WORD count = words[3];
    // With count 5 the resource must hold at least 9 words, that is 18 bytes, before the ids are
    // copied.
    if (size < (4u + count) * sizeof(WORD)) return false;
    out.width = words[1];
    out.height = words[2];
    out.ids.assign(words + 4, words + 4 + count);
    return true;
}

HIMAGELIST LoadToolBarImages(HINSTANCE instance, UINT bitmapId, int width)
{
    if (width <= 0) return nullptr;
    return ::ImageList_LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), width, 1, CLR_NONE, IMAGE_BITMAP,
                                  LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
}

HIMAGELIST LoadGreyedToolBarImages(HINSTANCE instance, UINT bitmapId, int width)
{
    if (width <= 0) return nullptr;
    auto bitmap = static_cast<HBITMAP>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    DIBSECTION section{};
    HIMAGELIST images = nullptr;
    if (::GetObjectW(bitmap, sizeof(section), &section) == sizeof(section) && section.dsBm.bmBits &&
        (section.dsBm.bmBitsPixel == 32 || section.dsBm.bmBitsPixel == 24)) {
        // Pixels are stored blue, green, red (and alpha at 32 bits); rows are bmWidthBytes apart
        // because each row is padded.
        int bytes = section.dsBm.bmBitsPixel / 8;
        auto* rows = static_cast<BYTE*>(section.dsBm.bmBits);
        for (int y = 0; y < section.dsBm.bmHeight; ++y) {
            BYTE* pixel = rows + static_cast<size_t>(y) * static_cast<size_t>(section.dsBm.bmWidthBytes);
            for (int x = 0; x < section.dsBm.bmWidth; ++x, pixel += bytes) {
                // Weighted luminance in 0..255. It is halved and lifted by 96, so every grey falls
                // in 96..223: white becomes 223 and black 96.
                int luminance = (pixel[2] * 30 + pixel[1] * 59 + pixel[0] * 11) / 100;
                auto grey = static_cast<BYTE>(luminance / 2 + 64 + 32);
                pixel[0] = pixel[1] = pixel[2] = grey;
                // The alpha is cut to three fifths, e.g. 255 becomes 153, which fades the image.
                if (bytes == 4) pixel[3] = static_cast<BYTE>(pixel[3] * 3 / 5);
            }
        }
        UINT depth = bytes == 4 ? ILC_COLOR32 : ILC_COLOR24;
        // Any leftover pixels narrower than one image are not counted; the list is created at the
        // bitmap's full height.
        int count = section.dsBm.bmWidth / width;
        images = ::ImageList_Create(width, section.dsBm.bmHeight, depth, count, 1);
        if (images && ::ImageList_Add(images, bitmap, nullptr) < 0) {
            ::ImageList_Destroy(images);
            images = nullptr;
        }
    }
    ::DeleteObject(bitmap);
    return images;
}

} // namespace fw
