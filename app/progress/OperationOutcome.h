// How an operation ended, as its completion hears it: whether it worked, whether the user left
// items out on the way (answered a question about an item by leaving it out, and the operation
// went on without it), and whether a move kept sources on disk that it had stored (another
// program held them, so they could not be deleted).
//
// A completion that asks only whether the operation worked takes a bool: an outcome converts to
// its success, and a success alone converts to an outcome with nothing left out or kept.
#pragma once

class OperationOutcome {
public:
    OperationOutcome(bool success, bool itemsLeftOut = false, bool sourcesKept = false)
        : success_(success), itemsLeftOut_(itemsLeftOut), sourcesKept_(sourcesKept)
    {
    }
    operator bool() const { return success_; }
    bool ItemsLeftOut() const { return itemsLeftOut_; }
    // The archive holds these sources, and they are still on disk as well.
    bool SourcesKept() const { return sourcesKept_; }

private:
    bool success_;
    bool itemsLeftOut_;
    bool sourcesKept_;
};
