// Small helpers shared by the settings tests.
#pragma once

#include "TestSupport.h"

#include <string>

namespace settingstest {

inline std::string Read(const std::wstring& path) {
    return testsupport::ReadFileBytes(path);
}

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A complete settings file as the program writes it: header, CR LF line ends, closing line.
inline bool LooksWhole(const std::string& text) {
    const std::string end = "</boost_serialization>\r\n";
    return text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n", 0) == 0 &&
           text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace settingstest
