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

// No check ever runs: the automatic check does nothing, a manual one says that it is not
// available yet.
class UpdateControllerNotAvailable : public IUpdateController {
public:
    void CheckForUpdate(bool manual) override
    {
        if (manual) ReportNotAvailableYet();
    }
    bool IsFinished() override { return true; }
};

} // namespace

boost::shared_ptr<IUpdateController> CreateUpdateController()
{
    return boost::make_shared<UpdateControllerNotAvailable>();
}
