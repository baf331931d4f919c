/*
 * Backs the commands that are not available yet with a single information box, titled with the
 * program's name, that the user closes with OK.
 */
#include "PendingFeatures.h"

#include "MessageBoxes.h"
#include "resource.h"

void ReportNotAvailableYet()
{
    ShowInformation(MessageFormat(IDS_NOT_AVAILABLE_YET), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}

boost::function<void()> NotAvailableCommand()
{
    return &ReportNotAvailableYet;
}
