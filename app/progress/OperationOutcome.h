// How an operation ended, as its completion hears it: whether it worked, and whether the user
// left items out on the way (answered a question about an item by leaving it out, and the
// operation went on without it).
//
// A completion that asks only whether the operation worked takes a bool: an outcome converts to
// its success, and a success alone converts to an outcome with nothing left out.
#pragma once

class OperationOutcome {
public:
    OperationOutcome(bool success, bool itemsLeftOut = false) : success_(success), itemsLeftOut_(itemsLeftOut) {}
    operator bool() const { return success_; }
    bool ItemsLeftOut() const { return itemsLeftOut_; }

private:
    bool success_;
    bool itemsLeftOut_;
};
