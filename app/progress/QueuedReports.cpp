/*
 * Collects reports under a mutex and rations deliveries. Push asks for a delivery only when none
 * is pending, and Take empties the queue and allows the next delivery request.
 */
#include "QueuedReports.h"

bool QueuedReports::Push(EKind kind, uint64_t amount, const std::wstring& name, bool urgent)
{
    std::lock_guard<std::mutex> hold(lock_);
    // Consecutive Completed reports of 10 and then 20 leave a single report of 20.
    if (kind == Completed && !reports_.empty() && reports_.back().kind == Completed)
        reports_.back().amount = amount;
    else
        reports_.push_back(Report{kind, amount, name});
    const DWORD now = ::GetTickCount();
    if (deliveryQueued_) return false;
    if (!urgent && delivered_ && now - lastDelivery_ < kDeliveryIntervalMs) return false;
    deliveryQueued_ = true;
    delivered_ = true;
    lastDelivery_ = now;
    return true;
}

std::vector<QueuedReports::Report> QueuedReports::Take()
{
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Report> taken;
    taken.swap(reports_);
    deliveryQueued_ = false;
    return taken;
}
