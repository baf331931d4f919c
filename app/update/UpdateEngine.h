// One update request over HTTP (WinINet): a GET of the object path on the server, the whole
// body read in chunks of 4096 bytes and handed to the info handler. The system is first asked
// whether the machine has a connection; without one nothing is opened.
#pragma once

#include "UpdateHandlers.h"

#include <boost/function.hpp>

#include <windows.h>

#include <string>

namespace Updater {

// How a check reaches its server. The program always asks port 80; the fetch's own tests give
// a free port, and a test decides whether the machine counts as connected.
struct FetchOptions {
    unsigned short port = 80;
    // Asked before anything is opened: the system's InternetGetConnectedState when empty.
    boost::function<bool()> isConnected;
    // A server that accepts the request and then stays silent this long ends the check as a
    // failure (the fetch would otherwise wait for it without end).
    DWORD silenceLimitMs = 30000;
};

class CUpdateEngine {
public:
    CUpdateEngine(Handlers::IInfoHandler* handler, const std::wstring& server, const std::wstring& object,
                  const FetchOptions& options = FetchOptions());
    CUpdateEngine(const CUpdateEngine&) = delete;
    CUpdateEngine& operator=(const CUpdateEngine&) = delete;

    // The fetch, on the engine's own worker thread; ends with exactly one report.
    void RequestUpdateInfo();

private:
    enum class Outcome { Data, Failure, Cancelled };
    // Sends the request and gathers the body into reply.
    Outcome Fetch(std::string& reply);
    bool IsConnected() const;

    Handlers::IInfoHandler* handler_;
    std::wstring server_;
    std::wstring object_;
    FetchOptions options_;
};

} // namespace Updater
