#include "ActiveJob.h"

#include "DisposedException.h"

#include <stdexcept>

namespace AOTL {
namespace detail {

void ActiveJob::Run() const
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

void ActiveJob::RunHandler(const std::exception& error) const
{
    if (!handler_) return;
    // Jobs run inside window procedures and worker loops: nothing may leave them.
    try {
        handler_(error);
    } catch (...) {
    }
}

} // namespace detail
} // namespace AOTL
