/*
 * Carries out a run without interaction. It declines every password request, so only the
 * command-line password can be used. It keeps the proposed destination and runs the work on the
 * calling thread with progress ignored and cancellation never requested. Errors go to the debugger
 * output and, when there is one, to the standard error stream as UTF-8.
 */
#include "UnattendedUi.h"

#include <windows.h>

namespace sfx {

namespace {

class QuietProgress : public IExtractProgress {
public:
    void OnTotal(UInt64) override {}
    void OnCompleted(UInt64) override {}
    void OnItem(const std::wstring&) override {}
    bool IsCancelled() override { return false; }
};

} // namespace

// Returning false declines the request.
bool UnattendedUi::AskPassword(std::wstring&, bool) { return false; }

bool UnattendedUi::ChooseDestination(const std::wstring&, std::wstring&) { return true; }

ExtractReport UnattendedUi::RunExtraction(const std::function<ExtractReport(IExtractProgress&)>& work)
{
    QuietProgress progress;
    return work(progress);
}

void UnattendedUi::ShowError(const std::wstring& text)
{
    OutputDebugStringW(text.c_str());
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE) return;
    std::wstring line = text + L"\r\n";
    // The size is measured first; passing the length explicitly means no terminator is converted
    // or written.
    int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace sfx
