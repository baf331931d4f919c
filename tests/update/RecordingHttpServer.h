// A small HTTP server on 127.0.0.1 for the update tests: it records each request it is sent
// and answers with the reply the test set. Requests whose target lacks the test's mark (another
// program checking at the same time) get a 404 page and are not recorded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecordingHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;      // path and query as sent
        std::string userAgent;
        std::string host;
    };
    struct Reply {
        int status = 200;
        std::string body;
        // Held replies wait until Release (or the server's end).
        bool hold = false;
        // The connection is reset without an answer.
        bool drop = false;
    };

    // Port 0: a free port. A fixed port that another test run holds is waited for (up to a
    // limit, then Listening() is false).
    explicit RecordingHttpServer(unsigned short port, const std::string& mark = std::string());
    ~RecordingHttpServer();
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    bool Listening() const { return listener_ != ~static_cast<uintptr_t>(0); }
    unsigned short Port() const { return port_; }

    void SetReply(const Reply& reply);
    void Release();

    std::vector<Request> Requests();
    // Waits until count requests were recorded; false after the limit.
    bool WaitForRequests(size_t count, unsigned long limitMs = 20000);

    // A reply document with the four elements.
    static std::string ReplyDocument(const std::string& needUpdate, const std::string& version,
                                     const std::string& installUrl, const std::string& whatsNewUrl);

private:
    void Accept();
    void Serve(uintptr_t connection);

    uintptr_t listener_;
    unsigned short port_ = 0;
    std::string mark_;
    void* stop_;   // event: the server goes
    std::mutex lock_;
    std::condition_variable changed_;
    Reply reply_;
    bool released_ = false;
    bool stopping_ = false;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
