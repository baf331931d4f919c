// Helpers for tests that run under Wine: folders, files, and the Linux 7zz as an
// independent producer and checker of archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The folder of the deliverables (Tarnel.dll, 7z.dll, ...).
std::wstring BinDir();
// A text of the program's resource library (empty when it has none of that id).
std::wstring ResourceText(unsigned id);

// A fresh empty folder under the temporary folder, removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& relative) const;
private:
    std::wstring path_;
};

// Writes a file, creating its folders; returns false on failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
bool MakeDirs(const std::wstring& path);
// The names of the files and folders in a folder (not below it), sorted; none when it cannot be read.
std::vector<std::wstring> NamesIn(const std::wstring& folder);

// The Unix form of a Windows path (Z:\tmp\x -> /tmp/x) and back.
std::string UnixPath(const std::wstring& windowsPath);
std::wstring WindowsPath(const std::string& unixPath);

// Quotes a Unix argument for /bin/sh.
std::string ShellQuote(const std::string& arg);

struct RunResult {
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs a Linux shell command line (sh -c) and waits for it.
RunResult RunUnix(const std::string& shellCommand, const std::string& workingDir = std::string());

// Runs the Linux 7zz with the given (already quoted) arguments.
RunResult Run7zz(const std::string& arguments, const std::string& workingDir = std::string());
// The content of an archive's item as the Linux 7zz extracts it; empty when it cannot.
std::string ItemWith7zz(const std::wstring& archive, const std::string& item);
// The paths of an archive's items (folders too) as the Linux 7zz lists them, sorted; none when it
// cannot list them (an archive whose names are encrypted).
std::vector<std::string> PathsWith7zz(const std::wstring& archive);

// UTF-8 <-> UTF-16
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

// A list file's document exactly as the shell extension writes it (CR LF line breaks, the paths
// in UTF-8); count, when not negative, is announced instead of the number of paths.
std::string ShellListDocument(const std::vector<std::wstring>& paths, int count = -1);

// The name the system gives the calling thread; empty when it has none or the call is missing.
std::wstring CurrentThreadName();

} // namespace testsupport
