// Runs update checks one at a time, each on a worker thread of its own, and tells its owner
// what a check found.
//
// The owner's reports come on the check's worker thread, never while the service's lock is held.
// Destroying the service withdraws its interest: a report being delivered ends first, and no
// report reaches the owner afterwards. A request still on the wire is not waited for; it ends
// on its own thread, unheard.
#pragma once

#include "UpdateEngine.h"
#include "UpdateHandlers.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TiXmlElement;

namespace Updater {

class CheckLine;

class CUpdateService {
public:
    explicit CUpdateService(Handlers::IUpdateHandler* handler, const FetchOptions& options = FetchOptions());
    ~CUpdateService();
    CUpdateService(const CUpdateService&) = delete;
    CUpdateService& operator=(const CUpdateService&) = delete;

    // Starts a check of server and path + query and returns at once; false, and nothing
    // started, while a check is running.
    bool CheckForUpdate(const std::wstring& server, const std::wstring& path, const std::wstring& query);

    // Reads a reply document into out; false when one of its four elements cannot be read.
    static bool ParseReply(const std::string& reply, UpdateInfo& out);
    // The text of the root's first child node named name, when it is an element whose first
    // child is text.
    static bool GetChildText(const TiXmlElement& root, const char* name, std::string& out);

private:
    boost::shared_ptr<CheckLine> line_;
};

} // namespace Updater
