/*
 * Turns a typed volume size such as "1.5 MB" into bytes. The text is leading spaces, then a run of
 * digits and dots, then an optional unit (b, byte, bytes, k, kb, m, mb, g, gb, in any case), with
 * kilobytes when no unit follows. It returns false for blank text, text not starting with a
 * number, a malformed number, an unknown unit, or a size of 2^64 bytes or more.
 */
#include "VolumeSizeText.h"

#include <boost/lexical_cast.hpp>

#include <cwctype>

namespace {

const wchar_t kNumberCharacters[] = L"0123456789.";
const double kKilobyte = 1024.0;
const double kMegabyte = 1048576.0;
const double kGigabyte = 1073741824.0;
// 2^64: the first size that no longer fits.
const double kSizeLimit = 18446744073709551616.0;

size_t SkipSpace(const std::wstring& text, size_t from)
{
    while (from < text.size() && std::iswspace(text[from])) ++from;
    return from;
}

bool UnitMultiplier(std::wstring unit, double& multiplier)
{
    // Only the first word counts: "2 MB volumes" reads the unit as "mb" and ignores the rest.
    const size_t space = unit.find_first_of(L" \t");
    if (space != std::wstring::npos) unit.erase(space);
    for (wchar_t& c : unit) c = static_cast<wchar_t>(std::towlower(c));
    if (unit == L"b" || unit == L"byte" || unit == L"bytes") multiplier = 1.0;
    else if (unit == L"k" || unit == L"kb") multiplier = kKilobyte;
    else if (unit == L"m" || unit == L"mb") multiplier = kMegabyte;
    else if (unit == L"g" || unit == L"gb") multiplier = kGigabyte;
    else return false;
    return true;
}

} // namespace

bool ParseVolumeSize(const std::wstring& text, uint64_t& size)
{
    const size_t start = SkipSpace(text, 0);
    if (start == text.size()) return false;
    const size_t numberEnd = text.find_first_not_of(kNumberCharacters, start);
    if (numberEnd == start) return false;

    double number = 0;
    try {
        // lexical_cast rejects a run such as "1.2.3" that uses only the allowed characters but is
        // no number.
        number = boost::lexical_cast<double>(text.substr(start, numberEnd == std::wstring::npos
                                                                    ? std::wstring::npos
                                                                    : numberEnd - start));
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }

    // A bare number, or one followed only by spaces, is taken as kilobytes: "700" gives 716800
    // bytes.
    double multiplier = kKilobyte;
    if (numberEnd != std::wstring::npos) {
        const size_t unitStart = SkipSpace(text, numberEnd);
        if (unitStart < text.size() && !UnitMultiplier(text.substr(unitStart), multiplier)) return false;
    }
    // Also a bare number is checked: a size beyond 64 bits has no integer to become.
    const double bytes = number * multiplier;
    if (!(bytes < kSizeLimit)) return false;
    // The fraction is cut off: "1.5 k" gives 1536, and "0.0001" gives 0 while still returning
    // true.
    size = static_cast<uint64_t>(bytes);
    return true;
}
