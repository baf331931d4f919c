// Shows the result of an archive test (template IDD_TEST_RESULTS): a summary line, one line per
// item the test reported, sorted by name, and the number of errors, in coloured text.
#pragma once

#include "operations/TestResults.h"

#include <windows.h>

#include <memory>
#include <string>

class CheckArchiveDlgImpl;

class CheckArchiveDlgHolder {
public:
    CheckArchiveDlgHolder(const TestResults& results, const std::wstring& archivePath, bool noError,
                          unsigned errorCount);
    ~CheckArchiveDlgHolder();
    CheckArchiveDlgHolder(const CheckArchiveDlgHolder&) = delete;
    CheckArchiveDlgHolder& operator=(const CheckArchiveDlgHolder&) = delete;

    // Runs modally over the main window; the caller keeps the main window locked meanwhile.
    void Run();

private:
    std::unique_ptr<CheckArchiveDlgImpl> impl_;
};
