// Tool-bar resources (resource type 241, the layout a TOOLBAR statement compiles to) and the
// bitmaps of their images: the n-th listed command id has the n-th image of the bitmap with
// the same id. Zero entries are separators; they take an image position all the same.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

namespace fw {

constexpr WORD RT_TOOLBAR_TYPE = 241;

struct ToolBarResource {
    int width = 0;    // of one image, in pixels
    int height = 0;
    std::vector<WORD> ids;
};

// False when the resource is missing or too short for the count it gives.
bool LoadToolBarResource(HINSTANCE instance, UINT id, ToolBarResource& out);

// The bitmap with the id as an image list of images width pixels wide, without a mask colour
// (32-bit bitmaps keep their alpha); null when the bitmap is missing. The caller owns the list.
HIMAGELIST LoadToolBarImages(HINSTANCE instance, UINT bitmapId, int width);
// The same images greyed and faded, for disabled items; null when the bitmap is missing or
// has neither 24 nor 32 bits per pixel.
HIMAGELIST LoadGreyedToolBarImages(HINSTANCE instance, UINT bitmapId, int width);

} // namespace fw
