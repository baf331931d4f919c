// One run of the self-extractor: find the archive behind the program's image, open it, ask
// for the destination, extract, and say what went wrong. The user interface is behind ISfxUi,
// so the same run works with windows or unattended.
#pragma once

#include "CommandLine.h"
#include "Extraction.h"
#include "Passwords.h"

#include <functional>
#include <string>

namespace sfx {

// The program's exit codes.
enum class ESfxExit : int {
    Success = 0,
    ItemErrors = 1,      // some items failed or the archive is damaged
    CannotOpen = 2,      // no archive attached, not readable as one, or no destination
    Password = 3,        // the password is wrong or was not given
    Cancelled = 4,
    Usage = 5,
};

class ISfxUi : public IPasswordPrompt {
public:
    // The folder to extract into, starting from the proposed one; false when cancelled.
    virtual bool ChooseDestination(const std::wstring& archiveName, std::wstring& folder) = 0;
    // Runs the extraction, with whatever progress display the interface has.
    virtual ExtractReport RunExtraction(const std::function<ExtractReport(IExtractProgress&)>& work) = 0;
    virtual void ShowError(const std::wstring& text) = 0;
protected:
    ~ISfxUi() = default;
};

// The folder of the program joined with the program's name without its extension.
std::wstring DefaultDestination(const std::wstring& programPath);

// The message for a finished extraction that did not fully succeed; empty on success.
std::wstring DescribeReport(const ExtractReport& report);
ESfxExit ExitCodeOf(const ExtractReport& report);

ESfxExit RunSelfExtractor(const std::wstring& programPath, const SfxOptions& options, ISfxUi& ui);

} // namespace sfx
