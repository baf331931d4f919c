/*
 * True only for zip, compared without regard to case.
 */
#include "EncryptionMethods.h"

#include "PathUtils.h"

bool OffersEncryptionMethodChoice(const std::wstring& formatName)
{
    return CompareNoCase(formatName, L"zip") == 0;
}
