// What the progress dialog tells the operation it shows.
#pragma once

class IProgressLogic {
public:
    // The user pressed Cancel (or Escape); the logic asks for confirmation at the next
    // callback of the engine.
    virtual void RequestCancel() = 0;
    virtual ~IProgressLogic() = default;
};
