// Output files of the operations that write archives: creating them with the right
// report when that fails, and moving finished files and volume sets into place so that
// the files they replace survive every failure.
#pragma once

#include <string>
#include <vector>

#include "FileStreams.h"
#include "IClientCallback.h"

class TemporaryFiles;

// The temporary name written beside a file before it replaces it.
std::wstring TemporaryNameFor(const std::wstring& path);

// Reports access denied (20) and disk full (13) with the subject; true when it reported.
bool ReportWriteError(HRESULT code, const std::wstring& subject, IClientCallback& callback);

// Reports a failure to create an output file: 20 or 13 as above, otherwise 9 when the
// file's volume is read-only and 8 in every other case.
void ReportCannotCreate(HRESULT code, const std::wstring& path, IClientCallback& callback);

// Creates (replacing) one output file, hidden when asked, and lists it in `created`.
// Null after the failure has been reported under `shownName`: the file the user asked for,
// never the temporary name it is written under first.
handles::ComPtr<COutFileStream> CreateOutputFile(const std::wstring& path, const std::wstring& shownName, bool hidden,
                                                 TemporaryFiles& created, IClientCallback& callback);

// The first volume and its followers that exist, in order.
std::vector<std::wstring> ListVolumeSet(const std::wstring& firstVolume);

// Moves `from[i]` to `to[i]`, all or nothing: existing targets are refused (false with
// the first one in `conflict`), and a failed move puts back the files already moved.
bool MoveFilesAllOrNothing(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to,
                           std::wstring& conflict);

// Whether two paths name the same file (full paths, compared without regard to case).
bool IsSamePath(const std::wstring& a, const std::wstring& b);
