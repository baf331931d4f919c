// The interface of an unattended run (-y): no windows, no questions; the password comes from
// the command line only, and errors go to the standard error stream when there is one.
#pragma once

#include "SfxSession.h"

namespace sfx {

class UnattendedUi : public ISfxUi {
public:
    bool AskPassword(std::wstring& password, bool afterWrongOne) override;
    bool ChooseDestination(const std::wstring& archiveName, std::wstring& folder) override;
    ExtractReport RunExtraction(const std::function<ExtractReport(IExtractProgress&)>& work) override;
    void ShowError(const std::wstring& text) override;
};

} // namespace sfx
