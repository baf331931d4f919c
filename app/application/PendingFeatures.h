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

// What the start-up check asks of the file associations.
class IFileAssociations {
public:
    virtual ~IFileAssociations() = default;
    // Records the associations now in force in the settings; true when they differ from the
    // recorded ones (changed from outside).
    virtual bool StoreFileAssociationState() = 0;
    virtual bool AreAllExtensionsAssociated() = 0;
    // The association dialog, modal; true when it ended with OK.
    virtual bool RunAssociationDialog() = 0;
};

// Until the program manages associations: nothing changed, everything associated, so the
// start-up check never asks.
IFileAssociations& GetFileAssociations();
