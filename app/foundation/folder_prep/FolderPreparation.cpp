/*
 * Prepares the folder that is to hold a file, and keeps a numeric combo box's text valid.
 * PrepareTargetFolder relies on SplitPath's root, parent and leaf to refuse unusable paths. On UNC
 * paths it connects the parent through the connector; it then checks the parent on disk and offers
 * to create it. The connector sits in one pointer that is read and swapped with interlocked calls,
 * and null means the WNetAddConnection3W route. FilterNumericComboText rolls the text back to
 * lastValid whenever IsNonNegativeInt32 rejects it.
 */
#include "FolderPreparation.h"

#include "foundation/MessageBoxes.h"
#include "PathUtils.h"
#include "resource.h"

#include <winnetwk.h>

#include <climits>
#include <vector>

namespace folder_prep {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

} // namespace

PathParts SplitPath(const std::wstring& path) {
    PathParts parts;
    size_t rootEnd = 0;
    // A UNC root is two separators and the server name: "\\srv\share\f" gives rootName "\\srv".
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        rootEnd = 2;
        while (rootEnd < path.size() && !IsSeparator(path[rootEnd])) ++rootEnd;
    } else if (path.size() >= 2 && path[1] == L':' && iswalpha(path[0])) {
        rootEnd = 2;
    }
    parts.rootName = path.substr(0, rootEnd);
    parts.hasRootDirectory = rootEnd < path.size() && IsSeparator(path[rootEnd]);

    const size_t bodyStart = rootEnd + (parts.hasRootDirectory ? 1 : 0);
    if (path.size() == bodyStart) {
        // Nothing after the root: the root directory (or the root name) is the last element.
        parts.leaf = parts.hasRootDirectory ? path.substr(rootEnd, 1) : parts.rootName;
        parts.parent = parts.hasRootDirectory ? parts.rootName : std::wstring();
        return parts;
    }
    // A trailing separator makes the leaf ".": "C:\dir\" gives parent "C:\dir".
    if (IsSeparator(path.back())) {
        parts.leaf = L".";
        parts.parent = path.substr(0, path.size() - 1);
        return parts;
    }
    size_t last = path.size();
    while (last > bodyStart && !IsSeparator(path[last - 1])) --last;
    parts.leaf = path.substr(last);
    // Repeated separators before the leaf are dropped, but never the root directory: "C:\a\\b"
    // gives parent "C:\a", and "C:\a" gives "C:\".
    size_t parentEnd = last;
    while (parentEnd > bodyStart && IsSeparator(path[parentEnd - 1])) --parentEnd;
    parts.parent = path.substr(0, parentEnd);
    return parts;
}

bool IsNonNegativeInt32(const std::wstring& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        value = value * 10 + (text[i] - L'0');
        // The bound keeps long inputs from overflowing; "2147483648" passes the loop but fails the
        // final check.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    // Only zero may carry a minus: "-0" passes and "-5" fails.
    if (negative) return value == 0;
    return value <= INT_MAX;
}

} // namespace folder_prep

namespace {

void Tell(const MessageFormat& text, HWND owner) {
    ShowInformation(text, MessageFormat(IDS_PROGRAM_NAME), MB_OK, owner, true);
}

// The network library is loaded on demand: only paths on shares need it.
DWORD ConnectWithPlatform(HWND owner, const std::wstring& remoteName) {
    using AddConnection = DWORD(WINAPI*)(HWND, LPNETRESOURCEW, LPCWSTR, LPCWSTR, DWORD);
    HMODULE library = GetModuleHandleW(L"mpr.dll");
    if (!library) library = LoadLibraryW(L"mpr.dll");   // stays loaded for later shares
    auto add = library ? reinterpret_cast<AddConnection>(GetProcAddress(library, "WNetAddConnection3W")) : nullptr;
    if (!add) return ERROR_NOT_SUPPORTED;
    // lpRemoteName takes a non-const pointer, so the name is copied into a writable, terminated
    // buffer.
    std::vector<wchar_t> name(remoteName.begin(), remoteName.end());
    name.push_back(L'\0');
    NETRESOURCEW resource = {};
    resource.lpRemoteName = name.data();
    return add(owner, &resource, nullptr, nullptr, CONNECT_INTERACTIVE);
}

PVOID volatile g_connector = nullptr;

DWORD ConnectShare(const std::wstring& remoteName, HWND owner) {
    std::wstring name = remoteName;
    for (wchar_t& c : name) {
        if (c == L'/') c = L'\\';
    }
    // A compare-exchange of null with null never changes the value, so it serves as an atomic
    // read.
    auto connector = reinterpret_cast<folder_prep::ShareConnector>(
        InterlockedCompareExchangePointer(&g_connector, nullptr, nullptr));
    return (connector ? connector : &ConnectWithPlatform)(owner, name);
}

} // namespace

