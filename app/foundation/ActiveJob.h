// One unit of work for an owner thread: a call, and a handler that receives what the call
// raised. A copyable value; running it never throws.
#pragma once

#include "DisposedException.h"

#include <exception>
#include <functional>
#include <stdexcept>

namespace AOTL {
namespace detail {

// The exception type is always std::exception: what reaches the handler is a copy that keeps
// the text of whatever the call raised.
template <class E = std::exception>
class ActiveJob {
public:
    using Call = std::function<void()>;
    using Handler = std::function<void(const E&)>;

    ActiveJob() = default;
    explicit ActiveJob(Call call, Handler handler = Handler())
        : call_(std::move(call)), handler_(std::move(handler))
    {
    }

    // Runs the call. A disposed target ends the job quietly; any other failure reaches the
    // handler as an exception with the same text ("Unknown exception" for anything that is
    // not a std::exception).
    void Run() const
    {
        if (!call_) return;
        try {
            call_();
        } catch (const boost::disposed_exception&) {
        } catch (const std::exception& error) {
            RunHandler(std::runtime_error(error.what()));
        } catch (...) {
            RunHandler(std::runtime_error("Unknown exception"));
        }
    }

    // The job is dropped without having run: its handler hears that the target is gone, so
    // a caller waiting for it goes on.
    void Discard() const { RunHandler(boost::disposed_exception()); }

private:
    void RunHandler(const E& error) const
    {
        if (!handler_) return;
        // Jobs run inside window procedures and worker loops: nothing may leave them.
        try {
            handler_(error);
        } catch (...) {
        }
    }

    // Declared in this order so that the handler is destroyed first.
    Call call_;
    Handler handler_;
};

} // namespace detail
} // namespace AOTL
