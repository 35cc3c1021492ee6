#pragma once

#include <exception>

namespace Default {

// Thrown by a dispatched action to take itself off the dispatcher without an error.
class ActionDisableExeption : public std::exception {
public:
    const char* what() const noexcept override { return "ActionDisableExeption"; }
};

}  // namespace Default