folder_prep::ShareConnector folder_prep::SetShareConnector(ShareConnector connector) {
    return reinterpret_cast<ShareConnector>(InterlockedExchangePointer(&g_connector, reinterpret_cast<PVOID>(connector)));
}

bool PrepareTargetFolder(const std::wstring& path, HWND owner) {
    const folder_prep::PathParts parts = folder_prep::SplitPath(path);
    // Refuses a path with no root name, a drive-relative path like "C:f", the root itself, or a
    // path ending in a separator.
    if (parts.rootName.empty() || !parts.hasRootDirectory || parts.leaf.empty() || parts.leaf == L"\\" ||
        parts.leaf == L"/" || parts.leaf == L".") {
        Tell(MessageFormat(IDS_PATH_NOT_USABLE), owner);
        return false;
    }
    const bool network = parts.rootName.size() >= 2 && parts.rootName[0] == parts.rootName[1];
    if (network) {
        // The parent must name a share: "\\srv\f" has parent "\\srv\" of length 6, which is not
        // over 5+1, so it is refused.
        if (parts.parent.size() <= parts.rootName.size() + 1) {
            Tell(MessageFormat(IDS_PATH_NOT_USABLE), owner);
            return false;
        }
        const DWORD connected = ConnectShare(parts.parent, owner);
        // A cancelled log-on gets no message.
        if (connected == ERROR_CANCELLED) return false;
        if (connected != NO_ERROR) {
            Tell(MessageFormat(IDS_PATH_NOT_USABLE), owner);
            return false;
        }
    }
    // A file standing where the folder should be does not count as the folder.
    if (IsFolderOnDisk(parts.parent)) return true;

    if (ShowInformation(MessageFormat(IDS_ASK_CREATE_FOLDER) % parts.leaf % parts.parent,
                        MessageFormat(IDS_PROGRAM_NAME), MB_YESNO, owner, true) != IDYES) {
        return false;
    }
    bool created = false;
    // A throw counts as failure, so the message below is still shown.
    try {
        created = CreateDirectoryTree(parts.parent);
    } catch (const std::exception&) {
        created = false;
    }
    // The folder is checked again on disk, so a reported success that left no folder still fails.
    if (created && IsFolderOnDisk(parts.parent)) return true;
    Tell(MessageFormat(IDS_CANNOT_CREATE_FOLDER) % parts.parent, owner);
    return false;
}

void FilterNumericComboText(HWND combo, std::wstring& lastValid) {
    const int length = GetWindowTextLengthW(combo);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(combo, &text[0], static_cast<int>(text.size()))));
    if (text.empty()) {
        lastValid.clear();
        return;
    }
    if (folder_prep::IsNonNegativeInt32(text)) {
        lastValid = text;
        return;
    }
    // The caret moves back by the number of rejected characters: with lastValid "12", typing "a"
    // gives "1a2" with start 2, so the caret goes to 2+2-3 = 1.
    DWORD start = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
    const WORD caret = static_cast<WORD>(start + lastValid.size() - text.size());
    SetWindowTextW(combo, lastValid.c_str());
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
}
