// How the shell extension talks to Ravo.exe: the long command words it starts the program with
// ("--" and the word), and the two WM_COPYDATA codes by which it hands dropped files to a
// running window. The extension sends them and the program takes them; their letters and values
// are the interface between the two and never change.
#pragma once

#include <windows.h>

constexpr wchar_t kWordOpenArchive[] = L"open-archive";
constexpr wchar_t kWordAddFile[] = L"add-file";
// Add to the archive proposed for the files (named after the selection), alone or to mail it.
constexpr wchar_t kWordAddToNamedZip[] = L"add-spec-file-name";
constexpr wchar_t kWordAddToNamedZipAndMail[] = L"add-spec-file-email";
constexpr wchar_t kWordExtractArchive[] = L"extract-archive";
constexpr wchar_t kWordExtractHere[] = L"extract-tohere-archive";
constexpr wchar_t kWordExtractToFolder[] = L"extract-tofolder-archive";
constexpr wchar_t kWordExtractHereUsingFilenames[] = L"extract-tohere-using-filenames-archive";
constexpr wchar_t kWordAddDropFiles[] = L"add-drop-files";
constexpr wchar_t kWordShowSettings[] = L"show-settings";

// The target archive's path: 1 when that window takes files for it.
constexpr ULONG_PTR WM_APP_CANADDFILES = 0x1105;
// The list document (the dropped paths, the target archive last): not 0 when accepted.
constexpr ULONG_PTR WM_APP_FILELIST = 0x1106;
