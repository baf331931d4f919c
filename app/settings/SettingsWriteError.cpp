/*
 * Builds the settings-write exception: the archive exception's text is the narrowed path plus the
 * error code, while Path and ErrorCode keep the wide path and the code whole.
 */
#include "SettingsWriteError.h"

namespace {

// The exception's own text is narrow: letters outside ASCII become '?'.
std::string Describe(const std::wstring& path, DWORD error) {
    std::string narrow;
    narrow.reserve(path.size());
    for (wchar_t c : path) narrow += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    // E.g. L"C:\é.xml" with error 5 gives "C:\?.xml (error 5)".
    return narrow + " (error " + std::to_string(error) + ")";
}

} // namespace

SettingsWriteError::SettingsWriteError(const std::wstring& path, DWORD error)
    : boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                        Describe(path, error).c_str()),
      path_(path), error_(error) {}
