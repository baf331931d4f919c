// The two reporting interfaces of an update check: the fetch tells the service what happened
// on the wire, the service tells its owner what the check found.
#pragma once

#include "UpdateTypes.h"

#include <string>

namespace Updater {
namespace Handlers {

// Called by the fetch on the check's worker thread. Exactly one of OnFailure, OnNoConnection,
// OnData and OnCancelled ends each check, and it is the fetch's last call.
class IInfoHandler {
public:
    virtual void OnFailure() = 0;
    virtual void OnNoConnection() = 0;
    // The whole body of the server's answer, whatever its status.
    virtual void OnData(std::string reply) = 0;
    // Asked before each received chunk is kept; false stops the fetch (OnCancelled follows).
    virtual bool IsWanted() = 0;
    virtual void OnCancelled() = 0;
    virtual ~IInfoHandler() = default;
};

// Called by the service on the check's worker thread, without the service's lock. An
// implementation must not wait for the service owner's thread: the owner may be destroying the
// service, which waits for a report being delivered.
class IUpdateHandler {
public:
    virtual void OnUpdateInfo(const UpdateInfo& info) = 0;
    virtual void OnNoConnection() = 0;
    // The request failed, or the answer is not a reply document.
    virtual void OnFailure() = 0;
    virtual ~IUpdateHandler() = default;
};

} // namespace Handlers
} // namespace Updater
