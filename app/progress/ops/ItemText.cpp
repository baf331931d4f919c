/*
 * Writes numbers, percentages, dates and times in the user's locale through the Windows formatting
 * calls. NUMBERFMTW only points at its separator strings, so the thousands separator is copied
 * into a file-level buffer that outlives the format. FormatNumber holds a lock from building the
 * format until the last formatting call, so two threads cannot rewrite the buffer under each
 * other. Each date and time text is formed in two passes: one asks for the length, the other fills
 * the buffer.
 */
#include "ItemText.h"

#include <mutex>
#include <vector>

namespace {

// The separator the number format points to; rewritten at every call of FormatNumber.
wchar_t g_thousandSeparator[4] = L",";
wchar_t g_decimalSeparator[] = L".";
std::mutex g_separatorLock;

UINT ReadLocaleNumber(LCTYPE type, UINT fallback)
{
    DWORD value = 0;
    // LOCALE_RETURN_NUMBER makes the call write a number into the DWORD; the size is counted in
    // wchar_t, so 4 bytes are 2 units. A failed read yields the fallback.
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                         sizeof(value) / sizeof(wchar_t)) == 0)
        return fallback;
    return value;
}

} // namespace

NUMBERFMTW GetUserNumberFormat()
{
    NUMBERFMTW format{};
    format.NumDigits = 0;
    format.LeadingZero = ReadLocaleNumber(LOCALE_ILZERO, 1);
    format.Grouping = 3;
    // With NumDigits 0 no decimal separator appears in the output.
    format.lpDecimalSep = g_decimalSeparator;
    wchar_t separator[4] = {};
    // A failed read leaves an empty separator, so the digits come out ungrouped. The read is
    // capped at 4 wide characters including the terminator.
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 4) == 0) separator[0] = L'\0';
    std::copy(separator, separator + 4, g_thousandSeparator);
    format.lpThousandSep = g_thousandSeparator;
    format.NegativeOrder = ReadLocaleNumber(LOCALE_INEGNUMBER, 1);
    return format;
}

std::wstring FormatPercent(int64_t percent)
{
    // For example 42 gives "42%" and -5 gives "-5%".
    return std::to_wstring(percent) + L"%";
}

std::wstring FormatNumber(uint64_t value)
{
    const std::wstring digits = std::to_wstring(value);
    // Held until the second formatting call, because the format points into the shared separator
    // buffer.
    std::lock_guard<std::mutex> lock(g_separatorLock);
    NUMBERFMTW format = GetUserNumberFormat();
    // A null buffer asks for the needed length, terminator included; for 1234567 with a comma
    // separator the result is "1,234,567".
    int length = ::GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits.c_str(), &format, nullptr, 0);
    if (length <= 0) return digits;
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    // A length different from the first pass gives the plain digits instead of a partial text.
    if (::GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits.c_str(), &format, buffer.data(), length) != length)
        return digits;
    return std::wstring(buffer.data());
}

std::wstring FormatDate(const SYSTEMTIME& localTime)
{
    int length = ::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &localTime, nullptr, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    if (::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &localTime, nullptr, buffer.data(), length) != length)
        return std::wstring();
    return std::wstring(buffer.data());
}

std::wstring FormatTime(const SYSTEMTIME& localTime)
{
    int length = ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &localTime, nullptr, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    if (::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &localTime, nullptr, buffer.data(), length) != length)
        return std::wstring();
    return std::wstring(buffer.data());
}

std::wstring FormatFileTime(const FILETIME& time)
{
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!::FileTimeToSystemTime(&time, &universal)) return std::wstring();
    // A null time zone converts with the current one of the system.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return std::wstring();
    return FormatDate(local) + L" " + FormatTime(local);
}
