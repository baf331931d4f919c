// What stands in for parts of the program that are not there yet. A command whose dialog or
// service is missing is still registered: it tells the user once, in an information box, that
// it is not available yet. Nothing here pretends to do the work.
#pragma once

#include "CommandParams.h"

#include <boost/function.hpp>

// The information box, shown on the GUI thread (a caller on another thread waits for it).
void ReportNotAvailableYet();

// A plain command that reports that it is not available yet.
boost::function<void()> NotAvailableCommand();
