#include "ToolBarResource.h"

namespace fw {

bool LoadToolBarResource(HINSTANCE instance, UINT id, ToolBarResource& out)
{
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(RT_TOOLBAR_TYPE));
    if (!found) return false;
    DWORD size = ::SizeofResource(instance, found);
    HGLOBAL loaded = ::LoadResource(instance, found);
    const auto* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    if (!words || size < 4 * sizeof(WORD)) return false;
    WORD count = words[3];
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

} // namespace fw
