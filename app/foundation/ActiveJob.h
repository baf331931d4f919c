// One unit of work for an owner thread: a call, and a handler that receives what the call
// raised. A copyable value; running it never throws.
#pragma once

#include <exception>
#include <functional>

namespace AOTL {
namespace detail {

class ActiveJob {
public:
    using Call = std::function<void()>;
    using Handler = std::function<void(const std::exception&)>;

    ActiveJob() = default;
    explicit ActiveJob(Call call, Handler handler = Handler())
        : call_(std::move(call)), handler_(std::move(handler))
    {
    }

    // Runs the call. A disposed target ends the job quietly; any other failure reaches the
    // handler as an exception with the same text ("Unknown exception" for anything that is
    // not a std::exception).
    void Run() const;

private:
    void RunHandler(const std::exception& error) const;

    // Declared in this order so that the handler is destroyed first.
    Call call_;
    Handler handler_;
};

} // namespace detail
} // namespace AOTL
