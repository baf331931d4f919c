// What an update check learns from the update server.
#pragma once

#include <string>

namespace Updater {

// A version as four numbers, in the order they are written ("1.2.0.43875").
struct Version {
    int components[4] = {0, 0, 0, 0};

    // Dotted text: runs of dots count as one, each part reads like _wtol (no digits give 0),
    // missing parts are 0 and parts after the fourth are ignored. "1..5" gives 1.5.0.0,
    // "beta2.1" gives 0.1.0.0.
    static Version Parse(const std::wstring& text);
    // The four numbers joined by dots, a negative one with its sign.
    std::wstring ToString() const;
};

// The server's reply.
struct UpdateInfo {
    bool needUpdate = false;
    Version currentVersion;
    std::wstring installUrl;    // opened when the user takes the update
    std::wstring whatsNewUrl;   // opened by the dialog's link
};

} // namespace Updater
