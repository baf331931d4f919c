// A tree of files with Unicode names, deep and empty folders, attributes and times,
// and archives of it made by the Linux 7zz.
#pragma once

#include <map>
#include <string>

#include "TestSupport.h"

struct ExpectedItem {
    bool isFolder;
    uint64_t size;
};

class ArchiveFixture {
public:
    ArchiveFixture();
    ~ArchiveFixture();

    const std::wstring& Root() const { return dir_.Path(); }
    std::wstring Path(const std::wstring& relative) const { return dir_ / relative; }

    // Items under "data", keyed by their path with '\' separators.
    const std::map<std::wstring, ExpectedItem>& Expected() const { return expected_; }

    // Runs 7zz with arguments in the fixture's root; fails the test on a non-zero exit.
    void Make7zz(const std::string& arguments) const;

    static const wchar_t* const kUnicodeName;
    static const wchar_t* const kReadOnlyFile;
    static const wchar_t* const kTimedFile;
    static const char* const kTimedFileTime;   // as touch -d takes it, UTC
    static const uint64_t kTimedFileFileTime;  // the same instant as a FILETIME value

private:
    void AddFile(const std::wstring& relative, const std::string& bytes);
    void AddFolder(const std::wstring& relative);

    testsupport::TempDir dir_;
    std::map<std::wstring, ExpectedItem> expected_;
};
