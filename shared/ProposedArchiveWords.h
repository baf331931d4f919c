// The two long command words that add files to the archive proposed for them (named after the
// selection), alone or to mail it afterwards: the shell extension starts Ravo.exe with them, and
// its command line takes them. Their letters are the interface between the two and never change.
#pragma once

constexpr wchar_t kAddToNamedZipWord[] = L"add-proposed-file-name";
constexpr wchar_t kAddToNamedZipAndMailWord[] = L"add-proposed-file-email";
