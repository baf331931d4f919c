// Passes every call of an operation on to its callback and remembers whether the operation was
// ended through it: the engine leaves some refusals unended (the archive cannot be written, the
// format cannot write), and whoever waits for the end must hear it all the same.
#pragma once

#include <atomic>

#include "ForwardingCallback.h"

class FinishWatch : public ForwardingCallback {
public:
    using ForwardingCallback::ForwardingCallback;

    bool Finished() const { return finished_; }

    ECallbackResult Finish(bool success) override
    {
        finished_ = true;
        return ForwardingCallback::Finish(success);
    }

private:
    std::atomic<bool> finished_{false};
};
