#include "PendingFeatures.h"

#include "MessageBoxes.h"
#include "resource.h"

#include <boost/make_shared.hpp>

void ReportNotAvailableYet()
{
    ShowInformation(MessageFormat(IDS_NOT_AVAILABLE_YET), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}

boost::function<void()> NotAvailableCommand()
{
    return &ReportNotAvailableYet;
}

namespace {


class NoFileAssociations : public IFileAssociations {
public:
    bool StoreFileAssociationState() override { return false; }
    bool AreAllExtensionsAssociated() override { return true; }
    bool RunAssociationDialog() override { return false; }
};

} // namespace


IFileAssociations& GetFileAssociations()
{
    static NoFileAssociations associations;
    return associations;
}
