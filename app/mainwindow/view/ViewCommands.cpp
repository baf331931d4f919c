/*
 * Shows the not-available-yet message under the program's name, and the extract command leads to
 * that message.
 */
#include "ViewCommands.h"

#include "MessageBoxes.h"
#include "resource.h"

void RunViewCommand(unsigned) {}

void RunViewCommand(unsigned, const boost::any&) {}

void ReportNotAvailableYet()
{
    ShowInformation(MessageFormat(IDS_NOT_AVAILABLE_YET), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}

void RunExtractCommand(const std::vector<boost::shared_ptr<ArchiveItem>>&) { ReportNotAvailableYet(); }
