// The calls an engine's thread hands to the GUI thread without waiting for their answers:
// Start, Finish and the progress reports of a logic that promised "go on" to them. They are
// kept in the order they were made; a completed amount replaces the one just before it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class QueuedReports {
public:
    enum EKind { Begin, End, Total, Completed, CurrentItem, Done };
    struct Report {
        EKind kind;
        uint64_t amount;     // End: 1 for success
        std::wstring name;
    };

    // True when the caller is to queue a delivery: none is queued, and either the report is
    // urgent or the last delivery is a few milliseconds old (each costs the engine's thread a
    // trip through the system; whatever is still queued reaches the logic before its next call).
    bool Push(EKind kind, uint64_t amount, const std::wstring& name, bool urgent);
    // Everything queued so far, in order; the next Push may ask for a delivery again.
    std::vector<Report> Take();

private:
    static const DWORD kDeliveryIntervalMs = 25;

    std::mutex lock_;
    std::vector<Report> reports_;
    bool deliveryQueued_ = false;
    bool delivered_ = false;
    DWORD lastDelivery_ = 0;
};
