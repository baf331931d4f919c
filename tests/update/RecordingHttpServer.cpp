/*
 * Serves HTTP on the loopback address for tests. The constructor binds a listener, retrying a
 * taken fixed port, and starts an acceptor thread. Accept waits for the stop event or for pending
 * connections and starts one thread per connection running Serve. Serve reads the request head,
 * records marked requests, and answers with the current reply; it can hold the answer until
 * Release or reset the connection instead. lock_ guards reply_, released_, requests_ and
 * connections_, and changed_ wakes both WaitForRequests and held replies.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "RecordingHttpServer.h"

#include <chrono>
#include <cstring>
#include <sstream>

namespace {

// Retries happen every 200 ms, so a fixed port is asked for about 600 times before the constructor
// gives up.
constexpr DWORD kPortWaitMs = 120000;
// A held reply is sent anyway after this long, even without Release.
constexpr DWORD kHeldReplyLimitMs = 60000;
// Used as SO_RCVTIMEO, so each recv on a connection gives up after 10 s.
constexpr DWORD kSilentClientLimitMs = 10000;

// Starts Winsock 2.2 on construction and cleans it up on destruction.
struct WinsockUser {
    WinsockUser()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { ::WSACleanup(); }
};

WinsockUser& Winsock()
{
    // A function-local static: Winsock starts once, at the first server, and is cleaned up at
    // program exit.
    static WinsockUser user;
    return user;
}

std::string HeaderValue(const std::string& head, const std::string& name)
{
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines end in CRLF; getline leaves the CR, so it is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon != name.size()) continue;
        if (_strnicmp(line.c_str(), name.c_str(), name.size()) != 0) continue;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return std::string();
}

SOCKET Listen(unsigned short port)
{
    // Returns INVALID_SOCKET on any failure, closing the socket if it was made.
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return listener;
    // Connections of an earlier run that linger in their closing state do not hold the port.
    BOOL reuse = TRUE;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        ::closesocket(listener);
        return INVALID_SOCKET;
    }
    return listener;
}

} // namespace

RecordingHttpServer::RecordingHttpServer(unsigned short port, const std::string& mark)
    : listener_(INVALID_SOCKET), mark_(mark), stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    // Winsock must be running before the first socket call in Listen.
    Winsock();
    // Another run of these tests (another build on this machine) may hold a fixed port: its
    // server goes within its test, so the port is asked for again until then.
    const DWORD start = ::GetTickCount();
    for (;;) {
        listener_ = Listen(port);
        // Port 0 is never retried. stop_ is not yet signalled here, so the wait acts as a 200 ms
        // pause.
        if (listener_ != INVALID_SOCKET || port == 0 || ::GetTickCount() - start > kPortWaitMs) break;
        ::WaitForSingleObject(stop_, 200);
    }
    // Without a listener there is no acceptor thread, Listening() is false and port_ stays 0.
    if (listener_ == INVALID_SOCKET) return;
    sockaddr_in bound{};
    int length = sizeof(bound);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    // Reads back the port actually bound, which matters when port 0 was asked for.
    port_ = ntohs(bound.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

RecordingHttpServer::~RecordingHttpServer()
{
    {
        // released_ is set under the lock so held Serve threads wake. stopping_ makes nothing
        // wait.
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        released_ = true;
    }
    changed_.notify_all();
    ::SetEvent(stop_);
    // The acceptor is joined before connections_ is walked, because Accept appends to it.
    if (acceptor_.joinable()) acceptor_.join();
    // Each Serve ends in bounded time: held replies are released, and reads time out after 10 s.
    for (std::thread& connection : connections_) connection.join();
    if (listener_ != INVALID_SOCKET) ::closesocket(listener_);
    ::CloseHandle(stop_);
}

void RecordingHttpServer::SetReply(const Reply& reply)
{
    std::lock_guard<std::mutex> hold(lock_);
    // Applies to requests that arrive later; a request already held keeps its earlier copy.
    reply_ = reply;
    // Re-arms the hold, so a request still waiting keeps waiting until the next Release.
    released_ = false;
}

void RecordingHttpServer::Release()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<RecordingHttpServer::Request> RecordingHttpServer::Requests()
{
    std::lock_guard<std::mutex> hold(lock_);
    // Returns a copy, safe to read while connections are still recording.
    return requests_;
}

bool RecordingHttpServer::WaitForRequests(size_t count, unsigned long limitMs)
{
    std::unique_lock<std::mutex> hold(lock_);
    // Counts only recorded requests, that is, marked ones. Returns the predicate's value when the
    // limit passes.
    return changed_.wait_for(hold, std::chrono::milliseconds(limitMs), [&] { return requests_.size() >= count; });
}

std::string RecordingHttpServer::ReplyDocument(const std::string& needUpdate, const std::string& version,
                                               const std::string& installUrl, const std::string& whatsNewUrl)
{
    // Values are inserted as given, with no XML escaping. The last element is spelled WhatNewUrl.
    return "<?xml version=\"1.0\"?>\n<Update>\n  <NeedUpdate>" + needUpdate + "</NeedUpdate>\n  <CurrentVersion>" +
           version + "</CurrentVersion>\n  <InstallUrl>" + installUrl + "</InstallUrl>\n  <WhatNewUrl>" +
           whatsNewUrl + "</WhatNewUrl>\n</Update>\n";
}

void RecordingHttpServer::Accept()
{
    WSAEVENT arrived = ::WSACreateEvent();
    ::WSAEventSelect(listener_, arrived, FD_ACCEPT);
    const HANDLE events[] = {stop_, arrived};
    // The loop ends when stop_ is signalled or the wait fails. stop_ has the lower index, so it
    // wins when both are set.
    while (::WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        ::WSAResetEvent(arrived);
        // With the event selection in place the listener is non-blocking, so accept drains every
        // pending connection and then fails.
        for (;;) {
            SOCKET connection = ::accept(listener_, nullptr, nullptr);
            if (connection == INVALID_SOCKET) break;
            // The accepted socket inherits the listener's event selection: back to blocking.
            ::WSAEventSelect(connection, nullptr, 0);
            u_long blocking = 0;
            ::ioctlsocket(connection, FIONBIO, &blocking);
            // A client that stops sending does not keep the server from ending.
            DWORD limit = kSilentClientLimitMs;
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof(limit));
            // The lock is held because the destructor reads connections_ after joining this
            // thread.
            std::lock_guard<std::mutex> hold(lock_);
            connections_.emplace_back([this, connection] { Serve(connection); });
        }
    }
    ::WSACloseEvent(arrived);
}

void RecordingHttpServer::Serve(uintptr_t socketValue)
{
    const SOCKET connection = static_cast<SOCKET>(socketValue);
    std::string head;
    char buffer[2048];
    // Reads until the blank line that ends the head; any body is never read. On close, error or
    // timeout, the partial head is still parsed, and missing fields come out empty.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const int got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<size_t>(got));
    }
    Request request;
    std::istringstream line(head.substr(0, head.find("\r\n")));
    // Method and target are the first two words of the request line.
    line >> request.method >> request.target;
    request.userAgent = HeaderValue(head, "User-Agent");
    request.host = HeaderValue(head, "Host");

    Reply reply;
    // With an empty mark, every request is recorded.
    const bool ours = mark_.empty() || request.target.find(mark_) != std::string::npos;
    {
        std::unique_lock<std::mutex> hold(lock_);
        if (ours) {
            requests_.push_back(request);
            // The request is recorded and signalled before any hold, so WaitForRequests sees a
            // held request.
            changed_.notify_all();
            reply = reply_;
            // wait_for releases lock_ while it waits, so other connections, SetReply and Release
            // still proceed.
            if (reply.hold)
                changed_.wait_for(hold, std::chrono::milliseconds(kHeldReplyLimitMs), [this] { return released_; });
        } else {
            // An unmarked request gets 404 and is never recorded or held.
            reply.status = 404;
        }
    }
    if (reply.drop) {
        // Reset, not closed: the client sees a broken connection, not an empty answer.
        linger reset{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof(reset));
        ::closesocket(connection);
        return;
    }
    // Only the unmarked 404 gets this page; a 404 set by a test keeps its own body.
    if (reply.status == 404 && !ours) reply.body = "<html><body>Not Found</body></html>";
    // The reason phrase is "OK" only for 200, "Error" otherwise. Example: status 200 with a 5-byte
    // body gives "HTTP/1.1 200 OK", Content-Type text/xml, Content-Length 5, Connection close,
    // then the body.
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                         "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(reply.body.size()) +
                         "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    // send may take part of the buffer, so it is repeated until everything is sent or an error
    // occurs.
    while (sent < answer.size()) {
        const int put = ::send(connection, answer.data() + sent, static_cast<int>(answer.size() - sent), 0);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
    }
    ::shutdown(connection, SD_SEND);
    // The client closes first: the port is not left holding this connection.
    while (::recv(connection, buffer, sizeof(buffer), 0) > 0) {
    }
    ::closesocket(connection);
}
