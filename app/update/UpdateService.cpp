#include "UpdateService.h"

#include "foundation/ActiveObject.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Updater {

using EngineProxy = AOTL::ActiveObjectProxy<CUpdateEngine, AOTL::OwnThread<CUpdateEngine, std::exception>>;

// What the running check shares with the service. While a check runs it keeps itself alive,
// so that a fetch still on the wire when the service goes reports into it harmlessly.
class CheckLine : public Handlers::IInfoHandler, public boost::enable_shared_from_this<CheckLine> {
public:
    CheckLine(Handlers::IUpdateHandler* handler, const FetchOptions& options) : handler_(handler), options_(options) {}

    bool Start(const std::wstring& server, const std::wstring& object)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (engine_ || !wanted_) return false;
        // Waits until the engine exists on its new worker thread, which needs nothing of ours.
        engine_ = boost::make_shared<EngineProxy>(static_cast<Handlers::IInfoHandler*>(this), server, object,
                                                  options_);
        running_ = shared_from_this();
        engine_->Post(&CUpdateEngine::RequestUpdateInfo);
        return true;
    }

    // The owner goes: a report being delivered ends first (handlers never wait for the owner's
    // thread), and none is delivered after.
    void Withdraw()
    {
        std::unique_lock<std::mutex> hold(lock_);
        wanted_ = false;
        delivered_.wait(hold, [this] { return !delivering_; });
        handler_ = nullptr;
    }

    void OnFailure() override
    {
        Report([](Handlers::IUpdateHandler& handler) { handler.OnFailure(); });
    }
    void OnNoConnection() override
    {
        Report([](Handlers::IUpdateHandler& handler) { handler.OnNoConnection(); });
    }
    void OnData(std::string reply) override
    {
        Report([&reply](Handlers::IUpdateHandler& handler) {
            UpdateInfo info;
            if (CUpdateService::ParseReply(reply, info)) handler.OnUpdateInfo(info);
            else handler.OnFailure();
        });
    }
    bool IsWanted() override { return wanted_; }
    void OnCancelled() override
    {
        Report([](Handlers::IUpdateHandler&) {});
    }

private:
    // Ends the running check on its worker thread and delivers its outcome when still wanted.
    template <class Deliver>
    void Report(Deliver deliver)
    {
        // Released in reverse order when the report ends: the lock, then the engine (on its own
        // thread, which does not wait for itself), then the line itself when nothing else holds it.
        boost::shared_ptr<CheckLine> self;
        boost::shared_ptr<EngineProxy> engine;
        std::unique_lock<std::mutex> hold(lock_);
        self.swap(running_);
        engine.swap(engine_);
        Handlers::IUpdateHandler* handler = wanted_ ? handler_ : nullptr;
        if (!handler) return;
        delivering_ = true;
        hold.unlock();
        struct Delivered {
            CheckLine& line;
            ~Delivered()
            {
                std::lock_guard<std::mutex> again(line.lock_);
                line.delivering_ = false;
                line.delivered_.notify_all();
            }
        } delivered{*this};
        deliver(*handler);
    }

    std::mutex lock_;
    std::condition_variable delivered_;
    boost::shared_ptr<EngineProxy> engine_;   // held while a check runs
    boost::shared_ptr<CheckLine> running_;    // this line, while a check runs
    Handlers::IUpdateHandler* handler_;
    std::atomic<bool> wanted_{true};
    bool delivering_ = false;
    FetchOptions options_;
};

CUpdateService::CUpdateService(Handlers::IUpdateHandler* handler, const FetchOptions& options)
    : line_(boost::make_shared<CheckLine>(handler, options))
{
}

CUpdateService::~CUpdateService()
{
    line_->Withdraw();
}

bool CUpdateService::CheckForUpdate(const std::wstring& server, const std::wstring& path, const std::wstring& query)
{
    return line_->Start(server, path + query);
}

} // namespace Updater
