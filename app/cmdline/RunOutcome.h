// Whether everything the command line asked for went well: it did not when the command line
// was refused, an archive it named could not be opened, or an operation it started failed,
// was refused, was cancelled, left items out or could not delete sources it moved. Shared by
// the processor and the completions of the operations it starts, which may end on any thread,
// also after the processor has gone.
#pragma once

#include "progress/OperationOutcome.h"

#include <atomic>

class RunOutcome {
public:
    void Note(const OperationOutcome& outcome)
    {
        if (!outcome || outcome.ItemsLeftOut() || outcome.SourcesKept()) failed_ = true;
    }
    void NoteFailure() { failed_ = true; }
    bool Failed() const { return failed_; }

private:
    std::atomic<bool> failed_{false};
};
