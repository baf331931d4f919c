// The interface of an ordinary run: the destination dialog, the progress dialog, the password
// box and error messages.
#pragma once

#include "SfxSession.h"

#include <windows.h>

namespace sfx {

class CProgressDlg;

class WindowedUi : public ISfxUi {
public:
    WindowedUi();

    bool AskPassword(std::wstring& password, bool afterWrongOne) override;
    bool ChooseDestination(const std::wstring& archiveName, std::wstring& folder) override;
    ExtractReport RunExtraction(const std::function<ExtractReport(IExtractProgress&)>& work) override;
    void ShowError(const std::wstring& text) override;

private:
    // Asks on the window thread; the progress dialog calls this for its worker.
    class DialogPrompt : public IPasswordPrompt {
    public:
        bool AskPassword(std::wstring& password, bool afterWrongOne) override;
    };

    DWORD windowThread_;
    CProgressDlg* progress_ = nullptr;
    DialogPrompt dialogPrompt_;
};

} // namespace sfx
