/*
 * Builds the update controller around a new update-available dialog, both shared.
 */
#include "ProgramUpdateCheck.h"

#include "update/UpdateController.h"
#include "UpdateDlg.h"

#include <boost/make_shared.hpp>

boost::shared_ptr<IUpdateController> CreateUpdateController()
{
    return boost::make_shared<UpdateController>(boost::make_shared<UpdateDlg>());
}
