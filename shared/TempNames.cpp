// Free names for temporary files and folders, made from the current time.
#include "PathUtils.h"

#include <cwchar>

namespace {

// One full turn of the millisecond counter: no candidate is tried twice.
const unsigned kMaxTries = 0x10000;
// Candidates whose existence cannot be told (access denied, a name the file system
// refuses, ...) count as taken; when that keeps happening the folder itself is at fault.
const unsigned kMaxUnclearTries = 64;

std::wstring Hex(unsigned value) {
    wchar_t digits[16];
    swprintf(digits, sizeof(digits) / sizeof(digits[0]), L"%X", value);
    return digits;
}

enum class ENameState { Free, Taken, Unclear };

ENameState Probe(const std::wstring& candidate) {
    // Past the classic path limit the name is tested in its long form, which has none.
    const std::wstring query = candidate.size() >= MAX_PATH ? ToLongPath(candidate) : candidate;
    if (query.empty()) return ENameState::Unclear;
    if (GetFileAttributesW(query.c_str()) != INVALID_FILE_ATTRIBUTES) return ENameState::Taken;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ENameState::Free;
    return ENameState::Unclear;
}

} // namespace

std::wstring GetUniqueTempName(const std::wstring& folder, const std::wstring& prefix) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    const std::wstring stem = folder + L"\\" + prefix + Hex(now.wSecond);

    unsigned unclear = 0;
    unsigned milliseconds = now.wMilliseconds;
    for (unsigned tries = 0; tries < kMaxTries; ++tries, ++milliseconds) {
        std::wstring candidate = stem + Hex(milliseconds);
        switch (Probe(candidate)) {
        case ENameState::Free:
            return candidate;
        case ENameState::Taken:
            break;
        case ENameState::Unclear:
            if (++unclear >= kMaxUnclearTries) return std::wstring();
            break;
        }
    }
    return std::wstring();
}
