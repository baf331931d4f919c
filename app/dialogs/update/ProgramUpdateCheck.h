// The program's update check: the controller that shows the update-available dialog.
#pragma once

#include "update/IUpdateController.h"

#include <boost/shared_ptr.hpp>

// Made on the GUI thread.
boost::shared_ptr<IUpdateController> CreateUpdateController();
