// The texts a recorded metafile page draws, with the reference point of each (its first
// character's position as the drawing gave it), in the order they were drawn.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace printtest {

struct DrawnText {
    std::wstring text;
    long x;
    long y;
};

inline int CALLBACK CollectDrawnText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM texts)
{
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* drawn = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + drawn->emrtext.offString);
        reinterpret_cast<std::vector<DrawnText>*>(texts)->push_back(
            {std::wstring(chars, drawn->emrtext.nChars), drawn->emrtext.ptlReference.x, drawn->emrtext.ptlReference.y});
    }
    return 1;
}

inline std::vector<DrawnText> DrawnTexts(HENHMETAFILE page)
{
    std::vector<DrawnText> texts;
    ::EnumEnhMetaFile(nullptr, page, &CollectDrawnText, &texts, nullptr);
    return texts;
}

} // namespace printtest
