// The long command words of Ravo.exe that the extension starts it with ("--" and the word).
#pragma once

#include "ProposedArchiveWords.h"

namespace ravoshell {

const wchar_t kWordOpenArchive[] = L"open-archive";
const wchar_t kWordAddFile[] = L"add-file";
const wchar_t kWordExtractArchive[] = L"extract-archive";
const wchar_t kWordExtractHere[] = L"extract-tohere-archive";
const wchar_t kWordExtractToFolder[] = L"extract-tofolder-archive";
const wchar_t kWordExtractHereUsingFilenames[] = L"extract-tohere-using-filenames-archive";
const wchar_t kWordAddDropFiles[] = L"add-drop-files";
const wchar_t kWordShowSettings[] = L"show-settings";

} // namespace ravoshell
