#include "UpdateEngine.h"

#include "Handles.h"

#include <wininet.h>

#include <cstring>
#include <exception>

namespace Updater {

namespace {

struct InternetTraits {
    using Type = HINTERNET;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::InternetCloseHandle(h); }
};
using InternetHandle = handles::Owned<InternetTraits>;

const wchar_t kUserAgent[] = L"Ravo Update";
constexpr DWORD kChunk = 4096;

} // namespace

CUpdateEngine::CUpdateEngine(Handlers::IInfoHandler* handler, const std::wstring& server, const std::wstring& object,
                             const FetchOptions& options)
    : handler_(handler), server_(server), object_(object), options_(options)
{
}

bool CUpdateEngine::IsConnected() const
{
    if (options_.isConnected) return options_.isConnected();
    DWORD flags = 0;
    return ::InternetGetConnectedState(&flags, 0) != FALSE;
}

void CUpdateEngine::RequestUpdateInfo()
{
    // A machine without a connection is told so before anything is opened.
    if (!IsConnected()) {
        handler_->OnNoConnection();
        return;
    }
    std::string reply;
    // The handles are closed (request, connection, root) before the report, and the check
    // always ends with one: a failure the fetch did not foresee is a failed check.
    Outcome outcome = Outcome::Failure;
    try {
        outcome = Fetch(reply);
    } catch (const std::exception&) {
        outcome = Outcome::Failure;
    }
    switch (outcome) {
    case Outcome::Data: handler_->OnData(reply); break;
    case Outcome::Cancelled: handler_->OnCancelled(); break;
    case Outcome::Failure: handler_->OnFailure(); break;
    }
}

CUpdateEngine::Outcome CUpdateEngine::Fetch(std::string& reply)
{
    // Always direct: a proxy configured in the system is not used.
    InternetHandle root(::InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!root) return Outcome::Failure;
    InternetHandle connection(::InternetConnectW(root.Get(), server_.c_str(), options_.port, nullptr, nullptr,
                                                 INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return Outcome::Failure;
    // The answer is not kept in the system's cache.
    InternetHandle request(::HttpOpenRequestW(connection.Get(), L"GET", object_.c_str(), nullptr, nullptr, nullptr,
                                              INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!request) return Outcome::Failure;
    DWORD limit = options_.silenceLimitMs;
    ::InternetSetOptionW(request.Get(), INTERNET_OPTION_SEND_TIMEOUT, &limit, sizeof(limit));
    ::InternetSetOptionW(request.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &limit, sizeof(limit));
    // The status is not examined: an error page is read and judged like any other answer.
    if (!::HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0)) return Outcome::Failure;

    char buffer[kChunk + 1];
    for (;;) {
        DWORD read = 0;
        const BOOL ok = ::InternetReadFile(request.Get(), buffer, kChunk, &read);
        if (!ok) return read == 0 ? Outcome::Data : Outcome::Failure;
        if (read == 0) return Outcome::Data;
        if (!handler_->IsWanted()) return Outcome::Cancelled;
        // A zero byte ends what is kept of its chunk.
        buffer[read] = '\0';
        reply.append(buffer, std::strlen(buffer));
    }
}

} // namespace Updater
