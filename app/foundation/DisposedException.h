// Raised when a job reaches an object that no longer exists, or is dropped unrun.
#pragma once

#include <stdexcept>

namespace boost {

class disposed_exception : public std::runtime_error {
public:
    disposed_exception() : std::runtime_error("Object disposed") {}
};

} // namespace boost
